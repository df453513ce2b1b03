// Annotation dictionaries: which dictionaries are annotations, the entries
// every annotation has, the markup entries of the markup subtypes, one
// annotation of each of the 24 subtypes read, written and saved, and the
// subtypes the class does not know kept as read.
#include <functional>
#include <string>
#include <vector>

#include "pdl/adp/Date.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/3d/Dictionary_3D_Activation.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/annotations/Dictionary_FixedPrint.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

typedef ADP::Dictionary_Annotation Annot;
typedef Annot::Subtype Subtype;

// Adds nothing to the shared fixture but the suite name of the tests below; Doc() and m_Warnings
// are inherited.
class Annotation : public TypedValuesTest {};

// Reads the text as a direct dictionary and writes it without a change in between. It stands
// outside the fixture, so the document has to be passed in.
std::string Written(ADP::Document& doc, const std::string& text) { return Text(Annot(doc, Obj(text)).SaveSerialize()); }

// One annotation of each subtype, in subtype order, with the entries of its
// group: written back as given. Objects 101 to 124 of SubtypesFile(); 116 is
// the popup of 101, which is its parent.
struct SubtypeCase {
    // The value that reading /Subtype must give, compared before check runs.
    Subtype subtype;
    // Serves as input and as expected output, so it must be spelled as the class writes it. A
    // markup case has to name /CA, for instance, because the class writes that key even when it
    // was not read.
    const char* text;
    // Runs on the annotation read from the text and again on the one loaded from the saved file,
    // so it may not rely on how the annotation was obtained. It returns void because the ASSERT
    // macros need that; a failed ASSERT leaves this function, not the test that called it.
    std::function<void(const Annot&)> check;
};

const std::vector<SubtypeCase>& SubtypeCases()
{
    // Built on the first call and shared by reference after that. The position sets the object
    // number, 101 plus the index: Popup is at index 15 and so is object 116. A case put in before
    // it would shift that number and break the /Popup entry of the first case.
    static const std::vector<SubtypeCase> cases = {
        {Subtype::Text,
         "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Note) /P 3 0 R /NM (n1)"
         " /M (D:20200101120000Z) /F 4 /AP << /N 41 0 R >> /C [1 1 0] /OC 33 0 R /T (Me) /Popup 116 0 R /CA 1"
         " /CreationDate (D:20200101120000Z) /Subj (S) /Open true /Name /Comment /State (Accepted)"
         " /StateModel (Review) >>",
         [](const Annot& a) {
             // Text strings are held decoded, as UTF-16, not as the bytes of the file.
             EXPECT_EQ(a.Contents.m_Value, u"Note");
             EXPECT_TRUE(a.P.IsIndirect());
             EXPECT_EQ(a.f, 4u);
             EXPECT_FALSE(a.AP.IsEmpty());
             EXPECT_FALSE(a.OC.IsEmpty());
             EXPECT_EQ(a.markup.T->m_Value, u"Me");
             // The popup is known here by its reference; the object number can be compared without
             // looking at the popup's own entries.
             EXPECT_EQ(a.markup.Popup.GetObjID().objNo, 116u);
             EXPECT_EQ(a.markup.CreationDate->m_Year, 2020);
             EXPECT_TRUE(a.Text_Open);
             // Names and states are mapped to enum values, each from the set of its own key.
             EXPECT_EQ(a.Text_Name, Annot::Text::Name::comment);
             EXPECT_EQ(a.Text_State.m_Value, Annot::Text::State::accepted);
             EXPECT_EQ(a.Text_StateModel.m_Value, Annot::Text::StateModel::review);
         }},
        {Subtype::Link,
         "<< /Type /Annot /Subtype /Link /Rect [0 0 100 20] /Border [0 0 0]"
         " /A << /Type /Action /S /URI /URI (https://example.org) >> /Dest [3 0 R /XYZ 0 792 null] /H /O"
         " /QuadPoints [0 20 100 20 0 0 100 0] >>",
         [](const Annot& a) {
             // The third number is the border width. The default border is [0 0 1], so a width of
             // 0 must be written.
             EXPECT_EQ(a.Border[2], 0);
             EXPECT_EQ(a.link.A->s, ADP::Dictionary_Action::S::URI);
             EXPECT_EQ(a.link.Dest->Type, ADP::Destination::XYZ);
             EXPECT_EQ(a.link.h, Annot::Link::H::O);
             // Eight numbers make one quadrilateral of four points in file order: (0,20),
             // (100,20), (0,0), (100,0). Index 3 is the last of them, with x 100. ASSERT guards
             // the indexing below.
             ASSERT_EQ(a.link.QuadPoints.size(), 1u);
             EXPECT_EQ(a.link.QuadPoints[0][3].x, 100);
         }},
        {Subtype::FreeText,
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 200 50] /Contents (Hello) /CA 0.5 /RC (<p>Hello</p>)"
         " /IT /FreeTextCallout /DA (/Helv 12 Tf 0 g) /Q 1 /DS (font: 12pt Helvetica) /CL [0 0 50 50 100 50]"
         " /BE << /S /C /I 1 >> /RD [1 2 3 4] /LE /OpenArrow >>",
         [](const Annot& a) {
             EXPECT_EQ(a.markup.CA, 0.5);
             // The one /RC entry fills two members, that of the markup group and that of the free
             // text. EntriesOfOneKeyInSeveralForms shows which of them is written.
             EXPECT_FALSE(a.markup.RC.IsEmpty());
             EXPECT_FALSE(a.freeText.RC.IsEmpty());
             EXPECT_EQ(a.markup.IT, Annot::FreeText::IT::freeTextCallout);
             EXPECT_EQ(a.freeText.q, Annot::FreeText::Q::Centered);
             // Six numbers are three points of the callout line.
             EXPECT_EQ(a.freeText.CL.size(), 3u);
             EXPECT_EQ(a.freeText.BE->s, ADP::Dictionary_BorderEffect::S::C);
             // A free text has one line ending, given as a plain name; lines and polygons have an
             // array of two.
             EXPECT_EQ(a.freeText.LE, Annot::LineEndingStyle::OpenArrow);
         }},
        {Subtype::Line,
         "<< /Type /Annot /Subtype /Line /Rect [0 0 100 100] /CA 1 /IT /LineDimension /L [10 10 90 90]"
         " /LE [/None /ClosedArrow] /IC [1 0 0] /LL 10 /LLE 2 /Cap true /LLO 1 /CP /Top"
         " /Measure << /Type /Measure >> /CO [0 5] >>",
         [](const Annot& a) {
             // /L is x1 y1 x2 y2, so x2 is the third number.
             EXPECT_EQ(a.Line_L.x2, 90);
             // Index 0 is the ending at the start of the line, /None here, and index 1 the one at
             // its end.
             EXPECT_EQ(a.Line_LE[1], Annot::LineEndingStyle::ClosedArrow);
             EXPECT_EQ(a.Line_LL, 10);
             EXPECT_TRUE(a.Line_Cap);
             EXPECT_EQ(a.Line_CP, Annot::Line::CP::Top);
             EXPECT_FALSE(a.Line_Measure.IsEmpty());
         }},
        {Subtype::Square,
         "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /BS << /Type /Border /W 2 /S /D /D [4 2] >> /CA 1"
         " /IC [0 1 0] /BE << /S /C /I 2 >> /RD [1 1 1 1] >>",
         [](const Annot& a) {
             EXPECT_EQ(a.BS->s, ADP::Dictionary_BorderStyle::S::D);
             EXPECT_EQ(a.Square_IC.size(), 3u);
             // Square and circle read the same keys into members of their own. The members of the
             // subtype that was not read stay empty, so code has to choose by subtype before it
             // looks.
             EXPECT_EQ(a.Square_BE->I, 2);
             EXPECT_TRUE(a.Circle_BE.IsEmpty());
         }},
        {Subtype::Circle, "<< /Type /Annot /Subtype /Circle /Rect [0 0 50 50] /CA 1 /IC [0 0 1] /RD [0 0 0 0] >>",
         [](const Annot& a) {
             EXPECT_EQ(a.Circle_IC.size(), 3u);
             // The reverse of the square case: /IC has gone to the circle's member alone.
             EXPECT_TRUE(a.Square_IC.empty());
         }},
        {Subtype::Polygon,
         "<< /Type /Annot /Subtype /Polygon /Rect [0 0 50 50] /CA 1 /IT /PolygonCloud /Vertices [0 0 50 0 25 40]"
         " /LE [/Circle /Circle] /IC [1 1 1] /BE << /S /C /I 1 >> /Measure << /Type /Measure >> >>",
         [](const Annot& a) {
             // Three points from six numbers. Polygon and polyline share /Vertices as a key but
             // not as a member, as the last check shows.
             EXPECT_EQ(a.polygon.Vertices.size(), 3u);
             EXPECT_EQ(a.polygon.LE[0], Annot::LineEndingStyle::Circle);
             EXPECT_TRUE(a.polyLine.Vertices.empty());
         }},
        {Subtype::PolyLine,
         "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 50 50] /CA 1 /IT /PolyLineDimension /Vertices [0 0 50 50]"
         " /LE [/None /OpenArrow] >>",
         [](const Annot& a) { EXPECT_EQ(a.polyLine.Vertices[1].y, 50); }},
        {Subtype::Highlight,
         "<< /Type /Annot /Subtype /Highlight /Rect [0 0 100 20] /C [1 1 0] /CA 1 /QuadPoints [0 20 100 20 0 0 100 0] >>",
         [](const Annot& a) { EXPECT_EQ(a.TextMarkup_QuadPoints.size(), 1u); }},
        {Subtype::Underline,
         "<< /Type /Annot /Subtype /Underline /Rect [0 0 100 20] /CA 1"
         " /QuadPoints [0 20 100 20 0 0 100 0 0 40 100 40 0 20 100 20] >>",
         [](const Annot& a) { EXPECT_EQ(a.TextMarkup_QuadPoints.size(), 2u); }},
        {Subtype::Squiggly,
         "<< /Type /Annot /Subtype /Squiggly /Rect [0 0 100 20] /CA 1 /QuadPoints [0 20 100 20 0 0 100 0] >>",
         [](const Annot& a) { EXPECT_EQ(a.TextMarkup_QuadPoints.size(), 1u); }},
        {Subtype::StrikeOut,
         "<< /Type /Annot /Subtype /StrikeOut /Rect [0 0 100 20] /CA 1 /QuadPoints [0 20 100 20 0 0 100 0] >>",
         [](const Annot& a) { EXPECT_EQ(a.TextMarkup_QuadPoints.size(), 1u); }},
        {Subtype::Stamp, "<< /Type /Annot /Subtype /Stamp /Rect [0 0 100 50] /CA 1 /Name /Approved /Rotate 90 >>",
         [](const Annot& a) {
             EXPECT_EQ(a.Stamp_Name, Annot::Stamp::Name::approved);
             // Held as written, unlike /R in the appearance characteristics of the screen case,
             // which is turned on reading.
             EXPECT_EQ(a.Stamp_Rotate, 90);
         }},
        {Subtype::Caret, "<< /Type /Annot /Subtype /Caret /Rect [0 0 10 10] /CA 1 /RD [1 1 1 1] /Sy /P >>",
         [](const Annot& a) { EXPECT_EQ(a.Caret_Sy, Annot::Caret::Sy::P); }},
        {Subtype::Ink, "<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /CA 1 /InkList [[0 0 5 5] [1 1 2 2 3 3]] >>",
         [](const Annot& a) {
             // One inner array is one path: four numbers give two points, six give three. The
             // count is asserted before index 1 is used.
             ASSERT_EQ(a.Ink_InkList.size(), 2u);
             EXPECT_EQ(a.Ink_InkList[1].size(), 3u);
         }},
        {Subtype::Popup, "<< /Type /Annot /Subtype /Popup /Rect [30 30 130 80] /Parent 101 0 R /Open true >>",
         [](const Annot& a) {
             // The way back to object 101, whose /Popup names this object. Both directions are
             // held as references, so the cycle is not followed while reading.
             EXPECT_EQ(a.Popup_Parent.GetObjID().objNo, 101u);
             EXPECT_TRUE(a.Popup_Open);
         }},
        {Subtype::FileAttachment,
         "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] /CA 1 /FS << /Type /Filespec /F (a.txt) >>"
         " /Name /Graph >>",
         [](const Annot& a) {
             EXPECT_FALSE(a.fileAttachment.FS.IsEmpty());
             EXPECT_EQ(a.fileAttachment.Name, Annot::FileAttachment::Name::graph);
         }},
        {Subtype::Sound, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] /CA 1 /Sound 30 0 R /Name /Mic >>",
         [](const Annot& a) {
             // The sound is a stream and can only be given by reference.
             EXPECT_TRUE(a.sound.Sound.IsIndirect());
             EXPECT_EQ(a.sound.Name, Annot::Sound::Name::mic);
         }},
        {Subtype::Movie, "<< /Type /Annot /Subtype /Movie /Rect [0 0 10 10] /T (Clip) /Movie << /F (m.mov) >> /A true >>",
         [](const Annot& a) {
             // /A may be a boolean or an activation dictionary, and each form has its own member.
             // The boolean given here leaves Movie_A_Activation empty.
             EXPECT_TRUE(a.Movie_A->m_Value);
             EXPECT_TRUE(a.Movie_A_Activation.IsEmpty());
         }},
        {Subtype::Screen,
         "<< /Type /Annot /Subtype /Screen /Rect [0 0 10 10] /T (Screen) /MK << /R 90 >> /A 40 0 R"
         " /AA << /E 40 0 R >> >>",
         [](const Annot& a) {
             // 90 in the file is held as 270, the opposite turn; writing gives 90 again.
             EXPECT_EQ(a.Screen_MK->R.GetValue(), 270);
             EXPECT_FALSE(a.Screen_AA.IsEmpty());
         }},
        {Subtype::PrinterMark, "<< /Type /Annot /Subtype /PrinterMark /Rect [0 0 10 10] /MN /ColorBar >>",
         [](const Annot& a) { EXPECT_EQ(a.PrinterMark_MN->m_Value, "ColorBar"); }},
        {Subtype::TrapNet,
         "<< /Type /Annot /Subtype /TrapNet /Rect [0 0 10 10] /LastModified (D:20200101120000Z) /Version [31 0 R]"
         " /AnnotStates [/N null] /FontFauxing [31 0 R] >>",
         [](const Annot& a) {
             EXPECT_FALSE(a.TrapNet_Version.IsEmpty());
             EXPECT_FALSE(a.TrapNet_AnnotStates.IsEmpty());
         }},
        {Subtype::Watermark,
         "<< /Type /Annot /Subtype /Watermark /Rect [0 0 10 10]"
         " /FixedPrint << /Type /FixedPrint /Matrix [1 0 0 1 72 -72] /H 0.25 >> >>",
         [](const Annot& a) { EXPECT_EQ(a.Watermark_FixedPrint->Matrix[5], -72); }},
        {Subtype::ThreeD,
         "<< /Type /Annot /Subtype /3D /Rect [0 0 10 10] /3DD 32 0 R /3DV 0 /3DA << /A /PO /TB true >> /3DI true"
         " /3DB [0 0 100 100] >>",
         [](const Annot& a) {
             // /3DD names the 3D stream itself here, so ThreeDD is set and ThreeDD_Reference, the
             // member for a reference dictionary, stays empty.
             EXPECT_TRUE(a.threeD.ThreeDD.IsIndirect());
             EXPECT_TRUE(a.threeD.ThreeDD_Reference.IsEmpty());
             // The view is given by its index, so ThreeDV holds a number. Zero is a value like
             // others: the entry is present and is written back.
             EXPECT_EQ(a.threeD.ThreeDV->m_Value, 0);
             EXPECT_EQ(a.threeD.ThreeDA->A->m_Value, "PO");
         }},
    };
    return cases;
}

// A page whose /Annots are the annotations of SubtypeCases(), with what they
// refer to: a sound (30), a font (31), a 3D stream (32), an optional-content
// group (33), an action (40) and an appearance (41).
std::string SubtypesFile()
{
    // The numbers of the shared objects lie below 101, so the case objects can follow in one run.
    PdfText pdf("1.7");
    std::string annots;
    // Gives "101 0 R 102 0 R " and so on, in the order in which the annotations are added below.
    for (std::size_t i = 0; i < SubtypeCases().size(); ++i)
        annots += std::to_string(101 + i) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>")
        .Obj(4, "<< /Producer (test) >>")
        .Stream(30, "/Type /Sound /R 8000", "\x01\x02")
        .Obj(31, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(32, "/Type /3D /Subtype /U3D", "U3D")
        .Obj(33, "<< /Type /OCG /Name (Layer) >>")
        .Obj(40, "<< /Type /Action /S /JavaScript /JS (app.alert\\(1\\)) >>")
        .Stream(41, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 20 20 re f");
    // Uses the same index as the list in /Annots; both must count from 101 or the page refers to
    // other objects.
    for (std::size_t i = 0; i < SubtypeCases().size(); ++i)
        pdf.Obj(static_cast<COS::ObjNo>(101 + i), SubtypeCases()[i].text);
    // /Size is the highest object number plus one: 24 cases end at 124, so 125. It has to grow
    // with the table.
    pdf.XRef("/Size 125 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

} // namespace

TEST_F(Annotation, OnlyDictionariesWithAnotherSubtypeThanWidgetAreAnnotations)
{
    struct Case {
        const char* text;
        // The code that the constructor throws, or an empty string when it must succeed.
        const char* code;
        // False means that Create returns an empty pointer without an error, because the
        // dictionary is not taken for an annotation at all. True means that it is taken for one:
        // with an empty code Create succeeds, otherwise it throws the same code as the
        // constructor.
        bool created; // Create on the same direct dictionary
    };
    // The first four rows fail on /Type or /Subtype, the next four on the entries behind them. A
    // missing /Rect, a missing /InkList and a path with an odd count of numbers give three
    // different codes.
    const Case cases[] = {
        {"<< /Rect [0 0 1 1] >>", "PDL::ERR_PDF_SYNTAX", false},
        {"<< /Subtype /Widget /Rect [0 0 1 1] >>", "PDL::ERR_PDF_SYNTAX", false},
        {"<< /Subtype 99 0 R /Rect [0 0 1 1] >>", "PDL::ERR_OBJECT_NOT_FOUND", false},
        {"<< /Type /Page /Subtype /Text /Rect [0 0 1 1] >>", "PDL::ERR_PDF_SYNTAX", false},
        {"<< /Subtype /Text >>", "PDL::ERR_PDF_OBJECT_DAMAGED", true},
        {"<< /Subtype /Ink /Rect [0 0 1 1] >>", "PDL::ERR_PDF_STRUCTURE", true},
        {"<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3]] >>", "PDL::ERR_PDF_SYNTAX", true},
        {"<< /Subtype /Ink /Rect [0 0 1 1] /InkList [[1 2 3] /x] >>", "PDL::ERR_PDF_SYNTAX", true},
        {"<< /Subtype /Text /Rect [0 0 1 1] >>", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LastCode([&] { Annot(Doc(), Obj(c.text)); }), c.code);
        // *c.code is zero for the empty string, so this branch takes the rows that are annotations
        // but do not read.
        if (c.created && *c.code)
            EXPECT_EQ(LastCode([&] { Annot::Create(Doc(), Obj(c.text), false); }), c.code);
        else
            EXPECT_EQ(Annot::Create(Doc(), Obj(c.text), false).IsEmpty(), !c.created);
    }
    // An array is no dictionary, so the constructor refuses it before any entry is looked at.
    EXPECT_EQ(LastCode([&] { Annot(Doc(), Obj("[0 0 1 1]")); }), "PDL::ERR_PDF_SYNTAX");
    // A reference is taken unread unless asked to look.
    EXPECT_FALSE(Annot::Create(Doc(), Ref(kDictionary), false).IsEmpty());
    // The same reference is refused once Create looks at the object. A pointer obtained with false
    // is therefore no proof that the object behind it is an annotation.
    EXPECT_TRUE(Annot::Create(Doc(), Ref(kDictionary), true).IsEmpty());
}

TEST_F(Annotation, SubtypesOutsideTheTableAreKeptAsRead)
{
    // Names are compared with case: /text is not /Text and counts as unknown, just like /Redact.
    const std::pair<const char*, const char*> cases[] = {
        {"<< /Type /Annot /Subtype /Redact /Rect [0 0 10 10] /Contents (x) /QuadPoints [0 0 1 0 0 1 1 1]"
         " /OverlayText (gone) /CA 0.5 /IC [0 0 0] >>",
         "/Redact"},
        {"<< /Type /Annot /Subtype /text /Rect [0 0 10 10] /Open true /Name /Note >>", "/text"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // An unknown subtype is still an annotation, so Create may not return an empty pointer for
        // it.
        ASSERT_FALSE(Annot::Create(Doc(), Obj(c.first), false).IsEmpty());
        Annot annotation(Doc(), Obj(c.first));
        // The entries common to all annotations are read as usual.
        EXPECT_EQ(annotation.Rect.x2, 10);
        // /Open true in the second case is not taken into the member, because the subtype did not
        // match Text. It survives as an entry kept as read.
        EXPECT_FALSE(annotation.Text_Open);
        // No /CA is added either: the second case has none and is written without it, as the
        // markup rules do not apply to a subtype that is not known.
        EXPECT_EQ(Text(annotation.SaveSerialize()), Canon(c.first));
        // A change to a common entry must not cost the subtype: /Subtype is still written with the
        // name that was read, not with the name of an enum value.
        annotation.Contents.m_Value = u"y";
        const COS::ObjectPtr written = annotation.SaveSerialize();
        EXPECT_EQ(Text(written->dictionary.Get("Subtype")), c.second);
        EXPECT_EQ(Text(written->dictionary.Get("Contents")), "(y)");
    }
}

TEST_F(Annotation, CommonAndMarkupEntriesAreWrittenAsTheyMean)
{
    struct Case {
        const char* text;
        const char* written;
    };
    // On top of what was read, writing adds /Type, /CA 1 for markup subtypes and /L [0 0 0 0] for
    // a line without one. Some values are mended: /F 4.7 becomes 4, a negative difference in /RD
    // becomes 0, and the string (Graph) given for /Name becomes a name. Defaults of the subtype's
    // group are dropped, such as /Open false, /Name /Note or /H /I.
    const Case cases[] = {
        // Rect (held normalised) and Border (the default is not written)
        // read and not changed are written as read; so is one that does not
        // read.
        {"<< /Subtype /Square /Rect [100 200 50 10] >>",
         "<< /Type /Annot /Subtype /Square /Rect [100 200 50 10] /CA 1 >>"},
        {"<< /Subtype /Square /Rect [0 0 10] >>", "<< /Type /Annot /Subtype /Square /Rect [0 0 10] /CA 1 >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border [0 0 1] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [0 0 1] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border [1 1 1 [3 2]] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [1 1 1 [3 2]] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border [0 /x 2] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border [0 /x 2] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /Border 9 0 R >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /Border 9 0 R >>"},
        // Texts and dates read and not changed are written as read, also
        // where decoding and encoding again would change their bytes.
        {"<< /Subtype /Text /Rect [0 0 1 1] /Contents <EFBBBF41> /T (A\\237B) /NM <FEFF0041> /M (D:2021) >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /Contents <EFBBBF41> /NM <FEFF0041> /M (D:2021)"
         " /T <419F42> /CA 1 >>"},
        // Colours, flags and dates.
        {"<< /Subtype /Link /Rect [0 0 1 1] /C [1 0 /x] /F -1 >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F -1 /C [1 0 /x] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /F 4.7 /C [] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /F 4 /C [] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /M (yesterday) >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /M (yesterday) >>"},
        // Markup entries only for markup subtypes; CA always written for them.
        {"<< /Subtype /Link /Rect [0 0 1 1] /T (me) /CA 0.5 >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /T (me) /CA 0.5 >>"},
        {"<< /Subtype /Text /Rect [0 0 1 1] /CA 1.5 /RT /Foo >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1.5 /RT /Foo >>"},
        {"<< /Subtype /Text /Rect [0 0 1 1] /RT /Group /IRT 101 0 R >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1 /IRT 101 0 R /RT /Group >>"},
        {"<< /Subtype /Text /Rect [0 0 1 1] /RT /R /Name /Note /Open false >>",
         "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] /CA 1 >>"},
        // Intents: one naming the subtype is none, the typewriter spelling is
        // mended, one another subtype's stays as read.
        {"<< /Subtype /FreeText /Rect [0 0 1 1] /IT /FreeText >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 >>"},
        {"<< /Subtype /FreeText /Rect [0 0 1 1] /IT /FreeTextTypewriter >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 /IT /FreeTextTypeWriter >>"},
        {"<< /Subtype /Line /Rect [0 0 1 1] /IT /PolygonCloud >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /IT /PolygonCloud /L [0 0 0 0] >>"},
        // Entries of the subtype's group that do not read stay as read.
        {"<< /Subtype /Line /Rect [0 0 1 1] /L [10 20 30 40 50] /LE [/OpenArrow] /CP /Bottom /LL 0 >>",
         "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /CA 1 /L [10 20 30 40 50] /LE [/OpenArrow] /CP /Bottom >>"},
        // An odd count of vertex numbers loses the last one.
        {"<< /Subtype /Polygon /Rect [0 0 1 1] /Vertices [1 2 3] >>",
         "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /CA 1 /Vertices [1 2] >>"},
        {"<< /Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [] >>",
         "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /CA 1 /QuadPoints [] >>"},
        {"<< /Subtype /Link /Rect [0 0 1 1] /QuadPoints [] /H /I >>", "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"},
        {"<< /Subtype /FreeText /Rect [0 0 1 1] /Q 7 /CL [0 0 10] /LE [/ClosedArrow /None] >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [0 0 1 1] /CA 1 /Q 7 /CL [0 0 10] /LE [/ClosedArrow /None] >>"},
        {"<< /Subtype /FileAttachment /Rect [0 0 1 1] /Name (Graph) /FS (a.txt) >>",
         "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 1 1] /CA 1 /FS (a.txt) /Name /Graph >>"},
        {"<< /Subtype /Caret /Rect [0 0 1 1] /Sy /X /RD [-1 2 3 4] >>",
         "<< /Type /Annot /Subtype /Caret /Rect [0 0 1 1] /CA 1 /RD [0 2 3 4] /Sy /X >>"},
        // Keys of other subtypes' groups are not modelled: kept as read.
        {"<< /Subtype /Square /Rect [0 0 1 1] /L [0 0 1 1] /Vertices [0 0] >>",
         "<< /Type /Annot /Subtype /Square /Rect [0 0 1 1] /CA 1 /L [0 0 1 1] /Vertices [0 0] >>"},
        {"<< /Subtype /3D /Rect [0 0 1 1] /3DV (View1) >>", "<< /Type /Annot /Subtype /3D /Rect [0 0 1 1] /3DV (View1) >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Nothing is changed between reading and writing, so the table covers untouched entries;
        // changed ones follow below.
        EXPECT_EQ(Written(Doc(), c.text), Canon(c.written));
    }
    // A new annotation is a Text one with an empty rectangle. /Rect and /CA are written
    // regardless, while the default border is not.
    EXPECT_EQ(Text(Annot().SaveSerialize()), Canon("<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /CA 1 >>"));

    // Changed, they are written as set: corners in order, no default border.
    Annot changed(Doc(), Obj("<< /Subtype /Link /Rect [100 200 50 10] /Border [1 1 1] >>"));
    // The corners are held in order, as 50 10 100 200, so x2 is the right edge whatever order the
    // file used. Setting it to 120 gives [50 10 120 200].
    changed.Rect.x2 = 120;
    // This is the default border, so /Border disappears, although the same value read from a file
    // and left alone would be kept.
    changed.Border = {{0, 0, 1}};
    EXPECT_EQ(Text(changed.SaveSerialize()), Canon("<< /Type /Annot /Subtype /Link /Rect [50 10 120 200] >>"));
}

TEST_F(Annotation, EntriesOfOneKeyInSeveralForms)
{
    // /M: a date sets both members and is written once, from the text.
    const Annot dated(Doc(), Obj("<< /Subtype /Text /Rect [0 0 1 1] /M (D:20200101120000Z) >>"));
    // The parsed date, for code that needs its parts.
    EXPECT_EQ(dated.M->m_Year, 2020);
    // The text as it stood, with its D: prefix.
    EXPECT_EQ(dated.M_String->m_Value, u"D:20200101120000Z");
    const Annot text(Doc(), Obj("<< /Subtype /Text /Rect [0 0 1 1] /M (yesterday) >>"));
    // A text that is no date fills M_String alone. An empty M does not mean that /M is missing.
    EXPECT_TRUE(text.M.IsEmpty());
    EXPECT_FALSE(text.M_String.IsEmpty());

    // /OC: a group or a membership dictionary by its /Type; neither without.
    PdfText pdf;
    // The choice between the two members rests on the /Type of the object referred to, so the test
    // needs a file with one object of each kind and one without /Type.
    pdf.Obj(1, "<< /Type /Catalog >>")
        .Obj(5, "<< /Type /OCMD /OCGs [6 0 R] >>")
        .Obj(6, "<< /Type /OCG /Name (L) >>")
        .Obj(7, "<< /Name (L) >>")
        .XRef("/Size 8 /Root 1 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());
    const Annot membership(*doc, Obj("<< /Subtype /Text /Rect [0 0 1 1] /OC 5 0 R >>"));
    EXPECT_TRUE(membership.OC.IsEmpty());
    // A membership dictionary leaves OC empty; code that asks whether an annotation is bound to a
    // layer has to look at both members.
    EXPECT_TRUE(membership.OC_Membership.IsIndirect());
    const Annot group(*doc, Obj("<< /Subtype /Text /Rect [0 0 1 1] /OC 6 0 R >>"));
    EXPECT_TRUE(group.OC.IsIndirect());
    EXPECT_TRUE(group.OC_Membership.IsEmpty());
    Annot untyped(*doc, Obj("<< /Subtype /Text /Rect [0 0 1 1] /OC 7 0 R >>"));
    // Without a /Type neither member is set, but the reference is not lost: it is written back as
    // read.
    EXPECT_TRUE(untyped.OC.IsEmpty() && untyped.OC_Membership.IsEmpty());
    EXPECT_EQ(Text(untyped.SaveSerialize()->dictionary.Get("OC")), "7 0 R");

    // /Dest: an explicit destination, a name or a string, each written in its form.
    for (const char* dest : {"[3 0 R /Fit]", "/Chapter1", "(Chapter1)", "8 0 R"}) {
        SCOPED_TRACE(dest);
        const Annot link(Doc(), Obj(std::string("<< /Subtype /Link /Rect [0 0 1 1] /Dest ") + dest + " >>"));
        // Each comparison counts as 0 or 1, so a sum of 1 says that exactly one of the three
        // members is set, for the reference 8 0 R as well.
        EXPECT_EQ((!link.link.Dest.IsEmpty()) + (!link.link.Dest_Name.IsEmpty()) + (!link.link.Dest_ByteString.IsEmpty()), 1);
        EXPECT_EQ(Text(link.SaveSerialize()->dictionary.Get("Dest")), Canon(dest));
    }

    // A free-text annotation holds its rich text twice; its own is written.
    Annot freeText(Doc(), Obj("<< /Subtype /FreeText /Rect [0 0 1 1] /RC (<p>a</p>) >>"));
    // Changes the markup copy alone. The free text's own member still holds the old text and takes
    // precedence, so this edit does not reach the file.
    freeText.markup.RC->m_Value = u"<p>b</p>";
    EXPECT_EQ(Text(freeText.SaveSerialize()->dictionary.Get("RC")), "(<p>a</p>)");
    // With its own member empty, the text of the markup group is written. To change the rich text,
    // set freeText.RC, or clear it and set markup.RC.
    freeText.freeText.RC = SwapablePtr<ADP::TextString>();
    EXPECT_EQ(Text(freeText.SaveSerialize()->dictionary.Get("RC")), "(<p>b</p>)");
}

TEST_F(Annotation, WhatTheDocumentLayerSetsIsWrittenForTheSubtypeItSets)
{
    Annot annotation;
    // The subtype decides which group is written, so it has to be set along with the members; a
    // new annotation is a Text one.
    annotation.subtype = Subtype::Ink;
    annotation.Rect = PDL::RectAltUS(0, 0, 10, 10);
    // Optional texts are pointers and empty in a new annotation, so the string must be created
    // before its value is set.
    annotation.markup.T = SwapablePtr<ADP::TextString>(new ADP::TextString());
    annotation.markup.T->m_Value = u"me";
    // Two paths: one with two points, one with none.
    annotation.Ink_InkList = {{PDL::PointUS(1, 2), PDL::PointUS(3, 4)}, {}};
    // Set while the subtype is Ink, so it is not written now, but it stays in the object and
    // appears once the subtype is Link.
    annotation.link.h = Annot::Link::H::P;
    // The path without points is left out with a warning; the link's entries
    // are not the ink annotation's.
    EXPECT_EQ(Text(annotation.SaveSerialize()),
              Canon("<< /Type /Annot /Subtype /Ink /Rect [0 0 10 10] /T (me) /CA 1 /InkList [[1 2 3 4]] >>"));
    // One warning for the one path that was left out; saving itself goes on.
    EXPECT_EQ(m_Warnings.codes, std::vector<std::string>{"PDL::ERR_WRONG_PARAM"});

    // The same object under another subtype: /H comes out now, while /T, /CA and /InkList are
    // gone, since a link is neither markup nor ink. The members still hold their values.
    annotation.subtype = Subtype::Link;
    EXPECT_EQ(Text(annotation.SaveSerialize()), Canon("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /H /P >>"));
    // Markup does not follow from the position in the table: Text and Sound belong to it, while
    // Popup, which stands between them, does not.
    EXPECT_TRUE(Annot::IsMarkup(Subtype::Text));
    EXPECT_TRUE(Annot::IsMarkup(Subtype::Sound));
    EXPECT_FALSE(Annot::IsMarkup(Subtype::Popup));
    EXPECT_FALSE(Annot::IsMarkup(Subtype::ThreeD));
}

TEST_F(Annotation, EverySubtypeIsReadWrittenAndSaved)
{
    const std::string path = TempPath("subtypes.pdf");
    WriteFile(path, SubtypesFile());
    std::unique_ptr<ADP::Document> doc(new ADP::Document(FileStream(path), COS::SecurityHandler::Ptr(), 0, nullptr));
    const std::vector<SubtypeCase>& cases = SubtypeCases();
    // The object numbers and the /Size of the file rest on this count, so the test stops here if
    // it differs.
    ASSERT_EQ(cases.size(), 24u);
    // Keeps the handles, and with them the changes, alive until the document has been saved.
    std::vector<ADP::Dictionary_AnnotationPtr> handles;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        // Direct: read, checked and written back as given.
        const Annot direct(*doc, Obj(cases[i].text));
        // The text is parsed outside the file, but its references are resolved against the opened
        // document, which has the objects they name.
        EXPECT_EQ(direct.subtype, cases[i].subtype);
        cases[i].check(direct);
        EXPECT_EQ(Text(direct.SaveSerialize()), Canon(cases[i].text));
        // Indirect: loaded through the page's handles and saved changed.
        handles.push_back(Annot::Create(*doc, Ref(static_cast<COS::ObjNo>(101 + i)), true));
        // The handle is dereferenced next, so an empty one has to end the test.
        ASSERT_FALSE(handles.back().IsEmpty());
        // Marks the object as changed, so that saving writes it from its members. The name set
        // next differs from those in the table; finding it again after reopening shows that the
        // change reached the file.
        handles.back().MarkModified();
        handles.back()->NM.m_Value = u"saved";
    }
    // A second path, since the document may still read from the first file while it is being
    // saved.
    const std::string saved = TempPath("saved.pdf");
    doc->SaveTo(NewFileStream(saved), nullptr);
    // The handles belong to the document and are released before it. Both are gone before the
    // saved file is checked and opened again.
    handles.clear();
    doc.reset();
    // Has the file's structure checked by qpdf, independently of the reader under test.
    EXPECT_TRUE(QpdfChecks(saved));

    const std::unique_ptr<ADP::Document> reread(
        new ADP::Document(FileStream(saved, true), COS::SecurityHandler::Ptr(), 0, nullptr));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        // With false the reference is taken unread; the annotation is loaded when the handle is
        // first dereferenced, on the next line.
        ADP::Dictionary_AnnotationPtr handle = Annot::Create(*reread, Ref(static_cast<COS::ObjNo>(101 + i)), false);
        EXPECT_EQ(handle->NM.m_Value, u"saved");
        // Puts back the name the case text has, or the lack of one, by reading the text again.
        // Otherwise /NM (saved) would make the comparison below fail.
        handle->NM = Annot(*reread, Obj(cases[i].text)).NM;
        // The arrow operator gives the pointer to the loaded annotation, and the star turns it
        // into the reference that check takes.
        cases[i].check(*handle.operator->());
        // Each case must come back from the file exactly as the table gives it, so nothing was
        // lost or added by the save.
        EXPECT_EQ(Text(handle->SaveSerialize()), Canon(cases[i].text));
    }
}
