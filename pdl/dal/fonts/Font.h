#pragma once
// A font of a document: a font dictionary of the document (indirect), or one
// of the standard 14 fonts named by its value, for which the document need
// not hold a dictionary yet. Every question but IsStandard and GetRefCount is
// answered by the font model the document's font cache keeps; the handle
// stores nothing about the font.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StandardFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Font {
public:
    typedef boost::shared_ptr<Font> Ptr;
    typedef boost::shared_ptr<const Font> ConstPtr;

    // A null core, an empty handle or a direct dictionary: "PDL::ERR_WRONG_PARAM".
    Font(const Core::Ptr core, const ADP::Dictionary_FontPtr font);
    // A null core: "PDL::ERR_WRONG_PARAM"; the value is kept as given.
    Font(const Core::Ptr core, const StandardFont font);
    virtual ~Font() = default;

    // The same dictionary object, or with no dictionary on either side the
    // same value. Fonts of two documents: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    bool operator==(const Font& other) const;
    bool operator!=(const Font& other) const { return !(*this == other); }

    // 0 Type1, 1 MMType1, 2 TrueType, 3 Type3, 4 Type0.
    int GetFontType() const;
    std::string GetBaseFontName() const;
    // In text space for a font size of 1.
    bool GetBoundingBox(RectAltTS& box) const;
    // The PostScript name and file of the installed font the model uses when
    // the program is missing or broken.
    void GetSystemFontMatch(std::string& name, std::wstring& path) const;
    bool IsEmbedded() const;
    // A standard font by value, or the document's own dictionary of one
    // (its VarskStdFonts entry, by object).
    bool IsStandard() const;
    // The use count of a font added from a file; -1 for a dictionary without
    // a record, 0 for a standard font by value.
    std::int64_t GetRefCount() const;

    const Core::Ptr& GetCore() const { return m_Core; }
    // Empty for a standard font by value.
    const ADP::Dictionary_FontPtr& GetFontADP() const { return m_Font; }
    StandardFont GetStandardFont() const { return m_StandardFont; }

private:
    // The model of the dictionary, or of a direct dictionary made for a
    // standard font by value.
    FontKit::BasicFont::Ptr Model() const;

    Core::Ptr m_Core;
    ADP::Dictionary_FontPtr m_Font;
    StandardFont m_StandardFont = StandardFont::TimesRoman;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
