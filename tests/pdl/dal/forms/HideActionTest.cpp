// The form-field lists of actions (/Fields read into form fields and written
// back) and the hide action: its targets resolved on read, refused when
// made wrong, and written annotations first, then widgets, then names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/ActionTestSupport.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/HideAction.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef std::vector<std::pair<COS::ObjNo, COS::ObjNo> > Pairs;

// Two pages and a form:
//   page 3 lists the text field 20 (merged with its widget) and the two
//   widgets 21 and 23 of the check box 22;
//   page 4 lists the square 24 and the kids 27 ("a.b") and 28 ("a.c") of
//   two top-level fields that share the name "a" (25 and 26);
//   the text field 31 is in the form but on no page; the square 29 on none.
// The actions given are objects 10 on.
std::string FormFixture(const std::vector<std::string>& actions)
{
    const std::string widget = "/Subtype /Widget /Rect [0 0 10 10]";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [20 0 R 21 0 R 23 0 R] >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Annots [24 0 R 27 0 R 28 0 R] >>")
        .Obj(5, "<< /Fields [20 0 R 22 0 R 25 0 R 26 0 R 31 0 R] >>");
    for (std::size_t i = 0; i < actions.size(); ++i)
        pdf.Obj(static_cast<COS::ObjNo>(10 + i), actions[i]);
    pdf.Obj(20, "<< /FT /Tx /T (t) " + widget + " /P 3 0 R >>")
        .Obj(21, "<< " + widget + " /Parent 22 0 R /P 3 0 R >>")
        .Obj(22, "<< /FT /Btn /T (cb) /Kids [21 0 R 23 0 R] >>")
        .Obj(23, "<< " + widget + " /Parent 22 0 R /P 3 0 R >>")
        .Obj(24, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>")
        .Obj(25, "<< /T (a) /Kids [27 0 R] >>")
        .Obj(26, "<< /T (a) /Kids [28 0 R] >>")
        .Obj(27, "<< /FT /Tx /T (b) /Parent 25 0 R " + widget + " /P 4 0 R >>")
        .Obj(28, "<< /FT /Tx /T (c) /Parent 26 0 R " + widget + " /P 4 0 R >>")
        .Obj(29, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>")
        .Obj(31, "<< /FT /Tx /T (orphan) " + widget + " >>");
    pdf.XRef("/Size 32 /Root 1 0 R");
    return pdf.Text();
}

class HideActionTest : public ActionTestBase {
protected:
    void Load(const std::vector<std::string>& actions) { LoadText(FormFixture(actions)); }
    // The /Fields of the reset-form action 10, read through any action.
    std::vector<FormField::Ptr> ReadFields()
    {
        std::vector<FormField::Ptr> fields;
        NamedAction(m_Doc->GetCore(), "x").FormReadFields(m_Doc->GetCore(), Dictionary()->ResetForm_Fields, fields);
        return fields;
    }
    static Pairs Numbers(const std::vector<FormField::Ptr>& fields)
    {
        Pairs numbers;
        for (const FormField::Ptr& field : fields)
            numbers.emplace_back(field->GetFieldADP().GetObjID().objNo, field->GetWidgetADP().GetObjID().objNo);
        return numbers;
    }
    HideAction::Ptr ReadHide(COS::ObjNo number = 10) { return boost::dynamic_pointer_cast<HideAction>(Read(number)); }
};

TEST_F(HideActionTest, FieldListsResolveReferencesAndFullNames)
{
    const struct {
        const char* fields;
        Pairs read;
    } cases[] = {
        // A field merged with its widget is one form field.
        {"[20 0 R]", {{20, 20}}},
        // A field with two widget kids is one form field per widget.
        {"[22 0 R]", {{22, 21}, {22, 23}}},
        // A name leads down the tree one part per level; a parent name stands
        // for every terminal field below it.
        {"[(a.b)]", {{27, 27}}},
        {"[(a)]", {{27, 27}}},
        // Nothing is merged: the same field twice is listed twice.
        {"[(t) 20 0 R]", {{20, 20}, {20, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Load({std::string("<< /S /ResetForm /Fields ") + c.fields + " >>"});
        const std::vector<FormField::Ptr> fields = ReadFields();
        EXPECT_EQ(c.read, Numbers(fields));
    }
    // The form field is on the page that lists its widget.
    Load({"<< /S /ResetForm /Fields [(a.b) 20 0 R] >>"});
    const std::vector<FormField::Ptr> fields = ReadFields();
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(4u, fields[0]->GetPageADP().GetObjID().objNo);
    EXPECT_EQ(3u, fields[1]->GetPageADP().GetObjID().objNo);
    // No /Fields: no fields.
    Load({"<< /S /ResetForm >>"});
    EXPECT_TRUE(ReadFields().empty());
}

TEST_F(HideActionTest, FieldListsRefuseWhatTheyCannotResolve)
{
    const struct {
        const char* fields;
        ErrorCode code;
        const wchar_t* data;
    } cases[] = {
        // The first "a" matches and has no kid "c"; the second is not tried.
        {"[(a.c)]", ERR_PDF_STRUCTURE, L""},
        // Names match exactly.
        {"[(T)]", ERR_PDF_STRUCTURE, L""},
        {"[()]", ERR_PDF_STRUCTURE, L""},
        {"[(a.)]", ERR_PDF_STRUCTURE, L""},
        // An element of another kind, with its index.
        {"[20 0 R 5]", ERR_PDF_STRUCTURE, L"1"},
        // A widget on no page.
        {"[31 0 R]", ERR_WRONG_PARAM, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        Load({std::string("<< /S /ResetForm /Fields ") + c.fields + " >>"});
        const CEL::Error error = LastError([&] { ReadFields(); });
        EXPECT_EQ(Code(c.code), error.GetCode());
        EXPECT_EQ(c.data, error.GetData(0));
    }
}

TEST_F(HideActionTest, FieldListsWriteOneReferencePerFormField)
{
    Load({"<< /S /ResetForm /Fields [22 0 R (t)] >>"});
    const std::vector<FormField::Ptr> fields = ReadFields();
    const NamedAction any(m_Doc->GetCore(), "x");
    Action::FieldListPtr array(new ADP::Dictionary_Action::FieldList());
    any.FormWriteFields({}, array);
    EXPECT_TRUE(array->empty());
    any.FormWriteFields(fields, array);
    EXPECT_EQ(Canon("[22 0 R 22 0 R 20 0 R]"), ADP::Testing::Text(array->SaveSerialize()));

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { any.FormWriteFields(fields, Action::FieldListPtr()); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { any.FormWriteFields({FormField::Ptr()}, array); }).GetCode());
    EXPECT_EQ(3u, array->size());
}

TEST_F(HideActionTest, TargetsAreResolvedAndWrittenInKindOrder)
{
    Load({"<< /S /Hide /T 24 0 R >>", "<< /S /Hide /T (t) /H false >>", "<< /S /Hide /T [24 0 R (x) 21 0 R] >>"});

    const HideAction::Ptr square = ReadHide(10);
    ASSERT_TRUE(square);
    ASSERT_EQ(1u, square->GetAnnots().size());
    EXPECT_EQ(Annotation::Type::Square, square->GetAnnots()[0]->GetType());
    EXPECT_EQ(4u, square->GetAnnots()[0]->GetPageADP().GetObjID().objNo);
    EXPECT_TRUE(square->GetFields().empty());
    EXPECT_TRUE(square->GetFieldNames().empty());
    EXPECT_TRUE(square->IsHide());
    EXPECT_EQ(Canon("<< /Type /Action /S /Hide /T 24 0 R >>"), Written(*square));

    const HideAction::Ptr name = ReadHide(11);
    EXPECT_EQ(std::vector<std::wstring>{L"t"}, name->GetFieldNames());
    EXPECT_FALSE(name->IsHide());
    EXPECT_EQ(Canon("<< /Type /Action /S /Hide /T (t) /H false >>"), Written(*name));

    const HideAction::Ptr mixed = ReadHide(12);
    EXPECT_EQ(1u, mixed->GetAnnots().size());
    EXPECT_EQ((Pairs{{22, 21}}), Numbers(mixed->GetFields()));
    EXPECT_EQ(std::vector<std::wstring>{L"x"}, mixed->GetFieldNames());
    EXPECT_EQ(Canon("<< /Type /Action /S /Hide /T [24 0 R 21 0 R (x)] >>"), Written(*mixed));
    EXPECT_EQ(0u, m_Warnings.count);
}

TEST_F(HideActionTest, UnresolvableTargetsAreLeftOutWithAWarning)
{
    // An annotation on no page, a parent field (no widget of its own), a
    // reference to an object that is not there (a deleted annotation) and
    // no /T at all, which is how such a reference reads.
    Load({"<< /S /Hide /T [29 0 R (x) 99 0 R] >>", "<< /S /Hide /T 22 0 R >>", "<< /S /Hide /T 99 0 R >>",
          "<< /S /Hide >>"});
    const HideAction::Ptr listed = ReadHide(10);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->GetAnnots().empty());
    EXPECT_EQ(std::vector<std::wstring>{L"x"}, listed->GetFieldNames());
    for (COS::ObjNo number : {11, 12, 13}) {
        SCOPED_TRACE(number);
        const std::size_t before = m_Warnings.count;
        const HideAction::Ptr none = ReadHide(number);
        ASSERT_TRUE(none);
        EXPECT_TRUE(none->GetAnnots().empty());
        EXPECT_TRUE(none->GetFields().empty());
        EXPECT_LT(before, m_Warnings.count);
    }
}

TEST_F(HideActionTest, MalformedTargetsAndWrongListsAreRefused)
{
    Load({"<< /S /Hide /T [] >>", "<< /S /Hide /T 5 >>", "<< /S /Hide /T [5] >>", "<< /S /Named /N /X >>"});
    for (COS::ObjNo number : {10, 11, 12}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { ReadHide(number); }).GetCode());
    }
    const CEL::Error other = LastError([&] { HideAction(Dictionary(13), m_Doc->GetCore()); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), other.GetCode());
    EXPECT_EQ(L"9", other.GetData(0));

    const Document::Ptr first = m_Doc;
    const Core::Ptr core = first->GetCore();
    Load({"<< /S /ResetForm /Fields [22 0 R] >>"});
    const std::vector<FormField::Ptr> foreign = ReadFields();
    const std::vector<Annotation::Ptr> none;
    const struct {
        const char* name;
        std::vector<FormField::Ptr> fields;
        std::vector<std::wstring> names;
    } cases[] = {
        {"nothing to hide", {}, {}},
        {"an empty name", {}, {L"a", L""}},
        {"an empty field", {FormField::Ptr()}, {}},
        {"a field of another document", foreign, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Code(ERR_WRONG_PARAM),
                  LastError([&] { HideAction(core, none, c.fields, c.names, true); }).GetCode());
    }
}

TEST_F(HideActionTest, AMadeActionNamesTheWidgetAndWritesHOnlyWhenShowing)
{
    Load({"<< /S /ResetForm /Fields [22 0 R] >>"});
    const std::vector<FormField::Ptr> widgets = ReadFields();
    const HideAction one(m_Doc->GetCore(), {}, {widgets[0]}, {}, true);
    EXPECT_EQ(Canon("<< /Type /Action /S /Hide /T 21 0 R >>"), Written(one));
    const HideAction show(m_Doc->GetCore(), {}, widgets, {L"n"}, false);
    EXPECT_EQ(Canon("<< /Type /Action /S /Hide /T [21 0 R 23 0 R (n)] /H false >>"), Written(show));
    EXPECT_EQ(2u, show.GetFields().size());
    EXPECT_FALSE(show.IsHide());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
