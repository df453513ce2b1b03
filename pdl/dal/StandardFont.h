#pragma once
// The standard 14 fonts and the table that names them: full name, short
// (resource) name and encoding of each, and the lookups over the table.
#include <cstdint>
#include <string>
#include <tuple>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// In table order; values outside 0 to 13 can be formed and are refused where
// a font is made from them.
enum class StandardFont : std::int32_t {
    TimesRoman = 0,
    TimesBold = 1,
    TimesItalic = 2,
    TimesBoldItalic = 3,
    Helvetica = 4,
    HelveticaBold = 5,
    HelveticaOblique = 6,
    HelveticaBoldOblique = 7,
    Courier = 8,
    CourierBold = 9,
    CourierOblique = 10,
    CourierBoldOblique = 11,
    Symbol = 12,
    ZapfDingbats = 13
};

// One row: value, full name, short name, encoding (empty for Symbol and
// ZapfDingbats). The empty row (value 0, three empty texts) answers a failed
// lookup: test the full name, not the value.
typedef std::tuple<StandardFont, std::string, std::string, std::string> StdFontSpec;

// The first row whose column equals the argument byte for byte, else the
// empty row. None fails.
StdFontSpec GetStdFontSpecByType(StandardFont font);
StdFontSpec GetStdFontSpecByFullName(const std::string& name);
StdFontSpec GetStdFontSpecByShortName(const std::string& name);
StdFontSpec GetStdFontSpecByEncoding(const std::string& encoding);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
