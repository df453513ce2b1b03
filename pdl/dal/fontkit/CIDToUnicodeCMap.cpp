#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"

#include "pdl/dal/fontkit/CMapText.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

void CIDToUnicodeCMap::Load(IO::Stream::Ptr stream)
{
    try {
        CMapText::ReadUnicodeCMap(*this, stream, false);
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED);
        throw;
    }
}

void CIDToUnicodeCMap::LoadStandard(const std::string& name)
{
    CMapText::LoadNamed(name, {{"Adobe-Identity-UCS2", CMapText::l_AdobeIdentityUCS2CMap}},
                        [this](IO::Stream::Ptr stream) { Load(stream); });
}

void CIDToUnicodeCMap::LoadStandard(const std::string& registry, const std::string& ordering)
{
    LoadStandard(registry + "-" + ordering + "-UCS2");
}

std::size_t CIDToUnicodeCMap::GetCharCodeSize(const std::string& codes) const
{
    return UnicodeCMapCodeSize(*this, codes);
}

void CIDToUnicodeCMap::CID2Unicode(PDL::CID cid, std::u16string& text) const
{
    text.clear();
    if (!m_Missing.empty())
        throw m_Missing;
    const std::string code{static_cast<char>((cid >> 8) & 0xFF), static_cast<char>(cid & 0xFF)};
    const bool found = WalkChain([&](const CIDToUnicodeCMap& cmap) {
        std::size_t size = 2;
        if (cmap.m_Mappings.Find(code, size, text))
            return true;
        if (cmap.CodespaceLength(code))
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
        return false;
    });
    if (!found)
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

void CIDToUnicodeCMap::Unicode2CID(const std::u16string& text, std::size_t& size, PDL::CID& cid) const
{
    cid = 0;
    size = 0;
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Missing.empty())
        throw m_Missing;
    std::string code;
    if (!WalkChain([&](const CIDToUnicodeCMap& cmap) { return cmap.m_Mappings.FindReverse(text, size, code); })) {
        size = 0;
        PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
    }
    // The first two bytes of the code, a one-byte code as its byte times 256.
    cid = static_cast<unsigned char>(code[0]) * 256u;
    if (code.size() > 1)
        cid += static_cast<unsigned char>(code[1]);
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
