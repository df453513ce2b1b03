/*
 * Supplies extra fonts for the characters of a text that a field's own font lacks. Faces are
 * chosen from the missing characters and the style of the field's font; Apply turns them into
 * fonts, keeps these in m_Made and enters them in the form's resources and the typesetter options.
 * AddTo later puts the kept fonts into the document, so it belongs after the last Apply of a
 * rebuild. Check makes the same choice without making fonts, and ShowsFallbackFonts recognises a
 * finished look that uses several fonts.
 */
#include "pdl/dal/forms/FieldFallback.h"

#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/fontkit/BasicFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The faces for the characters the field's font cannot encode, with the
// style of that font.
std::vector<std::pair<std::wstring, std::set<wchar_t> > > Faces(const FormField& field, const std::string& fontName,
                                                               const FontKit::BasicFont& font,
                                                               const std::wstring& text)
{
    const std::set<wchar_t> missing = FontKit::TypeSetter::MissingChars(font, text);
    if (missing.empty())
        return {};
    // A field font without a dictionary is one of the standard fonts; its name from the font
    // specification then stands in for /BaseFont when the style is worked out.
    const std::pair<FormField::FontHandle, StandardFont> found = field.GetFontADPStd(fontName);
    const std::string baseFont =
        found.first.IsEmpty() ? std::get<1>(GetStdFontSpecByType(found.second)) : found.first->BaseFont;
    return ChooseFallbackFaces(missing, FallbackStyleOf(baseFont, found.first));
}

} // namespace

bool ShowsFallbackFonts(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                        const ADP::Content::Operators& operators)
{
    std::set<std::string> named;
    for (const ADP::Content::Operator* op : operators)
        if (op && op->Type == ADP::Content::OperatorType::Tf)
            named.insert(static_cast<const ADP::Content::Operator_Tf*>(op)->FontName);
    // Names are collected in a set, so a look that selects one font ten times counts as one. Such
    // a look answers false even if that font is composite.
    if (named.size() < 2 || form.IsEmpty() || form->Resources.IsEmpty())
        return false;
    for (const std::string& name : named) {
        const ADP::Dictionary_FontPtr font = form->Resources->FindFont(name);
        if (!font.IsEmpty() && font->subtype == ADP::Dictionary_Font::Subtype::Type0)
            return true;
    }
    return false;
}

void FieldFallbackFonts::Check(const FormField& field, const std::wstring& text)
{
    const std::string name = field.GetLookFontName();
    // The chosen faces are dropped; only the error for a character without a face matters. Since
    // no font is made, a damaged face goes unnoticed here and shows up in Apply.
    Faces(field, name, *field.GetBasicFont(name), text);
}

void FieldFallbackFonts::Apply(const FormField& field, FontKit::TypeSetter::Options& options,
                               ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form)
{
    if (!options.m_Font)
        return;
    // A font is shared only if both the face and the exact character set agree: one made for {a}
    // does not serve {a, b} of the same face.
    const auto same = [](const Made& made, const std::pair<std::wstring, std::set<wchar_t> >& face) {
        return made.Path == face.first && made.Chars == face.second;
    };
    // All fonts made before the form changes; the looks of one rebuild
    // share them. A face of which no font can be made (damaged) is passed
    // over with a warning, and the faces chosen again without it: each
    // round passes over one more face.
    std::vector<std::pair<std::wstring, std::set<wchar_t> > > faces;
    for (bool complete = false; !complete;) {
        // Chosen afresh each round, because the characters of a passed-over face may move to other
        // faces and change their sets. Fonts made in an earlier round are found in m_Made and not
        // made again.
        faces = Faces(field, options.m_FontName, *options.m_Font, options.m_Text);
        complete = true;
        for (const auto& face : faces) {
            bool known = false;
            for (const Made& made : m_Made)
                known = known || same(made, face);
            if (known)
                continue;
            Made made;
            made.Path = face.first;
            made.Chars = face.second;
            try {
                made.Font = MakeFallbackFont(face.first, face.second);
            } catch (CEL::Errors& errors) {
                PDL_ADD_BACK(errors, ERR_RESOURCE_DAMAGED, face.first);
                COS::ReportWarning(errors);
                PassOverFallbackFace(face.first);
                complete = false;
                break;
            }
            m_Made.push_back(made);
        }
    }
    if (faces.empty())
        return;
    // Pointers into m_Made are taken only now, when nothing more is appended; a growing vector
    // would move its elements and leave them dangling.
    std::vector<const Made*> fonts;
    for (const auto& face : faces)
        for (const Made& made : m_Made)
            if (same(made, face))
                fonts.push_back(&made);

    if (form->Resources.IsEmpty())
        form->Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    auto& named = form->Resources.operator->()->Font().Entries;
    for (const Made* made : fonts) {
        // The first name "F1", "F2", ... that neither the resources nor the
        // field's font take.
        std::string name;
        for (unsigned n = 1;; ++n) {
            name = "F" + std::to_string(n);
            // The field's font is compared separately because these resources need not list it
            // yet. With a field font "F1" and an "F2" in the resources, the first fallback becomes
            // "F3"; it is entered at once, so the next one gets "F4".
            if (name != options.m_FontName && named.find(name) == named.end())
                break;
        }
        named[name] = made->Font.Font;
        FontKit::TypeSetter::Options::Fallback fallback;
        fallback.FontName = name;
        fallback.Glyphs = made->Font.Glyphs;
        // Appended to whatever fallbacks the options already hold; they are not cleared first.
        options.m_Fallbacks.push_back(fallback);
    }
}

void FieldFallbackFonts::AddTo(Core& core)
{
    for (Made& made : m_Made)
        if (!made.Added) {
            AddFallbackFont(core.DocumentADP, made.Font);
            // Set after the font was added, so that one whose adding threw is tried again by the
            // next call.
            made.Added = true;
        }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
