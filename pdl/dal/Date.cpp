/*
 * Reads, prints, compares and converts date values, and takes the current local time from the
 * host. Text input, narrow or wide, runs through the Parse template, which takes one fixed-width
 * field after another from the stream buffer; text output starts from ToString. The no-date value
 * is told by the month alone, and CheckIsDate tests for it before getters, conversions and
 * comparisons use the fields. Equality compares stored fields, while ordering first turns both
 * dates into UT instants. GetCurrent refreshes the C library's time zone before it asks for local
 * time; the record of the last refresh is static and guarded by a mutex.
 */
#include "pdl/dal/Date.h"

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <istream>
#include <mutex>
#include <ostream>
#include <sstream>

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <boost/date_time/posix_time/conversion.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "CEL/Init.h"
#include "CEL/NumberParsing.h"
#include "pdl/adp/Date.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Outside the 1 to 12 that the parser and the checking constructor accept, so neither can produce
// it. A copy from a typed date is not checked and can carry it in.
const std::uint8_t kNoDateMonth = 13;

// The C library reads the time zone once unless tzset asks it again, and
// the zone may change while we run. Asking is cheap while TZ is set; without
// TZ the library looks at the host's zone file each time, a file system call
// that costs more than all the rest of a date. That look is taken at most
// once a second: a change of the host's zone shows within the second, and a
// change of TZ, or a zone another caller of tzset left in place, at once.
void ReadTimeZone(std::time_t now)
{
    static std::mutex mutex;
    // The second of the last look at the host's zone, -1 when TZ was set
    // then; and the zone that look left.
    static std::time_t looked = -1;
    static long offset = 0;
    static int summerTime = 0;
    static const char* names[2] = {nullptr, nullptr};
    const std::lock_guard<std::mutex> lock(mutex);
    // The call is skipped only when the second is the same, TZ is unset and the library's globals
    // are still those the last look left. The names are compared as pointers, not as text; a moved
    // pointer merely costs one more tzset.
    if (looked == now && !std::getenv("TZ") && offset == ::timezone && summerTime == ::daylight &&
        names[0] == ::tzname[0] && names[1] == ::tzname[1])
        return;
    ::tzset();
    // With TZ set, -1 matches no ordinary time, so the next call runs tzset again and sees TZ
    // changed or removed, even within the same second.
    looked = std::getenv("TZ") ? -1 : now;
    offset = ::timezone;
    summerTime = ::daylight;
    names[0] = ::tzname[0];
    names[1] = ::tzname[1];
}

// One field of exactly `count` characters, unformatted: white space is not
// skipped and a NUL ends the extraction unread. The empty string means the
// input ended before the field began; a field cut short fails.
template <class Char>
std::basic_string<Char> ReadString(std::basic_istream<Char>& stream, const size_t count)
{
    typedef std::char_traits<Char> Traits;
    // A stream that had already met its end on entry is a syntax error, so a second date cannot be
    // read from a stream the first one used up.
    if (stream.eof())
        PDL_THROW(ERR_PDF_SYNTAX);
    if (stream.bad())
        PDL_THROW(ERR_UNKNOWN);
    std::basic_string<Char> field;
    bool atEnd = false;
    if (stream.good() && stream.rdbuf()) {
        std::basic_streambuf<Char>* buffer = stream.rdbuf();
        while (field.size() < count) {
            const typename Traits::int_type next = buffer->sgetc();
            if (Traits::eq_int_type(next, Traits::eof())) {
                atEnd = true;
                break;
            }
            const Char c = Traits::to_char_type(next);
            if (c == Char())
                break;
            field.push_back(c);
            buffer->sbumpc();
        }
    }
    if (atEnd) {
        // The end sets both bits even where the text is complete, and each successful Parse runs
        // up to the end. Failure therefore shows as an exception, not in the stream's state.
        stream.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        if (field.empty())
            return field;
        PDL_THROW(ERR_PDF_SYNTAX);
    }
    if (stream.bad())
        PDL_THROW(ERR_UNKNOWN);
    // Reached with a short field after a NUL, or when failbit was set on entry and nothing was
    // read.
    if (field.size() < count)
        PDL_THROW(ERR_PDF_SYNTAX);
    return field;
}

// A whole field read as a base-10 number in the "C" locale, within [low, high].
template <class Char>
int ReadNumber(std::basic_istream<Char>& stream, size_t count, int low, int high)
{
    const std::basic_string<Char> field = ReadString(stream, count);
    int value = 0;
    // An empty field means the input stopped after a separator, as in "2024-", and fails here. The
    // bounds also keep the value within the narrow type the caller casts it to.
    if (field.empty() || !CEL::Str2Int(field, true, 10, value) || value < low || value > high)
        PDL_THROW(ERR_PDF_SYNTAX);
    return value;
}

// One separator: false when the input has ended (the text is complete), true
// when it is `expected`; anything else fails.
template <class Char>
bool ReadSeparator(std::basic_istream<Char>& stream, char expected)
{
    const std::basic_string<Char> c = ReadString(stream, 1);
    if (c.empty())
        return false;
    if (c[0] != Char(expected))
        PDL_THROW(ERR_PDF_SYNTAX);
    return true;
}

// Nothing may follow the text.
template <class Char>
void ReadEnd(std::basic_istream<Char>& stream)
{
    // ReadString returns an empty string only at the end of input; a NUL in this place makes it
    // throw by itself.
    if (!ReadString(stream, 1).empty())
        PDL_THROW(ERR_PDF_SYNTAX);
}

// Reset comes first, so fields the text leaves out have defined values: "2024-03" gives
// 2024-03-01T00:00:00Z. Each field is stored as soon as it is read. The day is checked against 1
// to 31 only, not against the month, so a parsed date can lie outside the calendar and then throws
// when it is ordered.
template <class Char>
std::basic_istream<Char>& Parse(std::basic_istream<Char>& stream, Date& date)
{
    date.Reset();
    date.m_Year = static_cast<std::uint16_t>(ReadNumber(stream, 4, 0, 9999));
    if (!ReadSeparator(stream, '-'))
        return stream;
    date.m_Month = static_cast<std::uint8_t>(ReadNumber(stream, 2, 1, 12));
    if (!ReadSeparator(stream, '-'))
        return stream;
    date.m_Day = static_cast<std::uint8_t>(ReadNumber(stream, 2, 1, 31));
    if (!ReadSeparator(stream, 'T'))
        return stream;
    date.m_Hour = static_cast<std::uint8_t>(ReadNumber(stream, 2, 0, 23));
    if (!ReadSeparator(stream, ':'))
        return stream;
    date.m_Minute = static_cast<std::uint8_t>(ReadNumber(stream, 2, 0, 59));
    if (!ReadSeparator(stream, ':'))
        return stream;
    date.m_Second = static_cast<std::uint8_t>(ReadNumber(stream, 2, 0, 59));

    // Text that ends after the seconds is complete and keeps the zero offset from Reset, the same
    // result as with a Z.
    const std::basic_string<Char> zone = ReadString(stream, 1);
    if (zone.empty())
        return stream;
    if (zone[0] == Char('Z')) {
        ReadEnd(stream);
        return stream;
    }
    if (zone[0] != Char('+') && zone[0] != Char('-'))
        PDL_THROW(ERR_PDF_SYNTAX);
    const int hours = ReadNumber(stream, 2, 0, 23);
    date.m_OffsetHours = static_cast<std::int8_t>(zone[0] == Char('-') ? -hours : hours);
    if (!ReadSeparator(stream, ':'))
        return stream;
    date.m_OffsetMinutes = static_cast<std::uint8_t>(ReadNumber(stream, 2, 0, 59));
    ReadEnd(stream);
    return stream;
}

// Boost's date constructor throws for a year outside 1400 to 9999 and for a day the month lacks;
// this turns the throw into an answer. 2024-02-29 gives true, 2023-02-29 false.
bool IsCalendarDate(std::uint16_t year, std::uint8_t month, std::uint8_t day)
{
    try {
        boost::gregorian::date(year, month, day);
        return true;
    } catch (...) {
        return false;
    }
}

// The instant a date denotes, in UT. Boost's range exceptions pass on.
boost::posix_time::ptime ToInstant(const Date& date)
{
    const boost::gregorian::date day(date.m_Year, date.m_Month, date.m_Day);
    const boost::posix_time::ptime local(day, boost::posix_time::hours(date.m_Hour) +
                                                  boost::posix_time::minutes(date.m_Minute) +
                                                  boost::posix_time::seconds(date.m_Second));
    // The minutes are stored without a sign and take that of the hours. For 1999-12-31T23:59:59
    // with (-5, 30) the offset is -5 h 30 min, and subtracting it gives 2000-01-01 05:29:59 UT.
    const int sign = date.m_OffsetHours < 0 ? -1 : 1;
    return local - (boost::posix_time::hours(date.m_OffsetHours) +
                    boost::posix_time::minutes(sign * static_cast<int>(date.m_OffsetMinutes)));
}

} // namespace

// Only the month marks the value as no date; the other fields still get defined values.
Date::Date()
    : m_Year(1900), m_Month(kNoDateMonth), m_Day(1), m_Hour(0), m_Minute(0), m_Second(0), m_OffsetHours(0),
      m_OffsetMinutes(0)
{
}

// The text must be one date from start to end. Empty text fails at the year and does not give the
// no-date value.
Date::Date(const std::string& text) : Date()
{
    std::istringstream stream(text);
    stream >> *this;
}

Date::Date(const std::wstring& text) : Date()
{
    std::wistringstream stream(text);
    stream >> *this;
}

Date::Date(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour, std::uint8_t minute,
           std::uint8_t second, std::int8_t offsetHours, std::uint8_t offsetMinutes)
    : m_Year(year), m_Month(month), m_Day(day), m_Hour(hour), m_Minute(minute), m_Second(second),
      m_OffsetHours(offsetHours), m_OffsetMinutes(offsetMinutes)
{
    if (offsetMinutes > 59 || offsetHours < -23 || offsetHours > 23 || second > 59 || minute > 59 || hour > 23 ||
        month < 1 || month > 12 || day < 1 || day > 31)
        PDL_THROW(ERR_WRONG_PARAM);
    // The ranges above let 30 February or the year 1200 through; the calendar test refuses them.
    if (!IsCalendarDate(year, month, day))
        PDL_THROW(ERR_WRONG_PARAM);
}

// Takes the fields as they are, so a typed date with month 13 becomes the no-date value without an
// error.
Date::Date(const ADP::Date& date) : Date()
{
    *this = date;
}

Date::Date(ADP::Memory::SwapablePtr<ADP::Date> date) : Date()
{
    *this = date;
}

Date& Date::operator=(const ADP::Date& date)
{
    m_Year = date.m_Year;
    m_Month = date.m_Month;
    m_Day = date.m_Day;
    m_Hour = date.m_Hour;
    m_Minute = date.m_Minute;
    m_Second = date.m_Second;
    m_OffsetHours = date.m_OffsetHours;
    m_OffsetMinutes = date.m_OffsetMinutes;
    m_OffsetKnown = date.m_OffsetKnown;
    return *this;
}

Date& Date::operator=(ADP::Memory::SwapablePtr<ADP::Date> date)
{
    // Thrown before any field is written, so the target of a refused assignment keeps its value.
    if (date.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return *this = *date.operator->();
}

// Differs from the default constructor in the month: 1 instead of 13, so that a date being parsed
// passes CheckIsDate even if the text stops after the year.
void Date::Reset()
{
    m_Year = 1900;
    m_Month = 1;
    m_Day = 1;
    m_Hour = 0;
    m_Minute = 0;
    m_Second = 0;
    m_OffsetHours = 0;
    m_OffsetMinutes = 0;
    m_OffsetKnown = true;
}

// Looks at the month only; it does not tell whether the day exists in that month.
void Date::CheckIsDate() const
{
    if (m_Month == kNoDateMonth)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

// This and the following getters throw for the no-date value. The public fields can be read
// without that check, as Parse and ToInstant do.
std::uint16_t Date::GetYear() const
{
    CheckIsDate();
    return m_Year;
}

std::uint8_t Date::GetMonth() const
{
    CheckIsDate();
    return m_Month;
}

std::uint8_t Date::GetDay() const
{
    CheckIsDate();
    return m_Day;
}

std::uint8_t Date::GetHour() const
{
    CheckIsDate();
    return m_Hour;
}

std::uint8_t Date::GetMinute() const
{
    CheckIsDate();
    return m_Minute;
}

std::uint8_t Date::GetSecond() const
{
    CheckIsDate();
    return m_Second;
}

std::int8_t Date::GetOffsetHours() const
{
    CheckIsDate();
    return m_OffsetHours;
}

std::uint8_t Date::GetOffsetMinutes() const
{
    CheckIsDate();
    return m_OffsetMinutes;
}

// Of the code here, only assignment from a typed date can make this false; Reset and the
// constructors from text or numbers leave it true.
bool Date::IsOffsetKnown() const
{
    CheckIsDate();
    return m_OffsetKnown;
}

std::string Date::ToString() const
{
    CheckIsDate();
    std::ostringstream text;
    // A new stream takes the global locale, whose digit grouping could print 2024 as 2,024, so
    // this comes before the first number.
    CEL::InitStreamStdLocale(text);
    // The width holds for one output only and is set again for each field, while the fill stays.
    // The int casts are needed because an 8-bit integer would be printed as a character.
    text << std::setfill('0') << std::setw(4) << m_Year << '-' << std::setw(2) << int(m_Month) << '-'
         << std::setw(2) << int(m_Day) << 'T' << std::setw(2) << int(m_Hour) << ':' << std::setw(2)
         << int(m_Minute) << ':' << std::setw(2) << int(m_Second);
    // The sign is printed from the hours and the digits from their magnitude: (-5, 30) gives
    // -05:30 and (0, 30) gives +00:30.
    if (m_OffsetHours == 0 && m_OffsetMinutes == 0)
        text << 'Z';
    else
        text << (m_OffsetHours < 0 ? '-' : '+') << std::setw(2) << std::abs(int(m_OffsetHours)) << ':'
             << std::setw(2) << int(m_OffsetMinutes);
    return text.str();
}

std::wstring Date::ToWString() const
{
    const std::string text = ToString();
    // Widening character by character is enough, as the text holds only ASCII digits, signs and
    // letters.
    return std::wstring(text.begin(), text.end());
}

// The no-date value can be copied in from a typed date but not out to one: this throws.
Date::operator ADP::Date() const
{
    CheckIsDate();
    ADP::Date date;
    date.m_Year = m_Year;
    date.m_Month = m_Month;
    date.m_Day = m_Day;
    date.m_Hour = m_Hour;
    date.m_Minute = m_Minute;
    date.m_Second = m_Second;
    date.m_OffsetHours = m_OffsetHours;
    date.m_OffsetMinutes = m_OffsetMinutes;
    date.m_OffsetKnown = m_OffsetKnown;
    return date;
}

Date::operator ADP::Memory::SwapablePtr<ADP::Date>() const
{
    return ADP::Memory::SwapablePtr<ADP::Date>(new ADP::Date(static_cast<ADP::Date>(*this)));
}

bool Date::operator==(const Date& other) const
{
    CheckIsDate();
    other.CheckIsDate();
    return m_Year == other.m_Year && m_Month == other.m_Month && m_Day == other.m_Day && m_Hour == other.m_Hour &&
           m_Minute == other.m_Minute && m_Second == other.m_Second && m_OffsetHours == other.m_OffsetHours &&
           m_OffsetMinutes == other.m_OffsetMinutes;
}

bool Date::operator!=(const Date& other) const
{
    return !(*this == other);
}

bool Date::operator<(const Date& other) const
{
    CheckIsDate();
    other.CheckIsDate();
    return ToInstant(*this) < ToInstant(other);
}

bool Date::operator>(const Date& other) const
{
    CheckIsDate();
    other.CheckIsDate();
    return ToInstant(*this) > ToInstant(other);
}

// Not the negation of operator>. For 12:00+02:00 and 10:00Z on one day the instants are equal but
// the fields are not, so both <= and >= are false. Equal fields answer before ToInstant runs, so a
// date outside the calendar can still be compared with itself.
bool Date::operator<=(const Date& other) const
{
    return *this == other || *this < other;
}

bool Date::operator>=(const Date& other) const
{
    return *this == other || *this > other;
}

Date Date::GetCurrent()
{
    const std::time_t now = std::time(nullptr);
    // The adjustor below takes local time from the C library, which need not look at the zone
    // again by itself, so the refresh has to come first.
    ReadTimeZone(now);
    typedef boost::date_time::c_local_adjustor<boost::posix_time::ptime> LocalAdjustor;
    const boost::posix_time::ptime universal = boost::posix_time::from_time_t(now);
    const boost::posix_time::ptime local = LocalAdjustor::utc_to_local(universal);
    // Both times come from the same second, so their difference is exactly the offset from UT.
    const long long offsetSeconds = (local - universal).total_seconds();
    // Division truncates toward zero, which leaves the sign in the hours and a magnitude in the
    // minutes: -19800 s gives -5 h, and the remainder of -1800 s gives 30.
    const int offsetHours = static_cast<int>(offsetSeconds / 3600);
    const int offsetMinutes = static_cast<int>(std::llabs(offsetSeconds % 3600) / 60);
    const boost::gregorian::date day = local.date();
    const boost::posix_time::time_duration time = local.time_of_day();
    return Date(static_cast<std::uint16_t>(day.year()), static_cast<std::uint8_t>(day.month().as_number()),
                static_cast<std::uint8_t>(day.day()), static_cast<std::uint8_t>(time.hours()),
                static_cast<std::uint8_t>(time.minutes()), static_cast<std::uint8_t>(time.seconds()),
                static_cast<std::int8_t>(offsetHours), static_cast<std::uint8_t>(offsetMinutes));
}

std::istream& operator>>(std::istream& stream, Date& date)
{
    return Parse(stream, date);
}

std::wistream& operator>>(std::wistream& stream, Date& date)
{
    return Parse(stream, date);
}

// The date is formatted apart from the target stream, so the target's number format does not
// affect it, a width set there pads the text as a whole, and a no-date value throws before
// anything is written.
std::ostream& operator<<(std::ostream& stream, const Date& date)
{
    return stream << date.ToString();
}

std::wostream& operator<<(std::wostream& stream, const Date& date)
{
    return stream << date.ToWString();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
