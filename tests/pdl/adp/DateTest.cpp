// Dates: the standard text, the lenient forms, Create and writing back.
#include <cstdio>
#include <string>

#include "pdl/adp/Date.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

// Reads dates in the standard D: form and in looser forms, then checks the fields and the text
// written back. The tests turn the fields into one line with Show, so a single comparison covers
// them all except m_OffsetKnown, which is checked separately. A date also remembers the text it
// was read from: SaveSerialize returns that text while the fields still match it, and otherwise
// builds the standard form.
class Dates : public TypedValuesTest {};

// The sign is printed with the offset hours only, so an offset of -8 hours and 30 minutes shows as
// -8'30.
std::string Show(const ADP::Date& date)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u %+d'%02u", date.m_Year, date.m_Month, date.m_Day,
                  date.m_Hour, date.m_Minute, date.m_Second, date.m_OffsetHours, date.m_OffsetMinutes);
    return text;
}

// These are the fields of a new date. In the table below this value means that the text could not
// be read, since the constructor does not throw for an unreadable string.
const char* const kDefault = "1900-01-01 00:00:00 +0'00";

} // namespace

TEST_F(Dates, StandardAndLenientForms)
{
    // Each row pairs a text with the fields expected. With PM, 12 is added to hours below 12, so
    // 10:30 gives 22:30 and 00:15 gives 12:15, while 12:00 stays; with AM, 12:00 becomes 00:00,
    // and 13 with PM is refused. Fractions of a second are dropped. Year 1900 has a 29 February
    // because it divides by 4, but 2005 has none. Names of days are matched by case, so MON fails
    // where Mon is read.
    const std::pair<std::string, std::string> cases[] = {
        {"D:20050105103015+01'00'", "2005-01-05 10:30:15 +1'00"},
        {"D:20050105103015-08'30'", "2005-01-05 10:30:15 -8'30"},
        {"Monday, January 5, 2005", "2005-01-05 00:00:00 +0'00"},                // 4, 7 tokens
        {"January 5, 2005 10:30:15 PM", "2005-01-05 22:30:15 +0'00"},            // 5
        {"Mon Jan 5 10:30:15 2005", "2005-01-05 10:30:15 +0'00"},                // 6
        {"Mon Jan  5 10:30:15 2005", "2005-01-05 10:30:15 +0'00"},
        {"Mon Jan\t5 10:30:15 2005", "2005-01-05 10:30:15 +0'00"},
        {"10:30 Jan/5/2005", "2005-01-05 10:30:00 +0'00"},                       // 7
        {"Monday, January 5, 2005 at 10:30 PM", "2005-01-05 22:30:00 +0'00"},    // 8
        {"Jan/5/2005 10:30:15", "2005-01-05 10:30:15 +0'00"},                    // 9
        {"5 Jan 2005 10:30", "2005-01-05 10:30:00 +0'00"},                       // 10
        {"5 Jan, 2005 10:30:15 am", "2005-01-05 10:30:15 +0'00"},                // 3, 13 tokens
        {"Thu, Jan 5, 2005 10:30:15 PM", "2005-01-05 22:30:15 +0'00"},           // 4, 15 tokens
        {"5-Jan-2005 12:00:00 AM", "2005-01-05 00:00:00 +0'00"},                 // 1
        {"5-Jan-2005 12:00:00 PM", "2005-01-05 12:00:00 +0'00"},
        {"5/Jan-2005 00:15:00 PM", "2005-01-05 12:15:00 +0'00"},
        {"5-Jan-2005 10:30:15.25", "2005-01-05 10:30:15 +0'00"},
        {"5-Jan-2005 10:30:15.25 PM", "2005-01-05 22:30:15 +0'00"},
        {"  (5-Jan-2005 10:30:15)..", "2005-01-05 10:30:15 +0'00"},             // separators trimmed
        {"29-Feb-1900 00:00:00", "1900-02-29 00:00:00 +0'00"},                   // every 4th year leaps
        {"Sunday, January 5, 2005", "2005-01-05 00:00:00 +0'00"},                // weekday not compared
        {"5-Jan-2005 13:00:00 PM", kDefault},
        {"29-Feb-2005 00:00:00", kDefault},
        {"31-Apr-2005 00:00:00", kDefault},
        {"5 Jan 05", kDefault},
        {"05Jan2005", kDefault},
        {"Sept 5, 2005 10:30:15", kDefault},
        {"Wed, 05 Jan 2005 10:30:15 GMT", kDefault},
        {"MON Jan 5 10:30:15 2005", kDefault},
        {"5 Jan , 2005 10:30", kDefault},
        {"", kDefault},
        {"D:", kDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Show(ADP::Date(Doc(), ADP::MakeString(c.first))), c.second);
    }
}

TEST_F(Dates, ReadingsAndErrors)
{
    ADP::Date date;
    EXPECT_EQ(Show(date), kDefault);
    // A new date counts as having a known offset of zero, hence the Z.
    EXPECT_EQ(Text(date.SaveSerialize()), "(D:19000101000000Z)");

    // The strict reading follows a reference; the lenient one does not.
    EXPECT_TRUE(date.FillStandard(Doc(), Obj("15 0 R")));
    EXPECT_EQ(Show(date), "2005-01-05 10:30:15 +1'00");
    EXPECT_EQ(Text(date.SaveSerialize()), "(D:20050105103015+01'00')");
    EXPECT_FALSE(date.FillStandard(Doc(), Obj("99 0 R")));
    // Object 5 exists but is an integer; like the missing object 99, it gives false and no error.
    EXPECT_FALSE(date.FillStandard(Doc(), Obj("5 0 R")));
    // Object 16 holds a text the lenient reading accepts, as the Create test shows, so it is the
    // reference that is refused here.
    EXPECT_FALSE(date.FillDamaged(Doc(), Obj("16 0 R")));
    EXPECT_EQ(Show(date), kDefault); // the lenient reading starts from the default
    // Fill takes the lenient form too when the text is given directly.
    EXPECT_TRUE(date.Fill(Doc(), Obj("(Jan/5/2005 10:30:15)"), false));
    EXPECT_EQ(Show(date), "2005-01-05 10:30:15 +0'00");

    EXPECT_EQ(LastCode([&] { ADP::Date(Doc(), Obj("/D:2005")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Date(Doc(), COS::ConstObjectPtr()); }), "PDL::ERR_WRONG_PARAM");
}

// A date read and not changed is written back as its text; changed, as the
// standard text, without an offset while its relation to UT is unknown.
TEST_F(Dates, WrittenBackAsReadUntilChanged)
{
    // The flag becomes true only for a Z or a sign followed by digits; a lone + leaves it false.
    // The last row is true because nothing could be read and the new date's own flag stays.
    const struct {
        const char* text;
        bool offsetKnown;
    } read[] = {
        {"D:20070420212437", false},
        {"D:2021", false},
        {"D:202104", false},
        {"D:20070420212437Z", true},
        {"D:20070420212437Z00'00'", true},
        {"D:20070420212437+01'00'", true},
        {"D:20070420212437-00'00", true},
        {"D:20070420212437+", false},
        {"d:20070420212437 ", false},
        {"Jan/5/2005 10:30:15", false},
        {"D:garbage", true},
    };
    for (const auto& c : read) {
        SCOPED_TRACE(c.text);
        const ADP::Date date(Doc(), ADP::MakeString(c.text));
        EXPECT_EQ(date.m_OffsetKnown, c.offsetKnown);
        EXPECT_EQ(Text(date.SaveSerialize()), Text(ADP::MakeString(c.text)));
    }

    ADP::Date noOffset(Doc(), Obj("(D:20070420212437)"));
    // Changing one field is enough to give up the source text. The offset is still unknown, so
    // none is written.
    noOffset.m_Second = 38;
    EXPECT_EQ(Text(noOffset.SaveSerialize()), "(D:20070420212438)");
    // Setting the flag with a zero offset adds the Z.
    noOffset.m_OffsetKnown = true;
    EXPECT_EQ(Text(noOffset.SaveSerialize()), "(D:20070420212438Z)");
    ADP::Date partial(Doc(), Obj("(D:2021)"));
    // Month and day were absent from the text and read as 1, so the day is written as 01.
    partial.m_Month = 2;
    EXPECT_EQ(Text(partial.SaveSerialize()), "(D:20210201000000)");
    // An offset that is not zero is written even though m_OffsetKnown was not set.
    partial.m_OffsetHours = 2;
    EXPECT_EQ(Text(partial.SaveSerialize()), "(D:20210201000000+02'00')");
    // Back to the fields read: the text read again.
    partial.m_Month = 1;
    partial.m_OffsetHours = 0;
    // The choice rests on comparing the fields with those read, not on a record of past edits, so
    // undoing the changes brings back the short text.
    EXPECT_EQ(Text(partial.SaveSerialize()), "(D:2021)");
}

TEST_F(Dates, CreateTakesOnlyMarkedStrings)
{
    EXPECT_TRUE(ADP::Date::Create(Doc(), Obj("(Monday, January 5, 2005)"), true).IsEmpty());
    // The mark needs both the D and the colon; a name with the right characters is refused as
    // well, since only strings count.
    EXPECT_TRUE(ADP::Date::Create(Doc(), Obj("(D)"), true).IsEmpty());
    EXPECT_TRUE(ADP::Date::Create(Doc(), Obj("/D:2005"), true).IsEmpty());
    // The mark alone is enough for Create, even when no field follows and the date keeps its
    // defaults.
    EXPECT_EQ(Show(*ADP::Date::Create(Doc(), Obj("(D:)"), true).operator->()), kDefault);
    EXPECT_EQ(ADP::Date::Create(Doc(), Obj("(d:2007)"), true)->m_Year, 2007);
    EXPECT_FALSE(ADP::Date::Create(Doc(), Obj("15 0 R"), true).IsEmpty());
    // When resolved, the target of a reference must carry the mark too, so the lenient text in
    // object 16 is turned down.
    EXPECT_TRUE(ADP::Date::Create(Doc(), Obj("16 0 R"), true).IsEmpty());
    EXPECT_TRUE(ADP::Date::Create(Doc(), Obj("99 0 R"), true).IsEmpty());

    // Not resolved, a lenient text behind a reference is read when loaded.
    const ADP::Memory::SwapablePtr<ADP::Date> lazy = ADP::Date::Create(Doc(), Obj("16 0 R"), false);
    // The first access loads object 16, and that reading accepts the lenient form, so the last
    // argument of Create decides whether such a date is available at all.
    EXPECT_EQ(Show(*lazy.operator->()), "2005-01-05 00:00:00 +0'00");
}
