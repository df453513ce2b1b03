#include "pdl/dal/fontkit/Fonts.h"

#include <algorithm>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/fontkit/FontCollector.h"
#include "pdl/dal/fontkit/FontTrueType.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/FontType1.h"
#include "pdl/dal/fontkit/FontType3.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Kept only once taken: a failure is met again by the next request.
Fonts::FontCollector& Take(boost::shared_ptr<Fonts::FontCollector>& slot)
{
    if (!slot)
        slot = Fonts::FontCollector::Instance();
    return *slot;
}

} // namespace

Fonts::Fonts() : m_Collector(new boost::shared_ptr<FontCollector>), m_UseCounter(new std::uint64_t(0))
{
    m_Fonts.reserve(kCapacity);
}

Fonts::~Fonts()
{
    // Newest first, while the CMap factory the models were given still lives.
    while (!m_Fonts.empty())
        m_Fonts.pop_back();
}

BasicFont::Ptr Fonts::Find(const ADP::Dictionary_FontPtr& font) const
{
    for (const Entry& entry : m_Fonts) {
        if (!font.IsEmpty() && entry.font.GetRef() == font.GetRef())
            return entry.model;
    }
    return BasicFont::Ptr();
}

BasicFont::Ptr Fonts::CacheFont(ADP::Dictionary_FontPtr font)
{
    if (const BasicFont::Ptr kept = Find(font))
        return kept;
    if (m_Fonts.size() >= kCapacity)
        EvictOne();
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    typedef ADP::Dictionary_Font::Subtype Subtype;
    Subtype subtype;
    {
        const ADP::Memory::AutoLockPtr pin(font);
        subtype = font->subtype;
    }
    // A font dictionary that the document holds as another class as well
    // (one without /Type that a graphics state or a form names, say) is
    // read through a view of its own, which `font` has now reached: every
    // handle of the font reaches the same view, so its model is kept, and
    // found, under the view.
    if (const BasicFont::Ptr kept = Find(font))
        return kept;

    // Matched only when the model asks: most documents embed every font, and
    // the index costs more than their first page.
    const boost::shared_ptr<boost::shared_ptr<FontCollector> > collector = m_Collector;
    const BasicFont::SystemFontMatcher match = [collector, font](std::string& name, std::wstring& path) {
        if (const FontRecord* standard = FontCollector::GetStandardFace(BasicFont::GetBaseFontName(font))) {
            name = standard->Name;
            path = standard->FilePath;
            return;
        }
        Take(*collector).GetFontMapping(font, name, path);
    };
    const FreeType::Library::Ptr& library = Library();

    BasicFont::Ptr model;
    switch (subtype) {
    case Subtype::Type1:
    case Subtype::MMType1:
        model.reset(new FontType1(m_UseCounter, m_CMaps, font, library, match));
        break;
    case Subtype::TrueType:
        model.reset(new FontTrueType(m_UseCounter, m_CMaps, font, library, match));
        break;
    case Subtype::Type3:
        model.reset(new FontType3(m_UseCounter, m_CMaps, font, library, match));
        break;
    case Subtype::Type0:
        model.reset(new FontType0(m_UseCounter, m_CMaps, font, library, match));
        break;
    default:
        PDL_THROW(ERR_INCONSISTENCY);
    }
    m_Fonts.push_back(Entry{font, model});
    return model;
}

void Fonts::Forget(const ADP::Dictionary_FontPtr& font)
{
    m_Fonts.erase(std::remove_if(m_Fonts.begin(), m_Fonts.end(),
                                 [&font](const Entry& entry) {
                                     return !font.IsEmpty() && entry.font.GetRef() == font.GetRef();
                                 }),
                  m_Fonts.end());
}

void Fonts::EvictOne()
{
    auto victim = m_Fonts.end();
    for (auto it = m_Fonts.begin(); it != m_Fonts.end(); ++it) {
        if (it->model.use_count() != 1)
            continue;
        if (victim == m_Fonts.end() || it->model->GetTimeStamp() < victim->model->GetTimeStamp())
            victim = it;
    }
    if (victim != m_Fonts.end())
        m_Fonts.erase(victim);
}

std::vector<BasicFont::Ptr> Fonts::GetCachedFonts() const
{
    std::vector<BasicFont::Ptr> models;
    for (const Entry& entry : m_Fonts)
        models.push_back(entry.model);
    return models;
}

void Fonts::GetSystemFonts(SystemFontList& fonts) const { Collector().GetSystemFonts(fonts); }

Fonts::FontCollector& Fonts::Collector() const { return Take(*m_Collector); }

const FreeType::Library::Ptr& Fonts::Library()
{
    if (!m_Library)
        m_Library.reset(new FreeType::Library);
    return m_Library;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
