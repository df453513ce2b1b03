#pragma once
// Helpers of the generated field appearances: an operator list as content
// text, and a stream filled apart copied into the widget's own.
#include <string>

#include "pdl/adp/Memory/SwapablePtr.h"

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

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
