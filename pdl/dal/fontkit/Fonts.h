#pragma once
// The per-document font cache: the font model of each font dictionary,
// built on first request and kept for reuse. At most ten models are kept
// while callers hold none of them; when full, a new request drops the least
// recently used model that nothing but the cache holds. A model in use is
// never dropped, so the cache may grow past ten while callers hold models.
//
// The models share the cache's use clock, CMap factory and FreeType library;
// their installed substitute comes from the process-wide font index. The
// library is taken by the first request, the index only when a model needs
// a substitute (no embedded program opens) or is asked for its match, never
// when the document opens: building the index opens every installed font.
// The standard fonts take their shipped faces without it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/freetype/Library.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class Fonts : private boost::noncopyable {
public:
    struct FontRecord;
    class FontCollector;

    typedef std::vector<std::pair<std::string, std::wstring> > SystemFontList;

    // An empty cache; neither the FreeType library nor the installed-font
    // index is taken yet.
    Fonts();
    virtual ~Fonts();

    // The model of the font dictionary (by object identity: a dictionary the
    // document holds as another class too is one object, the view that reads
    // it as a font), never empty.
    // The first one takes the FreeType library (failing to start:
    // "PDL::ERR_UNKNOWN"); a font whose program is not embedded, or does not
    // open, takes the installed-font index (building it on the first cache
    // of the process, whose errors pass on). An empty handle:
    // "PDL::ERR_WRONG_PARAM"; a subtype outside Type1 to Type0:
    // "PDL::ERR_INCONSISTENCY"; errors of the matching and of the model pass
    // on (BasicFont::GetDescriptor's first), and nothing is added.
    BasicFont::Ptr CacheFont(ADP::Dictionary_FontPtr font);

    // Drops the model of the font dictionary, so that the next CacheFont
    // reads it again after a change; one not cached is ignored.
    void Forget(const ADP::Dictionary_FontPtr& font);

    // One (name, file path) pair per installed font, in index order; takes
    // the index as CacheFont does.
    void GetSystemFonts(SystemFontList& fonts) const;

    // The models kept, in order of insertion.
    std::vector<BasicFont::Ptr> GetCachedFonts() const;

    static const std::size_t kCapacity = 10;

private:
    // A model and the handle it was built from: the key, compared by the
    // object it refers to.
    struct Entry {
        ADP::Dictionary_FontPtr font;
        BasicFont::Ptr model;
    };

    // The model kept under the handle's record; null when none is.
    BasicFont::Ptr Find(const ADP::Dictionary_FontPtr& font) const;
    void EvictOne();
    // The installed-font index and the FreeType library, taken on first use.
    FontCollector& Collector() const;
    const FreeType::Library::Ptr& Library();

    FreeType::Library::Ptr m_Library;
    std::vector<Entry> m_Fonts;
    // The index once taken, shared with the matchers handed to the models.
    boost::shared_ptr<boost::shared_ptr<FontCollector> > m_Collector;
    CMaps m_CMaps;
    boost::shared_ptr<std::uint64_t> m_UseCounter;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
