// The interactive form and the form field merged with its widget: the field
// and widget parts, the forms of /V, /DV, /M and /OC, the checks of the
// widget part, the library's appearance-template entry, and the irregular
// values that peers read.
#include <string>

#include "pdl/adp/FormObjectsSupport.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using Form = ADP::Dictionary_InteractiveForm;
using Field = ADP::Dictionary_InteractiveForm_Field;

namespace {

// The tests lean on numbered objects in the fixture's document: 16 is an array of references to 10
// and 11, 12 is a signature dictionary, 13 a membership and 14 a group. Changing one of these in
// the fixture changes what the expected texts here must say.
class FormDictionaries : public FormObjectsTest {};

} // namespace

TEST_F(FormDictionaries, FieldWithoutWidgetPartWritesOnlyItsFieldEntries)
{
    const Field field(Doc(), Obj("<< /FT /Tx /T (name) /V (value) /Ff 4096 /Type /Whatever /Rect [0 0 1 1] >>"));
    EXPECT_EQ(field.Subtype, 0u);
    EXPECT_EQ(field.FT, Field::FieldType::Tx);
    EXPECT_EQ(field.T->m_Value, u"name");
    EXPECT_EQ(field.V_String->m_Value, u"value");
    EXPECT_EQ(field.Ff->m_Value, 4096);
    // The source does hold a /Rect, but without /Subtype the widget part is not read, so the
    // member stays at its default. The entry reaches the output only as one of the kept entries,
    // after the field's own.
    EXPECT_EQ(field.Rect, PDL::RectAltUS());
    EXPECT_EQ(field.VarskAPTemplate, Field::AppearanceTemplate::None);
    // No widget entry is added; what a pure field holds beyond its field
    // entries is kept as read.
    EXPECT_EQ(Text(field.SaveSerialize()),
              Canon("<< /FT /Tx /T (name) /Ff 4096 /V (value) /Type /Whatever /Rect [0 0 1 1] >>"));
}

TEST_F(FormDictionaries, MergedFieldWritesFieldEntriesThenItsWidget)
{
    const Field field(Doc(), Obj("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /V /On /Rect [100 200 50 20]"
                                 " /F 4 /AS /On /P 3 0 R /MK << /CA (4) >> /Border [0 0 1] /Parent 10 0 R >>"));
    EXPECT_EQ(field.Subtype, 1u);
    EXPECT_EQ(field.FT, Field::FieldType::Btn);
    EXPECT_EQ(field.V->m_Value, "On");
    // The source names the upper right corner first. The member holds the corners in order, so
    // [100 200 50 20] loads as 50, 20, 100, 200.
    EXPECT_EQ(field.Rect, PDL::RectAltUS(50, 20, 100, 200));
    EXPECT_EQ(field.F, 4u);
    EXPECT_EQ(field.H, Field::HighlightingMode::I);
    EXPECT_TRUE(field.Parent.IsIndirect());
    EXPECT_TRUE(field.P.IsIndirect());
    // The order of keys is the class's own, not the source's: /Parent moves up among the field
    // entries and /Type starts the widget part. Two defaults appear that the source lacked, /H /I
    // and the /R 0 inside /MK.
    EXPECT_EQ(Text(field.SaveSerialize()),
              Canon("<< /FT /Btn /Parent 10 0 R /T (b) /V /On /Type /Annot /Subtype /Widget /Rect [100 200 50 20]"
                    " /P 3 0 R /F 4 /AS /On /H /I /MK << /R 0 /CA (4) >> /Border [0 0 1] >>"));
    // The rectangle is written as read until it changes, then in order.
    Field moved(Doc(), Obj("<< /Subtype /Widget /Rect [100 200 50 20] >>"));
    // One changed coordinate is enough to give up the kept array: the saved rectangle is then
    // built from the member, 50 20 100 200 with its second number now 10.
    moved.Rect.y1 = 10;
    EXPECT_EQ(Text(moved.SaveSerialize()->dictionary.Get("Rect")), Canon("[50 10 100 200]"));

    // A widget kid holds no field entry but its parent.
    const Field kid(Doc(), Obj("<< /Parent 10 0 R /Subtype /Widget /Rect [0 0 5 5] /AS /Off >>"));
    EXPECT_EQ(kid.FT, Field::FieldType::None);
    EXPECT_TRUE(kid.T.IsEmpty());
    EXPECT_EQ(Text(kid.SaveSerialize()),
              Canon("<< /Parent 10 0 R /Type /Annot /Subtype /Widget /Rect [0 0 5 5] /AS /Off /H /I >>"));
}

TEST_F(FormDictionaries, NewFieldWritesItsWidgetPartOnceSubtypeIsSet)
{
    Field field;
    // A new field starts with Gray, whereas a field loaded without the entry has None. The two
    // ways of making a field therefore save differently once both are widgets.
    EXPECT_EQ(field.VarskAPTemplate, Field::AppearanceTemplate::Gray);
    // The Gray default belongs to the widget part, so it stays out of the output while Subtype is
    // 0.
    EXPECT_EQ(Text(field.SaveSerialize()), "<< >>");
    field.Subtype = 1;
    EXPECT_EQ(Text(field.SaveSerialize()),
              Canon("<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /H /I /VarskAPTemplate /Gray >>"));
    field.FT = Field::FieldType::Sig;
    field.F = 132;
    // None is what keeps the template entry out of a new widget; leaving the member untouched
    // would write /Gray, as in the save above.
    field.VarskAPTemplate = Field::AppearanceTemplate::None;
    EXPECT_EQ(Text(field.SaveSerialize()),
              Canon("<< /FT /Sig /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /F 132 /H /I >>"));
}

TEST_F(FormDictionaries, OnlyFieldsAndWidgetsAreFields)
{
    for (const char* text : {"<< /Subtype /Text >>", "<< /Subtype /Widget /Type /XObject >>",
                             "<< /Subtype (Widget) >>", "<< /Subtype /Widget /Type (Annot) >>"}) {
        SCOPED_TRACE(text);
        // The constructor reports a refused dictionary by throwing. The four texts cover a wrong
        // name and a wrong value type, for /Subtype and for /Type beside a widget.
        EXPECT_EQ(LastCode([&] { Field(Doc(), Obj(text)); }), Code(ERR_PDF_SYNTAX));
    }
    // For the same kind of dictionary that makes the constructor throw, Create returns an empty
    // handle, so its callers must test IsEmpty.
    EXPECT_TRUE(Field::Create(Doc(), Obj("<< /Subtype /Text >>"), false).IsEmpty());
    // A foreign /Type is refused only next to /Subtype /Widget. Without a widget part it is an
    // unknown entry and does not stop the load.
    EXPECT_FALSE(Field::Create(Doc(), Obj("<< /T (x) /Type /XObject >>"), false).IsEmpty());
    // With true as the last argument the reference is resolved and checked at once, so the link is
    // turned away here and not at first use.
    EXPECT_TRUE(Field::Create(Doc(), Ref(kLinkAnnot), true).IsEmpty());
    EXPECT_FALSE(Field::Create(Doc(), Ref(kWidget), true).IsEmpty());
    // Unresolved, a link is a field handle that fails when it loads.
    const Field::Ptr link = Field::Create(Doc(), Ref(kLinkAnnot), false);
    EXPECT_EQ(LastCode([&] { link.operator->(); }), Code(ERR_PDF_SYNTAX));
}

TEST_F(FormDictionaries, IrregularKidsAndTypesThatPeersReadLoad)
{
    // Each pair is a source dictionary and the text it must be saved as.
    ExpectRewrites<Field>({
        // Kids through a reference are read through and written in place.
        {"<< /T (p) /Kids 16 0 R >>", "<< /Kids [10 0 R 11 0 R] /T (p) >>"},
        {"<< /T (p) /Kids [] >>", "<< /Kids [] /T (p) >>"},
        // An element that is no field keeps its place.
        {"<< /Kids [10 0 R 5 11 0 R] >>", "<< /Kids [10 0 R 5 11 0 R] >>"},
        {"<< /FT /Signature /T (s) >>", "<< /FT /Signature /T (s) >>"},
        {"<< /FT (Tx) >>", "<< /FT (Tx) >>"},
    });
    const Field field(Doc(), Obj("<< /FT /Signature /Kids [10 0 R 5 11 0 R] >>"));
    // None does not mean that /FT was absent: an unknown name also gives None, while the rewrite
    // above still writes it back.
    EXPECT_EQ(field.FT, Field::FieldType::None);
    // The number 5 takes an empty slot, so indexes match the source array: 10 at 0, nothing at 1,
    // 11 at 2. Code that walks Kids must check each handle before using it.
    ASSERT_EQ(field.Kids.size(), 3u);
    EXPECT_TRUE(field.Kids[0].IsIndirect());
    EXPECT_TRUE(field.Kids[1].IsEmpty());
    EXPECT_EQ(Text(field.Kids[2]->SaveSerialize()), Canon("<< /Parent 10 0 R /Type /Annot /Subtype /Widget"
                                                          " /Rect [0 0 10 10] /H /I >>"));
}

TEST_F(FormDictionaries, ValueFormsEachHaveTheirMember)
{
    // The flags say which member the value must fill. A row with all four false is a value that no
    // member takes but that must still survive a save.
    struct ValueCase {
        const char* value;
        bool name, text, list, signature;
    };
    const ValueCase cases[] = {
        {"/On", true, false, false, false},
        {"(text)", false, true, false, false},
        {"[(a) (b)]", false, false, true, false},
        {"12 0 R", false, false, false, true},
        {"20 0 R", false, false, false, false},
        {"5", false, false, false, false},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        // The same value goes under both keys, for example << /V /On /DV /On >>, and this text
        // serves as source and as expected output.
        const std::string text = std::string("<< /V ") + c.value + " /DV " + c.value + " >>";
        const Field field(Doc(), Obj(text));
        EXPECT_EQ(!field.V.IsEmpty(), c.name);
        EXPECT_EQ(!field.V_String.IsEmpty(), c.text);
        EXPECT_EQ(!field.V_Array.IsEmpty(), c.list);
        EXPECT_EQ(!field.V_Signature.IsEmpty(), c.signature);
        EXPECT_EQ(!field.DV_Signature.IsEmpty(), c.signature);
        EXPECT_EQ(Text(field.SaveSerialize()), Canon(text));
    }
    const Field field(Doc(), Obj("<< /V 12 0 R >>"));
    // Reading through the handle loads object 12, which shows that the member leads to a usable
    // signature dictionary and is not just a kept reference.
    EXPECT_EQ(field.V_Signature->Filter, "Adobe.PPKLite");
}

TEST_F(FormDictionaries, WidgetEntriesInTheirForms)
{
    ExpectRewrites<Field>({
        // A date sets both forms of /M; the text is written.
        {"<< /Subtype /Widget /M (D:20200102030405) >>", "<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0]"
                                                          " /M (D:20200102030405) /H /I >>"},
        {"<< /Subtype /Widget /H /T /VarskAPTemplate /DarkGray >>",
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /H /T /VarskAPTemplate /DarkGray >>"},
        // Any other template value is Gray.
        {"<< /Subtype /Widget /VarskAPTemplate 7 >>",
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /H /I /VarskAPTemplate /Gray >>"},
        // Values the members cannot take are kept as read.
        {"<< /Subtype /Widget /Rect [1 2 3] /F -4 /H /Q >>",
         "<< /Type /Annot /Subtype /Widget /Rect [1 2 3] /F -4 /H /Q >>"},
        {"<< /Subtype /Widget /OC 15 0 R >>", "<< /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /OC 15 0 R /H /I >>"},
    });

    const Field dated(Doc(), Obj("<< /Subtype /Widget /M (D:20200102030405Z) >>"));
    EXPECT_EQ(dated.M->m_Year, 2020);
    EXPECT_EQ(dated.M_String->m_Value, u"D:20200102030405Z");
    const Field text(Doc(), Obj("<< /Subtype /Widget /M (yesterday) >>"));
    // Text that does not parse as a date leaves M empty and fills only M_String, so a reader of M
    // must allow for an empty handle.
    EXPECT_TRUE(text.M.IsEmpty());
    EXPECT_FALSE(text.M_String.IsEmpty());

    const Field gray(Doc(), Obj("<< /Subtype /Widget /VarskAPTemplate /Gray /F (x) /H /Q >>"));
    EXPECT_EQ(gray.VarskAPTemplate, Field::AppearanceTemplate::Gray);
    // A string is no flag value, so F falls back to 0, and the unknown /H below falls back to I.
    // The members alone do not tell such a value from a missing one.
    EXPECT_EQ(gray.F, 0u);
    EXPECT_EQ(gray.H, Field::HighlightingMode::I);

    const Field membership(Doc(), Obj("<< /Subtype /Widget /OC 13 0 R >>"));
    // The object behind the /OC reference decides which member is filled: 13 goes to OC_Membership
    // and 14 to OC, with the other left empty.
    EXPECT_TRUE(membership.OC.IsEmpty());
    EXPECT_TRUE(membership.OC_Membership.IsIndirect());
    const Field group(Doc(), Obj("<< /Subtype /Widget /OC 14 0 R >>"));
    EXPECT_TRUE(group.OC.IsIndirect());
    EXPECT_TRUE(group.OC_Membership.IsEmpty());
}

TEST_F(FormDictionaries, FormHoldsRootsFlagsDefaultsAndXFA)
{
    // Even an empty form writes /Fields, unlike an empty field, which writes nothing.
    EXPECT_EQ(Text(Form().SaveSerialize()), "<< /Fields [] >>");
    EXPECT_EQ(Rewritten<Form>("<< /Type /AcroForm >>"), Canon("<< /Fields [] /Type /AcroForm >>"));

    const Form form(Doc(), Obj("<< /XFA 17 0 R /Fields 16 0 R /NeedAppearances true /SigFlags 3 /DA (/Helv 0 Tf)"
                               " /Q 1 /DR << /Font << >> >> /CO [10 0 R] >>"));
    // /Fields was a reference to array 16; its two elements become the roots, and the save below
    // writes them in place of the reference.
    ASSERT_EQ(form.Fields.size(), 2u);
    EXPECT_TRUE(form.NeedAppearances);
    EXPECT_EQ(form.SigFlags, 3u);
    EXPECT_EQ(form.DA->m_Value, "/Helv 0 Tf");
    EXPECT_FALSE(form.XFA.IsEmpty());
    EXPECT_TRUE(form.XFA_Array.IsEmpty());
    EXPECT_EQ(Text(form.SaveSerialize()),
              Canon("<< /Fields [10 0 R 11 0 R] /NeedAppearances true /SigFlags 3 /CO [10 0 R]"
                    " /DR << /Font << >> >> /DA (/Helv 0 Tf) /Q 1 /XFA 17 0 R >>"));

    // Values equal to the defaults, false and 0, are dropped on saving, while values the members
    // cannot hold, /Yes and -1, are written back.
    ExpectRewrites<Form>({
        {"<< /Fields [10 0 R 7 11 0 R] /NeedAppearances false /SigFlags 0 >>", "<< /Fields [10 0 R 7 11 0 R] >>"},
        {"<< /Fields [] /NeedAppearances /Yes /SigFlags -1 >>", "<< /Fields [] /NeedAppearances /Yes /SigFlags -1 >>"},
        {"<< /Fields [] /XFA [(preamble) 17 0 R (config) 22 0 R (postamble) 17 0 R] >>",
         "<< /Fields [] /XFA [(preamble) 17 0 R (config) 22 0 R (postamble) 17 0 R] >>"},
        // Packets that are not a name and a stream are kept as read.
        {"<< /Fields [] /XFA [(a) 17 0 R (b) 15 0 R (c)] >>", "<< /Fields [] /XFA [(a) 17 0 R (b) 15 0 R (c)] >>"},
        {"<< /Fields [] /XFA /None >>", "<< /Fields [] /XFA /None >>"},
    });
    const Form packets(Doc(), Obj("<< /XFA [(a) 17 0 R (b) 15 0 R (c)] >>"));
    ASSERT_TRUE(packets.XFA.IsEmpty());
    // Five elements are taken two by two and the odd one keeps a pair of its own: (a) with 17, (b)
    // with 15, (c) alone, which makes three.
    ASSERT_EQ(packets.XFA_Array->size(), 3u);
    EXPECT_EQ(Held(packets.XFA_Array)[0].ObjectA->m_Value, u"a");
    // Object 15 does not fit the second half of a packet, so that half is empty although the pair
    // itself stays in the list.
    EXPECT_TRUE(Held(packets.XFA_Array)[1].ObjectB.IsEmpty());
}

TEST_F(FormDictionaries, FieldsOfAnotherKindAreReportedAndKept)
{
    // Codes gathered before this point would satisfy the check below, so the list is emptied to
    // make it speak for this load alone.
    m_Warnings.codes.clear();
    const Form form(Doc(), Obj("<< /Fields 7 /DA (x) >>"));
    EXPECT_TRUE(form.Fields.empty());
    EXPECT_FALSE(m_Warnings.codes.empty());
    // Although Fields is empty, the 7 is written and not [], so saving does not destroy an entry
    // that could not be read.
    EXPECT_EQ(Text(form.SaveSerialize()), Canon("<< /Fields 7 /DA (x) >>"));
}
