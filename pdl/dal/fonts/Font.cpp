/*
 * Answers questions about a font held either as an indirect dictionary or as a bare standard-font
 * value. An empty m_Font marks the second form, and methods whose answer differs between the two
 * test it first. The rest goes through Model, which asks the core's font cache on each call.
 */
#include "pdl/dal/fonts/Font.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/dal/fonts/FontRecords.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Font::Font(const Core::Ptr core, const ADP::Dictionary_FontPtr font) : m_Core(core), m_Font(font)
{
    if (!m_Core || m_Font.IsEmpty() || m_Font.IsDirect())
        PDL_THROW(ERR_WRONG_PARAM);
}

Font::Font(const Core::Ptr core, const StandardFont font) : m_Core(core), m_StandardFont(font)
{
    if (!m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

bool Font::operator==(const Font& other) const
{
    // Object references mean something only within one document, so this throws rather than
    // returning false.
    if (m_Core != other.m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // One dictionary is enough to compare by object. m_StandardFont is left out then, because a
    // font made from a dictionary just holds its TimesRoman default.
    if (!m_Font.IsEmpty() || !other.m_Font.IsEmpty())
        return m_Font.GetRef() == other.m_Font.GetRef();
    return m_StandardFont == other.m_StandardFont;
}

FontKit::BasicFont::Ptr Font::Model() const
{
    if (!m_Font.IsEmpty())
        return m_Core->Fonts.CacheFont(m_Font);
    return m_Core->Fonts.CacheFont(m_Core->StandInFontADP(m_StandardFont));
}

int Font::GetFontType() const { return m_Font.IsEmpty() ? 0 : Model()->GetFontType(); }

std::string Font::GetBaseFontName() const
{
    if (m_Font.IsEmpty())
        return std::get<1>(GetStdFontSpecByType(m_StandardFont));
    return Model()->GetBaseFontName();
}

bool Font::GetBoundingBox(RectAltTS& box) const { return Model()->GetBoundingBox(box); }

void Font::GetSystemFontMatch(std::string& name, std::wstring& path) const
{
    Model()->GetSystemFontMatch(name, path);
}

bool Font::IsEmbedded() const { return m_Font.IsEmpty() ? false : Model()->IsEmbedded(); }

bool Font::IsStandard() const
{
    if (m_Font.IsEmpty())
        return true;
    if (m_Core->Catalog.IsEmpty())
        return false;
    const ADP::Dictionary_VarskStdFontsPtr fonts = m_Core->Catalog->VarskStdFonts;
    if (fonts.IsEmpty())
        return false;
    // Covers the fourteen standard values. The match is by reference, so another dictionary with
    // the same base font name does not count.
    for (std::int32_t value = 0; value <= 13; ++value) {
        const ADP::Dictionary_FontPtr& entry = fonts.operator->()->*StdFontSlot(static_cast<StandardFont>(value));
        if (!entry.IsEmpty() && entry.GetRef() == m_Font.GetRef())
            return true;
    }
    return false;
}

std::int64_t Font::GetRefCount() const { return m_Font.IsEmpty() ? 0 : GetSysFontRefCount(*m_Core, m_Font); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
