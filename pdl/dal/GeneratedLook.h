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
// Makes `target` show what `filled` shows: its box, matrix, resources (when
// `filled` has any) and content; its other entries stay.
void CopyGeneratedLook(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& filled,
                       ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> target);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
