#pragma once
// The border of a generated field appearance, drawn along the inside of a
// box in one of the five border styles.
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/dal/LineDashPattern.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Appends the stroke of the band of width `lw` inside the box from (x0, y0)
// to (x1, y1): solid, dashed and underline in the colour; beveled and inset
// in a lighter and a darker tone of it, the lower-right half of the band in
// the second, and the tones swapped (inset: deepened) for the down look.
// Another style appends nothing. The errors of FormField::CreateColorOp.
void AppendFieldBorder(ADP::Content::Operators& ops, ADP::Dictionary_BorderStyle::S style, const RawColor& color,
                       const LineDashPattern& dash, double x0, double y0, double x1, double y1, double lw,
                       FormField::Appearance appearance = FormField::Appearance::Normal);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
