#pragma once
// The CMap factory of a document: makes the CMaps that the font models
// need, keeps every one it made, and hands the same object to every later
// request for the same stream (by object identity), name or character
// collection. A CMap that fails to load is not kept; the next request tries
// again.
#include <string>
#include <vector>

#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Stream_CMap.h"
#include "pdl/adp/Stream_Font_ToUnicode.h"
#include "pdl/dal/helpers/CIDToUnicodeCMap.h"
#include "pdl/dal/helpers/EncodingCMap.h"
#include "pdl/dal/helpers/ToUnicodeCMap.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

class CMaps {
public:
    struct ToUnicodeCMapRecord {
        std::string name;
        ADP::Stream_Font_ToUnicodePtr stream;
        ToUnicodeCMap::Ptr cmap;
    };
    struct CIDToUnicodeCMapRecord {
        std::string registry;
        std::string ordering;
        CIDToUnicodeCMap::Ptr cmap;
    };
    struct EncodingCMapRecord {
        std::string name;
        ADP::Stream_CMapPtr stream;
        EncodingCMap::Ptr cmap;
    };

    CMaps() = default;
    CMaps(const CMaps&) = delete;
    CMaps& operator=(const CMaps&) = delete;
    ~CMaps();

    // The font's /ToUnicode CMap with its /UseCMap chain linked in; empty
    // when the font has none, or when a CMap of the chain is damaged
    // ("PDL::ERR_PDF_RESOURCE_DAMAGED", a /UseCMap chain that comes back on
    // itself included). An empty handle: "PDL::ERR_WRONG_PARAM".
    ToUnicodeCMap::Ptr CreateToUnicodeCMaps(ADP::Dictionary_FontPtr font);
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(ADP::Stream_Font_ToUnicodePtr stream);
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(const std::string& name);

    // The encoding CMap of a Type0 font with its /UseCMap chain linked in.
    // Not a Type0 font: "PDL::ERR_WRONG_PARAM"; /Encoding neither a name nor
    // a stream, or a chain that comes back on itself:
    // "PDL::ERR_PDF_RESOURCE_DAMAGED".
    EncodingCMap::Ptr CreateEncodingCMaps(ADP::Dictionary_FontPtr font);
    EncodingCMap::Ptr CreateEncodingCMap(const std::string& name);
    EncodingCMap::Ptr CreateEncodingCMap(ADP::Stream_CMapPtr stream);

    // The CID-to-Unicode CMap of a Type0 font's character collection, tried
    // by the descendant's CIDSystemInfo, then its descriptor's /Lang, then
    // the encoding CMap's collection; empty when none has a resource.
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMaps(ADP::Dictionary_FontPtr font, EncodingCMap::ConstPtr encoding);
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMap(const std::string& registry, const std::string& ordering);

private:
    std::vector<ToUnicodeCMapRecord> m_ToUnicodeCMaps;
    std::vector<CIDToUnicodeCMapRecord> m_CIDToUnicodeCMaps;
    std::vector<EncodingCMapRecord> m_EncodingCMaps;
};

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
