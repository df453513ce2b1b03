// Web-capture dictionaries: content sets whose /SI and /R are held by kind,
// whose /O keeps every element in its place; source information whose /AU
// is a URL or an alias; commands with their default content type; the
// required URLs; names held as read.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/webcapture/Dictionary_SourceInformation.h"
#include "pdl/adp/webcapture/Dictionary_URL_Alias.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Command.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_CommandSettings.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_ContentSet.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Information.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_SourceInformation;
using ADP::Dictionary_URL_Alias;
using ADP::Dictionary_WebCapture_Command;
using ADP::Dictionary_WebCapture_CommandSettings;
using ADP::Dictionary_WebCapture_ContentSet;
using ADP::Dictionary_WebCapture_Information;

namespace {

// Reads web-capture dictionaries from literal PDF text, checks how a value is sorted into members
// by its kind, and compares the rewritten text or the error code. Some keys have two members, and
// the tests look at both, since a value of neither kind leaves both empty and is still written
// back. Required keys and text limited to 7 bits are enforced with errors, while other unfit
// values are kept as read. The last test checks which references Create turns down.
class WebCapture : public MultimediaTest {};

TEST_F(WebCapture, ContentSetsHoldEachEntryByItsKind)
{
    // Each row gives a /SI value and says whether SI or SI_Array should be filled. References are
    // sorted by what they point to, so 9 0 R counts as a list although its entries are integers,
    // and 42 fills neither member.
    const struct {
        const char* si;
        bool one;
        bool list;
    } sources[] = {
        {"<< /AU (http://a/) >>", true, false},
        {"[<< /AU (http://a/) >> 59 0 R]", false, true},
        {"59 0 R", true, false},
        {"9 0 R", false, true},  // [1 2 3]
        {"5 0 R", false, false}, // 42
    };
    for (const auto& s : sources) {
        const std::string text = std::string("<< /SI ") + s.si + " >>";
        const Dictionary_WebCapture_ContentSet set(Doc(), Obj(text));
        EXPECT_EQ(!set.SI.IsEmpty(), s.one) << s.si;
        EXPECT_EQ(!set.SI_Array.IsEmpty(), s.list) << s.si;
        // The reference itself comes back, not the object it points to, and the value held by
        // neither member is not lost.
        EXPECT_EQ(Text(set.SaveSerialize()), Canon(text)) << s.si;
    }
    // /R splits in the same way: a number goes to R, an array to R_Array.
    const Dictionary_WebCapture_ContentSet one(Doc(), Obj("<< /R 7 >>"));
    EXPECT_EQ(one.R->m_Value, 7);
    EXPECT_TRUE(one.R_Array.IsEmpty());
    const Dictionary_WebCapture_ContentSet several(Doc(), Obj("<< /R [1 0 2] >>"));
    EXPECT_TRUE(several.R.IsEmpty());
    EXPECT_EQ(several.R_Array->size(), 3u);

    // Pages and images keep their places; anything else too.
    const Dictionary_WebCapture_ContentSet objects(Doc(), Obj("<< /O [3 0 R 5 21 0 R 20 0 R] >>"));
    // Asserted because at() is called below with indexes up to 3.
    ASSERT_EQ(objects.O->size(), 4u);
    // Each entry has two members and fills at most one here: entry 0 uses ObjectA, entry 2 uses
    // ObjectB. Entries 1 and 3 fill neither but keep their slots, so indexes still match the array
    // in the file.
    EXPECT_FALSE(objects.O->at(0).ObjectA.IsEmpty());
    EXPECT_TRUE(objects.O->at(1).ObjectA.IsEmpty() && objects.O->at(1).ObjectB.IsEmpty());
    EXPECT_FALSE(objects.O->at(2).ObjectB.IsEmpty());
    EXPECT_TRUE(objects.O->at(3).ObjectA.IsEmpty() && objects.O->at(3).ObjectB.IsEmpty());
    EXPECT_EQ(Text(objects.O->SaveSerialize()), Canon("[3 0 R 5 21 0 R 20 0 R]"));

    // The second text of a pair is either the expected rewrite or, where it starts with PDL::, the
    // expected error code. In the content type with \xE9, the escape ends at the x that follows,
    // since x is no hexadecimal digit.
    Check<Dictionary_WebCapture_ContentSet>({
        // Any names; the order of the members; no content type, none written.
        {"<< /Zz 1 /R 1 /TID (t) /T (Home) /TS (D:20050105103015Z) /CT (text/html) /ID (d) /S /Any /Type /Other >>",
         "<< /Type /Other /S /Any /ID (d) /CT (text/html) /TS (D:20050105103015Z) /T (Home) /TID (t) /R 1 /Zz 1 >>"},
        {"<< /S /SIS >>", "<< /S /SIS >>"},
        // A time stamp that is not a date is kept as read.
        {"<< /TS (2005) >>", "<< /TS (2005) >>"},
        {"<< /CT /html >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /CT (t\xE9xt) >>", "PDL::ERR_PDF_SYNTAX"},
        // A failure of a direct source is kept as read.
        {"<< /SI << /TS (D:2005) >> >>", "<< /SI << /TS (D:2005) >> >>"},
    });
    // The rewrite above keeps the odd time stamp, but the member is empty, so callers see no date.
    EXPECT_TRUE(Dictionary_WebCapture_ContentSet(Doc(), Obj("<< /TS (2005) >>")).TS.IsEmpty());
    EXPECT_EQ(Text(Dictionary_WebCapture_ContentSet().SaveSerialize()), Canon("<< >>"));
}

TEST_F(WebCapture, SourceInformationAndAliases)
{
    // /AU is required. A reference to an alias stays a reference, while a reference to a string is
    // replaced by the string. An alias without its /U fails the whole source information, in
    // contrast to the content set above, which keeps a failing direct source as read.
    Check<Dictionary_SourceInformation>({
        {"<< /AU (http://a/) /S 1 >>", "<< /AU (http://a/) /S 1 >>"},
        {"<< /C 56 0 R /E 15 0 R /TS (D:20050105103015Z) /AU << /U (http://a/) /C [] >> >>",
         "<< /AU << /U (http://a/) /C [] >> /TS (D:20050105103015Z) /E 15 0 R /C 56 0 R >>"},
        {"<< /AU 60 0 R >>", "<< /AU 60 0 R >>"},
        {"<< /AU 7 0 R >>", "<< /AU (text) >>"},
        // Neither a string nor an alias: kept as read.
        {"<< /AU 5 >>", "<< /AU 5 >>"},
        {"<< /S 1 >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /AU (http://\xE9/) >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /AU << /C [] >> >>", "PDL::ERR_PDF_STRUCTURE"},
    });
    // A string fills AU and leaves AU_Alias empty; an alias dictionary does the opposite. AU is
    // tested with empty() and AU_Alias with IsEmpty(), as one is a string and the other a pointer.
    const Dictionary_SourceInformation byText(Doc(), Obj("<< /AU (http://a/) >>"));
    EXPECT_EQ(ADP::ASCIIConvert(byText.AU), "http://a/");
    EXPECT_TRUE(byText.AU_Alias.IsEmpty());
    const Dictionary_SourceInformation byAlias(Doc(), Obj("<< /AU << /U (http://b/) >> >>"));
    EXPECT_TRUE(byAlias.AU.empty());
    EXPECT_EQ(ADP::ASCIIConvert(byAlias.AU_Alias->U), "http://b/");
    // A default object writes no /AU, although reading a dictionary without one is an error.
    EXPECT_EQ(Text(Dictionary_SourceInformation().SaveSerialize()), Canon("<< >>"));

    Check<Dictionary_URL_Alias>({
        {"<< /U (http://a/) /C [[(http://b/)]] >>", "<< /U (http://a/) /C [[(http://b/)]] >>"},
        {"<< /C [] >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /U /a >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // Here the unset required URL is written, as an empty string.
    EXPECT_EQ(Text(Dictionary_URL_Alias().SaveSerialize()), Canon("<< /U () >>"));
}

TEST_F(WebCapture, CommandsAndTheirDefaultContentType)
{
    // A /CT equal to the default is dropped on writing, so the first two inputs give the same
    // text; text/plain differs and is kept.
    Check<Dictionary_WebCapture_Command>({
        {"<< /URL (http://a/) >>", "<< /URL (http://a/) >>"},
        {"<< /URL (http://a/) /CT (application/x-www-form-urlencoded) >>", "<< /URL (http://a/) >>"},
        {"<< /S << /G << >> >> /H (X-A: 1) /CT (text/plain) /P (a=1) /F 2 /L 1 /URL (http://a/) >>",
         "<< /URL (http://a/) /L 1 /F 2 /P (a=1) /CT (text/plain) /H (X-A: 1) /S << /G << >> >> >>"},
        {"<< /URL (http://a/) /P 14 0 R >>", "<< /URL (http://a/) /P 14 0 R >>"},
        {"<< /L 1 >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /URL /a >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /URL (http://a/) /CT /plain >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // Both errors are checked, not just the last: the failed 7-bit conversion comes first, and the
    // syntax error that reports it for the dictionary follows.
    const CEL::Errors errors = ErrorsOf([&] { Dictionary_WebCapture_Command(Doc(), Obj("<< /URL (caf\xE9) >>")); });
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetCode(), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(errors[1].GetCode(), "PDL::ERR_PDF_SYNTAX");

    // The text has no /CT, yet the member holds the default, so a caller need not treat a missing
    // content type as a special case.
    const Dictionary_WebCapture_Command plain(Doc(), Obj("<< /URL (http://a/) /P (a=1) >>"));
    EXPECT_EQ(ADP::ASCIIConvert(plain.CT), "application/x-www-form-urlencoded");
    EXPECT_EQ(plain.P->m_Value, "a=1");
    EXPECT_TRUE(plain.P_Stream.IsEmpty());
    // A reference to a stream fills P_Stream and leaves P empty, the reverse of the string form.
    const Dictionary_WebCapture_Command posted(Doc(), Obj("<< /URL (http://a/) /P 14 0 R >>"));
    EXPECT_TRUE(posted.P.IsEmpty());
    EXPECT_TRUE(posted.P_Stream.IsIndirect());
    // The empty URL is written but the default content type is not.
    EXPECT_EQ(Text(Dictionary_WebCapture_Command().SaveSerialize()), Canon("<< /URL () >>"));

    // Settings model nothing and keep everything.
    Check<Dictionary_WebCapture_CommandSettings>({{"<< /G << /A 1 >> /C << /B 2 >> >>", "<< /G << /A 1 >> /C << /B 2 >> >>"}});
    EXPECT_EQ(Text(Dictionary_WebCapture_CommandSettings().SaveSerialize()), Canon("<< >>"));

    Check<Dictionary_WebCapture_Information>({
        {"<< /C [56 0 R 5 << /URL (http://a/) >>] /V 1.5 >>", "<< /V 1.5 /C [56 0 R 5 << /URL (http://a/) >>] >>"},
    });
    // The integer leaves an empty entry at index 1, so the list still has two entries. Entry 0 is
    // a reference, and the arrow loads the command it points to.
    const Dictionary_WebCapture_Information info(Doc(), Obj("<< /C [56 0 R 5] >>"));
    ASSERT_EQ(info.C->size(), 2u);
    EXPECT_EQ(ADP::ASCIIConvert(info.C->at(0)->URL), "http://www.example.com/");
    EXPECT_TRUE(info.C->at(1).IsEmpty());
}

TEST_F(WebCapture, CreateTakesAnyDictionary)
{
    // With true, Create turns down a reference to an array; with false it returns a pointer for
    // the same reference without checking the kind.
    EXPECT_TRUE(Dictionary_WebCapture_ContentSet::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_FALSE(Dictionary_WebCapture_ContentSet::Create(Doc(), Ref(kArray), false).IsEmpty());
    // A plain dictionary is enough for a content set, which fits the rewrites above that accept
    // any /Type or none.
    EXPECT_FALSE(Dictionary_WebCapture_ContentSet::Create(Doc(), Ref(kDictionary), true).IsEmpty());
    EXPECT_TRUE(Dictionary_SourceInformation::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_URL_Alias::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_WebCapture_Command::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_WebCapture_CommandSettings::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_WebCapture_Information::Create(Doc(), Ref(kArray), true).IsEmpty());
    // The counterpart to the line above: a fitting reference passes the same check, so the empty
    // result there comes from the array.
    EXPECT_FALSE(Dictionary_WebCapture_Information::Create(Doc(), Ref(kSpiderInfo), true).IsEmpty());
}

} // namespace
