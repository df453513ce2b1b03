#pragma once
// Helpers of the generated field appearances: an operator list as content
// text, a stream filled apart copied into the widget's own, the three looks
// of a widget put in place, and what text and choice fields share of them.
#include <string>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_InteractiveForm_Field;
class Stream_XObject_Form;
namespace Content {
class Operators;
}
} // namespace ADP
namespace DAL {

class Core;
class FormField;
namespace FontKit {
class BasicFont;
}

// The list written as content text for the document's version.
std::string GeneratedContent(ADP::Content::Operators& operators, const Core& core);
// Reads a form's content into the empty list (not strict).
void LoadGeneratedContent(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, const Core& core,
                          ADP::Content::Operators& operators);
// Sets up `form` for a look generated upright in the layout box of a
// widget w by h turned by `degrees` (0, 90, 180 or 270): /BBox the box (w
// and h exchanged for a quarter turn), /Matrix turning it onto the widget
// (the identity without a turn), /Resources a copy of the form's /DR when
// there is one. Another angle: "PDL::ERR_INCONSISTENCY".
void BeginGeneratedForm(const Core& core, ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form, double w,
                        double h, int degrees);
// Makes `target` show what `filled` shows: its box, matrix, resources (when
// `filled` has any) and content; its other entries stay.
void CopyGeneratedLook(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& filled,
                       ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> target);

// Makes /N, /R and /D of the widget show `looks` (in that order): a stream
// there is refilled in place and keeps its object number, a state
// subdictionary gives way, and a missing entry takes the look as a new
// indirect object. The widget gets /AP when it has none.
void InstallGeneratedLooks(Core& core, ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> widget,
                           const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> (&looks)[3]);
// The look of a new text or choice field's widget: no highlighting, the
// library's gray template, a gray border and a white background, solid and
// 1 wide.
void SetNewFieldLook(ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> widget);
// The height of the font's box for a size of 1. A standard font's text sits
// in a field as its metrics say, whatever face draws it.
double FieldFontBoxHeight(const FormField& field, const std::string& name, const FontKit::BasicFont& font);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
