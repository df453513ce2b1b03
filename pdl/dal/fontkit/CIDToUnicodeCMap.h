#pragma once
// A CID-to-Unicode CMap: the CIDs of a character collection to UTF-16 text
// and back. The twin of ToUnicodeCMap, keyed by two-byte CID codes (the low
// 16 bits of a CID, big-endian) and loaded only by name, such as
// "Adobe-Japan1-UCS2" or the built-in "Adobe-Identity-UCS2". The factory
// finds a collection's CMap when a font is made and reads it at the first
// lookup (ReadOnUse): a font drawn from its embedded program needs no text.
#include <cstddef>
#include <string>

#include "CEL/Error.h"
#include "pdl/dal/fontkit/BFMappings.h"
#include "pdl/dal/fontkit/ChainedCMap.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class CIDToUnicodeCMap : public ChainedCMap<CIDToUnicodeCMap> {
public:
    CIDToUnicodeCMap() = default;
    ~CIDToUnicodeCMap() override = default;

    // Reads CMap text as ToUnicodeCMap::Load does, but a reversed code-space
    // pair fails, there is no damaged-text fallback, and every failure gets
    // "PDL::ERR_PDF_RESOURCE_DAMAGED" appended.
    void Load(IO::Stream::Ptr stream);
    // The built-in "Adobe-Identity-UCS2" or the file of that name in the
    // folder "CMaps". Empty: "PDL::ERR_WRONG_PARAM"; none:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    void LoadStandard(const std::string& name);
    // LoadStandard of registry-ordering-UCS2.
    void LoadStandard(const std::string& registry, const std::string& ordering);
    // Finds the CMap LoadStandard(registry, ordering) would load, with the
    // same failures for a name that names none, and loads it at the first
    // lookup (CID2Unicode, Unicode2CID, GetCharCodeSize). A failure of that
    // load is the lookup's, its entries those of LoadStandard; the next
    // lookup loads again.
    void ReadOnUse(const std::string& registry, const std::string& ordering);

    // As ToUnicodeCMap::GetCharCodeSize.
    std::size_t GetCharCodeSize(const std::string& codes) const;
    // The text of a CID. A code in a code-space range of a CMap without a
    // mapping, or nothing in the chain: "PDL::ERR_CANNOT_MAP_CHARACTER"; a
    // missing CMap (SetMissing): its error.
    void CID2Unicode(PDL::CID cid, std::u16string& text) const;
    // The CID of the text at the start of `text` (the code's first two
    // bytes); `size` gets the units used. Empty: "PDL::ERR_WRONG_PARAM";
    // nothing in the chain: "PDL::ERR_CANNOT_MAP_CHARACTER"; a missing CMap:
    // its error.
    void Unicode2CID(const std::u16string& text, std::size_t& size, PDL::CID& cid) const;

    // Makes the CMap stand for one the resources lack: every lookup then
    // throws `missing` ("PDL::ERR_MISSING_RESOURCE"), so that text that
    // needs it is never read through another.
    void SetMissing(const CEL::Errors& missing) { m_Missing = missing; }
    bool IsMissing() const { return !m_Missing.empty(); }

    BFMappings m_Mappings;

private:
    // Loads the CMap ReadOnUse found, once it loads.
    void ReadPending() const;

    CEL::Errors m_Missing;
    // The name ReadOnUse found and that is still to be loaded.
    mutable std::string m_Pending;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
