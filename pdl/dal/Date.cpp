#include "pdl/dal/Date.h"

#include <ctime>

#include "pdl/adp/Date.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Date::Date(const ADP::Memory::SwapablePtr<ADP::Date>& date)
{
    if (date.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Date& typed = *date.operator->();
    Year = typed.m_Year;
    Month = typed.m_Month;
    Day = typed.m_Day;
    Hour = typed.m_Hour;
    Minute = typed.m_Minute;
    Second = typed.m_Second;
    OffsetHours = typed.m_OffsetHours;
    OffsetMinutes = typed.m_OffsetMinutes;
}

Date Date::GetCurrent()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        PDL_THROW(ERR_UNKNOWN);
    Date date;
    date.Year = static_cast<std::uint16_t>(local.tm_year + 1900);
    date.Month = static_cast<std::uint8_t>(local.tm_mon + 1);
    date.Day = static_cast<std::uint8_t>(local.tm_mday);
    date.Hour = static_cast<std::uint8_t>(local.tm_hour);
    date.Minute = static_cast<std::uint8_t>(local.tm_min);
    // A leap second is written as the last second of its minute.
    date.Second = static_cast<std::uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    const long offset = local.tm_gmtoff / 60;
    const long magnitude = offset < 0 ? -offset : offset;
    date.OffsetHours = static_cast<std::int8_t>(offset / 60);
    date.OffsetMinutes = static_cast<std::uint8_t>(magnitude % 60);
    return date;
}

Date::operator ADP::Memory::SwapablePtr<ADP::Date>() const
{
    ADP::Date* typed = new ADP::Date();
    ADP::Memory::SwapablePtr<ADP::Date> handle(typed);
    typed->m_Year = Year;
    typed->m_Month = Month;
    typed->m_Day = Day;
    typed->m_Hour = Hour;
    typed->m_Minute = Minute;
    typed->m_Second = Second;
    typed->m_OffsetHours = OffsetHours;
    typed->m_OffsetMinutes = OffsetMinutes;
    return handle;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
