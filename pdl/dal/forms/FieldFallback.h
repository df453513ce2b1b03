#pragma once
// The fonts that a field's generated looks use for the characters its own
// font cannot encode. One set serves the three looks of one rebuild, so
// that they share each font; the fonts join the document with the looks. A
// field whose font encodes every character gets nothing.
#include <set>
#include <string>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/fonts/FallbackFont.h"
#include "pdl/dal/fontkit/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_XObject_Form;
namespace Content {
class Operators;
}
} // namespace ADP
namespace DAL {

class Core;
class FormField;

// Whether the look's Tf operators name several fonts, one of them a
// composite font of its resources (as a fallback font is).
bool ShowsFallbackFonts(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                        const ADP::Content::Operators& operators);

class FieldFallbackFonts {
public:
    // For the characters of the options' text that their font cannot
    // encode: the fonts that show them in the options' fallbacks, each
    // under a name of its own in the /Font of the form's resources (made
    // when it has none). A character no available face has:
    // "PDL::ERR_CANNOT_MAP_CHARACTER" with it, nothing changed.
    void Apply(const FormField& field, FontKit::TypeSetter::Options& options,
               ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form);
    // Adds the fonts made so far to the document, each once.
    void AddTo(Core& core);

    // Fails as Apply does when a character of `text` that the field's font
    // cannot encode is in no available face; changes nothing.
    static void Check(const FormField& field, const std::wstring& text);

private:
    struct Made {
        std::wstring Path;
        std::set<wchar_t> Chars;
        FallbackFont Font;
        bool Added = false;
    };
    std::vector<Made> m_Made;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
