// The form-field base: kinds from inherited /FT and /Ff, /Parent loops, the
// validity check, identity, base flags, stored appearances and colour
// operators.
#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "CEL/TextConversion.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/DAParser.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {
namespace {

using namespace Testing;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::Type Kind;

const std::string Widget = " /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R";

// A form with a merged text field, a split field `address` (Ff 2) whose kids
// `city` and `zip` inherit its /FT, a radio group, a combo box, a list box, a
// push button, a signature and a check box; 30 and 31 form a /Parent loop
// without /FT; 33 has /Q 3; 36 has a widget held directly in its /Kids; page
// 37 has no /Annots.
std::string FormFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 37 0 R] /Count 2 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200]"
                " /Annots [10 0 R 12 0 R 13 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R] >>")
        .Obj(4, "<< /Fields [10 0 R 11 0 R 14 0 R 16 0 R 17 0 R 18 0 R 19 0 R 20 0 R] /DA (/Helv 0 Tf 0 g) >>")
        .Obj(10, "<< /FT /Tx /T (name)" + Widget + " >>")
        .Obj(11, "<< /FT /Tx /T (address) /Ff 2 /Kids [12 0 R 13 0 R] >>")
        .Obj(12, "<< /Parent 11 0 R /T (city)" + Widget + " >>")
        .Obj(13, "<< /Parent 11 0 R /T (zip) /Ff 4" + Widget + " >>")
        .Obj(14, "<< /FT /Btn /Ff 32768 /T (radio) /Kids [15 0 R] >>")
        .Obj(15, "<< /Parent 14 0 R /AS /Off /AP << /N << /Off 21 0 R >> >>" + Widget + " >>")
        .Obj(16, "<< /FT /Ch /Ff 131072 /T (combo)" + Widget + " >>")
        .Obj(17, "<< /FT /Ch /T (list) /Opt [(a) [(b)(Bee)] [(c)]]" + Widget + " >>")
        .Obj(18, "<< /FT /Btn /Ff 98304 /T (push)" + Widget + " >>")
        .Obj(19, "<< /FT /Sig /T (sig)" + Widget + " >>")
        .Obj(20, "<< /FT /Btn /T (check)" + Widget + " >>")
        .Obj(21, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 0 >>\nstream\n\nendstream")
        .Obj(30, "<< /Parent 31 0 R /T (a)" + Widget + " >>")
        .Obj(31, "<< /Parent 30 0 R /T (b) /Kids [30 0 R] >>")
        .Obj(32, "<< /FT /Xx /T (odd)" + Widget + " >>")
        .Obj(33, "<< /FT /Tx /Q 3 /T (q) /Kids [34 0 R] >>")
        .Obj(34, "<< /Parent 33 0 R /T (k)" + Widget + " >>")
        .Obj(35, "<< /T () /Kids [11 0 R] >>")
        .Obj(36, "<< /FT /Tx /T (inline) /Kids [<< /Parent 36 0 R" + Widget + " >>] >>")
        .Obj(37, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
        .XRef("/Size 38 /Root 1 0 R");
    return pdf.Text();
}

class FormFieldBase : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = OpenBytes(FormFixture());
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    FieldHandle Dict(COS::ObjNo number) const
    {
        return FieldHandle(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    FormField::PageHandle FirstPage() const { return m_Doc->GetPage(1)->GetPageADP(); }
    FormField::Ptr Make(COS::ObjNo field, COS::ObjNo widget) const
    {
        return FormField::Create(m_Doc->GetCore(), FirstPage(), Dict(field), Dict(widget));
    }

    Document::Ptr m_Doc;
};

// Each field gets the class of its kind, from its own or an inherited /FT and
// /Ff (push button before radio when both bits are set).
TEST_F(FormFieldBase, FactoryPicksTheKind)
{
    const struct {
        COS::ObjNo field, widget;
        Kind kind;
    } cases[] = {
        {10, 10, Kind::Text},      {12, 12, Kind::Text},     {13, 13, Kind::Text},
        {14, 15, Kind::RadioButton}, {16, 16, Kind::ComboBox}, {17, 17, Kind::ListBox},
        {18, 18, Kind::PushButton}, {19, 19, Kind::Signature}, {20, 20, Kind::CheckBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const FormField::Ptr field = Make(c.field, c.widget);
        EXPECT_EQ(c.kind, field->GetType());
        EXPECT_EQ(c.kind, FormField::GetType(Dict(c.field)));
        EXPECT_FALSE(field->HasValue());
    }
    EXPECT_TRUE(boost::dynamic_pointer_cast<Signature>(Make(19, 19)));
    EXPECT_TRUE(boost::dynamic_pointer_cast<RadioButton>(Make(14, 15)));

    // An unknown /FT reads as none.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Make(32, 32); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { FormField::Create(m_Doc->GetCore(), FirstPage(), Dict(10), FieldHandle()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { FormField::GetType(FieldHandle()); }));
    EXPECT_EQ(0u, FormField::GetInheritedFlags(Dict(10)));
    EXPECT_EQ(2u, FormField::GetInheritedFlags(Dict(12)));
    EXPECT_EQ(4u, FormField::GetInheritedFlags(Dict(13)));
}

// A /Parent chain that comes back to a dictionary fails every walk along it
// instead of running on.
TEST_F(FormFieldBase, ParentLoopsFail)
{
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Make(30, 30); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { FormField::GetInheritedFlags(Dict(30)); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { FormField::GetContainerForType(Dict(31)); }));
}

// The validity check re-points a merged field that gained kids to its first
// kid, and refuses widget switches that do not fit the arrangement.
TEST_F(FormFieldBase, ValidateAndIdentity)
{
    const FormField::Ptr text = Make(10, 10);
    text->Validate();
    FieldHandle field = Dict(10);
    FieldHandle kid = Dict(12);
    field->Kids.push_back(kid);
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { text->Validate(); }));
    field->Subtype = 0;
    text->Validate();
    EXPECT_TRUE(text->GetWidgetADP().GetRef() == kid.GetRef());

    const FormField::Ptr radio = Make(14, 15);
    EXPECT_TRUE(*radio == *Make(14, 15));
    EXPECT_TRUE(*radio != *Make(16, 16));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { (void)(*radio == *Make(17, 15)); }));

    Document::Ptr other = OpenBytes(FormFixture(), 0, "other.pdf");
    const FormField::Ptr foreign = FormField::Create(
        other->GetCore(), other->GetPage(1)->GetPageADP(),
        FieldHandle(other->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(14, 0))),
        FieldHandle(other->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(15, 0))));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { (void)(*radio == *foreign); }));
}

// The base flags read the inherited /Ff; setting one copies it onto the field
// itself, leaving the parent and the siblings alone; other indices are the
// kinds' business.
TEST_F(FormFieldBase, BaseFlags)
{
    const FormField::Ptr city = Make(12, 12);
    // Raw bits: one known bit at a time; a bit already in effect writes
    // nothing.
    for (std::uint32_t bit : {0x1u, 0x4u, 0x1000u, 0x4000000u})
        EXPECT_FALSE(city->GetFieldFlag(bit)) << bit;
    EXPECT_TRUE(city->GetFieldFlag(0x2));
    for (std::uint32_t bad : {0u, 0x3u, 0x8u, 0x800u, 0x8000000u, 0x80000000u})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->SetFieldFlag(bad, true); })) << bad;
    city->SetFieldFlag(0x2, true);
    city->SetFlag(FormField::Flag::Required, true);
    EXPECT_TRUE(FieldHandle(Dict(12))->Ff.IsEmpty());

    EXPECT_TRUE(city->GetFlag(FormField::Flag::Required));
    EXPECT_FALSE(city->GetFlag(FormField::Flag::ReadOnly));
    city->SetFlag(FormField::Flag::ReadOnly, true);
    EXPECT_EQ(3, FieldHandle(Dict(12))->Ff->m_Value);
    EXPECT_EQ(2, FieldHandle(Dict(11))->Ff->m_Value);
    EXPECT_TRUE(FieldHandle(Dict(13))->Ff->m_Value == 4);
    city->SetFlag(FormField::Flag::Required, false);
    EXPECT_EQ(1, FieldHandle(Dict(12))->Ff->m_Value);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->GetFlag(FormField::Flag::Edit); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->SetFlag(FormField::Flag::NoToggleToOff, true); }));

    // Widget flags, one allowed bit at a time.
    FieldHandle(Dict(12))->F = 4;
    city->SetWidgetFlag(2, true);
    EXPECT_EQ(6u, FieldHandle(Dict(12))->F);
    EXPECT_TRUE(city->GetWidgetFlag(4));
    city->SetWidgetFlag(4, false);
    EXPECT_EQ(2u, FieldHandle(Dict(12))->F);
    for (std::uint32_t bad : {0u, 3u, 64u, 1024u})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->SetWidgetFlag(bad, true); })) << bad;
}

// Full names skip empty partial names; rotation is kept in /MK; /Q is
// inherited and checked.
TEST_F(FormFieldBase, NamesRotationAndQuadding)
{
    FieldHandle(Dict(11))->Parent = Dict(35);
    EXPECT_EQ(L"address.city", Make(12, 12)->GetName());
    EXPECT_EQ(L"name", Make(10, 10)->GetName());
    FieldHandle(Dict(13))->T = ADP::Memory::SwapablePtr<ADP::TextString>();
    EXPECT_EQ(L"address", Make(13, 13)->GetName());

    const FormField::Ptr city = Make(12, 12);
    EXPECT_EQ(L"city", city->GetPartialName());
    EXPECT_EQ(L"", city->GetAltName());
    city->SetMappingName(L"address.city");
    EXPECT_TRUE(FieldHandle(Dict(12))->TM.IsEmpty());
    city->SetMappingName(L"town");
    EXPECT_EQ(L"town", city->GetMappingName());
    city->SetAltName(L"");
    EXPECT_FALSE(FieldHandle(Dict(12))->TU.IsEmpty());
    for (const wchar_t* bad : {L"", L"a.b"})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->SetPartialName(bad); }));
    city->SetPartialName(L"town");
    EXPECT_EQ(L"address.town", city->GetName());

    const FormField::Ptr text = Make(10, 10);
    EXPECT_EQ(0, text->GetRotation().GetValue());
    text->SetRotation(CEL::RightAnglesDegs(90, true));
    EXPECT_EQ(90, text->GetRotation().GetValue());
    const std::string path = FilePath("rotated.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_NE(std::string::npos, Qpdf("--show-object=10 " + path).find("/R 270")) << Qpdf("--show-object=10 " + path);

    EXPECT_EQ(FormField::TextQuadding::Left, text->GetTextQuadding());
    text->SetTextQuadding(FormField::TextQuadding::Left);
    EXPECT_TRUE(FieldHandle(Dict(10))->Q.IsEmpty());
    text->SetTextQuadding(FormField::TextQuadding::Right);
    EXPECT_EQ(FormField::TextQuadding::Right, text->GetTextQuadding());
    const FormField::Ptr kid = Make(34, 34);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { kid->GetTextQuadding(); }));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { kid->SetTextQuadding(FormField::TextQuadding::Left); }));
    EXPECT_TRUE(FieldHandle(Dict(34))->Q.IsEmpty());
}

// Each DA parses to font, size and fill colour (the last Tf and the last of
// g, rg and k win; stroke colours do not count); writing them back gives one
// Tf and one fill operator with C-locale numbers, whatever the locale.
TEST_F(FormFieldBase, DefaultAppearanceStrings)
{
    const struct {
        std::string da;
        std::string font;
        double size;
        RawColor color;
        std::string written;
    } cases[] = {
        {"", "Helv", 0, {0}, "/Helv 0 Tf 0 g "},
        {"/TiRo 12 Tf", "TiRo", 12, {0}, "/TiRo 12 Tf 0 g "},
        {"0.5 g", "Helv", 0, {0.5}, "/Helv 0 Tf 0.5 g "},
        {"/Cour 9.5 Tf 1 0 0 rg", "Cour", 9.5, {1, 0, 0}, "/Cour 9.5 Tf 1 0 0 rg "},
        {"0 0 0 1 k", "Helv", 0, {0, 0, 0, 1}, "/Helv 0 Tf 0 0 0 1 k "},
        {"/Helv 9 Tf /Cour 11 Tf", "Cour", 11, {0}, "/Cour 11 Tf 0 g "},
        {"0 1 0 RG", "Helv", 0, {0}, "/Helv 0 Tf 0 g "},
        {"1 0 0 rg 0 g 1 0 0 0 K 2 0 TD", "Helv", 0, {0}, "/Helv 0 Tf 0 g "},
    };
    const char* old = setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        if (!setlocale(LC_NUMERIC, locale))
            continue;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.da + " / " + locale);
            DAParser parser(m_Doc->GetCore(), c.da);
            parser.Parse();
            EXPECT_EQ(c.font, parser.FontName);
            EXPECT_EQ(c.size, parser.FontSize);
            EXPECT_EQ(c.color, parser.Color);
            const FormField::Ptr city = Make(12, 12);
            city->ComposeDA(parser.FontName, parser.FontSize, parser.Color);
            EXPECT_EQ(c.written, city->GetDA());
        }
        const FormField::Ptr zip = Make(13, 13);
        zip->ComposeDA("Helv", 1.0 / 3, {0});
        EXPECT_EQ("/Helv 0.3333333333 Tf 0 g ", zip->GetDA());
    }
    setlocale(LC_NUMERIC, saved.c_str());

    // Inherited from the nearest ancestor, then the form; composing touches
    // only the field, and a bad colour leaves the old DA.
    FieldHandle(Dict(11))->DA = ADP::Memory::SwapablePtr<ADP::String>(new ADP::String());
    FieldHandle(Dict(11))->DA->m_Value = "/Cour 8 Tf";
    FieldHandle(Dict(12))->DA = ADP::Memory::SwapablePtr<ADP::String>();
    const FormField::Ptr name = Make(10, 10);
    EXPECT_EQ("/Helv 0 Tf 0 g", name->GetDA());
    const FormField::Ptr city = Make(12, 12);
    EXPECT_EQ("/Cour 8 Tf", city->GetDA());
    city->ComposeDA("Cour", 8, {0.5, 0.5, 0.5});
    EXPECT_EQ("/Cour 8 Tf 0.5 0.5 0.5 rg ", city->GetDA());
    EXPECT_EQ("/Cour 8 Tf", FieldHandle(Dict(11))->DA->m_Value);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { city->ComposeDA("Cour", 8, {0.5, 0.5}); }));
    EXPECT_EQ("/Cour 8 Tf 0.5 0.5 0.5 rg ", city->GetDA());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAParser(boost::shared_ptr<Core>(), ""); }));
}

// /Opt reads single texts and pairs and skips other items; written back it
// holds pairs only, and no options remove it.
TEST_F(FormFieldBase, OptionArrays)
{
    const FieldHandle list = Dict(17);
    std::vector<FormField::ChoiceOption> options = FormField::ADPArrayToStdArray(list->Opt);
    ASSERT_EQ(2u, options.size());
    EXPECT_EQ(L"a", options[0].Export);
    EXPECT_FALSE(options[0].HasDisplay);
    EXPECT_EQ(L"b", options[1].Export);
    EXPECT_EQ(L"Bee", options[1].Display);
    EXPECT_TRUE(options[1].HasDisplay);
    EXPECT_TRUE(FormField::ADPArrayToStdArray(FieldHandle(Dict(16))->Opt).empty());

    options.insert(options.begin(), FormField::ChoiceOption(L"ab"));
    options.push_back(FormField::ChoiceOption(L"B"));
    FormField::Sort(options);
    std::vector<std::wstring> order;
    for (const auto& option : options)
        order.push_back(option.Export);
    EXPECT_EQ((std::vector<std::wstring>{L"B", L"a", L"ab", L"b"}), order);

    FieldHandle field = Dict(17);
    field.MarkModified();
    field->Opt = FormField::StdArrayToADPArray(options);
    const std::string path = FilePath("options.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_NE(std::string::npos, Compact(Qpdf("--show-object=17 " + path)).find("/Opt [ [ (B) (B) ] [ (a) (a) ] [ (ab) (ab) ] [ (b) (Bee) ] ]"))
        << Qpdf("--show-object=17 " + path);
    EXPECT_TRUE(FormField::StdArrayToADPArray(std::vector<FormField::ChoiceOption>()).IsEmpty());
    EXPECT_EQ((std::vector<std::wstring>{L"x", L""}),
              FormField::ADPArrayToStdArray(FormField::StdArrayToADPArray(std::vector<std::wstring>{L"x", L""})));
}

// Until the kinds draw their own, a stored appearance is handed out as read
// and a missing one leaves the area alone.
TEST_F(FormFieldBase, StoredAppearances)
{
    const FormField::Ptr radio = Make(14, 15);
    EXPECT_FALSE(radio->GetDefaultAppStmADP(FormField::Appearance::Normal).IsEmpty());
    EXPECT_TRUE(radio->GetDefaultAppStmADP(FormField::Appearance::Down).GetRef() ==
                radio->GetDefaultAppStmADP(FormField::Appearance::Normal).GetRef());
    EXPECT_TRUE(Make(10, 10)->GetDefaultAppStmADP(FormField::Appearance::Normal).IsEmpty());
}

// The first field of a new document makes the form with its default
// appearance and the two standard fonts as indirect objects; a peer reads it.
TEST_F(FormFieldBase, NewFormDefaults)
{
    Document::Ptr doc = NewDocument();
    doc->GetPage(1)->AddText(u"t", PDL::RectAltUS(10, 10, 60, 30));
    const std::string path = FilePath("new.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    // The object number that `key` refers to in qpdf's view of an object.
    auto follow = [&](const std::string& object, const std::string& key) {
        const std::string shown = Qpdf("--show-object=" + object + " " + path);
        const std::size_t at = shown.find(key + " ");
        return at == std::string::npos ? std::string("none")
                                       : shown.substr(at + key.size() + 1, shown.find(' ', at + key.size() + 1) - at - key.size() - 1);
    };
    const std::string acroform = Qpdf("--show-object=" + follow(follow("trailer", "/Root"), "/AcroForm") + " " + path);
    EXPECT_NE(std::string::npos, acroform.find("/DA (/Helv 10 Tf 0 g )")) << acroform;
    EXPECT_NE(std::string::npos, acroform.find("/Helv ")) << acroform;
    EXPECT_NE(std::string::npos, acroform.find("/ZaDb ")) << acroform;
    EXPECT_EQ(std::string::npos, acroform.find("/Helv <<")) << acroform;
    EXPECT_EQ(std::string::npos, acroform.find("/NeedAppearances false")) << acroform;

    // An existing DA stays as it is.
    m_Doc->GetPage(1)->AddText(u"more", PDL::RectAltUS(10, 10, 60, 30));
    EXPECT_EQ("/Helv 0 Tf 0 g", m_Doc->GetCore()->Catalog->AcroForm->DA->m_Value);
}

std::string OpText(ADP::Content::Operator* made)
{
    std::unique_ptr<ADP::Content::Operator> op(made);
    std::string text = std::to_string(static_cast<int>(op->Type));
    auto add = [&](double v) {
        char buf[32];
        snprintf(buf, sizeof buf, " %g", v);
        text += buf;
    };
    using namespace ADP::Content;
    if (auto* g = dynamic_cast<Operator_g*>(op.get()))
        add(g->Gray);
    else if (auto* G = dynamic_cast<Operator_G*>(op.get()))
        add(G->Gray);
    else if (auto* rg = dynamic_cast<Operator_rg*>(op.get()))
        add(rg->Red), add(rg->Green), add(rg->Blue);
    else if (auto* K = dynamic_cast<Operator_K*>(op.get()))
        add(K->Cyan), add(K->Magenta), add(K->Yellow), add(K->Black);
    return text;
}

std::string Expect(ADP::Content::OperatorType type, const std::string& values)
{
    return std::to_string(static_cast<int>(type)) + values;
}

TEST(FormFieldColorOp, FactorsAndCounts)
{
    typedef ADP::Content::OperatorType T;
    const struct {
        bool stroke;
        RawColor c;
        double factor;
        std::string expected;
    } cases[] = {
        {false, {0.5}, 0, Expect(T::g, " 0")},
        {true, {0.2, 0.4, 0.6, 0.8}, 0, Expect(T::K, " 1 1 1 1")},
        {false, {0.5, 0.5, 0.5}, 0.8, Expect(T::rg, " 0.4 0.4 0.4")},
        {false, {0.5, 0.5, 0.5}, 1.25, Expect(T::rg, " 0.6 0.6 0.6")},
        {true, {0.5, 0, 0, 0}, 1.25, Expect(T::K, " 0.4 0 0 0")},
        {true, {0.5, 0, 0, 0}, 0.8, Expect(T::K, " 0.6 0.2 0.2 0.2")},
        {true, {0.3}, 1, Expect(T::G, " 0.3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, OpText(FormField::CreateColorOp(c.stroke, c.c, c.factor)));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The count is tested before the factor; NaN is refused, not written.
    const struct {
        RawColor c;
        double factor;
    } refused[] = {
        {{0.5, 0.5}, -1}, {{}, -1}, {{0.5}, -1}, {{0.5}, nan}, {{0.5}, std::numeric_limits<double>::infinity()},
        {{0.5, nan, 0.5}, 1},
    };
    for (const auto& r : refused)
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { delete FormField::CreateColorOp(false, r.c, r.factor); }));
}

// The object keeps the page it was made for; wrapping refuses an empty page and
// dictionaries held inside other objects; one widget seen from two pages is an
// inconsistency; a widget appended to a page without /Annots gets the array.
TEST_F(FormFieldBase, PageOfTheWidget)
{
    const boost::shared_ptr<Core>& core = m_Doc->GetCore();
    const FormField::Ptr city = Make(12, 12);
    EXPECT_EQ(1u, city->GetPage()->GetPageNo());
    EXPECT_TRUE(city->GetPage()->GetPageADP().GetRef() == FirstPage().GetRef());

    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { FormField::Create(core, FormField::PageHandle(), Dict(10), Dict(10)); }));
    const FieldHandle inlineField = Dict(36);
    ASSERT_EQ(1u, inlineField->Kids.size());
    const FieldHandle direct = inlineField->Kids[0];
    ASSERT_FALSE(direct.IsIndirect());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { FormField::Create(core, FirstPage(), Dict(36), direct); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { FormField::Create(core, FirstPage(), direct, direct); }));

    const FormField::PageHandle second = m_Doc->GetPage(2)->GetPageADP();
    const FormField::Ptr elsewhere = FormField::Create(core, second, Dict(12), Dict(12));
    EXPECT_EQ(2u, elsewhere->GetPage()->GetPageNo());
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { (void)(*city == *elsewhere); }));

    elsewhere->AddWidgetToAnnots(Dict(12));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { elsewhere->AddWidgetToAnnots(FieldHandle()); }));
    const std::string path = FilePath("annots.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string page = Compact(Qpdf("--show-object=37 " + path));
    EXPECT_NE(std::string::npos, page.find("/Annots [ 12 0 R ]")) << page;
}

// Moving the widget entries of a merged field leaves a pure field, which is
// saved without any of them, and a widget that holds them all.
TEST_F(FormFieldBase, MoveWidgetEntries)
{
    const FormField::Ptr text = Make(10, 10);
    text->SetRotation(CEL::RightAnglesDegs(90, true));
    text->SetWidgetFlag(4, true);
    FieldHandle to(new ADP::Dictionary_InteractiveForm_Field());
    m_Doc->GetCore()->DocumentADP.AddNewObject(to);
    const std::string target = std::to_string(to.GetObjID().objNo);

    text->MoveWidgetEntries(Dict(10), to);
    const FieldHandle from = Dict(10);
    EXPECT_EQ(0u, from->Subtype);
    EXPECT_EQ("0 0 0 0", BoxText(from->Rect));
    EXPECT_EQ(0u, from->F);
    EXPECT_TRUE(from->P.IsEmpty() && from->MK.IsEmpty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { text->MoveWidgetEntries(FieldHandle(), to); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { text->MoveWidgetEntries(from, FieldHandle()); }));

    const std::string path = FilePath("moved.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string field = Compact(Qpdf("--show-object=10 " + path));
    for (const char* gone : {"/Subtype", "/Rect", "/P ", "/F ", "/MK", "/H "})
        EXPECT_EQ(std::string::npos, field.find(gone)) << gone << " in " << field;
    EXPECT_NE(std::string::npos, field.find("/FT /Tx")) << field;
    const std::string widget = Compact(Qpdf("--show-object=" + target + " " + path));
    for (const char* kept : {"/Subtype /Widget", "/Rect [ 0 0 10 10 ]", "/P 3 0 R", "/F 4", "/R 270"})
        EXPECT_NE(std::string::npos, widget.find(kept)) << kept << " not in " << widget;
}

// The base part of a new field: an empty page is refused before the document
// changes, and so is a name with "." through the page; an existing form keeps
// its DA and what its resources hold under "Helv", and gets "ZaDb".
TEST_F(FormFieldBase, CreatingKeepsTheForm)
{
    Document::Ptr doc = NewDocument();
    const boost::shared_ptr<Core>& core = doc->GetCore();
    const PDL::RectAltUS rect(10, 10, 60, 30);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAL::Text(core, FormField::PageHandle(), u"t", rect); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->GetPage(1)->AddText(u"a.b", rect); }));
    EXPECT_TRUE(core->Catalog->AcroForm.IsEmpty());

    ADP::Dictionary_InteractiveFormPtr form = m_Doc->GetCore()->AcroFormForChange(false);
    form->DR = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
    const ADP::Dictionary_FontPtr times = m_Doc->GetCore()->CreateStdFontADP(StandardFont::TimesRoman, false);
    form->DR->Font().Entries["Helv"] = times;
    const Signature::Ptr made = m_Doc->GetPage(2)->AddSignature(u"new", rect);
    EXPECT_EQ(2u, made->GetPage()->GetPageNo());
    made->Validate();
    const std::string path = FilePath("kept.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = Compact(Qpdf("--show-object=4 " + path));
    EXPECT_NE(std::string::npos, shown.find("/DA (/Helv 0 Tf 0 g)")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/Helv " + std::to_string(times.GetObjID().objNo) + " 0 R")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/ZaDb ")) << shown;
}

// A form whose only field and widget form a /Parent loop without /Ff or /T:
// the factory fails, the page's field list and its name lookup leave it out,
// and the page is drawn without it.
TEST_F(FormFieldBase, ParentLoopOnAPage)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] >>")
        .Obj(4, "<< /FT /Tx /Parent 5 0 R /Kids [5 0 R] >>")
        .Obj(5, "<< /Parent 4 0 R" + Widget + " >>")
        .XRef("/Size 6 /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text(), 0, "loop.pdf");
    const Page::Ptr page = doc->GetPage(1);
    const FieldHandle field(doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(4, 0)));
    const FieldHandle widget(doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(5, 0)));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { FormField::Create(doc->GetCore(), page->GetPageADP(), field, widget); }));
    EXPECT_TRUE(page->GetFormFields().empty());
    EXPECT_FALSE(page->FormFieldNameExists(u"x"));
    // Drawing the page with its fields leaves that one out.
    std::vector<std::uint8_t> pixels(20 * 20 * 3);
    const PDL::RectAltUS whole(0, 0, 200, 200);
    page->Render({pixels.data(), 20, 20, ColorSpace::SRGB, false, -60}, {}, whole, whole, CEL::RightAnglesDegs(),
                 Rendering::RectAdjustment::None, Rendering::RenderOptions(), true, nullptr, nullptr);
}

// One terminal field as qpdf's listing of the form gives it.
struct Listed {
    Kind kind;
    std::string fullname;
};

// A JSON string's text, escapes resolved, as UTF-8.
std::string JsonText(const std::string& quoted)
{
    std::u32string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            std::u32string one;
            std::size_t length = 1;
            while (i + length + 1 < quoted.size() && (quoted[i + length] & 0xC0) == 0x80)
                ++length;
            CEL::U8SysToU32(quoted.substr(i, length), one);
            text += one;
            i += length - 1;
            continue;
        }
        const char c = quoted[++i];
        if (c != 'u') {
            text += c == 'n' ? U'\n' : c == 't' ? U'\t' : c == 'r' ? U'\r' : static_cast<char32_t>(c);
            continue;
        }
        char32_t unit = std::stoul(quoted.substr(i + 1, 4), nullptr, 16);
        i += 4;
        if (unit >= 0xD800 && unit < 0xDC00 && quoted.compare(i + 1, 2, "\\u") == 0) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (std::stoul(quoted.substr(i + 3, 4), nullptr, 16) - 0xDC00);
            i += 6;
        }
        text += unit;
    }
    std::string out;
    CEL::U32ToU8Sys(text, out);
    return out;
}

// The terminal fields of `qpdf --json --json-key=acroform` by the object
// number of their widget, read from its indented output: the kind from its
// field type, flags and button tests, and the full name. Widgets that no page
// lists are not among them.
std::map<COS::ObjNo, Listed> QpdfFormFields(const std::string& path)
{
    std::map<COS::ObjNo, Listed> fields;
    std::istringstream json(Qpdf("--json --json-key=acroform " + path));
    std::map<std::string, std::string> entry;
    std::string line;
    while (std::getline(json, line)) {
        if (line == "      }," || line == "      }") {
            const std::string type = entry["fieldtype"];
            const long flags = std::stol(entry["fieldflags"].empty() ? "0" : entry["fieldflags"]);
            Kind kind = Kind::Signature;
            // qpdf calls a button with both bits a radio button; the push
            // button bit decides.
            if (type == "\"/Btn\"" && (flags & 0x10000))
                kind = Kind::PushButton;
            else if (entry["isradiobutton"] == "true")
                kind = Kind::RadioButton;
            else if (entry["ischeckbox"] == "true")
                kind = Kind::CheckBox;
            else if (entry["istext"] == "true")
                kind = Kind::Text;
            else if (entry["ischoice"] == "true")
                kind = (flags & 0x20000) ? Kind::ComboBox : Kind::ListBox;
            EXPECT_TRUE(kind != Kind::Signature || type == "\"/Sig\"") << type;
            fields[std::stoul(entry["widget"].substr(1))] = Listed{kind, JsonText(entry["fullname"])};
            entry.clear();
            continue;
        }
        const bool own = line.compare(0, 9, std::string(8, ' ') + "\"") == 0;
        const bool annotation = line.compare(0, 11, std::string(10, ' ') + "\"") == 0;
        if (!own && !annotation)
            continue;
        const std::size_t colon = line.find("\": ");
        const std::string key = line.substr(line.find('"') + 1, colon - line.find('"') - 1);
        std::string value = line.substr(colon + 3);
        if (!value.empty() && value.back() == ',')
            value.pop_back();
        if (annotation && key == "object")
            entry["widget"] = value;
        else if (own)
            entry[key] = value;
    }
    return fields;
}

// Every field of every page has the kind and the full name that qpdf lists
// for its widget, in the fixture and in corpus files with forms.
TEST_F(FormFieldBase, KindsAndNamesAsQpdfListsThem)
{
    const std::vector<std::string> files = {"", "qpdf-field-types.pdf", "pdfium-combobox-form.pdf",
                                            "pdfium-two-signatures.pdf", "pdfium-docmdp.pdf"};
    for (const std::string& name : files) {
        SCOPED_TRACE(name.empty() ? "fixture" : name);
        const std::string path = name.empty() ? FilePath("in.pdf") : COS::Testing::DataFile(name);
        const std::map<COS::ObjNo, Listed> listed = QpdfFormFields(path);
        ASSERT_FALSE(listed.empty());
        const Document::Ptr doc = name.empty() ? m_Doc : OpenBytes(ReadFile(path), 0, name);
        std::size_t matched = 0;
        for (std::uint32_t number = 1; number <= doc->GetPagesNum(); ++number)
            for (const FormField::Ptr& field : doc->GetPage(number)->GetFormFields()) {
                const auto found = listed.find(field->GetWidgetADP().GetObjID().objNo);
                ASSERT_TRUE(found != listed.end()) << field->GetWidgetADP().GetObjID().objNo;
                EXPECT_EQ(found->second.kind, field->GetType());
                std::string fullName;
                CEL::WStrToU8Sys(field->GetName(), fullName);
                EXPECT_EQ(found->second.fullname, fullName);
                ++matched;
            }
        EXPECT_EQ(listed.size(), matched);
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
