// The document layer's date: text form, calendar checks, comparisons,
// conversions to typed dates and the current local time.
#include "pdl/dal/Date.h"

#include <filesystem>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DalTestSupport.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/document/Init.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace ADP = PDL::ADP;

namespace {

// Gives the text form of an error code, which is what CodeOf returns, so expected and actual
// failures compare as strings.
std::string Code(PDL::ErrorCode code) { return PDL::GetErrorCodeString(code); }

// Runs the callable and returns the code of the last error in the CEL::Errors it throws. An empty
// string means nothing was thrown, and "(empty)" means the list thrown held no error, so the two
// cannot be confused. Exceptions of other types pass through, which is why the std::out_of_range
// checks below use EXPECT_THROW instead.
template <class Callable>
std::string CodeOf(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? std::string("(empty)") : errors.back().GetCode();
    }
    return std::string();
}

// Sets TZ for the life of the object and makes the C library read it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // The pointer from getenv may dangle once the environment changes, so the value is copied
        // into m_Old before setenv runs.
        const char* old = std::getenv("TZ");
        // Kept apart from m_Old because an unset TZ and an empty one are different states, and the
        // destructor has to restore the right one.
        m_Had = old != nullptr;
        if (m_Had)
            m_Old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_Had)
            setenv("TZ", m_Old.c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable alone leaves the C library's zone data as it was; without this
        // call later tests could still see the zone of this scope.
        tzset();
    }

private:
    bool m_Had = false;
    std::string m_Old;
};

class DateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ADP::Initialize({std::filesystem::path(QVT_TEST_DATA_DIR).wstring()}, m_Temp.Path().wstring(), nullptr, nullptr)
                        .empty());
    }
    void TearDown() override { EXPECT_TRUE(ADP::UnInitialize().empty()); }

    // A member of the fixture, so the folder exists before SetUp hands its path to the library and
    // is removed only after TearDown has shut the library down.
    PDL::Testing::ScratchDir m_Temp;
};

// Reads the members directly instead of through the getters, in the order of the eight-argument
// constructor. It therefore compares dates whose fields lie outside the calendar as well.
std::vector<int> Fields(const DAL::Date& d)
{
    return {d.m_Year, d.m_Month, d.m_Day, d.m_Hour, d.m_Minute, d.m_Second, d.m_OffsetHours, d.m_OffsetMinutes};
}

TEST_F(DateTest, NoDateValueIsRefusedByEveryReader)
{
    // A default-constructed date holds no value and is marked by month 13, which neither the text
    // reader nor the checking constructor accepts.
    const DAL::Date none;
    EXPECT_EQ(13, none.m_Month);
    const std::string refused = Code(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    EXPECT_EQ(refused, CodeOf([&] { none.GetYear(); }));
    EXPECT_EQ(refused, CodeOf([&] { none.GetOffsetMinutes(); }));
    EXPECT_EQ(refused, CodeOf([&] { none.ToString(); }));
    // Even equality of such a date with itself throws instead of returning true, so code must not
    // compare dates that may hold no value.
    EXPECT_EQ(refused, CodeOf([&] { (void)(none == none); }));
    EXPECT_EQ(refused, CodeOf([&] { (void)(DAL::Date("2024") < none); }));
    EXPECT_EQ(refused, CodeOf([&] { (void)static_cast<ADP::Date>(none); }));
    EXPECT_EQ(refused, CodeOf([&] { (void)static_cast<ADP::DatePtr>(none); }));
    std::ostringstream out;
    EXPECT_EQ(refused, CodeOf([&] { out << none; }));

    // Reset turns a date without a value into a real one, the first moment of 1900 at UT.
    DAL::Date reset;
    reset.Reset();
    EXPECT_EQ("1900-01-01T00:00:00Z", reset.ToString());
    EXPECT_EQ(1900, reset.GetYear());
}

// Each text with the date it reads as, or the error it fails with.
struct ParseCase {
    const char* text;
    const char* written; // nullptr: fails
    // Looked at only when written is null; the rows that succeed carry ERR_UNKNOWN as a filler.
    PDL::ErrorCode code;
};

TEST_F(DateTest, TextFormReadsFixedWidthFieldsAndStopsAfterAnyField)
{
    // Fields have a fixed width, but a sign or a space may take one of the places: "+999" fills
    // the four of the year and reads as 999, while "202" is too short. Only the range of each
    // field is checked, so "2024-02-30" is read although February has no such day. The sign of an
    // offset lives in its hours, so "-00:30" becomes 0 hours and 30 minutes and is written back as
    // "+00:30".
    const ParseCase cases[] = {
        {"2024", "2024-01-01T00:00:00Z", PDL::ERR_UNKNOWN},
        {"2024-05", "2024-05-01T00:00:00Z", PDL::ERR_UNKNOWN},
        {"2024-05-06T07", "2024-05-06T07:00:00Z", PDL::ERR_UNKNOWN},
        {"2024-02-30", "2024-02-30T00:00:00Z", PDL::ERR_UNKNOWN},
        {"2024-05-06T00:00:00Z", "2024-05-06T00:00:00Z", PDL::ERR_UNKNOWN},
        {"+999", "0999-01-01T00:00:00Z", PDL::ERR_UNKNOWN},
        {" 999", "0999-01-01T00:00:00Z", PDL::ERR_UNKNOWN},
        {"2024- 7", "2024-07-01T00:00:00Z", PDL::ERR_UNKNOWN},
        {"2024-05-06T07:08:09+05", "2024-05-06T07:08:09+05:00", PDL::ERR_UNKNOWN},
        {"2024-05-06T07:08:09+05:30", "2024-05-06T07:08:09+05:30", PDL::ERR_UNKNOWN},
        {"2024-05-06T07:08:09-05:30", "2024-05-06T07:08:09-05:30", PDL::ERR_UNKNOWN},
        {"2024-05-06T07:08:09-00:30", "2024-05-06T07:08:09+00:30", PDL::ERR_UNKNOWN},
        {"", nullptr, PDL::ERR_PDF_SYNTAX},
        {"202", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-5-06", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-05-06T7", nullptr, PDL::ERR_PDF_SYNTAX},
        {"-001", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-00", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-13", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-00", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-32", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T24", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:60", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:60", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01t00", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00z", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00Z ", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00ZZ", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00+0530", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00+05:30x", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024-01-01T00:00:00+24", nullptr, PDL::ERR_PDF_SYNTAX},
        {"2024 01", nullptr, PDL::ERR_PDF_SYNTAX},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.written) {
            EXPECT_EQ(c.written, DAL::Date(std::string(c.text)).ToString());
            // The wide text is made by widening each char, which is enough because the texts are
            // plain ASCII.
            EXPECT_EQ(c.written, DAL::Date(std::wstring(c.text, c.text + std::string(c.text).size())).ToString());
        } else {
            EXPECT_EQ(Code(c.code), CodeOf([&] { (void)DAL::Date(std::string(c.text)); }));
        }
    }
    // A NUL inside the text ends the field short.
    EXPECT_EQ(Code(PDL::ERR_PDF_SYNTAX), CodeOf([] { (void)DAL::Date(std::string("2024-0\0" "1", 9)); }));
}

TEST_F(DateTest, FailedParseKeepsTheFieldsReadSoFar)
{
    // Starts from another year, month and day, so that the fields overwritten before the failure
    // can be told from those left alone. Year, month and day of the text are stored one by one,
    // then hour 25 is refused and the hour stays 0.
    DAL::Date date("2000-01-01");
    std::istringstream text("2024-05-06T25");
    EXPECT_EQ(Code(PDL::ERR_PDF_SYNTAX), CodeOf([&] { text >> date; }));
    EXPECT_EQ((std::vector<int>{2024, 5, 6, 0, 0, 0, 0, 0}), Fields(date));

    // The offset's hours are stored with their sign as -5 before the minutes, one digit short, are
    // refused; the minutes keep their earlier 0.
    std::istringstream zone("2024-05-06T07:08:09-05:3");
    EXPECT_EQ(Code(PDL::ERR_PDF_SYNTAX), CodeOf([&] { zone >> date; }));
    EXPECT_EQ((std::vector<int>{2024, 5, 6, 7, 8, 9, -5, 0}), Fields(date));

    // Success leaves the stream at its end; a stream already there fails.
    std::istringstream whole("2024-05-06T07:08:09Z");
    whole >> date;
    EXPECT_TRUE(whole.eof());
    // A successful read that reaches the end sets the fail bit too, so the state of the stream
    // does not tell success from failure here; the exception does.
    EXPECT_TRUE(whole.fail());
    EXPECT_EQ(Code(PDL::ERR_PDF_SYNTAX), CodeOf([&] { whole >> date; }));
}

TEST_F(DateTest, WrittenTextReadsBackToTheSameFields)
{
    // Chosen for the edges of the text form: negative hours with minutes, an offset of minutes
    // alone, the largest offset, and the first and last years the constructor takes.
    const DAL::Date dates[] = {
        DAL::Date(1999, 12, 31, 23, 59, 59, -5, 30),
        DAL::Date(2024, 3, 5, 7, 8, 9, 0, 0),
        DAL::Date(2024, 2, 29, 0, 0, 0, 0, 30),
        DAL::Date(9999, 12, 31, 0, 0, 0, 23, 59),
        DAL::Date(1400, 1, 1, 0, 0, 0, -23, 0),
    };
    for (const DAL::Date& date : dates) {
        SCOPED_TRACE(date.ToString());
        EXPECT_EQ(Fields(date), Fields(DAL::Date(date.ToString())));
        EXPECT_EQ(Fields(date), Fields(DAL::Date(date.ToWString())));
    }
    EXPECT_EQ("1999-12-31T23:59:59-05:30", dates[0].ToString());
    EXPECT_EQ("2024-03-05T07:08:09Z", dates[1].ToString());
    EXPECT_EQ(L"2024-02-29T00:00:00+00:30", dates[2].ToWString());

    DAL::Date small;
    small.Reset();
    // Set on the member because the constructor refuses years below 1400. It shows that the year
    // is padded to four digits.
    small.m_Year = 12;
    EXPECT_EQ("0012-01-01T00:00:00Z", small.ToString());
    std::ostringstream padded;
    // The text has 20 characters, so a width of 22 puts two spaces before the whole date rather
    // than padding its first field.
    padded << std::setw(22) << small;
    EXPECT_EQ("  0012-01-01T00:00:00Z", padded.str());
}

// Stricter than the text reader: the day must exist in its month, years run from 1400 to 9999 and
// offset hours from -23 to 23. A refusal is ERR_WRONG_PARAM here, not the syntax error of the text
// form.
TEST_F(DateTest, ValidatingConstructorChecksFieldsAndCalendar)
{
    struct Case {
        int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
        bool valid;
    };
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, 0, 0, true},     {2023, 2, 29, 0, 0, 0, 0, 0, false},
        {2024, 2, 30, 0, 0, 0, 0, 0, false},    {1399, 12, 31, 0, 0, 0, 0, 0, false},
        {1400, 1, 1, 0, 0, 0, 0, 0, true},      {9999, 12, 31, 23, 59, 59, 0, 0, true},
        {2024, 1, 1, 0, 0, 0, -23, 59, true},   {2024, 1, 1, 0, 0, 0, 23, 0, true},
        {2024, 1, 1, 0, 0, 0, -24, 0, false},   {2024, 1, 1, 0, 0, 0, 24, 0, false},
        {2024, 1, 1, 0, 0, 0, 0, 60, false},    {2024, 0, 1, 0, 0, 0, 0, 0, false},
        {2024, 13, 1, 0, 0, 0, 0, 0, false},    {2024, 1, 0, 0, 0, 0, 0, 0, false},
        {2024, 1, 1, 24, 0, 0, 0, 0, false},    {2024, 1, 1, 0, 60, 0, 0, 0, false},
        {2024, 1, 1, 0, 0, 60, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.offsetHours);
        // The date is built and dropped at once; an empty code means the constructor accepted the
        // values.
        const std::string code = CodeOf([&] {
            DAL::Date(c.year, c.month, c.day, c.hour, c.minute, c.second, c.offsetHours, c.offsetMinutes);
        });
        EXPECT_EQ(c.valid ? std::string() : Code(PDL::ERR_WRONG_PARAM), code);
    }
}

TEST_F(DateTest, EqualityComparesFieldsAndOrderComparesInstants)
{
    // 10:00 at +01:00 is 09:00 UT, so this date comes before 09:30 UT although its hour field is
    // larger.
    const DAL::Date tenPlusOne(2024, 1, 1, 10, 0, 0, 1, 0);
    const DAL::Date nineThirtyUT(2024, 1, 1, 9, 30, 0, 0, 0);
    const DAL::Date nineUT(2024, 1, 1, 9, 0, 0, 0, 0);
    EXPECT_TRUE(tenPlusOne < nineThirtyUT);
    EXPECT_FALSE(tenPlusOne == nineThirtyUT);
    EXPECT_TRUE(nineThirtyUT > tenPlusOne);
    EXPECT_TRUE(tenPlusOne <= nineThirtyUT);

    // One instant, two offsets: neither equal nor ordered.
    EXPECT_FALSE(tenPlusOne == nineUT);
    EXPECT_FALSE(tenPlusOne < nineUT);
    EXPECT_FALSE(tenPlusOne > nineUT);
    // For one instant under two offsets even <= and >= are false, so !(a < b) does not imply a >=
    // b, and two dates that < treats as equivalent need not be equal under ==.
    EXPECT_FALSE(tenPlusOne <= nineUT);
    EXPECT_FALSE(tenPlusOne >= nineUT);
    EXPECT_TRUE(tenPlusOne != nineUT);

    // The minutes take the sign of the hours: 09:00-05:30 is 14:30 UT.
    EXPECT_TRUE(DAL::Date(2024, 1, 1, 14, 29, 0, 0, 0) < DAL::Date(2024, 1, 1, 9, 0, 0, -5, 30));
    EXPECT_TRUE(DAL::Date(2024, 1, 1, 14, 31, 0, 0, 0) > DAL::Date(2024, 1, 1, 9, 0, 0, -5, 30));

    // Outside the calendar, ordering throws the date library's range error.
    DAL::Date old(2024, 1, 1, 0, 0, 0, 0, 0);
    // Written to the member, since the constructor would refuse the year 1300.
    old.m_Year = 1300;
    EXPECT_THROW((void)(old < nineUT), std::out_of_range);
    // The reader let 30 February in; the calendar check happens only when the instant is worked
    // out for the comparison.
    EXPECT_THROW((void)(DAL::Date("2024-02-30") > nineUT), std::out_of_range);
    // Equality looks at the fields alone and needs no instant, so it still works for a date that
    // ordering rejects.
    EXPECT_TRUE(old == old);
}

TEST_F(DateTest, TypedDateConversionsCopyEveryField)
{
    const DAL::Date date(2023, 11, 5, 17, 45, 3, -3, 30);
    const ADP::DatePtr typed = date;
    ASSERT_FALSE(typed.IsEmpty());
    EXPECT_TRUE(typed.IsDirect());
    EXPECT_EQ(Fields(date), Fields(DAL::Date(typed)));
    EXPECT_EQ(Fields(date), Fields(DAL::Date(static_cast<ADP::Date>(date))));

    EXPECT_TRUE(DAL::Date(typed).IsOffsetKnown());

    // No check on the way in: a typed date may hold any field.
    ADP::Date odd;
    odd.m_Month = 2;
    odd.m_Day = 31;
    EXPECT_EQ("1900-02-31T00:00:00Z", DAL::Date(odd).ToString());

    // A date without its relation to UT stays so both ways.
    odd.m_OffsetKnown = false;
    const DAL::Date unknown(odd);
    EXPECT_FALSE(unknown.IsOffsetKnown());
    EXPECT_FALSE(static_cast<ADP::Date>(unknown).m_OffsetKnown);

    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([] { (void)DAL::Date(ADP::DatePtr()); }));
    // Assignment from an empty pointer must fail the same way as construction from one.
    DAL::Date target;
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] { target = ADP::DatePtr(); }));
}

TEST_F(DateTest, CurrentDateCarriesTheHostOffsetIntoTheWrittenPdfDate)
{
    {
        // POSIX TZ: three and a half hours behind UT, no zone data needed.
        ScopedTimeZone zone("UTC+3:30");
        // In a POSIX TZ value a plus sign means west of UT, so "UTC+3:30" must come out as -3
        // hours and 30 minutes.
        const DAL::Date now = DAL::Date::GetCurrent();
        EXPECT_EQ(-3, now.GetOffsetHours());
        EXPECT_EQ(30, now.GetOffsetMinutes());
        // The date and time up to the seconds take 19 characters, so the rest is the offset.
        EXPECT_EQ("-03:30", now.ToString().substr(19));

        const ADP::DatePtr typed = now;
        const std::string written = typed->SaveSerialize()->text;
        // Without this stop, size() - 7 would wrap around for a shorter text.
        ASSERT_GE(written.size(), 7u);
        EXPECT_EQ("-03'30'", written.substr(written.size() - 7));
        ADP::Date back;
        // Decodes the written text into the fields of a fresh date, so the comparison below covers
        // the whole way out and back, to the second.
        ASSERT_TRUE(PDL::COS::DateStringDecode(written, back.m_Year, back.m_Month, back.m_Day, back.m_Hour,
                                               back.m_Minute, back.m_Second, back.m_OffsetHours,
                                               back.m_OffsetMinutes));
        EXPECT_TRUE(DAL::Date(back) == now);
    }
    {
        ScopedTimeZone zone("UTC0");
        const DAL::Date now = DAL::Date::GetCurrent();
        EXPECT_EQ(0, now.GetOffsetHours());
        EXPECT_EQ(0, now.GetOffsetMinutes());
        EXPECT_EQ('Z', now.ToString().back());
    }
}

// The zone read anew at each call, with no tzset between: TZ set, changed
// and unset again, and a zone another caller of tzset left behind.
TEST_F(DateTest, CurrentDateFollowsEveryChangeOfTheZone)
{
    const char* old = std::getenv("TZ");
    // Copied now, as the setenv calls below may invalidate the pointer; afterwards old serves only
    // to tell whether TZ was set.
    const std::string previous = old ? old : "";
    // Offset in minutes, the minutes taking the sign of the hours: -3 and 30 give -180 - 30 =
    // -210.
    const auto offset = [](const DAL::Date& date) {
        const int hours = date.GetOffsetHours();
        return hours * 60 + (hours < 0 ? -1 : 1) * date.GetOffsetMinutes();
    };
    // The expected value, taken from the C library without the date class. The tzset is needed
    // because localtime_r is not required to read TZ itself; tm_gmtoff counts seconds east of UT,
    // hence the division by 60.
    const auto hostOffset = [] {
        tzset();
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return static_cast<int>(local.tm_gmtoff / 60);
    };

    // No tzset follows on purpose: GetCurrent has to notice the new value by itself.
    setenv("TZ", "UTC+3:30", 1);
    EXPECT_EQ(-(3 * 60 + 30), offset(DAL::Date::GetCurrent()));
    setenv("TZ", "UTC-5:45", 1);
    EXPECT_EQ(5 * 60 + 45, offset(DAL::Date::GetCurrent()));
    unsetenv("TZ");
    const int host = hostOffset();
    setenv("TZ", "UTC-5:45", 1);
    // Leaves the C library holding +5:45 while the next line removes TZ, so the environment and
    // the library's zone disagree when GetCurrent is called.
    tzset();
    unsetenv("TZ");
    // Twice: the second call comes within the same second as the first.
    EXPECT_EQ(host, offset(DAL::Date::GetCurrent()));
    EXPECT_EQ(host, offset(DAL::Date::GetCurrent()));
    // The same disagreement once more, now after GetCurrent has already run with TZ unset. The
    // environment looks just as it did at the last call, so remembering the value of TZ alone
    // would not reveal that the library's zone changed in between.
    setenv("TZ", "UTC-5:45", 1);
    tzset();
    unsetenv("TZ");
    EXPECT_EQ(host, offset(DAL::Date::GetCurrent()));

    // Restored by hand, so the checks above are EXPECTs: a failing ASSERT would return early and
    // leave the zone changed for later tests. If TZ was unset at the start it is unset already,
    // and only the tzset remains to be done.
    if (old)
        setenv("TZ", previous.c_str(), 1);
    tzset();
}

// A document saved under that zone: /ModDate carries the offset in the file
// and reads back as the same date.
class DocumentDateTest : public DAL::Testing::DalTest {
};

TEST_F(DocumentDateTest, ModDateOfASavedDocumentCarriesTheHostOffset)
{
    // Set before the document is made and kept until the end, so the save and the later reading
    // both run under this zone.
    ScopedTimeZone zone("UTC+3:30");
    const DAL::Document::Ptr doc = NewDocument();
    doc->SetTitle(u"t");
    const std::string path = FilePath("dated.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    const DAL::Date saved = doc->GetModDate();
    EXPECT_EQ(-3, saved.GetOffsetHours());
    EXPECT_EQ(30, saved.GetOffsetMinutes());
    // Has qpdf write the file to its output with object streams taken apart, so that the date can
    // be found as plain text.
    const std::string plain = DAL::Testing::Qpdf("--qdf --object-streams=disable " + path + " -");
    const std::size_t modDate = plain.find("/ModDate (D:");
    ASSERT_NE(std::string::npos, modDate) << plain;
    // Takes the seven characters before the closing parenthesis and the parenthesis itself, which
    // shows that nothing follows the offset in the string.
    EXPECT_EQ("-03'30')", plain.substr(plain.find(')', modDate) - 7, 8));
    // Opens a copy of the saved bytes as a second document, so the date compared comes from the
    // file and not from the state of the first one.
    const DAL::Document::Ptr again = OpenBytes(PDL::COS::Testing::ReadFile(path), 0, "again.pdf");
    EXPECT_TRUE(saved == again->GetModDate());
}

} // namespace
