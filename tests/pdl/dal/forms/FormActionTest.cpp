// The reset-form and submit-form actions as models: read from action
// dictionaries, made from values, written back, and the reset carried out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/FormActionSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/ResetFormAction.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

using ADP::Testing::Canon;
using ADP::Testing::Text;
// Reads reset-form and submit-form actions out of a small PDF, makes others from values, and
// compares their getters, their written dictionaries and the fields after a reset. Load builds the
// form fixture with the given action dictionaries as objects 50, 51 and so on, and replaces m_Doc.
// Read, ReadAs and Fields then work on that document, so Load has to come first in each test.
// Written serialises a dictionary made anew from the model, which is why the expected texts show
// normalised entries and not the input as it stood.
typedef SubmitFormAction::Format Format;
typedef SubmitFormAction::HTMLSubmitMethod Method;

class FormActionTest : public DalTest {
protected:
    void TearDown() override
    {
        // Released before the base class tears down, so that the fixture's document does not
        // outlive what DalTest set up.
        m_Doc.reset();
        DalTest::TearDown();
    }
    // The form fixture with the actions given as objects 50, 51, ...
    void Load(const std::vector<std::string>& actions)
    {
        // The counter gives each load a file name of its own (form1.pdf, form2.pdf), so a test can
        // load again while it still holds the document before.
        m_Doc = OpenBytes(FormFixture(actions), 0, "form" + std::to_string(++m_Count) + ".pdf");
    }
    Action::Ptr Read(COS::ObjNo number = 50)
    {
        // The factory picks the model class from the dictionary. Objects of the fixture have
        // generation 0, so the object number alone is enough to find one.
        return Action::Create(Action::DictionaryPtr(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0))),
                              m_Doc->GetCore());
    }
    template <class T>
    boost::shared_ptr<T> ReadAs(COS::ObjNo number = 50)
    {
        const boost::shared_ptr<T> action = boost::dynamic_pointer_cast<T>(Read(number));
        // A model of another class gives a null pointer. EXPECT only records the failure and the
        // test goes on, hence the ASSERT_TRUE on the result in the loops below.
        EXPECT_TRUE(action);
        return action;
    }
    static std::string Written(const Action& action) { return Text(action.MakeADPObject()->SaveSerialize()); }
    // The field objects of the page, in /Annots order.
    std::vector<FormField::Ptr> Fields() const { return m_Doc->GetPage(1)->GetFormFields(); }
    // The object numbers of the listed fields' dictionaries.
    static std::string Numbers(const std::vector<FormField::Ptr>& fields)
    {
        // Order and repeats are kept. The number is that of the field's dictionary, not of the
        // widget, so the radio widgets 14 and 15 both count as 13.
        std::string numbers;
        for (const FormField::Ptr& field : fields)
            numbers += (numbers.empty() ? "" : " ") + std::to_string(field->GetFieldADP().GetObjID().objNo);
        return numbers;
    }

    Document::Ptr m_Doc;
    int m_Count = 0;
};

TEST_F(FormActionTest, TheFactoryMakesTheFormActions)
{
    // The first string becomes object 50 and the second object 51.
    Load({"<< /S /ResetForm >>", "<< /S /SubmitForm /F (http://example.com/) >>"});
    const Action::Ptr reset = Read(50);
    const Action::Ptr submit = Read(51);
    EXPECT_TRUE(boost::dynamic_pointer_cast<ResetFormAction>(reset));
    EXPECT_EQ(Action::Type::ResetForm, reset->GetType());
    EXPECT_TRUE(boost::dynamic_pointer_cast<SubmitFormAction>(submit));
    EXPECT_EQ(Action::Type::SubmitForm, submit->GetType());
    const Action::DictionaryPtr dictionary(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(50, 0)));
    // The dictionary is a /ResetForm one. OtherAction refuses it although it is a valid action,
    // because that type has a model of its own, and SubmitFormAction refuses it for the wrong /S.
    // A null core is reported as a wrong parameter instead.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { OtherAction(dictionary, m_Doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { SubmitFormAction(dictionary, m_Doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ResetFormAction(dictionary, Core::Ptr()); }));
}

TEST_F(FormActionTest, FieldListsAreReadByReferenceAndByNameAndWrittenAsReferences)
{
    // Each row gives the entries put into the action, the mode and field numbers expected from
    // reading them, and the entries expected when the model is written. Bit 1 of /Flags means
    // exclude; include mode is written without /Flags.
    const struct {
        const char* entries;
        bool include;
        const char* fields;
        const char* written;
    } cases[] = {
        // No /Fields: every field, whatever /Flags says.
        {"", false, "", "/Flags 1"},
        {"/Flags 0", false, "", "/Flags 1"},
        // An empty list in include mode resets nothing, and stays so.
        {"/Fields []", true, "", "/Fields []"},
        {"/Fields [] /Flags 1", false, "", "/Fields [] /Flags 1"},
        // A parent name stands for its terminal fields, a group for each
        // widget; other bits of /Flags are not kept.
        {"/Fields [(form) 13 0 R] /Flags 7", false, "11 13 13", "/Fields [11 0 R 13 0 R 13 0 R] /Flags 1"},
        {"/Fields [(form.street) (langs)]", true, "11 17", "/Fields [11 0 R 17 0 R]"},
        // A widget stands for itself, under its field.
        {"/Fields [15 0 R]", true, "13", "/Fields [13 0 R]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        Load({std::string("<< /S /ResetForm ") + c.entries + " >>"});
        const auto action = ReadAs<ResetFormAction>();
        ASSERT_TRUE(action);
        EXPECT_EQ(c.include, action->GetInclude());
        // In the row with (form) and 13 0 R, the name leads to object 6, whose one kid is 11, and
        // the group 13 has two widgets, so the list reads "11 13 13".
        EXPECT_EQ(c.fields, Numbers(action->GetFields()));
        EXPECT_EQ(Canon(std::string("<< /Type /Action /S /ResetForm ") + c.written + " >>"), Written(*action));
    }
    // An element that is neither a field nor a name, and a name of no field.
    for (const char* fields : {"[11 0 R 7]", "[(form.nothing)]", "[(nothing)]"}) {
        SCOPED_TRACE(fields);
        Load({std::string("<< /S /ResetForm /Fields ") + fields + " >>"});
        // Names and references are resolved while the action is read, so Read itself fails and
        // there is no model that could carry an unresolved entry.
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(); }));
    }
}

TEST_F(FormActionTest, AResetActionMadeFromFields)
{
    Load({});
    const Core::Ptr core = m_Doc->GetCore();
    // The /Annots order is 11, 12, 14, 15, 16, 17, 18, 19. Index 0 is therefore the street field
    // and index 3 the second radio widget, whose field is 13.
    const std::vector<FormField::Ptr> fields = Fields();
    // An empty include list is refused when made from values, although a stored "/Fields []" is
    // read and kept as one.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ResetFormAction(core, {}, true); }));
    // A null entry is refused in exclude mode too.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ResetFormAction(core, {fields[0], FormField::Ptr()}, false); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { ResetFormAction(Core::Ptr(), {fields[0]}, true); }));
    // Excluding nothing covers every field. Made from values, this is written without /Fields,
    // unlike a stored "/Fields [] /Flags 1", which keeps its empty list.
    EXPECT_EQ(Canon("<< /Type /Action /S /ResetForm /Flags 1 >>"), Written(ResetFormAction(core, {}, false)));
    // The radio widget at index 3 is written as its field, 13 0 R, and not as 15 0 R.
    const ResetFormAction action(core, {fields[0], fields[3]}, true);
    EXPECT_TRUE(action.GetInclude());
    EXPECT_EQ(Canon("<< /Type /Action /S /ResetForm /Fields [11 0 R 13 0 R] >>"), Written(action));
}

TEST_F(FormActionTest, ResetPutsTheChosenFieldsBackToTheirDefaults)
{
    typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
    // Both helpers capture by reference and look at m_Doc when called, so after each Load they
    // show the new document.
    auto field = [&](COS::ObjNo number) {
        return ADP::Memory::SwapablePtr<FieldDict>(m_Doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    };
    // DAL::Text is spelled out because plain Text here is the serialising helper brought in from
    // ADP::Testing.
    auto text = [&] { return CEL::ToWStr(boost::dynamic_pointer_cast<DAL::Text>(Fields()[0])->GetText()); };

    // Include mode: only the listed text field.
    Load({"<< /S /ResetForm /Fields [(form.street)] >>"});
    ReadAs<ResetFormAction>()->Execute();
    // After the reset the stored /V string is gone and the field answers with its /DV, "x", in
    // place of "Main St".
    EXPECT_TRUE(field(11)->V_String.IsEmpty());
    EXPECT_EQ(L"x", text());
    EXPECT_FALSE(field(12)->V.IsEmpty());

    // Exclude mode: everything but the check box, the signature and the
    // buttons.
    Load({"<< /S /ResetForm /Fields [12 0 R 18 0 R 19 0 R 13 0 R] /Flags 1 >>"});
    // Objects 12, 18, 19 and 13 are listed and so left alone, which leaves the street text, the
    // combo box and the list box to be reset.
    ReadAs<ResetFormAction>()->Execute();
    EXPECT_EQ(L"x", text());
    EXPECT_FALSE(field(12)->V.IsEmpty());
    EXPECT_FALSE(field(18)->V_Signature.IsEmpty());

    // An empty include list resets nothing.
    Load({"<< /S /ResetForm /Fields [] >>"});
    // The empty list differs from a missing /Fields, which would stand for every field: here the
    // text keeps its /V.
    ReadAs<ResetFormAction>()->Execute();
    EXPECT_EQ(L"Main St", text());

    // In exclude mode a listed field of another document cannot be compared.
    Load({});
    // Load replaces m_Doc, so the first document is held here to keep the field taken from it
    // below in a living document.
    const Document::Ptr other = m_Doc;
    Load({"<< /S /ResetForm /Flags 1 >>"});
    ResetFormAction foreign(m_Doc->GetCore(), {other->GetPage(1)->GetFormFields()[0]}, false);
    // The constructor takes the foreign field without complaint; the mismatch comes out only when
    // Execute compares it with the fields of its own document.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { foreign.Execute(); }));
}

TEST_F(FormActionTest, SubmitFlagsFormatAndMethod)
{
    // PDF (256) wins over HTML (4), and HTML wins over XFDF (32): 36 is 32 + 4 and reads as HTML,
    // 260 is 256 + 4 and reads as PDF. The rows have no /Fields, so exclude mode adds bit 1 on
    // writing, as in 36 to 5 (4 + 1). For 65535 the result is 16383 - 4096 - 32 - 4 = 12251.
    const struct {
        const char* flags;
        Format format;
        Method method;
        const char* written;
    } cases[] = {
        {"0", Format::FDF, Method::POST, "/Flags 1"},
        {"8", Format::FDF, Method::GET, "/Flags 9"},
        {"32", Format::XFDF, Method::POST, "/Flags 33"},
        {"36", Format::HTML, Method::POST, "/Flags 5"},
        {"260", Format::PDF, Method::POST, "/Flags 257"},
        // Bits outside the mask go; the format bits that lose to PDF too.
        {"65535", Format::PDF, Method::GET, "/Flags 12251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Load({std::string("<< /S /SubmitForm /F (http://h/a) /Flags ") + c.flags + " >>"});
        const auto action = ReadAs<SubmitFormAction>();
        ASSERT_TRUE(action);
        EXPECT_EQ(c.format, action->GetFormat());
        EXPECT_EQ(c.method, action->GetHTMLSubmitMethod());
        EXPECT_FALSE(action->GetInclude());
        // The URL given as a plain string is written back as a file specification dictionary with
        // /FS /URL.
        EXPECT_EQ(Canon(std::string("<< /Type /Action /S /SubmitForm /F << /Type /Filespec /FS /URL /F (http://h/a) >> ") + c.written +
                        " >>"),
                  Written(*action));
    }
    Load({"<< /S /SubmitForm /F (http://h/a) /Flags 16383 >>"});
    const auto all = ReadAs<SubmitFormAction>();
    // 16383 sets the lowest 14 bits, so each of these options must read as true.
    EXPECT_TRUE(all->GetIncludeNoValueFields() && all->GetHTMLSubmitCoordinates() && all->GetFDFIncludeAppendSaves() &&
                all->GetFDFIncludeAnnotations() && all->GetCanonicalFormat() && all->GetFDFExcludeNonUserAnnots() &&
                all->GetFDFExcludeFKey() && all->GetFDFEmbedForm());
}

TEST_F(FormActionTest, SubmitURLFromAStringOrAURLFileSpecification)
{
    const struct {
        const char* f;
        const wchar_t* url;
    } cases[] = {
        {"(http://h/a%20b)", L"http://h/a%20b"},
        {"<< /FS /URL /F (https://h/%c3%a9) >>", L"https://h/%c3%a9"},
        {"()", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.f);
        Load({std::string("<< /S /SubmitForm /F ") + c.f + " /Fields [(agree)] >>"});
        const auto action = ReadAs<SubmitFormAction>();
        ASSERT_TRUE(action);
        // Percent escapes are kept as they stand: %20 is not turned into a space.
        EXPECT_EQ(c.url, action->GetURL());
        EXPECT_TRUE(action->GetInclude());
        EXPECT_EQ("12", Numbers(action->GetFields()));
    }
    Load({"<< /S /SubmitForm /F (http://h/a) >>", "<< /S /SubmitForm /F << /F (x.pdf) >> >>",
          "<< /S /SubmitForm /F << /Type /Filespec /FS /URL /F () >> >>", "<< /S /SubmitForm /F (http://h/%4) >>"});
    // Object 51 is a file specification without /FS /URL, and 52 has an empty URL, which is
    // refused there although the plain string "()" is accepted above. Object 53 ends in an
    // incomplete escape, "%4", and counts as a syntax error.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(51); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(52); }));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Read(53); }));
    // An empty include list stays an empty list, in the dictionary too.
    Load({"<< /S /SubmitForm /F (http://h/) /Fields [] >>"});
    EXPECT_EQ(Canon("<< /Type /Action /S /SubmitForm /F << /Type /Filespec /FS /URL /F (http://h/) >> /Fields [] >>"),
              Written(*Read()));
}

TEST_F(FormActionTest, ASubmitActionMadeFromValues)
{
    Load({});
    const Core::Ptr core = m_Doc->GetCore();
    const std::vector<FormField::Ptr> fields = Fields();
    auto make = [&](const std::wstring& url, const std::vector<FormField::Ptr>& list, bool include, Format format,
                    Method method) {
        // The fixed flags are, in order: fields without value on; then, after format and method,
        // coordinates off, append saves on, annotations, canonical format and non-user exclusion
        // off, F key exclusion on, embedded form off.
        return SubmitFormAction(core, url, list, include, true, format, method, false, true, false, false, false,
                                true, false);
    };
    // An empty URL is refused here, while reading accepts one given as an empty string.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { make(L"", {fields[0]}, true, Format::HTML, Method::GET); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { make(L"http://h/", {}, true, Format::HTML, Method::GET); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { make(L"http://h/", {FormField::Ptr()}, false, Format::HTML, Method::GET); }));

    // Flags 2126 is 2 (fields without value) + 4 (HTML) + 8 (GET) + 64 (append saves) + 2048 (no F
    // key), with no bit 1 because the list includes. In the URL the space is escaped, but #, [ and
    // ] stay.
    const SubmitFormAction action = make(L"http://h/a b#[x]", {fields[1]}, true, Format::HTML, Method::GET);
    EXPECT_EQ(Canon("<< /Type /Action /S /SubmitForm /F << /Type /Filespec /FS /URL /F (http://h/a%20b#[x]) >> "
                    "/Fields [12 0 R] /Flags 2126 >>"),
              Written(action));

    // Format and method are kept as given, and refused when written.
    const SubmitFormAction odd = make(L"http://h/", {}, false, static_cast<Format>(4), Method::POST);
    // Exactly one error is expected, and its first data item names the value that cannot be
    // written.
    const CEL::Errors errors = COS::Testing::ErrorsOf([&] { odd.MakeADPObject(); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_INCONSISTENCY), errors[0].GetCode());
    EXPECT_EQ(L"4", errors[0].GetData(0));
    // The method is checked even though the format is FDF and not HTML.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] {
                  make(L"http://h/", {}, false, Format::FDF, static_cast<Method>(2)).MakeADPObject();
              }));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
