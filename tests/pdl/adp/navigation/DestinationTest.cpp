// Explicit destinations of the eight fit forms, destination dictionaries and
// additional-actions dictionaries.
#include <cmath>
#include <string>

#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/actions/Dictionary_AdditionalActions.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/pages/Dictionary_Page.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Destination;

namespace {

// Checks how destinations, destination dictionaries and additional-actions dictionaries are read,
// held and written back. Text is parsed by Obj, read by the typed class, and its SaveSerialize
// output is compared with canonical text, or the code of the raised error is compared instead.
// Further checks cover when Create gives an empty pointer, when it raises an error, and when an
// error waits until the first use of a member.
class DestinationTest : public TypedValuesTest {};

} // namespace

TEST_F(DestinationTest, ElementCountsAbsentValuesZoomAndPageNumbers)
{
    // One input with its single expected outcome; the loop below tells text from error code by the
    // "PDL::" prefix.
    struct Case {
        const char* text;
        const char* written; // or the code of the error
    };
    // Missing trailing operands are filled up with null, so /XYZ alone is written with three. A
    // zoom of 0 means the same as none and is written as null, while a null inside /FitR becomes
    // 0. Too many operands are an error, as in /Fit 1, and so are too few for /FitR. A page index
    // is cut to a whole number, 2.7 to 2, and 4294967294 is the largest one accepted.
    const Case cases[] = {
        {"[3 0 R /XYZ]", "[3 0 R /XYZ null null null]"},
        {"[3 0 R /XYZ 100 null 0]", "[3 0 R /XYZ 100 null null]"},
        {"[3 0 R /XYZ 100 200 1.5]", "[3 0 R /XYZ 100 200 1.5]"},
        {"[3 0 R /XYZ 0 0 0 0]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /XYZ (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /Fit]", "[3 0 R /Fit]"},
        {"[3 0 R /Fit 1]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /fit]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /FitH]", "[3 0 R /FitH null]"},
        {"[3 0 R /FitH 700 1]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /FitV 20]", "[3 0 R /FitV 20]"},
        {"[3 0 R /FitR null 0 612 792]", "[3 0 R /FitR 0 0 612 792]"},
        {"[3 0 R /FitR 0 0 612]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R /FitB]", "[3 0 R /FitB]"},
        {"[3 0 R /FitBH null]", "[3 0 R /FitBH null]"},
        {"[3 0 R /FitBV 5]", "[3 0 R /FitBV 5]"},
        // Pages of other documents, by index.
        {"[0 /Fit]", "[0 /Fit]"},
        {"[null /Fit]", "[0 /Fit]"},
        {"[2.7 /Fit]", "[2 /Fit]"},
        {"[-1 /Fit]", "PDL::ERR_OUT_OF_RANGE"},
        {"[4294967295 /Fit]", "PDL::ERR_OUT_OF_RANGE"},
        {"[4294967294 /Fit]", "[4294967294 /Fit]"},
        {"[(p) /Fit]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[3 0 R 5]", "PDL::ERR_PDF_SYNTAX"},
        {"<< /D [3 0 R /Fit] >>", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A written destination starts with a bracket, so a text starting with "PDL::" can only be
        // an error code.
        if (std::string(c.written).compare(0, 5, "PDL::") == 0)
            EXPECT_EQ(LastCode([&] { Destination(Doc(), Obj(c.text)); }), c.written);
        else
            EXPECT_EQ(Text(Destination(Doc(), Obj(c.text)).SaveSerialize()), Canon(c.written));
    }

    const Destination xyz(Doc(), Obj("[3 0 R /XYZ null 700]"));
    EXPECT_TRUE(xyz.Page.IsIndirect());
    // PageNo is 0 when the page is held by reference; a page given by index counts from 1.
    EXPECT_EQ(xyz.PageNo, 0u);
    // An absent coordinate is held as NaN, since 0 is a real position, whereas an absent zoom is
    // held as 0.
    EXPECT_TRUE(std::isnan(xyz.Left));
    EXPECT_EQ(xyz.Top, 700);
    EXPECT_EQ(xyz.Zoom, 0);
    const Destination remote(Doc(), Obj("[2.7 /FitR 1 2 3 4]"));
    EXPECT_TRUE(remote.Page.IsEmpty());
    // The index 2.7 is cut to 2 and then stored plus one, which gives 3.
    EXPECT_EQ(remote.PageNo, 3u);
    EXPECT_EQ(remote.Type, Destination::FitR);
    EXPECT_EQ(remote.Bottom, 2);

    Destination made;
    // With neither Page nor PageNo set, no page element is written at all, and the form is /XYZ.
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("[/XYZ null null null]"));
    made.PageNo = 1;
    made.Type = Destination::FitR;
    // The operands are left, bottom, right, top. Left and Top start as NaN and Bottom as 0, so
    // with Right set to NaN too the result is null 0 null null; PageNo 1 is written as index 0.
    made.Right = std::nan("");
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("[0 /FitR null 0 null null]"));
}

TEST_F(DestinationTest, CreateTakesArrays)
{
    for (const char* text : {"<< /D [3 0 R /Fit] >>", "/Name", "(text)", "5"}) {
        SCOPED_TRACE(text);
        // A direct value that is no array gives an empty pointer even with false, because there is
        // no reference whose reading could be put off.
        EXPECT_TRUE(Destination::Create(Doc(), Obj(text), false).IsEmpty());
    }
    EXPECT_FALSE(Destination::Create(Doc(), Obj("[3 0 R /Fit]"), false).IsEmpty());
    // Only the outer shape decides between empty and not: an array with an unknown fit form raises
    // an error here.
    EXPECT_EQ(LastCode([&] { Destination::Create(Doc(), Obj("[3 0 R /Fax]"), false); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(Destination::Create(Doc(), Ref(kName), true).IsEmpty());
    ADP::DestinationPtr unread = Destination::Create(Doc(), Ref(kName), false);
    // The reference was accepted unread, so the error comes with the first access to a member.
    EXPECT_EQ(LastCode([&] { (void)unread->Type; }), "PDL::ERR_PDF_SYNTAX");
    // A page element that names no page is taken as the page until used.
    EXPECT_TRUE(Destination(Doc(), Obj("[10 0 R /Fit]")).Page.IsIndirect());
}

TEST_F(DestinationTest, DestinationDictionaries)
{
    typedef ADP::Dictionary_Destination DestDict;
    const DestDict explicitDest(Doc(), Obj("<< /D [3 0 R /Fit] >>"));
    EXPECT_FALSE(explicitDest.D.IsEmpty());
    // The entry /D is spread over three members by the type of its value: array, name or string. A
    // test for the destination has to look at all three.
    EXPECT_TRUE(explicitDest.D_Name.IsEmpty() && explicitDest.D_ByteString.IsEmpty());
    EXPECT_EQ(Text(explicitDest.SaveSerialize()), Canon("<< /D [3 0 R /Fit] >>"));
    EXPECT_EQ(DestDict(Doc(), Obj("<< /D /Chapter1 >>")).D_Name->m_Value, "Chapter1");
    EXPECT_EQ(DestDict(Doc(), Obj("<< /D (Chapter1) >>")).D_ByteString->m_Value, "Chapter1");
    const DestDict byReference(Doc(), Obj("<< /D 9 0 R >>"));
    // An unread reference goes to D, whatever the object behind it turns out to be.
    EXPECT_TRUE(byReference.D.IsIndirect());
    EXPECT_EQ(Text(byReference.SaveSerialize()), Canon("<< /D 9 0 R >>"));
    // The number fits none of the three members, so it is kept as read beside the unknown key.
    EXPECT_EQ(Text(DestDict(Doc(), Obj("<< /D 5 /X 1 >>")).SaveSerialize()), Canon("<< /D 5 /X 1 >>"));

    // A dictionary with /S is an action.
    EXPECT_TRUE(DestDict::Create(Doc(), Obj("<< /D [3 0 R /Fit] /S /GoTo >>"), false).IsEmpty());
    EXPECT_FALSE(DestDict::Create(Doc(), Ref(kDictionary), true).IsEmpty());
    EXPECT_FALSE(DestDict::Create(Doc(), Obj("<< /D [3 0 R /Fit] >>"), false).IsEmpty());
}

TEST_F(DestinationTest, AdditionalActionsTheFocusLossAsBl)
{
    typedef ADP::Dictionary_AdditionalActions Triggers;
    // The input key is B and a capital i; the key written below is B and a small L. Both fill the
    // member BI, and /Bx, which has no member, is written last.
    const Triggers triggers(Doc(), Obj("<< /C << /S /Named /N /NextPage >> /BI << /S /Named /N /PrevPage >>"
                                       " /WC 10 0 R /Bx 1 >>"));
    EXPECT_EQ(triggers.C->Named_N, "NextPage");
    EXPECT_EQ(triggers.BI->Named_N, "PrevPage");
    EXPECT_TRUE(triggers.WC.IsIndirect());
    EXPECT_EQ(Text(triggers.SaveSerialize()),
              Canon("<< /Bl << /Type /Action /S /Named /N /PrevPage >> /C << /Type /Action /S /Named /N /NextPage >>"
                    " /WC 10 0 R /Bx 1 >>"));
    EXPECT_EQ(Triggers(Doc(), Obj("<< /Bl << /S /Named /N /LastPage >> >>")).BI->Named_N, "LastPage");
    // Both spellings: the standard one is the trigger, the other stays as read.
    EXPECT_EQ(Text(Triggers(Doc(), Obj("<< /Bl 10 0 R /BI 11 0 R >>")).SaveSerialize()),
              Canon("<< /Bl 10 0 R /BI 11 0 R >>"));
    EXPECT_EQ(Text(Triggers().SaveSerialize()), "<< >>");
}
