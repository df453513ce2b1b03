#pragma once
// What the line endings of lines, polylines and free-text callouts share.
#include "pdl/adp/annotations/Dictionary_Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The open shapes (the two open arrows, butt and slash) enclose no area:
// they are stroked, never filled.
bool IsOpenLineEnding(ADP::Dictionary_Annotation::LineEndingStyle style);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
