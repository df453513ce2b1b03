// Combo boxes and list boxes: new fields as peers read them, the value rules
// over one small fixture, the setters and their refusals, reset, the flags
// that change values, the generated looks (highlighted rows, rotation, no
// room for text) beside pdftoppm and mutool, and single option rows.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/FieldDrawingSupport.h"
#include "pdl/dal/forms/ListBox.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/TextCount.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {
namespace {

using namespace Testing;
using Rendering::Testing::RgbImage;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef FormField::ChoiceOption Option;
typedef ComboBox::Selection Choice;

const std::string Highlight = "0.601568 0.882352 0.984312 rg";

std::string Content(const FormHandle& form) { return Compact(FormHandle(form)->m_Data.Get()); }

ADP::Dictionary_AppearancePtr AP(const FormField& field)
{
    const FieldHandle widget = field.GetWidgetADP();
    return widget->AP;
}

std::string Normal(const FormField& field) { return Content(AP(field)->N); }

// The rows of a generated look as their texts in order, a row under a
// highlight marked with '*': "a b* c". A combo box's look has one row.
std::string Rows(const std::string& content)
{
    std::vector<double> marks;
    for (std::size_t at = content.find(Highlight); at != std::string::npos; at = content.find(Highlight, at + 1)) {
        std::istringstream in(content.substr(at + Highlight.size()));
        double x = 0, y = 0;
        in >> x >> y;
        marks.push_back(y);
    }
    std::string rows;
    for (std::size_t at = content.find(" Tm [ "); at != std::string::npos; at = content.find(" Tm [ ", at + 1)) {
        // The row's baseline is the last operand of Tm.
        const std::size_t start = content.rfind(' ', at - 1) + 1;
        const double y = std::stod(content.substr(start, at - start));
        std::string text;
        const std::size_t end = content.find("] TJ", at);
        for (std::size_t open = content.find('(', at); open < end; open = content.find('(', open + 1)) {
            const std::size_t close = content.find(") ", open);
            text += content.substr(open + 1, close - open - 1);
            open = close;
        }
        // A highlight starts a sixth of a line below its row's baseline.
        const bool marked = std::any_of(marks.begin(), marks.end(), [&](double m) { return m < y && m > y - 6; });
        rows += (rows.empty() ? "" : " ") + text + (marked ? "*" : "");
    }
    return rows;
}

// A selection as text: "none", "opt 1", "text zz" for a combo box; the
// indices for a list box; a failure as its code and first data value.
std::string Describe(const FormField::Ptr& field)
{
    std::string text;
    const CEL::Error error = LastError([&] {
        if (field->GetType() == FormField::Type::ComboBox) {
            const Choice c = boost::static_pointer_cast<ComboBox>(field)->GetSelection();
            text = c.Kind == Choice::None     ? "none"
                   : c.Kind == Choice::Option ? "opt " + std::to_string(c.Index)
                                              : "text " + std::string(c.Text.begin(), c.Text.end());
        } else {
            for (std::size_t index : boost::static_pointer_cast<ListBox>(field)->GetSelection())
                text += (text.empty() ? "" : " ") + std::to_string(index);
        }
    });
    const std::wstring data = error.GetData(0);
    if (!error.GetCode().empty())
        return error.GetCode() + " " + std::string(data.begin(), data.end());
    return text;
}

class ChoiceFieldTest : public DalTest {
protected:
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }

    // A parent field with /FT /Ch, the flags and `parent`, above three kids
    // that are their own widgets: ours with `field`, then two siblings.
    std::vector<FormField::Ptr> Fixture(const std::string& flags, const std::string& parent, const std::string& field,
                                        const std::string& second = "", const std::string& third = "")
    {
        const std::string widget = " /Type /Annot /Subtype /Widget /P 3 0 R /MK << /BC [0.6 0.6 0.6] /BG [1 1 1] >> ";
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /DA (/Helv 10 Tf 0 g) "
                   "/DR << /Font << /Helv 20 0 R >> >> >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Annots [11 0 R 12 0 R 13 0 R] >>")
            .Obj(10, "<< /FT /Ch /T (p) /Ff " + flags + " " + parent + " /Kids [11 0 R 12 0 R 13 0 R] >>")
            .Obj(11, "<< /Parent 10 0 R /T (k) /Rect [20 20 320 80]" + widget + field + " >>")
            .Obj(12, "<< /Parent 10 0 R /T (s) /Rect [20 100 120 120]" + widget + second + " >>")
            .Obj(13, "<< /Parent 10 0 R /T (t) /Rect [20 140 120 160]" + widget + third + " >>")
            .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
            .XRef("/Size 21 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 0, "choice.pdf");
        return m_Doc->GetPage(1)->GetFormFields();
    }

    // The fixture's page drawn with its annotations.
    void RenderPage()
    {
        RgbImage page(400, 200);
        m_Doc->GetPage(1)->Render({page.pixels.data(), 400, 200, ColorSpace::SRGB, false, -400 * 3}, {1, 1, 1},
                                  PDL::RectAltUS(0, 0, 400, 200), PDL::RectAltUS(0, 0, 400, 200),
                                  CEL::RightAnglesDegs(), Rendering::RectAdjustment::None, Rendering::RenderOptions(),
                                  true, nullptr, nullptr);
    }
    std::string Saved(const std::string& name = "out.pdf")
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
    Document::Ptr m_Doc;
};

TEST_F(ChoiceFieldTest, NewFieldsOfBothKindsAsPeersReadThem)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    const FormField::Ptr fields[] = {page->AddComboBox(u"combo", PDL::RectAltUS(50, 700, 250, 720)),
                                     page->AddListBox(u"list", PDL::RectAltUS(50, 600, 250, 680))};
    const char* const flags[] = {"67239936", "69206016"};
    // Frame, clip and an empty text block; the list's starts at the top.
    const char* const looks[] = {"0 0 200 20 re n 1 1 1 rg 0 0 200 20 re f 1 w 0.6 0.6 0.6 RG 0.5 0.5 199 19 re S "
                                 "1 1 198 18 re W n /Tx BMC BT /Helv 10 Tf 0 0 0 rg 12 TL ET EMC",
                                 "0 0 200 80 re n 1 1 1 rg 0 0 200 80 re f 1 w 0.6 0.6 0.6 RG 0.5 0.5 199 79 re S "
                                 "1 1 198 78 re W n /Tx BMC BT /Helv 10 Tf 0 0 0 rg 12 TL ET EMC"};
    for (int i = 0; i < 2; ++i) {
        const FieldHandle dict = fields[i]->GetFieldADP();
        EXPECT_EQ(dict->DA->m_Value, "/Helv 10 Tf 0 0 0 rg ");
        EXPECT_EQ(dict->F, 4u);
        EXPECT_EQ(dict->VarskAPTemplate, ADP::Dictionary_InteractiveForm_Field::AppearanceTemplate::Gray);
        EXPECT_TRUE(dict->Opt.IsEmpty() && dict->V_String.IsEmpty() && dict->V_Array.IsEmpty() && dict->I.IsEmpty());
        EXPECT_FALSE(fields[i]->HasValue());
        EXPECT_EQ(Normal(*fields[i]), looks[i]);
    }
    EXPECT_EQ(LastError([&] { page->AddComboBox(u"a.b", PDL::RectAltUS(0, 0, 10, 10)); }).GetCode(),
              Code(ERR_WRONG_PARAM));

    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform '" + path + "'");
    for (const char* f : flags)
        EXPECT_NE(json.find(std::string("\"fieldflags\": ") + f), std::string::npos) << f << json;
    // N, R and D are one content, byte for byte.
    for (const FormField::Ptr& field : fields) {
        const ADP::Dictionary_AppearancePtr ap = AP(*field);
        std::vector<std::string> shown;
        for (const FormHandle& form : {ap->N, ap->R, ap->D})
            shown.push_back(
                RunCommand("mutool show -b '" + path + "' " + std::to_string(form.GetObjID().objNo) + " 2>&1"));
        EXPECT_FALSE(shown[0].empty());
        EXPECT_EQ(shown[0], shown[1]);
        EXPECT_EQ(shown[0], shown[2]);
        EXPECT_NE(ap->N.GetObjID().objNo, ap->R.GetObjID().objNo);
    }
}

// How /V, /DV and /I read, over one fixture: arrays up the whole chain come
// first, an empty array is passed over, /I decides only when it agrees.
TEST_F(ChoiceFieldTest, ValueRules)
{
    const std::string abc = "/Opt [(a)(b)(c)] ";
    const struct {
        const char* flags;
        std::string parent;
        std::string field;
        std::string selection;
        bool hasValue;
    } cases[] = {
        // Combo boxes (Combo; with Edit 393216).
        {"131072", "", abc + "/V (b)", "opt 1", true},
        {"131072", "", abc + "/V [(b)]", "opt 1", true},
        {"131072", "", abc + "/V [(a)(b)]", "none", false},
        {"131072", "", abc + "/V (x)", "none", true},
        {"393216", "", abc + "/V (x)", "text x", true},
        {"131072", "/V [(c)]", abc + "/V (a)", "opt 2", true},
        {"131072", "/V (c)", abc + "/V []", "opt 2", true},
        {"131072", "", abc + "/DV (c)", "opt 2", true},
        {"131072", "", abc + "/DV (x)", "none", true},
        {"131072", "", "/Opt [(a)()(b)]", "opt 1", false},
        {"131072", "", "/Opt [(a)(a)] /V (a)", "opt 0", true},
        {"131072", "/V (b)", "/V (b)", "none", true},
        // List boxes (MultiSelect 2097152).
        {"2097152", "", abc + "/V [(b)] /I [2]", "1", true},
        {"2097152", "", abc + "/V [(b)] /I [7]", "1", true},
        {"2097152", "", abc + "/V [(b)] /I [1 2]", "1", true},
        {"2097152", "", abc + "/V [(c)(a)] /I [2 0]", "0 2", true},
        {"2097152", "", abc + "/V [(a)(x)]", "", true},
        {"2097152", "", abc + "/V [(a)(b)(c)(a)]", "", true},
        {"2097152", "/V [(c)]", abc + "/V (a)", "2", true},
        {"2097152", "/V [(b)]", abc + "/V []", "1", true},
        {"2097152", "", "/Opt [(a)(a)] /V (a)", "0 1", true},
        {"0", "", "/Opt [(a)(a)] /V (a)", Code(ERR_PDF_STRUCTURE) + " 2", true},
        {"0", "", abc + "/DV [(b)]", "1", true},
        {"0", "", abc, "", false},
    };
    for (const auto& c : cases) {
        const FormField::Ptr field = Fixture(c.flags, c.parent, c.field).at(0);
        EXPECT_EQ(Describe(field), c.selection) << c.flags << " | " << c.parent << " | " << c.field;
        EXPECT_EQ(field->HasValue(), c.hasValue) << c.flags << " | " << c.parent << " | " << c.field;
    }
}

// The combo box of a document: options with and without display texts, an
// option chosen, free text under Edit, new options.
TEST_F(ChoiceFieldTest, ComboBoxOptionsAndSelections)
{
    const ComboBox::Ptr combo = boost::static_pointer_cast<ComboBox>(
        Fixture("393216", "", "/Opt [(a) [(b)(Bee)] [(c)]] /V (b)").at(0));
    const std::vector<Option> options = combo->GetOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_TRUE(options[0] == Option(L"a"));
    EXPECT_TRUE(options[1] == Option(L"b", L"Bee"));
    EXPECT_EQ(combo->GetSelection(), Choice(Choice::Option, 1, L""));
    combo->CreateAppStms(combo->GetSelection());
    EXPECT_NE(RunCommand("pdftotext '" + Saved("bee.pdf") + "' - 2>&1").find("Bee"), std::string::npos);

    // Free text is stored as /V and read back as such, until Edit goes.
    combo->SetSelection(Choice(Choice::FreeText, ComboBox::NoIndex, L"zz"));
    EXPECT_EQ(FieldHandle(combo->GetFieldADP())->V_String->m_Value, u"zz");
    EXPECT_EQ(combo->GetSelection(), Choice(Choice::FreeText, ComboBox::NoIndex, L"zz"));
    EXPECT_NE(Normal(*combo).find("[ (zz) ] TJ"), std::string::npos) << Normal(*combo);
    combo->SetFlag(FormField::Flag::Edit, false);
    EXPECT_FALSE(combo->HasValue());
    EXPECT_EQ(LastError([&] { combo->SetSelection(Choice(Choice::FreeText, ComboBox::NoIndex, L"zz")); }).GetCode(),
              Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    const CEL::Error range = LastError([&] { combo->SetSelection(Choice(Choice::Option, 5, L"")); });
    EXPECT_EQ(range.GetCode(), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(range.GetData(0), L"5");
    EXPECT_EQ(range.GetData(1), L"2");

    // New options are written as pairs and clear the value; the default stays.
    combo->SetSelection(Choice(Choice::Option, 0, L""));
    combo->SetDefaultSelection(1);
    EXPECT_EQ(FieldHandle(combo->GetFieldADP())->DV_String->m_Value, u"b");
    combo->SetSelection(Choice(Choice::Option, 0, L""));
    combo->SetOptions({Option(L"a"), Option(L"b")});
    EXPECT_TRUE(FieldHandle(combo->GetFieldADP())->V_String.IsEmpty());
    EXPECT_EQ(combo->GetSelection(), Choice(Choice::Option, 1, L""));
    EXPECT_TRUE(combo->GetOptions()[0] == Option(L"a", L"a"));
    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string object =
        Qpdf("--show-object=" + std::to_string(combo->GetFieldADP().GetObjID().objNo) + " '" + path + "'");
    EXPECT_NE(object.find("/Opt [ [ (a) (a) ] [ (b) (b) ] ]"), std::string::npos) << object;

    // A read-only field refuses a selection, not a default.
    combo->SetFlag(FormField::Flag::ReadOnly, true);
    EXPECT_EQ(LastError([&] { combo->SetSelection(Choice()); }).GetCode(), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    combo->SetDefaultSelection(ComboBox::NoIndex);
    EXPECT_TRUE(FieldHandle(combo->GetFieldADP())->DV_String.IsEmpty());
    EXPECT_EQ(combo->GetSelection(), Choice());
    bool same = false;
    EXPECT_EQ(LastError([&] { same = Choice(7, 0, L"") == Choice(7, 0, L""); }).GetCode(), Code(ERR_INCONSISTENCY));
}

// The list box of a document: its selection, unchanged values, refusals,
// the highlighted rows beside two peers, and MultiSelect turned off.
TEST_F(ChoiceFieldTest, ListBoxSelectionsAndLook)
{
    const ListBox::Ptr list = boost::static_pointer_cast<ListBox>(
        Fixture("2097152", "", "/Opt [(a)(b)(c)] /V [(a)(c)] /I [0 2]").at(0));
    EXPECT_EQ(list->GetSelection(), (ListBox::Selection{0, 2}));
    list->SetSelection({2, 0});
    EXPECT_FALSE(m_Doc->DocCore->IsModified());
    const CEL::Error twice = LastError([&] { list->SetSelection({1, 1}); });
    EXPECT_EQ(twice.GetCode(), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(twice.GetData(0) + L" " + twice.GetData(1) + L" " + twice.GetData(2), L"0 1 1");
    const CEL::Error range = LastError([&] { list->SetSelection({5, 5}); });
    EXPECT_EQ(range.GetData(0) + L" " + range.GetData(1) + L" " + range.GetData(2), L"0 5 3");

    list->CreateAppStms(list->GetSelection());
    const std::string normal = Normal(*list);
    EXPECT_EQ(TestSupport::Occurrences(normal, Highlight), 2u) << normal;
    // Under its row, reaching a sixth of a line below it; before the text.
    EXPECT_NE(normal.find(Highlight + " 1 47.3333 298 11.6667 re f"), std::string::npos) << normal;
    EXPECT_LT(normal.rfind(Highlight), normal.find("BT"));

    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    RgbImage poppler, mupdf;
    ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("p"), poppler));
    ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("m"), mupdf));
    // The peers fill whole pixels where a highlight ends inside one, we
    // cover it in part: the two device rows of those lower edges are left
    // out. The text takes well under 1 % of the wide widget.
    const auto without = [](RgbImage image) {
        for (int row : {12, 36})
            std::fill_n(image.At(0, row), image.width * 3, 0);
        return image;
    };
    const RgbImage ours = without(DrawField(*list));
    EXPECT_LE(Differing(ours, without(Crop(poppler, list->GetRect()))), 0.01);
    EXPECT_LE(Differing(ours, without(Crop(mupdf, list->GetRect()))), 0.01);

    // Without MultiSelect the value and the default keep their first option.
    list->SetDefaultSelection({1, 2});
    list->SetSelection({0, 2});
    list->SetFlag(FormField::Flag::MultiSelect, false);
    const FieldHandle dict = list->GetFieldADP();
    EXPECT_EQ(dict->V_String->m_Value, u"a");
    ASSERT_EQ(dict->I->size(), 1u);
    EXPECT_EQ((*dict->I.operator->())[0]->m_Value, 0);
    EXPECT_EQ(list->GetSelection(), (ListBox::Selection{0}));
    EXPECT_EQ(list->GetDefaultSelection(), (ListBox::Selection{1}));
    EXPECT_EQ(TestSupport::Occurrences(Normal(*list), Highlight), 1u);
    EXPECT_EQ(LastError([&] { list->SetSelection({0, 1}); }).GetCode(), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    list->SetSelection({});
    EXPECT_TRUE(dict->V_String.IsEmpty() && dict->V_Array.IsEmpty() && dict->I.IsEmpty());
    EXPECT_EQ(list->GetSelection(), (ListBox::Selection{1}));
}

// Reset hands an ancestor's value only to the other kids without one;
// Reset(true) hands nothing down.
TEST_F(ChoiceFieldTest, ResetKeepsASiblingsOwnValue)
{
    for (const char* flags : {"131072", "2097152"}) {
        for (bool all : {false, true}) {
            const std::vector<FormField::Ptr> fields =
                Fixture(flags, "/V (b)", "/Opt [(a)(b)]", "/Opt [(a)(b)] /V (a)", "/Opt [(a)(b)]");
            fields[0]->Reset(all);
            const FieldHandle parent = FieldHandle(fields[0]->GetFieldADP())->Parent;
            EXPECT_TRUE(parent->V_String.IsEmpty());
            EXPECT_EQ(Describe(fields[0]), flags[0] == '1' ? "none" : "");
            EXPECT_EQ(Describe(fields[1]), flags[0] == '1' ? "opt 0" : "0");
            const std::string third = all ? (flags[0] == '1' ? "none" : "") : (flags[0] == '1' ? "opt 1" : "1");
            EXPECT_EQ(Describe(fields[2]), third) << flags << all;
        }
    }
}

// Looks with no room for text, turned widgets, and single option rows.
TEST_F(ChoiceFieldTest, LooksAndOptionRows)
{
    m_Doc = NewDocument();
    const Page::Ptr page = m_Doc->GetPage(1);
    const ComboBox::Ptr combo = page->AddComboBox(u"combo", PDL::RectAltUS(50, 700, 150, 720));
    const ListBox::Ptr list = page->AddListBox(u"list", PDL::RectAltUS(50, 600, 90, 620));
    combo->SetOptions({Option(L"a"), Option(L"b")});
    list->SetOptions({Option(L"a"), Option(L"b")});
    combo->SetSelection(Choice(Choice::Option, 1, L""));
    list->SetSelection({1});

    // A border too wide for the box leaves the frame and no text.
    for (ChoiceField* field : std::initializer_list<ChoiceField*>{combo.get(), list.get()}) {
        field->SetBorderWidth(30);
        EXPECT_EQ(Normal(*field).find("TJ"), std::string::npos) << Normal(*field);
    }
    EXPECT_NE(Normal(*list).find("10 w 0.6 0.6 0.6 RG 5 5 30 10 re S 10 10 20 0 re W n"), std::string::npos)
        << Normal(*list);
    EXPECT_EQ(TestSupport::Occurrences(Normal(*list), Highlight), 0u);
    combo->SetBorderWidth(1);

    // A widget turned by 90 degrees is laid out in the turned box.
    combo->SetRotation(CEL::RightAnglesDegs(90, true));
    combo->SetFontSize(12);
    const FormHandle normal = AP(*combo)->N;
    EXPECT_EQ(normal->BBox, (std::array<double, 4>{0, 0, 20, 100}));
    EXPECT_EQ(normal->Matrix, (std::array<double, 6>{0, -1, 1, 0, 0, 20}));
    combo->SetRotation(CEL::RightAnglesDegs());
    combo->SetFontSize(10);

    // A highlighted row of the selected option; none for another option.
    for (const ChoiceField* field : std::initializer_list<const ChoiceField*>{combo.get(), list.get()}) {
        const PDL::RectAltUS rect = field->GetRect();
        const int w = static_cast<int>(rect.x2 - rect.x1), h = static_cast<int>(rect.y2 - rect.y1);
        for (std::size_t index : {0u, 1u}) {
            RgbImage row(w, h, 0);
            field->RenderOption(index, true, TestTarget(row.pixels.data(), w, h, ColorSpace::SRGB, false, -w * 3),
                                {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
            const std::uint8_t* corner = row.At(w - 2, h - 2);
            const int expected[2][3] = {{255, 255, 255}, {153, 217, 232}};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(corner[k], expected[index][k], 1) << index;
        }
        RgbImage row(w, h);
        const CEL::Error error = LastError([&] {
            field->RenderOption(2, true, TestTarget(row.pixels.data(), w, h, ColorSpace::SRGB, false, -w * 3),
                                {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
        });
        EXPECT_EQ(error.GetCode(), Code(ERR_WRONG_PARAM));
        EXPECT_EQ(error.GetData(0), L"2");
    }
    EXPECT_TRUE(QpdfChecks(Saved()));
}

// A long option list without a stored look is read once per drawing: the
// page with its fields, the field alone (current and default look) and one
// option row. A read costs as much as the list is long.
TEST_F(ChoiceFieldTest, LongListsAreReadOncePerDrawing)
{
    std::string opt;
    for (int j = 0; j < 2000; ++j)
        opt += "(o" + std::to_string(j) + ")";
    for (const char* flags : {"0", "131072"}) {
        SCOPED_TRACE(std::string("/Ff ") + flags);
        const boost::shared_ptr<ChoiceField> field = boost::static_pointer_cast<ChoiceField>(
            Fixture(flags, "", "/Opt [" + opt + "] /V (o3) /DV (o5)").at(0));
        const PDL::RectAltUS rect = field->GetRect();
        const auto reads = [](const std::function<void()>& draw) {
            const std::uint64_t before = ChoiceField::GetOptionListReads();
            draw();
            return ChoiceField::GetOptionListReads() - before;
        };
        EXPECT_EQ(reads([&] { RenderPage(); }),
                  3u);  // the three kids
        EXPECT_EQ(reads([&] { DrawField(*field); }), 1u);
        EXPECT_EQ(reads([&] {
                      RgbImage look(300, 60);
                      field->RenderDefault(FormField::Appearance::Normal,
                                           TestTarget(look.pixels.data(), 300, 60, ColorSpace::SRGB, false, -300 * 3),
                                           {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
                  }),
                  1u);
        EXPECT_EQ(reads([&] {
                      RgbImage row(300, 60);
                      field->RenderOption(3, true,
                                          TestTarget(row.pixels.data(), 300, 60, ColorSpace::SRGB, false, -300 * 3),
                                          {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
                  }),
                  1u);
        // Once the look is stored, drawing reads no options at all.
        field->Reset(false);
        EXPECT_EQ(reads([&] { DrawField(*field); }), 0u);
    }
}

// A long option list without a stored look converts, per drawing, the rows
// its box shows and no more, however long the list (the bounds do not
// depend on it); what it shows is what the whole list gives. Stored in
// descending order, so that Sort changes the rows; /I names the value's
// option in the order the flags give.
TEST_F(ChoiceFieldTest, LongListsConvertTheRowsTheyShow)
{
    const int count = 30000;
    std::string opt;
    char name[16];
    for (int j = count - 1; j >= 0; --j) {
        std::snprintf(name, sizeof name, "(o%05d)", j);
        opt += name;
    }
    const struct {
        const char* flags;
        const char* index;
        const char* rows;
    } cases[] = {
        {"0", "12222", "o29999 o29998 o29997 o29996 o29995 o29994"},
        {"524288", "17777", "o00000 o00001 o00002 o00003 o00004 o00005"},
        {"131072", "", "o17777"},
        {"655360", "", "o17777"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("/Ff ") + c.flags);
        const boost::shared_ptr<ChoiceField> field = boost::static_pointer_cast<ChoiceField>(
            Fixture(c.flags, "", "/Opt [" + opt + "] /V (o17777) /I [" + c.index + "]").at(0));
        const auto converted = [](const std::function<void()>& draw) {
            const std::uint64_t before = ChoiceOptionList::GetConversions();
            draw();
            return ChoiceOptionList::GetConversions() - before;
        };
        EXPECT_LE(converted([&] { RenderPage(); }),
                  10u);
        EXPECT_LE(converted([&] { DrawField(*field); }), 8u);
        // A rebuild lays out /N, /R and /D.
        EXPECT_LE(converted([&] { field->SetBorderWidth(2); }), 3 * 8u);
        EXPECT_EQ(Rows(Normal(*field)), c.rows);
        const std::string selected = field->GetFlag(FormField::Flag::Sort) ? "17777" : "12222";
        EXPECT_EQ(Describe(field), field->GetType() == FormField::Type::ComboBox ? "opt " + selected : selected);
    }
}

// What a drawing shows and highlights, read in part, over stored values of
// every kind: /I agreeing, absent or not, /V naming no option, pairs,
// items that are no options, Sort with equal values and with text beyond
// U+FFFF (which sorts after U+FF21, though its UTF-16 units do not).
TEST_F(ChoiceFieldTest, PartialReadsShowWhatTheWholeListGives)
{
    const std::string wide = "[<FEFFD83DDE00>(smile)][<FEFFFF21>(wideA)][<FEFF00FC>(u)](z)";
    const struct {
        const char* flags;
        std::string field;
        const char* rows;
    } cases[] = {
        // List boxes (MultiSelect 2097152, with Sort 2621440).
        {"2097152", "/Opt [(a)(b)(c)] /V [(b)] /I [1]", "a b* c"},
        {"2097152", "/Opt [(a)(b)(c)] /V [(b)]", "a b* c"},
        {"2097152", "/Opt [(a)(b)(c)] /V [(b)] /I [2]", "a b* c"},
        {"2097152", "/Opt [(a)(b)(c)] /V [(x)] /I [1]", "a b c"},
        {"2097152", "/Opt [[(a)(Ay)][(b)(Bee)](c)] /V [(c)(a)] /I [2 0]", "Ay* Bee c*"},
        {"2097152", "/Opt [(a) 5 [(q)] (b)] /V (b)", "a b*"},
        {"2621440", "/Opt [(c)(a)(b)] /V (c) /I [2]", "a b c*"},
        {"2621440", "/Opt [(c)(a)(b)] /V (c) /I [0]", "a b c*"},
        {"2621440", "/Opt [(b)[(a)(A1)][(a)(A2)]] /V (a)", "A1* A2* b"},
        {"2621440", "/Opt [(b)[(a)(A1)][(a)(A2)]] /V (a) /I [1]", "A1 A2* b"},
        {"2621440", "/Opt [" + wide + "] /V <FEFFFF21>", "z u wideA* smile"},
        {"2097152", "/Opt [" + wide + "] /V [<FEFFD83DDE00>] /I [0]", "smile* wideA u z"},
        // Combo boxes (Combo 131072, with Sort 655360).
        {"131072", "/Opt [(a)[(b)(Bee)]] /V (b)", "Bee"},
        {"131072", "/Opt [(a)(b)] /V (x)", ""},
        {"131072", "/Opt [(a)(b)] /DV (b)", "b"},
        {"655360", "/Opt [(b)[(a)(First)][(a)(Second)]] /V (a)", "First"},
        {"655360", "/Opt [" + wide + "] /V <FEFFD83DDE00>", "smile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " " + c.field);
        const boost::shared_ptr<ChoiceField> field =
            boost::static_pointer_cast<ChoiceField>(Fixture(c.flags, "", c.field).at(0));
        // The look without a stored one, and the one stored by a rebuild.
        const RgbImage drawn = DrawField(*field);
        field->SetBorderWidth(2);
        field->SetBorderWidth(1);
        EXPECT_EQ(Rows(Normal(*field)), c.rows);
        EXPECT_EQ(Differing(drawn, DrawField(*field)), 0.0);
    }
}

// Under Sort a selection names positions in sorted order; its value is
// written in the bytes of the first /Opt entry that reads so, which a reader
// matching bytes finds, and /I keeps the position chosen among equal values.
TEST_F(ChoiceFieldTest, SortedSelectionsKeepTheBytesOfTheirOptions)
{
    const ListBox::Ptr list =
        boost::static_pointer_cast<ListBox>(Fixture("2621440", "", "/Opt [(b) <FEFF0061> (a)]").at(0));
    list->SetSelection({1});
    EXPECT_EQ(list->GetSelection(), (ListBox::Selection{1}));
    EXPECT_EQ(Rows(Normal(*list)), "a a* b");
    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string object =
        Qpdf("--show-object=" + std::to_string(list->GetFieldADP().GetObjID().objNo) + " '" + path + "'");
    EXPECT_NE(object.find("/V [ <feff0061> ]"), std::string::npos) << object;
    EXPECT_NE(object.find("/I [ 1 ]"), std::string::npos) << object;
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
