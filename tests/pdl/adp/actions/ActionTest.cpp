// Action dictionaries of the 18 types: the type and the entries each type
// requires, the entries of one type written back as they mean, the kinds
// one key takes, and the warnings of a URI that is not 7-bit text.
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/navigation/Destination.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

typedef ADP::Dictionary_Action Action;
typedef Action::S S;

// Objects actions name: two optional-content groups, a widget, a note, an
// explicit destination, a number, a stream.
std::string ActionFile()
{
    // The tests name these objects by number in their PDF text, and some depend on the kind behind
    // a number: 22 is a widget and 23 is not, 25 is a number where a name or dictionary is
    // expected. /Size is the highest number plus one.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(20, "<< /Type /OCG /Name (A) >>")
        .Obj(21, "<< /Type /OCG /Name (B) >>")
        .Obj(22, "<< /Subtype /Widget /T (f) /Rect [0 0 1 1] >>")
        .Obj(23, "<< /Subtype /Text /Rect [0 0 1 1] >>")
        .Obj(24, "[3 0 R /Fit]")
        .Obj(25, "42")
        .Stream(26, "", "app.alert(1)")
        .XRef("/Size 27 /Root 1 0 R");
    return pdf.Text();
}

// Gives each test a fresh document over ActionFile(). The warnings raised while parsing and
// writing collect in m_Warnings, which the later tests compare.
class ActionTest : public AdpTest {
protected:
    void SetUp() override
    {
        // The base comes first, since the document is opened through what it sets up.
        AdpTest::SetUp();
        m_Doc = Open(ActionFile());
    }
    void TearDown() override
    {
        // The document goes before the base is torn down. Left to the fixture's destructor, it
        // would outlive what AdpTest::TearDown ends.
        m_Doc.reset();
        AdpTest::TearDown();
    }
    ADP::Document& Doc() { return *m_Doc; }
    // One trip through the class: parsed by the constructor, which throws for an unfit action
    // where Create may give an empty handle, then written as compact text.
    std::string Written(const std::string& text) { return Text(Action(Doc(), Obj(text)).SaveSerialize()); }

    std::unique_ptr<ADP::Document> m_Doc;
};

} // namespace

TEST_F(ActionTest, TypesAndRequiredEntries)
{
    // An action and the error its constructor gives; an empty code means that it parses. An /S
    // that is missing, unknown (names are case-sensitive, so /goto is) or not a name is a syntax
    // error. An entry that the type requires but lacks is a structure error, and so is a /State
    // that is no array or has a name without groups after it. A /State with an unknown name, or
    // with something before its first name, is a syntax error again. GoToE and GoTo3DView pass
    // with no entries of their own.
    const std::pair<const char*, const char*> cases[] = {
        {"<< /S /goto >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /D [3 0 R /Fit] >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S 25 0 R >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /Annot /S /GoTo >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /GoToR /D [0 /Fit] >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /SubmitForm /Flags 1 >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /ImportData >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /SetOCGState >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /SetOCGState /State (ON) >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /SetOCGState /State [/ON] >>", "PDL::ERR_PDF_STRUCTURE"},
        {"<< /S /SetOCGState /State [/Hidden 20 0 R] >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /SetOCGState /State [5 /ON 20 0 R] >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /Action /S /GoToE >>", ""},
        {"<< /S /GoTo3DView >>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(LastCode([&] { Action(Doc(), Obj(c.first)); }), c.second);
    }
    // Create refuses another /Type without an error, and parses the rest.
    EXPECT_TRUE(Action::Create(Doc(), Obj("<< /Type /Annot /S /GoTo >>"), false).IsEmpty());
    // An unknown /S still throws from Create; it is not turned into an empty handle as the foreign
    // /Type above is.
    EXPECT_EQ(LastCode([&] { Action::Create(Doc(), Obj("<< /S /goto >>"), false); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(Action::Create(Doc(), Obj("<< /S /Trans >>"), false)->s, S::Trans);
    EXPECT_EQ(Action(Doc(), Obj("<< /S /GoTo3DView >>")).s, S::GoTo3DView);
    // A new action is a GoTo until told otherwise, and writing it does not demand a /D.
    EXPECT_EQ(Text(Action().SaveSerialize()), Canon("<< /Type /Action /S /GoTo >>"));
}

TEST_F(ActionTest, EachTypeWritesItsEntries)
{
    // An action as given and as written. /Type is added in front, /S follows, and /Next comes
    // before the entries of the type. Some values that equal a default are dropped: /IsMap false,
    // /Synchronous false, /H true, /Operation /Play and /PreserveRB true vanish, while /PreserveRB
    // false and /NewWindow false stay. A missing /N or /URI is written empty, as "/N /" and "/URI
    // ()". Values that do not fit, such as /Volume -1 or /Operation /play, come back as read.
    const std::pair<const char*, const char*> cases[] = {
        {"<< /S /GoTo /D [3 0 R /Fit] >>", "<< /Type /Action /S /GoTo /D [3 0 R /Fit] >>"},
        {"<< /S /GoTo /D /Chapter1 /Next [<< /S /Named /N /NextPage >>] >>",
         "<< /Type /Action /S /GoTo /Next [<< /Type /Action /S /Named /N /NextPage >>] /D /Chapter1 >>"},
        // A following action that does not read stays as read.
        {"<< /S /GoTo /Next 25 >>", "<< /Type /Action /S /GoTo /Next 25 >>"},
        {"<< /S /GoTo /Next << /S /Foo >> >>", "<< /Type /Action /S /GoTo /Next << /S /Foo >> >>"},
        {"<< /S /GoToR /F (other.pdf) /D [0 /Fit] /NewWindow true >>",
         "<< /Type /Action /S /GoToR /F (other.pdf) /D [0 /Fit] /NewWindow true >>"},
        {"<< /S /GoToE /F (x.pdf) /T << /R /C /N (embedded.pdf) /T << /R /P >> >> >>",
         "<< /Type /Action /S /GoToE /F (x.pdf) /T << /R /C /N (embedded.pdf) /T << /R /P >> >> >>"},
        {"<< /S /Launch /F << /Type /Filespec /F (app.exe) >> /Win << /F (app.exe) /O (print) >> /NewWindow false >>",
         "<< /Type /Action /S /Launch /F << /Type /Filespec /F (app.exe) >> /Win << /F (app.exe) /O (print) >>"
         " /NewWindow false >>"},
        // Launch parameters of other systems are not modelled: kept as read.
        {"<< /S /Launch /F (a) /Mac (m) /Unix << /F (u) /P (-x) >> >>",
         "<< /Type /Action /S /Launch /F (a) /Mac (m) /Unix << /F (u) /P (-x) >> >>"},
        {"<< /S /Thread /F (t.pdf) /D (Chapter) /B 2 >>", "<< /Type /Action /S /Thread /F (t.pdf) /D (Chapter) /B 2 >>"},
        {"<< /S /URI /URI (https://example.org/) /IsMap true >>",
         "<< /Type /Action /S /URI /URI (https://example.org/) /IsMap true >>"},
        {"<< /S /URI /IsMap false >>", "<< /Type /Action /S /URI /URI () >>"},
        // 8-bit bytes are not a URI of the member's form: kept as read.
        {"<< /S /URI /URI <68E9> >>", "<< /Type /Action /S /URI /URI <68E9> >>"},
        {"<< /S /Sound /Sound 26 0 R /Volume 2.5 /Synchronous false /Repeat true >>",
         "<< /Type /Action /S /Sound /Sound 26 0 R /Volume 2.5 /Repeat true >>"},
        {"<< /S /Sound /Volume -1 /Mix true >>", "<< /Type /Action /S /Sound /Volume -1 /Mix true >>"},
        {"<< /S /Movie /Annotation 23 0 R /T (Clip) /Operation /Play >>",
         "<< /Type /Action /S /Movie /Annotation 23 0 R /T (Clip) >>"},
        {"<< /S /Movie /Operation /play >>", "<< /Type /Action /S /Movie /Operation /play >>"},
        {"<< /S /Hide /T [23 0 R (field.name)] /H true >>", "<< /Type /Action /S /Hide /T [23 0 R (field.name)] >>"},
        {"<< /S /Hide /T 22 0 R /H false >>", "<< /Type /Action /S /Hide /T 22 0 R /H false >>"},
        {"<< /S /Named /N /NextPage >>", "<< /Type /Action /S /Named /N /NextPage >>"},
        {"<< /S /Named >>", "<< /Type /Action /S /Named /N / >>"},
        {"<< /S /SubmitForm /F << /Type /Filespec /FS /URL /F (https://x/) >> /Fields [22 0 R (a.b)] /Flags 4108 >>",
         "<< /Type /Action /S /SubmitForm /F << /Type /Filespec /FS /URL /F (https://x/) >> /Fields [22 0 R (a.b)]"
         " /Flags 12 >>"},
        {"<< /S /SubmitForm /F (https://x/) /Flags 4096 >>", "<< /Type /Action /S /SubmitForm /F (https://x/) >>"},
        {"<< /S /ResetForm /Fields [(a)] /Flags 3 >>", "<< /Type /Action /S /ResetForm /Fields [(a)] /Flags 1 >>"},
        {"<< /S /ResetForm /Flags 2 >>", "<< /Type /Action /S /ResetForm >>"},
        {"<< /S /ImportData /F (data.fdf) >>", "<< /Type /Action /S /ImportData /F (data.fdf) >>"},
        {"<< /S /JavaScript /JS 26 0 R >>", "<< /Type /Action /S /JavaScript /JS 26 0 R >>"},
        // Groups of the document stay references; direct ones stay in place.
        {"<< /S /SetOCGState /State [/OFF 20 0 R 21 0 R /ON 20 0 R] /PreserveRB false >>",
         "<< /Type /Action /S /SetOCGState /State [/OFF 20 0 R 21 0 R /ON 20 0 R] /PreserveRB false >>"},
        {"<< /S /SetOCGState /State [/Toggle << /Type /OCG /Name (x) >>] /PreserveRB true >>",
         "<< /Type /Action /S /SetOCGState /State [/Toggle << /Type /OCG /Name (x) >>] >>"},
        {"<< /S /SetOCGState /State [/ON << /Name (x) >> 20 0 R] >>",
         "<< /Type /Action /S /SetOCGState /State [/ON << /Name (x) >> 20 0 R] >>"},
        {"<< /S /SetOCGState /State [] >>", "<< /Type /Action /S /SetOCGState /State [] >>"},
        {"<< /S /Rendition /AN 23 0 R /OP 0 /JS (play) >>", "<< /Type /Action /S /Rendition /AN 23 0 R /OP 0 /JS (play) >>"},
        {"<< /S /Trans /Trans << /S /Dissolve >> >>", "<< /Type /Action /S /Trans /Trans << /S /Dissolve >> >>"},
        {"<< /S /GoTo3DView /TA << /R /P >> /V /F >>", "<< /Type /Action /S /GoTo3DView /TA << /R /P >> /V /F >>"},
        // Entries of other types are not this type's: kept as read.
        {"<< /S /Launch /D [3 0 R /Fit] /URI (x) >>", "<< /Type /Action /S /Launch /D [3 0 R /Fit] /URI (x) >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The expected text goes through the same parser and printer, so spacing and the notation
        // of strings (<68E9> or escapes) make no difference. The order of entries does, because
        // Text prints them as they are stored.
        EXPECT_EQ(Written(c.first), Canon(c.second));
    }
}

TEST_F(ActionTest, OneKeyInSeveralKindsSetsTheMemberOfItsKind)
{
    // The same key fills a different member by what its target is: object 22 is a widget and goes
    // to T_Field, object 23 is a note and goes to T. The target therefore has to be looked at
    // while parsing, though the handle stays a reference.
    const Action toWidget(Doc(), Obj("<< /S /Hide /T 22 0 R >>"));
    EXPECT_TRUE(toWidget.hide.T.IsEmpty());
    EXPECT_TRUE(toWidget.hide.T_Field.IsIndirect());
    const Action toNote(Doc(), Obj("<< /S /Hide /T 23 0 R >>"));
    EXPECT_TRUE(toNote.hide.T.IsIndirect());
    EXPECT_TRUE(toNote.hide.T_Field.IsEmpty());
    const Action byName(Doc(), Obj("<< /S /Hide /T (a.b) >>"));
    EXPECT_EQ(byName.hide.T_TextString->m_Value, u"a.b");
    // /H is not in the text, so this is its default, the value that the table above leaves out
    // when writing.
    EXPECT_TRUE(byName.hide.H);
    const Action several(Doc(), Obj("<< /S /Hide /T [23 0 R 22 0 R (c)] >>"));
    // An assertion, since at(1) below needs the items to be there. The array mixes a note, a
    // widget and a name; its second item is the widget, which lands in ObjectB.
    ASSERT_EQ(several.hide.T_Array->size(), 3u);
    EXPECT_FALSE(several.hide.T_Array->at(1).ObjectB.IsEmpty());

    // Object 24 is an array, so the reference is taken as an explicit destination and the members
    // for names and byte strings stay empty.
    const Action goTo(Doc(), Obj("<< /S /GoTo /D 24 0 R >>"));
    EXPECT_TRUE(goTo.GoTo_D.IsIndirect());
    EXPECT_TRUE(goTo.GoTo_D_Name.IsEmpty() && goTo.GoTo_D_ByteString.IsEmpty());
    const Action view(Doc(), Obj("<< /S /GoTo3DView /V 25 0 R >>"));
    // Object 25 is the number 42, so of the three members for this key the integer one is set.
    EXPECT_TRUE(view.goTo3DView.V_Integer.IsIndirect());
    EXPECT_TRUE(view.goTo3DView.V.IsEmpty() && view.goTo3DView.V_Name.IsEmpty());
    const Action js(Doc(), Obj("<< /S /JavaScript /JS 26 0 R >>"));
    EXPECT_TRUE(js.JavaScript_JS.IsEmpty());
    // A script in a stream sets the stream member and leaves the string member empty; a caller
    // that wants the script has to check both.
    EXPECT_EQ(js.JavaScript_JS_Stream->m_Text, u"app.alert(1)");

    Action next(Doc(), Obj("<< /S /GoTo /Next << /S /Named /N /FirstPage >> >>"));
    // A single following action fills Next, a list fills Next_Array.
    EXPECT_EQ(next.Next->Named_N, Action::Named::s_FirstPage);
    EXPECT_TRUE(next.Next_Array.IsEmpty());
    // Next is still set at this point, so the check below also shows that the array wins when both
    // are. The handle is copied out of a temporary action and has to keep the array alive by
    // itself.
    next.Next_Array = Action(Doc(), Obj("<< /S /GoTo /Next [<< /S /Trans >>] >>")).Next_Array;
    EXPECT_EQ(Text(next.SaveSerialize()->dictionary.Get("Next")), Canon("[<< /Type /Action /S /Trans >>]"));

    // Entries of another type set by a caller are not written.
    Action launch(Doc(), Obj("<< /S /Launch >>"));
    // Differs from the foreign /D in the table above, which was read from the text and is kept:
    // this one was set on the member of another type, and the type decides which members are
    // written.
    launch.GoTo_D = ADP::Destination::Create(Doc(), Obj("[0 /Fit]"), false);
    EXPECT_EQ(Text(launch.SaveSerialize()), Canon("<< /Type /Action /S /Launch >>"));
}

TEST_F(ActionTest, FlagsAndRunsOfStates)
{
    const Action submit(Doc(), Obj("<< /S /SubmitForm /F (u) /Flags 4108 >>"));
    // 4108 is 4096 + 8 + 4. The bit 4096 is dropped while reading, so callers see 12 before
    // anything is written.
    EXPECT_EQ(submit.SubmitForm_Flags, 12u);
    const Action reset(Doc(), Obj("<< /S /ResetForm /Flags 3 >>"));
    // 3 is 2 + 1, and for this type the bit 2 is dropped. When no bit is left, /Flags is not
    // written at all, as the table above shows for 2 and 4096.
    EXPECT_EQ(reset.ResetForm_Flags, 1u);

    Action states(Doc(), Obj("<< /S /SetOCGState /State [/OFF 20 0 R << /Type /OCG >> /ON 21 0 R] >>"));
    // A name opens a run and the groups after it belong to it until the next name: /OFF with two
    // groups, then /ON with one. Both the order of the runs and that of the groups in them are
    // kept.
    ASSERT_EQ(states.SetOCGState_State.size(), 2u);
    EXPECT_EQ(states.SetOCGState_State[0].first, Action::SetOCGState::StateName::OFF);
    ASSERT_EQ(states.SetOCGState_State[0].second.size(), 2u);
    EXPECT_TRUE(states.SetOCGState_State[0].second[0].IsIndirect());
    // A group written in place gives a direct handle next to the indirect one of 20 0 R, in the
    // same run.
    EXPECT_TRUE(states.SetOCGState_State[0].second[1].IsDirect());
    // No /PreserveRB in the text, so true is the default.
    EXPECT_TRUE(states.SetOCGState_PreserveRB);

    // A group left unset by a caller is left out, with a warning.
    states.SetOCGState_State[1].second.push_back(SwapablePtr<ADP::Dictionary_OC_Group>());
    // The unset handle went to the end of the /ON run and leaves no trace there. The direct group
    // had no name when read and is written with an empty /Name.
    EXPECT_EQ(Text(states.SaveSerialize()->dictionary.Get("State")),
              Canon("[/OFF 20 0 R << /Type /OCG /Name () >> /ON 21 0 R]"));
    // Compares all warnings since the start of the test, so the dropped flag bits and the group
    // without a name must not have raised one.
    EXPECT_EQ(m_Warnings.codes, std::vector<std::string>{"PDL::ERR_MM_GENERAL_FAILURE"});
}

TEST_F(ActionTest, AURIThatIsNot7BitTextIsAWarning)
{
    const Action missing(Doc(), Obj("<< /S /URI >>"));
    // A missing /URI does not stop the parse: the member stays empty and one warning tells of it.
    EXPECT_TRUE(missing.URI_URI.empty());
    EXPECT_EQ(m_Warnings.codes, std::vector<std::string>{"PDL::ERR_PDF_STRUCTURE"});
    // Cleared between the cases, so that a check further down cannot be met by a warning of an
    // earlier action.
    m_Warnings.codes.clear();

    const Action eightBit(Doc(), Obj("<< /S /URI /URI <68E9> >>"));
    // The text member stays empty rather than holding a converted guess. Code that looks at it
    // alone cannot tell this case from a missing entry; URI_Bytes can.
    EXPECT_TRUE(eightBit.URI_URI.empty());
    // Its bytes are noted for readers of other text.
    EXPECT_EQ(eightBit.URI_Bytes, "h\xE9");
    // Guards back(), which is undefined on an empty list. Just the last code is compared, so other
    // warnings may come before it.
    ASSERT_FALSE(m_Warnings.codes.empty());
    EXPECT_EQ(m_Warnings.codes.back(), "PDL::ERR_PDF_OBJECT_DAMAGED");
    // Its bytes are written back as they were.
    EXPECT_EQ(Text(eightBit.SaveSerialize()->dictionary.Get("URI")), Canon("<68E9>"));
    // Comes after the write above, so that warnings raised by either reading or writing are gone
    // before the plain case expects none.
    m_Warnings.codes.clear();

    const Action plain(Doc(), Obj("<< /S /URI /URI (https://example.org/) >>"));
    EXPECT_EQ(ADP::ASCIIConvert(plain.URI_URI), "https://example.org/");
    EXPECT_TRUE(m_Warnings.codes.empty());
}
