// Stamps: the artwork from the templates, icons, rotation read and turned,
// the untransformed box and placement, drawing without an appearance; and a
// saved stamp, before and after a quarter turn, as the peers draw it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

typedef Annotation::FormHandle FormHandle;
typedef Annotation::Appearance Appearance;
// The six numbers of a PDF matrix in the order a b c d e f. A point goes to x' = a x + c y + e and
// y' = b x + d y + f, which is how the expected values below can be checked by hand.
typedef std::array<double, 6> Six;

COS::NameString N(const std::string& name)
{
    return COS::NameConvert(name);
}

::testing::AssertionResult Near(const Six& want, const Six& got, double tolerance = 1e-9)
{
    // The test is written as "not within tolerance" so that a NaN in either matrix fails: each
    // comparison with NaN is false, and a plain "difference > tolerance" would let it through.
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(want[i] - got[i]) <= tolerance))
            return ::testing::AssertionFailure() << "[" << got[0] << " " << got[1] << " " << got[2] << " " << got[3]
                                                 << " " << got[4] << " " << got[5] << "] at " << i;
    return ::testing::AssertionSuccess();
}

Six Of(const CEL::Matrix<ContentSpace, UserSpace>& m)
{
    return {{m.a, m.b, m.c, m.d, m.e, m.f}};
}

// Builds small documents from dictionary text and reaches past the Stamp interface into its
// dictionary, so a test can compare what a getter returns with what is actually stored.
class StampTest : public DalTest {
protected:
    // A 300 x 300 page whose stamps (objects 10 on) carry the given entries;
    // form 20 has /BBox 0 0 200 100, 21 and 22 the unit square.
    Document::Ptr Make(const std::vector<std::string>& stamps)
    {
        PdfText pdf;
        std::string refs;
        // Stamp i becomes object 10 + i, so more than ten stamps would run into form 20. An entry
        // that names no /Rect gets [10 20 110 70], which is 100 x 50 about the centre 60 45; many
        // expected numbers below rest on that box.
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            refs += std::to_string(10 + i) + " 0 R ";
            const std::string rect = stamps[i].find("/Rect") == std::string::npos ? "/Rect [10 20 110 70] " : "";
            pdf.Obj(10 + i, "<< /Type /Annot /Subtype /Stamp " + rect + stamps[i] + " >>");
        }
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>")
            .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 200 100]", "0 g 0 0 200 100 re f")
            .Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 g 0 0 1 1 re f")
            .Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 g 0 0 1 1 re f")
            .XRef("/Size 23 /Root 1 0 R");
        return OpenBytes(pdf.Text(), 0, "in" + std::to_string(m_Made++) + ".pdf");
    }
    // Numbers the documents of one test, so that two calls of Make don't use the same file name.
    int m_Made = 0;

    static Stamp::Ptr At(const Document::Ptr& doc, std::size_t index)
    {
        // Pages count from 1 but annotations from 0 here. The cast gives null for an annotation
        // that isn't a Stamp, while an index past the end throws.
        return boost::dynamic_pointer_cast<Stamp>(doc->GetPage(1)->GetRootAnnotations().at(index));
    }
    static ADP::Dictionary_Annotation& Dict(const Annotation& a)
    {
        // The handle is local and ends with this call, so the returned reference relies on the
        // document still holding the dictionary. Keep the document alive while using it.
        Annotation::AnnotHandle handle = a.GetAnnotADP();
        return *handle.operator->();
    }
    static ADP::Dictionary_Appearance& AP(const Annotation& a) { return *Dict(a).AP.operator->(); }
    // Returns the numbers by value, so a result taken before a turn still holds the old matrix
    // after it.
    static Six MatrixOf(const FormHandle& form) { return FormHandle(form)->Matrix; }
    static std::string Rect(const Annotation& a) { return BoxText(a.GetRect()); }
};

TEST_F(StampTest, NewStampCarriesTheTemplateArtwork)
{
    const Document::Ptr doc = NewDocument();
    // The /Rect is 200 x 50 whatever the template's size. The checks below expect the form to keep
    // the template's own box and an identity matrix; fitting that box to /Rect is left to the
    // drawing.
    const Stamp::Ptr stamp = doc->GetPage(1)->AddRootStamp(PDL::RectAltUS(100, 300, 300, 350), N("Approved"), L"s");
    EXPECT_EQ(N("Approved"), stamp->GetIcon());
    EXPECT_EQ(0, stamp->GetRotation().value);
    EXPECT_EQ("100 300 300 350", Rect(*stamp));
    const FormHandle normal = AP(*stamp).N;
    ASSERT_FALSE(normal.IsEmpty());
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, "Approved", Appearance::Normal, operators, box);
    EXPECT_EQ((std::array<double, 4>{box.x1, box.y1, box.x2, box.y2}), FormHandle(normal)->BBox);
    EXPECT_EQ((Six{1, 0, 0, 1, 0, 0}), MatrixOf(normal));
    EXPECT_TRUE(FormHandle(normal)->Resources.IsEmpty());
    EXPECT_EQ(Compact(Text(operators)), Compact(FormHandle(normal)->m_Data.Get()));
    // The untransformed box comes from the artwork, not from the /Rect the stamp was added with.
    const PDL::RectAltC c = stamp->GetRectC();
    EXPECT_EQ(BoxText(PDL::RectAltUS(box.x1, box.y1, box.x2, box.y2)), BoxText(PDL::RectAltUS(c.x1, c.y1, c.x2, c.y2)));

    // A missing template takes the new annotation back with it.
    const std::size_t before = doc->GetPage(1)->GetRootAnnotations().size();
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::externalResourceNotFound),
              LastCode([&] { doc->GetPage(1)->AddRootStamp(PDL::RectAltUS(0, 0, 10, 10), N("NoSuchIcon"), L""); }));
    EXPECT_EQ(before, doc->GetPage(1)->GetRootAnnotations().size());

    const std::string path = FilePath("stamp.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    // Reads the saved file from outside the library: a rotation of 0 and an identity matrix are
    // defaults, and the writer is expected to leave both entries out.
    const std::string dict = Qpdf("--show-object=" + std::to_string(stamp->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, dict.find("/Name /Approved")) << dict;
    EXPECT_EQ(std::string::npos, dict.find("/Rotate")) << dict;
    const std::string form = Qpdf("--show-object=" + std::to_string(normal.GetObjID().objNo) + " " + path);
    EXPECT_EQ(std::string::npos, form.find("/Matrix")) << form;
}

TEST_F(StampTest, RotationReadFromRotate)
{
    // The value read is 360 less /Rotate, brought into the range from 0 up to but not including
    // 360. So 45.5 gives 314.5, and -90 gives 450 and then 90.
    const struct {
        const char* entry;
        double expected;
    } cases[] = {{"", 0}, {"/Rotate 90", 270}, {"/Rotate 270", 90}, {"/Rotate -90", 90},
                 {"/Rotate 360", 0}, {"/Rotate 720", 0}, {"/Rotate 45.5", 314.5}};
    std::vector<std::string> entries;
    for (const auto& c : cases)
        entries.push_back(c.entry);
    const Document::Ptr doc = Make(entries);
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(cases[i].expected, At(doc, i)->GetRotation().value) << cases[i].entry;
}

TEST_F(StampTest, InnerRectSize)
{
    const PDL::RectAltC box(0, 0, 4, 2);
    // Given the outer size w x h of a turned picture, finds the picture's own size. First row: 60
    // cos 30 + 20 sin 30 = 61.96 and 60 sin 30 + 20 cos 30 = 47.32. At 45 degrees the two
    // equations become one, so the 4 x 2 box supplies the ratio 2 : 1, and (94.28 + 47.14) x
    // 0.7071 = 100. In the last row the equations give a height of -13.397, and the size is
    // expected without the sign.
    const struct {
        double w, h, angle, ew, eh;
    } cases[] = {
        {61.96152422706633, 47.32050807568875, 30, 60, 20},
        {100, 50, 0, 100, 50},
        {100, 50, 180, 100, 50},
        {100, 50, 360, 100, 50},
        {100, 50, 90, 50, 100},
        {100, 50, 270, 50, 100},
        {100, 50, -90, 50, 100},
        {100, 50, 45, 94.28090415820634, 47.14045207910317},
        {100, 50, 30, 123.20508075688913, 13.397459621557726},
    };
    for (const auto& c : cases) {
        const PDL::SizeC size = GetInnerRectSize(PDL::SizeUS{c.w, c.h}, PDL::AngleDegs(c.angle), box);
        EXPECT_NEAR(c.ew, size.width, 1e-9) << c.angle;
        EXPECT_NEAR(c.eh, size.height, 1e-9) << c.angle;
    }
    // A size with a zero side gives zero at once, even with an empty box. The same empty box is
    // refused for a 10 x 10 size.
    const PDL::SizeC none = GetInnerRectSize(PDL::SizeUS{0, 50}, PDL::AngleDegs(30), PDL::RectAltC());
    EXPECT_EQ(0, none.width);
    EXPECT_EQ(0, none.height);
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { GetInnerRectSize(PDL::SizeUS{10, 10}, PDL::AngleDegs(30), PDL::RectAltC()); }));
}

TEST_F(StampTest, AppearanceFormsAtOpacitiesAndAngles)
{
    const Document::Ptr doc = NewDocument();
    const Stamp::Ptr stamp = doc->GetPage(1)->AddRootStamp(PDL::RectAltUS(0, 0, 100, 50), N("Draft"), L"");
    const FormHandle half = stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(), PDL::AngleDegs(0), 0.5, Appearance::Normal);
    // Opacity travels in a graphics state in the form's own resources: CA for strokes and ca for
    // fills, both needed for the whole artwork to fade alike.
    const auto gs = FormHandle(half)->Resources->ExtGState().Entries.at("GS0");
    EXPECT_EQ(0.5, gs->CA->GetAsDouble());
    EXPECT_EQ(0.5, gs->ca->GetAsDouble());
    EXPECT_FALSE(gs->AIS->m_Value);
    // Position 0 matters: the state has to be set before the first painting operator, or the
    // artwork ahead of it would be drawn opaque.
    EXPECT_EQ(0u, Compact(FormHandle(half)->m_Data.Get()).find("/GS0 gs"));
    const FormHandle clear = stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(), PDL::AngleDegs(0), 0, Appearance::Normal);
    EXPECT_EQ(0, FormHandle(clear)->Resources->ExtGState().Entries.at("GS0")->ca->GetAsDouble());

    // One value just above the range, one below it, and NaN, which slips through a check written
    // as "less than 0 or more than 1". The ends 0 and 1 themselves are accepted, as the calls
    // around this loop show.
    for (double bad : {1.0000001, -0.1, std::nan("")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                      stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(), PDL::AngleDegs(0), bad, Appearance::Normal);
                  }));
    // Nothing was registered for the refused ones.
    const FormHandle next = stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(), PDL::AngleDegs(0), 1, Appearance::Normal);
    // Consecutive object numbers prove that the three refused calls used none, so the opacity must
    // be checked before a form is registered.
    EXPECT_EQ(clear.GetObjID().objNo + 1, next.GetObjID().objNo);

    // The matrix of a new form for a given angle. The form is turned by the negative angle: 90
    // gives cos -90 and sin -90, hence 0 -1 1 0, and 400 is the same as 40, hence -40.
    const auto matrix = [&](double angle) {
        return MatrixOf(stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(), PDL::AngleDegs(angle), 1, Appearance::Normal));
    };
    EXPECT_EQ((Six{1, 0, 0, 1, 0, 0}), matrix(0));
    const Six quarter = matrix(90);
    EXPECT_TRUE(Near({0, -1, 1, 0, 0, 0}, quarter, 1e-14));
    EXPECT_NE(0, quarter[0]); // the turn uses pi to 14 places
    EXPECT_TRUE(Near({0, 1, -1, 0, 0, 0}, matrix(-90), 1e-14));
    EXPECT_TRUE(Near({std::cos(-40 * M_PI / 180), std::sin(-40 * M_PI / 180), -std::sin(-40 * M_PI / 180),
                      std::cos(-40 * M_PI / 180), 0, 0},
                     matrix(400), 1e-12));

    // The turn is applied after the matrix the form already has, and so moves its offset too. With
    // 2 0 0 3 5 7 and the turn 0 -1 1 0, the point 5 7 goes to 7 -5, and the scales 2 and 3 change
    // places as -2 and 3. Multiplying in the other order would leave 5 7 as it was.
    FormHandle form = stamp->CreateAppStm(N("Draft"), PDL::MatrixC2C(2, 0, 0, 3, 5, 7), PDL::AngleDegs(0), 1,
                                          Appearance::Normal);
    EXPECT_TRUE(Stamp::UpdateAppStm(form, PDL::AngleDegs(0)));
    EXPECT_EQ((Six{2, 0, 0, 3, 5, 7}), MatrixOf(form));
    Stamp::UpdateAppStm(form, PDL::AngleDegs(90));
    EXPECT_TRUE(Near({0, -2, 3, 0, 7, -5}, MatrixOf(form), 1e-13));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Stamp::UpdateAppStm(FormHandle(), PDL::AngleDegs(0)); }));
}

TEST_F(StampTest, IconsAndTheUntransformedBox)
{
    const Document::Ptr doc = Make({"/AP << /N << /On 20 0 R /Off 21 0 R >> >> /AS /On /M (D:2001)",
                                    "/Name /Final /AP << /N << /Off 21 0 R >> >> /AS /Off", "/Name /NoSuchIcon", ""});
    // This stamp has no /Name, so the icon falls back to Draft. Its box is that of form 20, the
    // "On" state.
    const Stamp::Ptr states = At(doc, 0);
    EXPECT_EQ(N("Draft"), states->GetIcon());
    PDL::RectAltC box = states->GetRectC();
    EXPECT_EQ("0 0 200 100", BoxText(PDL::RectAltUS(box.x1, box.y1, box.x2, box.y2)));
    // No "On": the template's box.
    ADP::Content::Operators operators;
    PDL::RectAltC final;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, "Final", Appearance::Normal, operators, final);
    // /AS selects "Off" here and that state exists, yet it isn't used: of the states, "On" alone
    // supplies the box.
    box = At(doc, 1)->GetRectC();
    EXPECT_EQ(BoxText(PDL::RectAltUS(final.x1, final.y1, final.x2, final.y2)),
              BoxText(PDL::RectAltUS(box.x1, box.y1, box.x2, box.y2)));
    // No template either: /Rect.
    box = At(doc, 2)->GetRectC();
    EXPECT_EQ("10 20 110 70", BoxText(PDL::RectAltUS(box.x1, box.y1, box.x2, box.y2)));

    // An empty name is refused. Setting the icon the stamp already has keeps the appearance; a
    // different icon drops /AP, since the old artwork would no longer match the name.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { states->SetIcon(COS::NameString()); }));
    states->SetIcon(N("Draft"));
    EXPECT_FALSE(Dict(*states).AP.IsEmpty());
    // Taken after the call that changed nothing, so the comparison below shows that the switch to
    // Sold put a new modification date in place.
    const auto m = Dict(*states).M;
    states->SetIcon(N("Sold"));
    EXPECT_TRUE(Dict(*states).AP.IsEmpty());
    EXPECT_EQ(N("Sold"), states->GetIcon());
    EXPECT_NE(m.operator->(), Dict(*states).M.operator->());
}

TEST_F(StampTest, PlacementOfTheArtwork)
{
    const Document::Ptr doc = Make({"/AP << /N 20 0 R >>", "/AP << /N 23 0 R >>", "/Name /NoSuchIcon", "",
                                    "/AP << /N << /Off 20 0 R >> >>"});
    // The box 200 x 100 goes onto /Rect 100 x 50 at 10 20: scale 0.5 both ways, then the corner as
    // offset.
    EXPECT_TRUE(Near({0.5, 0, 0, 0.5, 10, 20}, Of(At(doc, 0)->GetTransMtxF())));
    // The same form turned a quarter: [0 1 -1 0 0 0] placed on /Rect.
    FormHandle(AP(*At(doc, 0)).N)->Matrix = {{0, 1, -1, 0, 0, 0}};
    EXPECT_TRUE(Near({0, 0.25, -1, 0, 110, 20}, Of(At(doc, 0)->GetTransMtxF())));
    // With neither a form nor a template there is no box to scale, and the identity is returned.
    EXPECT_TRUE(Near({1, 0, 0, 1, 0, 0}, Of(At(doc, 2)->GetTransMtxF())));
    // From the template (Draft), unturned: its box scaled onto /Rect.
    ADP::Content::Operators operators;
    PDL::RectAltC draft;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, "Draft", Appearance::Normal, operators, draft);
    const Six fromTemplate = Of(At(doc, 3)->GetTransMtxF());
    // The offsets are plainly the corner of /Rect, which holds only for a template box that starts
    // at 0 0.
    EXPECT_TRUE(Near({100 / (draft.x2 - draft.x1), 0, 0, 50 / (draft.y2 - draft.y1), 10, 20}, fromTemplate));
    // States without "On" count as no appearance.
    EXPECT_TRUE(Near(fromTemplate, Of(At(doc, 4)->GetTransMtxF())));
}

TEST_F(StampTest, QuarterTurnOfAStampWithOneForm)
{
    // Both stamps use form 20, so turning the first changes the artwork of the second as well. For
    // the second, only its own dictionary entries are checked.
    const Document::Ptr doc = Make({"/AP << /N 20 0 R >>", "/AP << /N 20 0 R >>"});
    const Stamp::Ptr stamp = At(doc, 0);
    stamp->SetRotation(PDL::AngleDegs(90));
    EXPECT_EQ(270, Dict(*stamp).Stamp_Rotate);
    EXPECT_EQ(90, stamp->GetRotation().value);
    // The 100 x 50 picture keeps its centre 60 45 and becomes 50 x 100: 60 -/+ 25 and 45 -/+ 50.
    // The lower edge, -5, may leave the page; it isn't clipped.
    const PDL::RectAltUS r = stamp->GetRect();
    EXPECT_NEAR(35, r.x1, 1e-9);
    EXPECT_NEAR(-5, r.y1, 1e-9);
    EXPECT_NEAR(85, r.x2, 1e-9);
    EXPECT_NEAR(95, r.y2, 1e-9);
    EXPECT_TRUE(Near({0, -1, 1, 0, 0, 0}, MatrixOf(AP(*stamp).N), 1e-13));

    // The present rotation changes nothing; 360 on a stamp at 0 is a change.
    const Stamp::Ptr other = At(doc, 1);
    other->SetRotation(PDL::AngleDegs(0));
    // A missing /M shows that setting the present rotation returns before anything is written, the
    // modification date included.
    EXPECT_TRUE(Dict(*other).M.IsEmpty());
    EXPECT_EQ("10 20 110 70", Rect(*other));

    // -90 writes 90; 450 writes -90 and still reads 90.
    stamp->SetRotation(PDL::AngleDegs(-90));
    EXPECT_EQ(90, Dict(*stamp).Stamp_Rotate);
    // 360 - 450 = -90 is stored with its sign, and reading it back gives 360 + 90 = 450, then 90.
    stamp->SetRotation(PDL::AngleDegs(450));
    EXPECT_EQ(-90, Dict(*stamp).Stamp_Rotate);
    EXPECT_EQ(90, stamp->GetRotation().value);
}

TEST_F(StampTest, TurningVisitsOnAndOffOfEveryAppearanceOnce)
{
    // The three stamps share forms, so the order of the turns below matters. Form 20 is an
    // untouched "Other" state for the first two and the /D of the third; its identity matrix can
    // be checked only until the third is turned.
    const Document::Ptr doc = Make({
        "/AP << /N << /On 21 0 R /Off 22 0 R /Other 20 0 R >> /R 21 0 R /D << /Off 22 0 R >> >>",
        "/AP << /N << /Off 22 0 R >> /R << /Other 20 0 R >> >> /AS /Off",
        "/AP << /D 20 0 R >>",
    });
    const Stamp::Ptr shared = At(doc, 0);
    // A form reached by two paths must be turned once per call. A second turn would give -1 0 0 -1
    // instead of 0 -1 1 0.
    shared->SetRotation(PDL::AngleDegs(90));
    // 21 is /N "On" and /R, 22 "Off" of /N and /D: each turned once.
    const auto& n = AP(*shared).N_Dictionary->Entries;
    EXPECT_TRUE(Near({0, -1, 1, 0, 0, 0}, MatrixOf(n.at("On")), 1e-13));
    EXPECT_TRUE(Near({0, -1, 1, 0, 0, 0}, MatrixOf(n.at("Off")), 1e-13));
    EXPECT_EQ((Six{1, 0, 0, 1, 0, 0}), MatrixOf(n.at("Other")));

    // /N without "On" gets one from the template; other states of /R stay.
    const Stamp::Ptr offOnly = At(doc, 1);
    // Form 22 was already turned through the first stamp, so its matrix says nothing about this
    // one and isn't checked.
    offOnly->SetRotation(PDL::AngleDegs(90));
    const auto& states = AP(*offOnly).N_Dictionary->Entries;
    ASSERT_EQ(1u, states.count("On"));
    EXPECT_EQ(1u, AP(*offOnly).R_Dictionary->Entries.size());
    EXPECT_EQ((Six{1, 0, 0, 1, 0, 0}), MatrixOf(AP(*offOnly).R_Dictionary->Entries.at("Other")));
    EXPECT_EQ(270, Dict(*offOnly).Stamp_Rotate);

    // /AP without /N: /N from the template, /D turned.
    const Stamp::Ptr noNormal = At(doc, 2);
    noNormal->SetRotation(PDL::AngleDegs(180));
    ASSERT_FALSE(AP(*noNormal).N.IsEmpty());
    EXPECT_TRUE(Near({-1, 0, 0, -1, 0, 0}, MatrixOf(AP(*noNormal).D), 1e-13));
}

// Without an appearance the template's box sets the scale: the new /N
// carries that scale and the turn, and fills the new /Rect.
TEST_F(StampTest, TurningAStampWithoutAppearanceBuildsOne)
{
    const Document::Ptr doc = Make({"/Name /Draft"});
    const Stamp::Ptr stamp = At(doc, 0);
    ADP::Content::Operators operators;
    PDL::RectAltC draft;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, "Draft", Appearance::Normal, operators, draft);
    stamp->SetRotation(PDL::AngleDegs(30));
    const FormHandle normal = AP(*stamp).N;
    ASSERT_FALSE(normal.IsEmpty());
    // The scale takes the template's box onto the old /Rect of 100 x 50. It has to come from /Rect
    // before the turn, as the turn replaces /Rect.
    const double sx = 100 / (draft.x2 - draft.x1), sy = 50 / (draft.y2 - draft.y1);
    // 330 is 360 - 30, with pi cut to 14 places to match the library's own turn.
    const double r = 330 * 3.14159265358979 / 180;
    EXPECT_TRUE(Near({sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r), 0, 0},
                     MatrixOf(normal), 1e-12));
    // The new /Rect is the turned 100 x 50 picture about the old centre.
    const double w = 100 * std::cos(r) + 50 * std::fabs(std::sin(r)), h = 100 * std::fabs(std::sin(r)) + 50 * std::cos(r);
    const PDL::RectAltUS rect = stamp->GetRect();
    EXPECT_NEAR(w, rect.x2 - rect.x1, 1e-9);
    EXPECT_NEAR(h, rect.y2 - rect.y1, 1e-9);
    EXPECT_NEAR(60, (rect.x1 + rect.x2) / 2, 1e-9);
    EXPECT_NEAR(45, (rect.y1 + rect.y2) / 2, 1e-9);
}

TEST_F(StampTest, AnAngleThatIsNotANumberIsRefusedAtOnce)
{
    const Document::Ptr doc = Make({"/AP << /N 20 0 R >>"});
    const Stamp::Ptr stamp = At(doc, 0);
    const auto start = std::chrono::steady_clock::now();
    for (double angle : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::nan("")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { stamp->SetRotation(PDL::AngleDegs(angle)); }));
    // Checked before the huge angle is set, while the three refused calls are all that has
    // happened to the stamp.
    EXPECT_EQ(0, Dict(*stamp).Stamp_Rotate);
    EXPECT_EQ("10 20 110 70", Rect(*stamp));
    // A huge finite angle is reduced in one step, not by counting turns.
    stamp->SetRotation(PDL::AngleDegs(1e300));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(StampTest, DrawingWithoutAppearance)
{
    const Document::Ptr doc = Make({"/Name /Draft /Rotate 90 /Rect [100 20 160 260]", "/Name /Draft"});
    const Stamp::Ptr turned = At(doc, 0);
    // No rollover template: nothing drawn.
    std::vector<std::uint8_t> pixels(300 * 300 * 3, 7);
    const PDL::RectAltUS page(0, 0, 300, 300);
    turned->Render(Appearance::Rollover, TestTarget(pixels.data(), 300, 300, ColorSpace::SRGB, false, 900), {}, page,
                   page, CEL::RightAnglesDegs());
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.size(), 255), pixels);
    // The normal template turned a quarter counter-clockwise onto /Rect: the
    // ink lies inside /Rect and reaches from its bottom to its top.
    turned->Render(Appearance::Normal, TestTarget(pixels.data(), 300, 300, ColorSpace::SRGB, false, 900), {}, page,
                   page, CEL::RightAnglesDegs());
    // The limits start inside out, so the first ink pixel sets all four. With no ink, bottom - top
    // stays -301 and the height check fails.
    int top = 300, bottom = -1, left = 300, right = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (pixels[(y * 300 + x) * 3] < 200 || pixels[(y * 300 + x) * 3 + 2] < 200) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Tall and narrow: the whole height of /Rect, within its width.
    EXPECT_GE(left, 99);
    EXPECT_LE(right, 161);
    EXPECT_GE(bottom - top, 230);
}

// "Approved" on a page, then a quarter turn: our drawing against the peers'
// of the saved file (renderer metric), and the ink in the turned place.
TEST_F(StampTest, ApprovedStampBeforeAndAfterAQuarterTurnAsThePeersDrawIt)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const PDL::RectAltUS media = page->GetMediaBox();
    ADP::Content::Operators operators;
    PDL::RectAltC box;
    Annotation::GetExtPDFResOps(Annotation::Type::Stamp, "Approved", Appearance::Normal, operators, box);
    // /Rect gets exactly the template's size, so the artwork is drawn at scale 1 and the quarter
    // turn simply swaps w and h.
    const double w = box.x2 - box.x1, h = box.y2 - box.y1;
    const double x = media.x1 + 100, y = media.y1 + 300;
    const Stamp::Ptr stamp = page->AddRootStamp(PDL::RectAltUS(x, y, x + w, y + h), N("Approved"), L"");
    // Both passes work on the same document in memory. The second turns the stamp already saved
    // once, so it also covers changing and saving again after a save.
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1) {
            stamp->SetRotation(PDL::AngleDegs(90));
            EXPECT_EQ(270, Dict(*stamp).Stamp_Rotate);
            EXPECT_EQ(90, stamp->GetRotation().value);
            const PDL::RectAltUS r = stamp->GetRect();
            EXPECT_NEAR(h, r.x2 - r.x1, 1e-9);
            EXPECT_NEAR(w, r.y2 - r.y1, 1e-9);
        }
        const std::string path = FilePath("approved" + std::to_string(turn) + ".pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        ASSERT_TRUE(QpdfChecks(path));
        // The peers read the saved file while our image comes from the page in memory, so a
        // difference between the two can lie in the writing as well as in the drawing. At 72 dpi
        // one pixel is one default PDF unit.
        Rendering::Testing::RgbImage mutool, poppler;
        ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("peer"), mutool));
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("peer"), poppler));
        const Rendering::Testing::RgbImage ours = Rendering::Testing::RenderPageWithAnnotations(*page, 72);
        ASSERT_EQ(mutool.width, ours.width);
        ASSERT_EQ(mutool.height, ours.height);
        const Rendering::Testing::MetricResult result = Rendering::Testing::Compare(ours, mutool, poppler, 72);
        EXPECT_TRUE(result.Passes()) << turn << ": " << result.Describe();
        // The ink's extent: wide before the turn, tall after it.
        for (const Rendering::Testing::RgbImage* image :
             std::vector<const Rendering::Testing::RgbImage*>{&ours, &mutool, &poppler}) {
            int x1 = image->width, x2 = -1, y1 = image->height, y2 = -1;
            for (int py = 0; py < image->height; ++py)
                for (int px = 0; px < image->width; ++px)
                    if (image->At(px, py)[1] < 200) {
                        x1 = std::min(x1, px);
                        x2 = std::max(x2, px);
                        y1 = std::min(y1, py);
                        y2 = std::max(y2, py);
                    }
            // Both ends are ink pixels, hence the + 1: columns 10 to 12 are 3 wide.
            const int inkW = x2 - x1 + 1, inkH = y2 - y1 + 1;
            if (turn == 0)
                EXPECT_GT(inkW, 2 * inkH);
            else
                EXPECT_GT(inkH, 2 * inkW);
        }
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
