#pragma once
// The CMap factory of a document: makes the CMaps that the font models
// need and hands the same object to every later request for the same stream
// (by object identity), name or character collection, found by key. The
// CMaps made from streams of the file are kept while a font model (or a CMap
// chained onto them) holds them, and beyond kMaxEmbedded of them only then:
// those of fonts no longer in use go, to be read again when asked for. The
// predefined CMaps are kept. A CMap that fails to load is not kept; the next
// request tries again (a CID-to-Unicode CMap, read at its first lookup, is
// kept and read again at the next lookup).
#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Stream_CMap.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"
#include "pdl/dal/fontkit/EncodingCMap.h"
#include "pdl/dal/fontkit/ToUnicodeCMap.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class CMaps {
public:
    // CMaps made from streams kept at most while nothing else holds them.
    static const std::size_t kMaxEmbedded = 32;

    CMaps() = default;
    CMaps(const CMaps&) = delete;
    CMaps& operator=(const CMaps&) = delete;
    ~CMaps();

    // The font's /ToUnicode CMap with its /UseCMap chain linked in; empty
    // when the font has none, or when a CMap of the chain is damaged
    // ("PDL::ERR_PDF_RESOURCE_DAMAGED", a /UseCMap chain that comes back on
    // itself included; reported as a warning). A /ToUnicode that is the
    // name Identity-H or Identity-V gives the two-byte codes as their text
    // (Adobe-Identity-UCS2), with a warning. An empty handle:
    // "PDL::ERR_WRONG_PARAM".
    ToUnicodeCMap::Ptr CreateToUnicodeCMaps(ADP::Dictionary_FontPtr font);
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(ADP::Stream_Font_ToUnicodePtr stream);
    ToUnicodeCMap::Ptr CreateToUnicodeCMap(const std::string& name);

    // The encoding CMap of a Type0 font with its /UseCMap chain linked in; a
    // name that is no predefined CMap gives Identity-H (Identity-V for a
    // name ending in "-V"), with a warning; a predefined CMap the resources
    // lack: "PDL::ERR_MISSING_RESOURCE". Not a Type0 font:
    // "PDL::ERR_WRONG_PARAM"; /Encoding neither a name nor a stream, or a
    // chain that comes back on itself: "PDL::ERR_PDF_RESOURCE_DAMAGED".
    EncodingCMap::Ptr CreateEncodingCMaps(ADP::Dictionary_FontPtr font);
    EncodingCMap::Ptr CreateEncodingCMap(const std::string& name);
    EncodingCMap::Ptr CreateEncodingCMap(ADP::Stream_CMapPtr stream);

    // The CID-to-Unicode CMap of a Type0 font's character collection, tried
    // by the descendant's CIDSystemInfo (when it has one and it reads; one
    // that does not is reported as a warning), then its descriptor's /Lang,
    // then the encoding CMap's collection (alone for a font without a
    // descendant); empty when none has a resource or none is named. A
    // predefined one the resources lack ends the search with a CMap whose
    // lookups fail with "PDL::ERR_MISSING_RESOURCE" (SetMissing). The CMap
    // found is read at its first lookup (CIDToUnicodeCMap::ReadOnUse): a
    // damaged resource fails that lookup, not the search.
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMaps(ADP::Dictionary_FontPtr font, EncodingCMap::ConstPtr encoding);
    CIDToUnicodeCMap::Ptr CreateCIDToUnicodeCMap(const std::string& registry, const std::string& ordering);

    // The CMaps made from streams that are kept.
    std::size_t GetEmbeddedCount() const { return m_EmbeddedToUnicode.size() + m_EmbeddedEncoding.size(); }

private:
    // A CMap of a stream with the handle that keeps the stream's record, and
    // so the key, alive.
    template <class Handle, class CMapPtr>
    struct Embedded {
        Handle stream;
        CMapPtr cmap;
    };
    typedef std::unordered_map<const void*, Embedded<ADP::Stream_Font_ToUnicodePtr, ToUnicodeCMap::Ptr> >
        EmbeddedToUnicode;
    typedef std::unordered_map<const void*, Embedded<ADP::Stream_CMapPtr, EncodingCMap::Ptr> > EmbeddedEncoding;

    // Over kMaxEmbedded: drops the CMaps of streams that only the factory
    // holds.
    void TrimEmbedded();
    // The CMap of a font whose /ToUnicode names Identity-H or Identity-V;
    // empty for anything else.
    ToUnicodeCMap::Ptr IdentityNamedToUnicode(const ADP::Dictionary_FontPtr& font);

    EmbeddedToUnicode m_EmbeddedToUnicode;
    std::map<std::string, ToUnicodeCMap::Ptr> m_NamedToUnicode;
    EmbeddedEncoding m_EmbeddedEncoding;
    std::map<std::string, EncodingCMap::Ptr> m_NamedEncoding;
    std::map<std::pair<std::string, std::string>, CIDToUnicodeCMap::Ptr> m_CIDToUnicode;
};

// The character collection the CIDFont of a Type0 font names: that of its
// /CIDSystemInfo, else the Adobe collection its descriptor's /Lang stands for
// ("ja" Japan1, "ko-KP" and "ko-KR" Korea1, "zh-CN" GB1); false for none, and
// for a font without a CIDFont or of another type. An entry that does not
// read names none, in silence: the factory reports it where it reads it.
bool NamedCollection(const ADP::Dictionary_FontPtr& font, std::string& registry, std::string& ordering);

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
