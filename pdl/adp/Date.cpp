#include "pdl/adp/Date.h"

#include <cstring>
#include <string>
#include <vector>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// --- Lenient reading ---
//
// The text is cut into tokens (runs of letters, of digits, or of other
// bytes) and matched against a fixed list of forms, first match wins. A
// form is a list of token patterns:
//   D day (1-2 digits, 1..31)      Y year (4 digits)
//   h hour (1-2 digits, 0..23)     m, s minute, second (2 digits, 0..59)
//   f fraction of a second (2 digits, dropped)
//   M month name   W weekday name  P "AM", "am", "PM" or "pm"
//   "=text" that literal token     "|ab" a one-byte token, a or b

// No form has more tokens; a longer text is not looked at further.
const std::size_t kMaxTokens = 15;

const std::vector<std::vector<const char*>> l_DateForms = {
    // 1: 5-Jan-2005 10:30:15[.25][ PM]
    {"D", "|/-", "M", "|/-", "Y", "= ", "h", "=:", "m", "=:", "s"},
    {"D", "|/-", "M", "|/-", "Y", "= ", "h", "=:", "m", "=:", "s", "=.", "f"},
    {"D", "|/-", "M", "|/-", "Y", "= ", "h", "=:", "m", "=:", "s", "= ", "P"},
    {"D", "|/-", "M", "|/-", "Y", "= ", "h", "=:", "m", "=:", "s", "=.", "f", "= ", "P"},
    // 2: 2005/Jan/5 10:30:15[.25][ PM]
    {"Y", "|/:", "M", "|/:", "D", "= ", "h", "=:", "m", "=:", "s"},
    {"Y", "|/:", "M", "|/:", "D", "= ", "h", "=:", "m", "=:", "s", "=.", "f"},
    {"Y", "|/:", "M", "|/:", "D", "= ", "h", "=:", "m", "=:", "s", "= ", "P"},
    {"Y", "|/:", "M", "|/:", "D", "= ", "h", "=:", "m", "=:", "s", "=.", "f", "= ", "P"},
    // 3: 5 Jan, 2005 10:30[:15[ PM]]
    {"D", "= ", "M", "=, ", "Y", "= ", "h", "=:", "m"},
    {"D", "= ", "M", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s"},
    {"D", "= ", "M", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s", "= ", "P"},
    // 4: Monday, January 5, 2005[ 10:30:15[ PM]]
    {"W", "=, ", "M", "= ", "D", "=, ", "Y"},
    {"W", "=, ", "M", "= ", "D", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s"},
    {"W", "=, ", "M", "= ", "D", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s", "= ", "P"},
    // 5: January 5, 2005 10:30:15[ PM]
    {"M", "= ", "D", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s"},
    {"M", "= ", "D", "=, ", "Y", "= ", "h", "=:", "m", "=:", "s", "= ", "P"},
    // 6: Mon Jan 5 10:30:15 2005
    {"W", "= ", "M", "= ", "D", "= ", "h", "=:", "m", "=:", "s", "= ", "Y"},
    // 7: 10:30 Jan/5/2005
    {"h", "=:", "m", "= ", "M", "=/", "D", "=/", "Y"},
    // 8: Monday, January 5, 2005 at 10:30 PM
    {"W", "=, ", "M", "= ", "D", "=, ", "Y", "= ", "=at", "= ", "h", "=:", "m", "= ", "P"},
    // 9: Jan/5/2005 10:30:15
    {"M", "=/", "D", "=/", "Y", "= ", "h", "=:", "m", "=:", "s"},
    // 10: 5 Jan 2005 10:30
    {"D", "= ", "M", "= ", "Y", "= ", "h", "=:", "m"},
};

struct MonthName {
    const char* name;
    unsigned char month;
};

const MonthName l_Months[] = {
    {"January", 1},   {"JAN", 1},  {"Jan", 1},  {"February", 2}, {"FEB", 2},      {"Feb", 2},  {"March", 3},
    {"MAR", 3},       {"Mar", 3},  {"April", 4}, {"APR", 4},     {"Apr", 4},      {"May", 5},  {"MAY", 5},
    {"June", 6},      {"JUN", 6},  {"Jun", 6},  {"July", 7},     {"JUL", 7},      {"Jul", 7},  {"August", 8},
    {"AUG", 8},       {"Aug", 8},  {"September", 9}, {"SEP", 9}, {"Sep", 9},      {"October", 10},
    {"OCT", 10},      {"Oct", 10}, {"November", 11}, {"NOV", 11}, {"Nov", 11},    {"December", 12},
    {"DEC", 12},      {"Dec", 12},
};

const char* const l_Weekdays[] = {"Monday", "Mon", "Tuesday", "Tue", "Wednesday", "Wed", "Thursday",
                                  "Thu",    "Friday", "Fri", "Saturday", "Sat", "Sunday", "Sun"};

bool Month(const std::string& text, unsigned char& month)
{
    for (const MonthName& entry : l_Months)
        if (text == entry.name) {
            month = entry.month;
            return true;
        }
    return false;
}

bool Weekday(const std::string& text)
{
    for (const char* name : l_Weekdays)
        if (text == name)
            return true;
    return false;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

enum class DateKind { Letters, Digits, Separator };

DateKind KindOf(char c)
{
    return IsLetter(c) ? DateKind::Letters : IsDigit(c) ? DateKind::Digits : DateKind::Separator;
}

// TAB, LF and CR become spaces, then every run of spaces one space.
std::string NormalizeSeparator(const std::string& token)
{
    std::string result;
    for (char c : token) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
        if (c == ' ' && !result.empty() && result.back() == ' ')
            continue;
        result += c;
    }
    return result;
}

// The tokens of the text without its leading and trailing separators; a
// space token goes between letters and digits that touch. Stops after one
// token more than any form has.
std::vector<std::string> Tokenize(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && KindOf(text[begin]) == DateKind::Separator)
        ++begin;
    while (end > begin && KindOf(text[end - 1]) == DateKind::Separator)
        --end;
    std::vector<std::string> tokens;
    for (std::size_t i = begin; i < end && tokens.size() <= kMaxTokens;) {
        const DateKind kind = KindOf(text[i]);
        std::size_t j = i;
        while (j < end && KindOf(text[j]) == kind)
            ++j;
        const std::string token = text.substr(i, j - i);
        tokens.push_back(kind == DateKind::Separator ? NormalizeSeparator(token) : token);
        if (j < end &&
            ((kind == DateKind::Letters && IsDigit(text[j])) || (kind == DateKind::Digits && IsLetter(text[j]))))
            tokens.push_back(" ");
        i = j;
    }
    return tokens;
}

// A token of digits only, with a length in [minLength, maxLength].
bool ReadDigits(const std::string& token, std::size_t minLength, std::size_t maxLength, int& value)
{
    if (token.size() < minLength || token.size() > maxLength)
        return false;
    value = 0;
    for (const char c : token) {
        if (!IsDigit(c))
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

struct Fields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // 0 none, 1 AM, 2 PM.
    int meridiem = 0;
};

bool MatchToken(const char* pattern, const std::string& token, Fields& fields)
{
    int value = 0;
    switch (pattern[0]) {
    case '=':
        return token == pattern + 1;
    case '|':
        return token.size() == 1 && std::strchr(pattern + 1, token[0]) != nullptr;
    case 'D':
        if (!ReadDigits(token, 1, 2, value) || value < 1 || value > 31)
            return false;
        fields.day = value;
        return true;
    case 'Y':
        if (!ReadDigits(token, 4, 4, value))
            return false;
        fields.year = value;
        return true;
    case 'h':
        if (!ReadDigits(token, 1, 2, value) || value > 23)
            return false;
        fields.hour = value;
        return true;
    case 'm':
        if (!ReadDigits(token, 2, 2, value) || value > 59)
            return false;
        fields.minute = value;
        return true;
    case 's':
        if (!ReadDigits(token, 2, 2, value) || value > 59)
            return false;
        fields.second = value;
        return true;
    case 'f':
        return ReadDigits(token, 2, 2, value);
    case 'M': {
        unsigned char month = 0;
        if (!Month(token, month))
            return false;
        fields.month = month;
        return true;
    }
    case 'W':
        return Weekday(token);
    case 'P':
        if (token == "AM" || token == "am")
            fields.meridiem = 1;
        else if (token == "PM" || token == "pm")
            fields.meridiem = 2;
        else
            return false;
        return true;
    default:
        return false;
    }
}

// Every year divisible by 4 counts as a leap year.
bool PassesCalendar(const Fields& fields)
{
    if (fields.month < 1 || fields.month > 12 || fields.day < 1 || fields.day > 31)
        return false;
    if (fields.month == 2)
        return fields.day <= (fields.year % 4 == 0 ? 29 : 28);
    if (fields.month == 4 || fields.month == 6 || fields.month == 9 || fields.month == 11)
        return fields.day <= 30;
    return true;
}

// The 24-hour value for an AM or PM hour; 13 and above make the form fail.
bool ApplyMeridiem(Fields& fields)
{
    if (fields.meridiem == 0)
        return true;
    if (fields.hour > 12)
        return false;
    if (fields.meridiem == 1)
        fields.hour = fields.hour == 12 ? 0 : fields.hour;
    else
        fields.hour = fields.hour == 12 ? 12 : fields.hour + 12;
    return true;
}

bool MatchForm(const std::vector<const char*>& form, const std::vector<std::string>& tokens, Fields& fields)
{
    if (form.size() != tokens.size())
        return false;
    fields = Fields();
    for (std::size_t i = 0; i < form.size(); ++i)
        if (!MatchToken(form[i], tokens[i], fields))
            return false;
    return ApplyMeridiem(fields) && PassesCalendar(fields);
}

bool BeginsWithDateMarker(const std::string& text)
{
    return text.size() >= 2 && (text[0] == 'D' || text[0] == 'd') && text[1] == ':';
}

} // namespace

bool Date::Stamp::operator==(const Stamp& other) const
{
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second && offsetHours == other.offsetHours &&
           offsetMinutes == other.offsetMinutes && offsetKnown == other.offsetKnown;
}

Date::Date() : CommonProperties(SwappingPriority::Low) { SetDefault(); }

Date::Date(Document& document, const COS::ConstObjectPtr& object)
    : CommonProperties(SwappingPriority::Low, document, object)
{
    SetDefault();
    if (object->type != COS::Object::String)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (!FillStandard(document, object))
        FillDamaged(document, object);
    // Whatever either reading made of the text, the text is what gets
    // written back while nothing changes.
    m_Read = object->text;
    m_ReadStamp = Current();
}

Date::Stamp Date::Current() const
{
    return Stamp{m_Year, m_Month, m_Day, m_Hour, m_Minute, m_Second, m_OffsetHours, m_OffsetMinutes, m_OffsetKnown};
}

void Date::SetDefault()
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

Memory::SwapablePtr<Date> Date::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Date>(document, object, resolve, [](Document&, const COS::ConstObjectPtr& value) {
        return value->type == COS::Object::String && BeginsWithDateMarker(value->text);
    });
}

COS::ObjectPtr Date::SaveSerialize() const
{
    if (!m_Read.empty() && Current() == m_ReadStamp)
        return MakeString(m_Read);
    std::string text =
        COS::DateStringEncode(m_Year, m_Month, m_Day, m_Hour, m_Minute, m_Second, m_OffsetHours, m_OffsetMinutes);
    // A zero offset is written "Z"; without an offset the relation to UT
    // stays unknown.
    if (!m_OffsetKnown && m_OffsetHours == 0 && m_OffsetMinutes == 0 && !text.empty() && text.back() == 'Z')
        text.pop_back();
    return MakeString(text);
}

bool Date::FillStandard(const Document& document, const COS::ConstObjectPtr& object)
{
    if (!object)
        return false;
    COS::ConstObjectPtr value = object;
    if (value->type == COS::Object::Reference) {
        COS::ObjectPtr target;
        const CEL::Errors errors = document.GetCOSObject(*value, target);
        if (!errors.empty()) {
            if (errors.back().GetCode() == GetErrorCodeString(ERR_OBJECT_NOT_FOUND))
                return false;
            throw errors;
        }
        value = target;
    }
    if (value->type != COS::Object::String)
        return false;
    return COS::DateStringDecode(value->text, m_Year, m_Month, m_Day, m_Hour, m_Minute, m_Second, m_OffsetHours,
                                 m_OffsetMinutes, m_OffsetKnown);
}

bool Date::FillDamaged(const Document&, const COS::ConstObjectPtr& object)
{
    SetDefault();
    if (!object)
        return false;
    const std::vector<std::string> tokens = Tokenize(object->text);
    Fields fields;
    for (const std::vector<const char*>& form : l_DateForms) {
        if (!MatchForm(form, tokens, fields))
            continue;
        m_Year = static_cast<std::uint16_t>(fields.year);
        m_Month = static_cast<std::uint8_t>(fields.month);
        m_Day = static_cast<std::uint8_t>(fields.day);
        m_Hour = static_cast<std::uint8_t>(fields.hour);
        m_Minute = static_cast<std::uint8_t>(fields.minute);
        m_Second = static_cast<std::uint8_t>(fields.second);
        // No form carries a time zone.
        m_OffsetKnown = false;
        return true;
    }
    return false;
}

bool Date::Fill(const Document& document, const COS::ConstObjectPtr& object, bool)
{
    return FillStandard(document, object) || FillDamaged(document, object);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
