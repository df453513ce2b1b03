#pragma once
// A moment in time as the document layer hands it around: a calendar date, a
// time of day to the second and the offset of local time from UT. Inside a
// document a date is the typed ADP::Date; this value converts to and from it
// field by field and has a text form of its own, an ISO 8601 profile:
//   2024-03-05T07:08:09Z, 1999-12-31T23:59:59-05:30
// Month 13 marks the no-date value, which stands for a date a dictionary does
// not hold; every getter, conversion and comparison refuses it.
//
// The offset's sign is carried by the hours alone; the minutes are a
// magnitude. So (-5, 30) is 5 h 30 min behind UT and (0, 30) 30 min ahead.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Date;
}

namespace DAL {

class Date {
public:
    // The no-date value.
    Date();
    // The text form, read as operator>> reads it; every failure is thrown.
    explicit Date(const std::string& text);
    explicit Date(const std::wstring& text);
    // Checks every field and the calendar (years 1400 to 9999, days that the
    // month has): "PDL::ERR_WRONG_PARAM".
    Date(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
         std::uint8_t second, std::int8_t offsetHours, std::uint8_t offsetMinutes);
    // Copies the fields without a check. An empty handle: "PDL::ERR_WRONG_PARAM".
    Date(const ADP::Date& date);
    Date(ADP::Memory::SwapablePtr<ADP::Date> date);

    Date& operator=(const ADP::Date& date);
    Date& operator=(ADP::Memory::SwapablePtr<ADP::Date> date);

    // 1900-01-01T00:00:00Z, a real date.
    void Reset();

    std::uint16_t GetYear() const;
    std::uint8_t GetMonth() const;
    std::uint8_t GetDay() const;
    std::uint8_t GetHour() const;
    std::uint8_t GetMinute() const;
    std::uint8_t GetSecond() const;
    std::int8_t GetOffsetHours() const;
    std::uint8_t GetOffsetMinutes() const;
    // False for a date read from a document without its relation to UT (no
    // time zone): its offset fields are then 0 without meaning UT. Carried
    // to and from the typed date; the text form and the comparisons do not
    // look at it.
    bool IsOffsetKnown() const;

    std::string ToString() const;
    std::wstring ToWString() const;

    // A typed date, and a new direct one held by a new handle.
    operator ADP::Date() const;
    operator ADP::Memory::SwapablePtr<ADP::Date>() const;

    // == compares the eight fields; < and > the instants the dates denote, so
    // two dates of one instant with different offsets are neither equal nor
    // ordered. Ordering a date outside the Gregorian calendar throws
    // Boost.Date_Time's std::out_of_range.
    bool operator==(const Date& other) const;
    bool operator!=(const Date& other) const;
    bool operator<(const Date& other) const;
    bool operator>(const Date& other) const;
    bool operator<=(const Date& other) const;
    bool operator>=(const Date& other) const;

    // The host's local time now, with its offset from UT.
    static Date GetCurrent();

    std::uint16_t m_Year;
    std::uint8_t m_Month;
    std::uint8_t m_Day;
    std::uint8_t m_Hour;
    std::uint8_t m_Minute;
    std::uint8_t m_Second;
    std::int8_t m_OffsetHours;
    std::uint8_t m_OffsetMinutes;
    bool m_OffsetKnown = true;

private:
    void CheckIsDate() const;
};

// The text parser: every field has a fixed width; the text may stop after any
// field, the fields left out keep the zero date. On failure the target holds
// the fields read before the failing step.
std::istream& operator>>(std::istream& stream, Date& date);
std::wistream& operator>>(std::wistream& stream, Date& date);
std::ostream& operator<<(std::ostream& stream, const Date& date);
std::wostream& operator<<(std::wostream& stream, const Date& date);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
