/*
 * Translates between CIDs and Unicode text through mappings parsed from CMap text. A CMap may have
 * a base, loaded by name while its own text is read, and lookups walk from the CMap itself down
 * that chain until a level answers. The walk is limited by kMaxBaseChain. The mapping tables are
 * keyed by byte codes, so a CID is looked up as two bytes, high byte first.
 */
#include "pdl/dal/helpers/CIDToUnicodeCMap.h"

#include "pdl/dal/helpers/CMapText.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

void CIDToUnicodeCMap::Load(IO::Stream::Ptr stream)
{
    // Clearing first keeps entries of an earlier load from mixing with the new ones.
    m_CodespaceRanges.clear();
    m_Mappings.Clear();
    try {
        CMapText::Tokens tokens(stream);
        tokens.Seek(0);
        // The callback runs when the text names a base CMap; that one is loaded through
        // LoadStandard and so ends in Load again, with a base of its own if its text names one.
        CMapText::ReadUnicodeText(tokens, m_CodespaceRanges, m_Mappings, false, [this](const std::string& name) {
            const Ptr base(new CIDToUnicodeCMap);
            SetBaseCMap(base);
            base->LoadStandard(name);
        });
    } catch (CEL::Errors& errors) {
        // The error is caught by reference, so the added code travels with the rethrown object.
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
    // "Adobe" and "Identity" give "Adobe-Identity-UCS2", the name in the table above.
    LoadStandard(registry + "-" + ordering + "-UCS2");
}

std::size_t CIDToUnicodeCMap::GetCharCodeSize(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const CIDToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        // On each level a mapping takes precedence over the code-space ranges, and both over
        // anything in the base.
        if (const std::size_t length = cmap->m_Mappings.CodeLength(codes))
            return length;
        if (const std::size_t length = cmap->CodespaceLength(codes))
            return length;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

void CIDToUnicodeCMap::CID2Unicode(PDL::CID cid, std::u16string& text) const
{
    text.clear();
    // CID 258 becomes the bytes 1 and 2; bits above the lower 16 are dropped.
    const std::string code{static_cast<char>((cid >> 8) & 0xFF), static_cast<char>(cid & 0xFF)};
    const CIDToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        std::size_t size = 2;
        if (cmap->m_Mappings.Find(code, size, text))
            return;
        // A level whose code space covers the code but has no mapping for it ends the search; its
        // base isn't asked.
        if (cmap->CodespaceLength(code))
            PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
    }
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

void CIDToUnicodeCMap::Unicode2CID(const std::u16string& text, std::size_t& size, PDL::CID& cid) const
{
    cid = 0;
    size = 0;
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::string code;
    const CIDToUnicodeCMap* cmap = this;
    for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth) {
        if (cmap->m_Mappings.FindReverse(text, size, code)) {
            // Without the unsigned cast a byte such as 0x90 would count as negative where char is
            // signed. The bytes 0x12 0x34 give 0x1234.
            cid = static_cast<unsigned char>(code[0]) * 256u;
            if (code.size() > 1)
                cid += static_cast<unsigned char>(code[1]);
            return;
        }
    }
    // FindReverse was handed `size`, so it's reset to report a failure with both results at 0.
    size = 0;
    PDL_THROW(ERR_CANNOT_MAP_CHARACTER);
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
