#pragma once
// Patching the stored appearance streams of a widget in place when a text
// attribute of its field changes (font size, text colour, font), instead of
// generating them anew. Every field kind calls these; a kind regenerates its
// streams when a patch answers false.
//
// A patch of one stream reads the form's content into operators, rewrites
// the operators that carry the attribute and, when one changed, writes the
// whole list back into the same stream object (so its object number stays);
// it answers whether it did. A stream it cannot patch is left untouched.
// The stream dictionary (/BBox, /Matrix, /Resources) is never changed.
#include <string>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;

// Every Tf gets the size; false when the stream has no Tf.
bool PatchAppStmFontSize(Core& core, const FormField::FormHandle& form, double size);
// Every Tf gets the font resource name and keeps its size; false when the
// stream has no Tf. The form's resources are not changed.
bool PatchAppStmFont(Core& core, const FormField::FormHandle& form, const std::string& fontName);
// The fill colour that each text run shows in becomes `color` (g, rg or k by
// 1, 3 or 4 components): looking back from the run, the nearest fill colour
// is replaced; when painting, a restore, a graphics state or an XObject
// comes first, the colour is put right after it; a run at the very start
// gets it right before. A run that meets another run first, or nothing,
// stays. False when nothing was replaced or put. Another count of
// components: "PDL::ERR_WRONG_PARAM" with the count, before the stream is
// read.
bool PatchAppStmTextColor(Core& core, const FormField::FormHandle& form, const RawColor& color);

// The same over every stream of the widget: /N, /R, then /D, the streams of
// a state subdictionary in name order. True when each stream was patched,
// or the widget has none (no /AP); the first stream that cannot be patched
// ends the walk with false, the streams before it staying patched. An empty
// widget: "PDL::ERR_WRONG_PARAM".
bool PatchAppStmsFontSize(Core& core, const FormField::FieldHandle& widget, double size);
bool PatchAppStmsFont(Core& core, const FormField::FieldHandle& widget, const std::string& fontName);
bool PatchAppStmsTextColor(Core& core, const FormField::FieldHandle& widget, const RawColor& color);

// A caption cannot be patched: true only when the widget has no stream of
// the appearance (nothing to regenerate), false when it has one. An empty
// widget: "PDL::ERR_WRONG_PARAM"; with /AP, an appearance other than 0 to
// 2: "PDL::ERR_WRONG_PARAM" with the value.
bool PatchAppStmsCaption(const FormField::FieldHandle& widget, FormField::Appearance appearance);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
