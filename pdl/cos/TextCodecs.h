#pragma once
// PDF text strings (PDFDocEncoding or UTF-16BE with the 0xFE 0xFF prefix) and
// PDF date strings ("D:YYYYMMDDHHmmSS" with a time-zone part).
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {

// Decodes a text string into UTF-16. Malformed UTF-16 (odd length, cut-off
// language marker) throws "PDL::ERR_PDF_SYNTAX" when raiseOnError is set,
// otherwise gives false with text empty. PDFDocEncoding input never fails;
// its undefined bytes become spaces.
bool TextStringDecode(const std::string& bytes, std::u16string& text, bool raiseOnError);

// PDFDocEncoding when every unit has a PDFDocEncoding byte and none is U+0000,
// otherwise the whole text as UTF-16BE behind 0xFE 0xFF.
std::string TextStringEncode(const std::u16string& text);

// Fields not present or out of range keep their defaults (1900-01-01 00:00:00,
// offset 0). False when not even the year could be read. The sign of the
// offset is carried by offsetHours. The common elements must be started.
bool DateStringDecode(const std::string& date, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day,
                      std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
                      std::int8_t& offsetHours, std::uint8_t& offsetMinutes);
// The same; `offsetKnown` tells whether the text gave its relation to UT
// ("Z", or a sign and the offset hours). A date that stops earlier, at the
// seconds or before, leaves it unknown (the offset fields 0).
bool DateStringDecode(const std::string& date, std::uint16_t& year, std::uint8_t& month, std::uint8_t& day,
                      std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
                      std::int8_t& offsetHours, std::uint8_t& offsetMinutes, bool& offsetKnown);

// "D:YYYYMMDDHHmmSS" then "Z" for a zero offset, else "+HH'mm'" or "-HH'mm'".
// Values are written as given, without validation.
std::string DateStringEncode(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour,
                             std::uint8_t minute, std::uint8_t second, std::int8_t offsetHours,
                             std::uint8_t offsetMinutes);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
