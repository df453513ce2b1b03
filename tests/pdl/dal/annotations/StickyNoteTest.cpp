// Sticky notes: their icon appearance from the templates, the recolour and
// opacity walks over their appearances, icons, flags and state replies; and
// a saved note as the peers draw it.
#include <gtest/gtest.h>

#include <chrono>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

typedef Annotation::ColorRGB ColorRGB;
typedef Annotation::FormHandle FormHandle;
typedef Annotation::Appearance Appearance;

COS::NameString N(const std::string& name)
{
    return COS::NameConvert(name);
}

ColorRGB Rgb(double r, double g, double b)
{
    return ColorRGB({r, g, b});
}

class StickyNoteTest : public DalTest {
protected:
    // A 200 x 200 page whose notes (objects 10 on) carry the given entries.
    // Forms 20 to 23 fill without outlines; 24 is an outline icon; 25 draws
    // 24; 26 draws itself.
    Document::Ptr Make(const std::vector<std::string>& notes)
    {
        PdfText pdf;
        std::string refs;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            refs += std::to_string(10 + i) + " 0 R ";
            const std::string rect = notes[i].find("/Rect") == std::string::npos ? "/Rect [20 20 40 40] " : "";
            pdf.Obj(10 + i, "<< /Type /Annot /Subtype /Text " + rect + notes[i] + " >>");
        }
        for (int i = 20; i < 24; ++i)
            pdf.Stream(i, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0.5 g 0 0 20 20 re f");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + "] >>")
            .Stream(24, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 0 G 1 1 m 19 1 l 10 19 l h S")
            .Stream(25, "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /XObject << /X 24 0 R >> >>",
                    "1 g /X Do")
            .Stream(26, "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /XObject << /X 26 0 R >> >>",
                    "/X Do")
            .XRef("/Size 27 /Root 1 0 R");
        // Each document reads a file of its own.
        return OpenBytes(pdf.Text(), 0, "in" + std::to_string(m_Made++) + ".pdf");
    }

    int m_Made = 0;

    static StickyNote::Ptr Note(const Document::Ptr& doc, std::size_t index)
    {
        return boost::dynamic_pointer_cast<StickyNote>(doc->GetPage(1)->GetRootAnnotations().at(index));
    }
    static ADP::Dictionary_Annotation& Dict(const Annotation& note)
    {
        Annotation::AnnotHandle handle = note.GetAnnotADP();
        return *handle.operator->();
    }
    static ADP::Dictionary_Appearance& AP(const Annotation& note) { return *Dict(note).AP.operator->(); }
    static std::string Content(const FormHandle& form)
    {
        FormHandle held = form;
        return Compact(held->m_Data.Get());
    }
    // The graphics state "GS0" of a form's resources.
    static ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> GS0(const FormHandle& form)
    {
        FormHandle held = form;
        return held->Resources->ExtGState().Entries.at("GS0");
    }
    static std::uint64_t Number(const FormHandle& form) { return form.IsEmpty() ? 0 : form.GetObjID().objNo; }
};

TEST_F(StickyNoteTest, NewNoteCarriesTheYellowIconAndIsSavedReadable)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const StickyNote::Ptr note = page->AddRootStickyNote(PDL::RectAltUS(100, 100, 120, 120), L"n");
    EXPECT_EQ(24u, Dict(*note).f);
    EXPECT_EQ(N("Note"), note->GetIcon());
    EXPECT_FALSE(note->GetIsOpen());
    const FormHandle normal = AP(*note).N;
    ASSERT_FALSE(normal.IsEmpty());
    EXPECT_TRUE(normal->Resources.IsEmpty());
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    Annotation::GetExtPDFResOps(Annotation::Type::Text, "Note", Appearance::Normal, operators, box);
    EXPECT_EQ((std::array<double, 4>{box.x1, box.y1, box.x2, box.y2}), normal->BBox);
    // The template's fill becomes the yellow of /C, its closed outline a
    // filled one; its details stay strokes.
    const std::string content = Content(normal);
    EXPECT_EQ(0u, content.find("1 1 0 rg 0 G")) << content;
    EXPECT_NE(std::string::npos, content.find("B*"));
    EXPECT_EQ(std::string::npos, content.find("h S"));

    const std::string path = FilePath("note.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = Qpdf("--show-object=" + std::to_string(Number(normal)) + " " + path);
    EXPECT_EQ(std::string::npos, shown.find("/Resources")) << shown;
    const std::string dict = Qpdf("--show-object=" + std::to_string(note->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, dict.find("/F 24")) << dict;
}

// Red at half strength: the body is red over white at 0.5, the details black
// over that at 0.5, in both peers' drawings of the saved page.
TEST_F(StickyNoteTest, RecolouredTranslucentNoteAsThePeersDrawIt)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const StickyNote::Ptr note = page->AddRootStickyNote(PDL::RectAltUS(100, 100, 120, 120), L"");
    const std::uint64_t first = Number(AP(*note).N);
    note->SetColor(Rgb(1, 0, 0));
    // The generated form holds no closed outline any more: made anew.
    const FormHandle red = AP(*note).N;
    EXPECT_NE(first, Number(red));
    EXPECT_NE(std::string::npos, Content(red).find("1 0 0 rg"));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Dict(*note).C);
    note->SetOpacity(0.5);
    // The form had no graphics state: "GS0" goes in first.
    EXPECT_EQ(Number(red), Number(AP(*note).N));
    EXPECT_EQ(0u, Content(red).find("/GS0 gs"));
    ASSERT_FALSE(GS0(red).IsEmpty());
    EXPECT_EQ(0.5, GS0(red)->ca->GetAsDouble());

    const std::string path = FilePath("red.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    const double height = page->GetMediaBox().y2 - page->GetMediaBox().y1;
    // 4 pixels a point; icon space is page space less (100, 100).
    const auto sample = [&](const Rendering::Testing::RgbImage& image, double x, double y) {
        const std::size_t px = std::size_t((100 + x) * 4), py = std::size_t((height - 100 - y) * 4);
        const std::uint8_t* p = &image.pixels[(py * image.width + px) * 3];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto near = [](std::array<int, 3> got, std::array<double, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 8)
                return ::testing::AssertionFailure() << got[0] << " " << got[1] << " " << got[2];
        return ::testing::AssertionSuccess();
    };
    Rendering::Testing::RgbImage mutool, poppler;
    ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 288, FilePath("peer"), mutool));
    ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 288, FilePath("peer"), poppler));
    for (const Rendering::Testing::RgbImage* image : {&mutool, &poppler}) {
        // Inside the body, away from the lines; on the middle line.
        EXPECT_TRUE(near(sample(*image, 4.5, 2.5), {255, 127.5, 127.5}));
        EXPECT_TRUE(near(sample(*image, 10, 8), {127.5, 63.75, 63.75}));
    }
}

TEST_F(StickyNoteTest, ColourWalkOverStatesAndSingleForms)
{
    const Document::Ptr doc = Make({
        "/AP << /N << /On 20 0 R /Off 21 0 R /Other 22 0 R >> /R 22 0 R /D << /On 23 0 R /Off 23 0 R >> >> /AS /On",
        "/C [] /AP << /N 24 0 R >>",
        "/C [] /AP << /N 25 0 R >>",
        "/AP << /N 26 0 R >>",
        "/C [1 0 0]",
        "/AP << /N << /Off 20 0 R >> >> /AS /Off",
    });
    // Fills without outlines cannot take a colour in place: "On" is made
    // anew, "Off" and the other appearances go; other states stay.
    const StickyNote::Ptr states = Note(doc, 0);
    states->SetColor(Rgb(0, 0, 1));
    auto& n = AP(*states).N_Dictionary->Entries;
    EXPECT_EQ(2u, n.size());
    EXPECT_NE(20u, Number(n["On"]));
    EXPECT_NE(std::string::npos, Content(n["On"]).find("0 0 1 rg"));
    EXPECT_EQ(22u, Number(n["Other"]));
    EXPECT_TRUE(AP(*states).R.IsEmpty());
    EXPECT_TRUE(AP(*states).D_Dictionary->Entries.empty());
    EXPECT_EQ("0.5 g 0 0 20 20 re f", Content(n["Other"]));

    // An outline icon takes the colour in place.
    const StickyNote::Ptr outline = Note(doc, 1);
    outline->SetColor(Rgb(0, 0, 1));
    EXPECT_EQ(24u, Number(AP(*outline).N));
    EXPECT_EQ("0 0 1 rg 0 G 1 1 m 19 1 l 10 19 l B*", Content(AP(*outline).N));

    // Through Do: the drawn form changes, the outer one is written back with
    // its fill replaced, and the entry stays.
    const Document::Ptr again = Make({"/C [] /AP << /N 25 0 R >>"});
    const StickyNote::Ptr nested = Note(again, 0);
    nested->SetColor(Rgb(0, 1, 0));
    EXPECT_EQ(25u, Number(AP(*nested).N));
    EXPECT_EQ("0 1 0 rg /X Do", Content(AP(*nested).N));

    // A form that draws itself ends the walk instead of the stack.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Note(doc, 3)->SetColor(Rgb(0, 1, 0)); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));

    // No colour: /N made anew as outlines, the others dropped, /C empty.
    const StickyNote::Ptr none = Note(doc, 4);
    none->SetColor(ColorRGB(std::vector<double>()));
    EXPECT_TRUE(Dict(*none).C.empty());
    const std::string outlined = Content(AP(*none).N);
    EXPECT_EQ(std::string::npos, outlined.find("B*"));
    EXPECT_NE(std::string::npos, outlined.find("h S"));

    // "Off" only: "On" is made, then "Off" goes.
    const StickyNote::Ptr offOnly = Note(doc, 5);
    offOnly->SetColor(Rgb(1, 0, 0));
    auto& entries = AP(*offOnly).N_Dictionary->Entries;
    EXPECT_EQ(1u, entries.size());
    EXPECT_EQ(1u, entries.count("On"));
}

// Forms that each draw the next one twice, forty deep: every form is
// walked and rewritten once, not once per path to it.
TEST_F(StickyNoteTest, SharedNestedFormsAreWalkedOnce)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /C [] /AP << /N 30 0 R >> >>");
    const int depth = 40;
    for (int i = 0; i < depth; ++i) {
        const std::string next = std::to_string(31 + i) + " 0 R";
        pdf.Stream(30 + i,
                   "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Resources << /XObject << /X " + next + " /Y " +
                       next + " >> >>",
                   "/X Do /Y Do");
    }
    pdf.Stream(30 + depth, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 0 0 m 20 0 l 20 20 l h S")
        .XRef("/Size " + std::to_string(31 + depth) + " /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const StickyNote::Ptr note = Note(doc, 0);
    const auto start = std::chrono::steady_clock::now();
    note->SetColor(Rgb(1, 0, 0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(30u, Number(AP(*note).N));
    FormHandle form = AP(*note).N;
    for (int i = 0; i < depth; ++i) {
        EXPECT_EQ("/X Do /Y Do", Content(form));
        form = form->Resources->XObject().EntriesC.at("X");
    }
    EXPECT_EQ("1 0 0 rg 0 0 m 20 0 l 20 20 l B*", Content(form));
}

TEST_F(StickyNoteTest, RecolourWalkOnOperatorLists)
{
    const Document::Ptr doc = Make({""});
    const StickyNote::Ptr note = Note(doc, 0);
    struct Case {
        std::vector<double> color;
        std::string in, out;
        bool changed;
    };
    const Case cases[] = {
        {{1, 0, 0}, "0.5 g 0 0 m 1 1 l h S", "1 0 0 rg 0 0 m 1 1 l B*", true},
        {{0.5}, "1 0 0 rg 0 0 m h s 0 0 1 RG S", "0.5019607843 g 0 0 m b* 0 0 1 RG S", true},
        // Nothing before the first S; fill colours alone are no change.
        {{1, 0, 0}, "S /DeviceRGB cs 0 1 0 sc 0 0 0 1 k", "S 1 0 0 rg 1 0 0 rg 1 0 0 rg", false},
        {{}, "0 g 0 0 m 1 1 l f 1 1 m B 2 2 m b* 3 3 m f* B* b", "0 g 0 0 m 1 1 l h S 1 1 m h S 2 2 m h s 3 3 m h S h S h s", true},
        {{}, "0 0 m 1 1 l h S", "0 0 m 1 1 l h S", false},
    };
    for (const Case& c : cases) {
        ADP::Content::Operators operators;
        for (ADP::Content::Operator* op : Parse(c.in))
            operators.push_back(op);
        EXPECT_EQ(c.changed, note->UpdateAppStm(operators, ColorRGB(c.color))) << c.in;
        EXPECT_EQ(c.out, Text(operators)) << c.in;
    }
}

TEST_F(StickyNoteTest, OpacityThroughTheGraphicsState)
{
    const Document::Ptr doc = Make({"/AP << /N 20 0 R /R 21 0 R >>"});
    const StickyNote::Ptr note = Note(doc, 0);
    note->SetOpacity(0.5);
    for (const FormHandle& form : {AP(*note).N, AP(*note).R}) {
        EXPECT_EQ("/GS0 gs 0.5 g 0 0 20 20 re f", Content(form));
        const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> gs0 = GS0(form);
        EXPECT_EQ(0.5, gs0->CA->GetAsDouble());
        EXPECT_EQ(std::vector<std::string>{"Normal"}, gs0->BM);
        EXPECT_FALSE(gs0->AIS->m_Value);
    }
    EXPECT_EQ(0.5, note->GetOpacity());
    // Opaque again: the alpha entries go, "GS0" and its gs stay.
    note->SetOpacity(1);
    EXPECT_TRUE(GS0(AP(*note).N)->CA.IsEmpty());
    // Then translucent: a new "GS0" selected once more in front.
    note->SetOpacity(0.4);
    EXPECT_EQ("/GS0 gs /GS0 gs 0.5 g 0 0 20 20 re f", Content(AP(*note).N));
    EXPECT_EQ(0.4, GS0(AP(*note).N)->ca->GetAsDouble());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { note->SetOpacity(1.5); }));
    EXPECT_EQ(0.4, note->GetOpacity());

    // A form without graphics states is already opaque.
    const Document::Ptr plain = Make({"/CA 0.5 /AP << /N 20 0 R >>"});
    Note(plain, 0)->SetOpacity(1);
    EXPECT_EQ(20u, Number(AP(*Note(plain, 0)).N));
    EXPECT_EQ(1.0, Note(plain, 0)->GetOpacity());

    // A new note at half strength carries "GS0" from the start.
    const FormHandle made = note->CreateAppStm(N("Note"), Rgb(1, 0, 0), 0, Appearance::Normal);
    EXPECT_EQ(0u, Content(made).find("/GS0 gs 1 0 0 rg"));
    EXPECT_EQ(0.0, GS0(made)->CA->GetAsDouble());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { note->CreateAppStm(N("Note"), Rgb(1, 0, 0), 1.0000001, Appearance::Normal); }));
}

TEST_F(StickyNoteTest, IconsFlagsAndOpenState)
{
    const Document::Ptr doc = Make({
        "/AP << /N << /On 20 0 R /Off 21 0 R >> /R 22 0 R /D << /On 23 0 R /Off 23 0 R >> >> /AS /On /F 4",
        "/M (not a date)",
    });
    const StickyNote::Ptr note = Note(doc, 0);
    note->SetIcon(N("Key"));
    EXPECT_EQ(N("Key"), note->GetIcon());
    auto& n = AP(*note).N_Dictionary->Entries;
    ASSERT_EQ(1u, n.size());
    EXPECT_NE(20u, Number(n["On"]));
    EXPECT_TRUE(AP(*note).R.IsEmpty());
    EXPECT_TRUE(AP(*note).D_Dictionary->Entries.empty());

    const CEL::Errors missing = COS::Testing::ErrorsOf([&] { note->SetIcon(N("NoSuchIcon")); });
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::externalResourceNotFound), missing.back().GetCode());
    EXPECT_EQ(L"Annots/Text-NoSuchIcon-N.pdf", missing.back().GetData(0));
    EXPECT_EQ(N("Key"), note->GetIcon());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { note->SetIcon(N("")); }));

    EXPECT_EQ(28u, note->GetFlags());
    note->SetFlag(16, false);
    EXPECT_EQ(28u, Dict(*note).f);
    note->SetFlags(0);
    EXPECT_EQ(24u, Dict(*note).f);

    // Unchanged values write nothing.
    const StickyNote::Ptr quiet = Note(doc, 1);
    quiet->SetIcon(N("Note"));
    quiet->SetIsOpen(false);
    quiet->SetColor(ColorRGB(std::vector<double>()));
    EXPECT_TRUE(Dict(*quiet).AP.IsEmpty());
    EXPECT_FALSE(Dict(*quiet).M_String.IsEmpty());
    quiet->SetIsOpen(true);
    EXPECT_TRUE(quiet->GetIsOpen());
    EXPECT_TRUE(Dict(*quiet).M_String.IsEmpty());
}

// Without an appearance the icon is drawn from its template at its own size,
// its top-left corner on the rectangle's; a missing template draws nothing.
TEST_F(StickyNoteTest, DrawnFromTheTemplateWithoutAnAppearance)
{
    const Document::Ptr doc = Make({"/C [1 0 0] /CA 0.3", "/C []", "/C [1 0 0] /Rect [20 20 60 40]"});
    const PDL::RectAltUS area(0, 0, 200, 200);
    const auto draw = [&](const StickyNote& note, Appearance appearance) {
        std::vector<std::uint8_t> pixels(200 * 200 * 3);
        note.Render(appearance, TestTarget(pixels.data(), 200, 200, ColorSpace::SRGB, false, -600), {0.0, 0.0, 0.0},
                    area, area, CEL::RightAnglesDegs(0, true));
        return pixels;
    };
    // Icon space (4.5, 2.5) of the Note icon lies at page (24.5, 22.5).
    const std::vector<std::uint8_t> red = draw(*Note(doc, 0), Appearance::Normal);
    const std::size_t at = ((200 - 23) * 200 + 24) * 3;
    EXPECT_EQ((std::vector<std::uint8_t>{255, 0, 0}), std::vector<std::uint8_t>(&red[at], &red[at + 3]));
    // No rollover template: the buffer is left white.
    const std::vector<std::uint8_t> none = draw(*Note(doc, 0), Appearance::Rollover);
    EXPECT_EQ(std::vector<std::uint8_t>(none.size(), 255), none);
    // Without a colour nothing is filled: the inside keeps the background.
    const std::vector<std::uint8_t> outline = draw(*Note(doc, 1), Appearance::Normal);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0}), std::vector<std::uint8_t>(&outline[at], &outline[at + 3]));
    // Twice as wide as the template: not stretched. Page x 22.5 is icon x
    // 2.5, left of the body; x 24.5 is icon x 4.5, inside it; x 45.5 lies
    // past the icon.
    const std::vector<std::uint8_t> wide = draw(*Note(doc, 2), Appearance::Normal);
    const std::size_t row = (200 - 23) * 200;
    for (const auto& c : {std::make_pair(22, 0), std::make_pair(24, 255), std::make_pair(45, 0)}) {
        const std::size_t pixel = (row + std::size_t(c.first)) * 3;
        EXPECT_EQ((std::vector<std::uint8_t>{std::uint8_t(c.second), 0, 0}),
                  std::vector<std::uint8_t>(&wide[pixel], &wide[pixel + 3]))
            << c.first;
    }
}

TEST_F(StickyNoteTest, StateReplyAnswersItsAnnotation)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /NM (sq) >>")
        .Obj(11, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /IRT 10 0 R /StateModel (Review) /State (Accepted) "
                 "/F 2 >>")
        .Obj(12, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /IRT 10 0 R >>")
        .XRef("/Size 13 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const Page::Ptr page = doc->GetPage(1);
    Page::PageHandle handle = page->GetPageADP();
    const auto item = [&](std::size_t i) {
        return StickyNote(Annotation::AnnotHandle((*handle->Annots.operator->())[i].ObjectB), handle,
                          doc->GetCore());
    };
    const Annotation::Ptr answered = item(1).GetStateRepliedTo();
    EXPECT_EQ(L"sq", answered->GetName());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { item(2).GetStateRepliedTo(); }));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
