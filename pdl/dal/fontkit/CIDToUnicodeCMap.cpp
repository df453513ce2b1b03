/*
 * Maps two-byte CID codes to UTF-16 text and back by searching a chain of CMaps. CMap text is
 * parsed at once through Load, or later: ReadOnUse keeps a name in m_Pending and ReadPending loads
 * it at the first lookup that needs it. Both mapping lookups test m_Missing before they load
 * anything, so a CMap marked as missing answers with its stored error.
 */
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

namespace {

const std::initializer_list<CMapText::BuiltInText> kBuiltIns = {
    {"Adobe-Identity-UCS2", CMapText::l_AdobeIdentityUCS2CMap}};

std::string CollectionName(const std::string& registry, const std::string& ordering)
{
    return registry + "-" + ordering + "-UCS2";
}

} // namespace

void CIDToUnicodeCMap::LoadStandard(const std::string& name)
{
    CMapText::LoadNamed(name, kBuiltIns, [this](IO::Stream::Ptr stream) { Load(stream); });
}

void CIDToUnicodeCMap::LoadStandard(const std::string& registry, const std::string& ordering)
{
    LoadStandard(CollectionName(registry, ordering));
}

void CIDToUnicodeCMap::ReadOnUse(const std::string& registry, const std::string& ordering)
{
    const std::string name = CollectionName(registry, ordering);
    // Throws for a name that cannot be found before m_Pending changes, so an earlier pending name
    // then stays in place.
    CMapText::FindNamed(name, kBuiltIns);
    m_Pending = name;
}

void CIDToUnicodeCMap::ReadPending() const
{
    if (m_Pending.empty())
        return;
    // Reading fills the lists that every lookup reads: the CMap's content
    // is its name's, only read later. A CMap is created non-const by the
    // factory and used by one thread at a time.
    CIDToUnicodeCMap& self = const_cast<CIDToUnicodeCMap&>(*this);
    // Drops a base CMap that a failed earlier attempt may have set, as the load below starts over.
    self.SetBaseCMap(Ptr());
    self.LoadStandard(m_Pending);
    // Must come after the load: an exception there has to leave the name set for the next lookup.
    m_Pending.clear();
}

std::size_t CIDToUnicodeCMap::GetCharCodeSize(const std::string& codes) const
{
    if (!codes.empty())
        ReadPending();
    return UnicodeCMapCodeSize(*this, codes);
}

void CIDToUnicodeCMap::CID2Unicode(PDL::CID cid, std::u16string& text) const
{
    text.clear();
    if (!m_Missing.empty())
        throw m_Missing;
    ReadPending();
    // CID 0x1234 gives the bytes 12 34, and 0x10041 gives 00 41.
    const std::string code{static_cast<char>((cid >> 8) & 0xFF), static_cast<char>(cid & 0xFF)};
    const bool found = WalkChain([&](const CIDToUnicodeCMap& cmap) {
        std::size_t size = 2;
        if (cmap.m_Mappings.Find(code, size, text))
            return true;
        // A CMap whose code space holds the code ends the search here, so that no further CMap in
        // the chain answers for it.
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
    ReadPending();
    std::string code;
    if (!WalkChain([&](const CIDToUnicodeCMap& cmap) { return cmap.m_Mappings.FindReverse(text, size, code); })) {
        // The search may have written a size before it failed; callers get 0 with the error.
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
