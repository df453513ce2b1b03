#pragma once
// A date of the document layer: the eight fields of a PDF date. Made from a
// typed date, from the clock, or turned into a new typed date.
#include <cstdint>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Date;
}
namespace DAL {

class Date {
public:
    Date() = default;
    // The fields of the typed date, loaded first when needed. An empty
    // handle: "PDL::ERR_WRONG_PARAM".
    explicit Date(const ADP::Memory::SwapablePtr<ADP::Date>& date);

    // The local date and time, to the second, with the local offset from UT.
    static Date GetCurrent();

    // A handle of a new direct typed date with the same fields.
    operator ADP::Memory::SwapablePtr<ADP::Date>() const;

    std::uint16_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    std::uint8_t Hour = 0;
    std::uint8_t Minute = 0;
    std::uint8_t Second = 0;
    // Hours ahead of UT (negative when behind); the minutes carry the same sign.
    std::int8_t OffsetHours = 0;
    std::uint8_t OffsetMinutes = 0;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
