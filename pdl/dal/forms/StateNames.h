#pragma once
// Appearance-state names of button widgets as text. A name is bytes; its
// text is UTF-8 when the bytes decode as UTF-8, else PDFDocEncoding (a byte
// that PDFDocEncoding leaves undefined becomes U+FFFD). New names are
// written as UTF-8. The process locale plays no part, so a name reads the
// same whatever locale the caller runs under.
#include <string>

#include "pdl/adp/annotations/Dictionary_Appearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The appearance state every button has beside its on states.
const char* const kOffState = ADP::Dictionary_Appearance::NAME_OFF;

std::u16string StateNameToText(const std::string& name);
// A text with U+0000 or an unpaired surrogate: "PDL::ERR_WRONG_PARAM".
std::string TextToStateName(const std::u16string& text);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
