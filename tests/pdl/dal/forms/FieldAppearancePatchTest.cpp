// Patching stored field appearances: font size, font and text colour of one
// stream, the walk over a widget's streams, and the caption answer; plus
// the text of appearance-state names.
#include <clocale>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/forms/FieldAppearancePatch.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
typedef FormField::FormHandle FormHandle;
typedef FormField::FieldHandle FieldHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

class FieldAppearancePatchTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument(5);
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& GetCore() { return *m_Doc->GetCore(); }
    FormHandle Form(const std::string& content)
    {
        FormHandle form(new ADP::Stream_XObject_Form());
        form->BBox = {0, 0, 20, 20};
        form->m_Data.Set(content);
        GetCore().DocumentADP.AddNewObject(form);
        return form;
    }
    static std::string Content(const FormHandle& form) { return Compact(FormHandle(form)->m_Data.Get()); }

    Document::Ptr m_Doc;
};

TEST_F(FieldAppearancePatchTest, TextColour)
{
    const RawColor red{1, 0, 0}, blue{0, 0, 1};
    const struct {
        const char* in;
        RawColor color;
        const char* out; // null: not patched
    } cases[] = {
        // The colour in the text object is replaced; text comes back as TJ.
        {"BT /Helv 12 Tf 0.5 g 2 2 Td (a) Tj ET", red, "BT /Helv 12 Tf 1 0 0 rg 2 2 Td [ (a) ] TJ ET"},
        // Painting ends the search: the colour goes right after it.
        {"0.5 g 0 0 9 9 re f BT (a) Tj ET", blue, "0.5 g 0 0 9 9 re f 0 0 1 rg BT [ (a) ] TJ ET"},
        {"(a) Tj", blue, "0 0 1 rg [ (a) ] TJ"},
        // Nothing before the text sets or ends a colour.
        {"q BT /Helv 12 Tf (a) Tj ET Q", blue, nullptr},
        // The second run stops at the first.
        {"BT 0 g (a) Tj 0 -9 Td (b) Tj ET", {0.25}, "BT 0.25 g [ (a) ] TJ 0 -9 Td [ (b) ] TJ ET"},
        // W and n are passed over; re ends the search.
        {"1 1 8 8 re W n BT (a) Tj ET", blue, "1 1 8 8 re 0 0 1 rg W n BT [ (a) ] TJ ET"},
        // Stroking colours stay; a CMYK colour becomes k.
        {"0 G 0.2 0.3 0.4 rg BT (a) Tj ET", {0, 0, 0, 1}, "0 G 0 0 0 1 k BT [ (a) ] TJ ET"},
        {"", red, nullptr},
    };
    for (const auto& c : cases) {
        const FormHandle form = Form(c.in);
        const bool patched = PatchAppStmTextColor(GetCore(), form, c.color);
        EXPECT_EQ(c.out != nullptr, patched) << c.in;
        EXPECT_EQ(c.out ? c.out : c.in, Content(form)) << c.in;
    }
    for (const char* content : {"", "BT (a) Tj ET"}) {
        const CEL::Error error = LastError([&] { PatchAppStmTextColor(GetCore(), Form(content), {0.1, 0.2}); });
        EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
        EXPECT_EQ(L"2", error.GetData(0));
    }
}

TEST_F(FieldAppearancePatchTest, FontSizeAndFont)
{
    const FormHandle form = Form("BT /Helv 12 Tf (a) Tj /ZaDb 0 Tf (4) Tj ET");
    ASSERT_TRUE(PatchAppStmFontSize(GetCore(), form, 9));
    EXPECT_EQ("BT /Helv 9 Tf [ (a) ] TJ /ZaDb 9 Tf [ (4) ] TJ ET", Content(form));
    ASSERT_TRUE(PatchAppStmFont(GetCore(), form, "F1"));
    EXPECT_EQ("BT /F1 9 Tf [ (a) ] TJ /F1 9 Tf [ (4) ] TJ ET", Content(form));
    const FormHandle plain = Form("0 0 9 9 re f");
    EXPECT_FALSE(PatchAppStmFontSize(GetCore(), plain, 9));
    EXPECT_FALSE(PatchAppStmFont(GetCore(), plain, "F1"));
    EXPECT_EQ("0 0 9 9 re f", Content(plain));

    // The same size still rewrites the stream, undoably.
    const FormHandle same = Form("BT /Helv 9 Tf (a) Tj ET");
    m_Doc->TakeSnapshot();
    ASSERT_TRUE(PatchAppStmFontSize(GetCore(), same, 9));
    EXPECT_EQ("BT /Helv 9 Tf [ (a) ] TJ ET", Content(same));
    m_Doc->Undo(true);
    EXPECT_EQ("BT /Helv 9 Tf (a) Tj ET", Content(same));
}

TEST_F(FieldAppearancePatchTest, WidgetWalk)
{
    FieldHandle widget(new ADP::Dictionary_InteractiveForm_Field());
    GetCore().DocumentADP.AddNewObject(widget);
    // Nothing to patch.
    EXPECT_TRUE(PatchAppStmsFontSize(GetCore(), widget, 9));
    EXPECT_TRUE(PatchAppStmsCaption(widget, FormField::Appearance::Rollover));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { PatchAppStmsTextColor(GetCore(), FieldHandle(), {0}); }));

    // "Off" first: without Tf it ends the walk before "Yes" is read.
    const FormHandle off = Form("0 0 9 9 re f"), yes = Form("BT /Helv 12 Tf (a) Tj ET"),
                     rollover = Form("BT /Helv 12 Tf (b) Tj ET");
    ADP::Dictionary_AppearancePtr ap(new ADP::Dictionary_Appearance());
    ap->N_Dictionary = StatesHandle(new ADP::Dictionary_Appearance::States());
    ap->N_Dictionary->Entries["Off"] = off;
    ap->N_Dictionary->Entries["Yes"] = yes;
    ap->R = rollover;
    widget->AP = ap;
    EXPECT_FALSE(PatchAppStmsFontSize(GetCore(), widget, 9));
    EXPECT_EQ("BT /Helv 12 Tf (a) Tj ET", Content(yes));
    // Every stream shows text: all patched.
    ap->N_Dictionary->Entries["Off"] = Form("BT /Helv 12 Tf (c) Tj ET");
    EXPECT_TRUE(PatchAppStmsFont(GetCore(), widget, "F2"));
    EXPECT_EQ("BT /F2 12 Tf [ (a) ] TJ ET", Content(yes));
    EXPECT_EQ("BT /F2 12 Tf [ (b) ] TJ ET", Content(rollover));

    // A caption can only be regenerated: false where the appearance exists.
    EXPECT_FALSE(PatchAppStmsCaption(widget, FormField::Appearance::Normal));
    EXPECT_FALSE(PatchAppStmsCaption(widget, FormField::Appearance::Rollover));
    EXPECT_TRUE(PatchAppStmsCaption(widget, FormField::Appearance::Down));
    const CEL::Error error = LastError([&] { PatchAppStmsCaption(widget, static_cast<FormField::Appearance>(3)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"3", error.GetData(0));
}

// State names read as UTF-8 when they are, else PDFDocEncoding, whatever
// the process locale; new ones are written as UTF-8.
TEST(StateNames, TextOfNames)
{
    const struct {
        std::string name;
        std::u16string text;
    } cases[] = {
        {"Yes", u"Yes"},
        {"J\xC3\xA4", u"J\u00e4"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        // Not UTF-8: PDFDocEncoding (0xE4 a-umlaut, 0x80 bullet).
        {"J\xE4", u"J\u00e4"},
        {"\x80", u"\u2022"},
        // Overlong and surrogate forms are not UTF-8; 0x9F has no character.
        {"\xC0\xAF", u"\u00c0\u00af"},
        {"\xED\xA0\x80", u"\u00ed\u20ac\u2022"},
        {"a\x9F", u"a\ufffd"},
    };
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    for (const char* under : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, under);
        for (const auto& c : cases)
            EXPECT_EQ(c.text, StateNameToText(c.name)) << c.name << " " << under;
    }
    std::setlocale(LC_ALL, locale.c_str());
    EXPECT_EQ("J\xC3\xA4", TextToStateName(u"J\u00e4"));
    EXPECT_EQ("\xF0\x9F\x98\x80", TextToStateName(u"\U0001F600"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { TextToStateName(u"a\xD800"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { TextToStateName(std::u16string(1, u'\0')); }));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
