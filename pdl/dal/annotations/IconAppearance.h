#pragma once
// What the kinds drawn from an icon template (notes, file attachments)
// share when their colour, opacity or icon changes: every appearance is
// brought in line (rewritten in place where it can take the change, else /N
// made anew from the icon's template and the others dropped), then the
// entry is written and /M stamped.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Both without colour, or both with the same red, green and blue.
bool SameIconColor(const Annotation::ColorRGB& a, const Annotation::ColorRGB& b);

// The colour over every appearance, then /C; an unchanged colour changes
// nothing.
void SetIconColor(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon,
                  const Annotation::ColorRGB& color);
// The opacity (0..1, else "PDL::ERR_WRONG_PARAM" with it) over every
// appearance, then /CA; an unchanged opacity changes nothing.
void SetIconOpacity(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon,
                    double opacity);
// /N made from the template of `icon` (made first, so that a missing
// template changes nothing), the rollover and down appearances dropped. The
// caller writes the name and stamps /M.
void ReplaceIcon(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
