// The form-field lists of documents, through the C interface.
#include <functional>
#include <string>
#include <vector>

#include "DocHandleTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormField.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using QvtTest::Code;
using QvtTest::Data;
using QvtTest::Owned;
using QvtTest::WrongParam;

namespace {

// Checks the form-field functions of the C interface on a form of fifteen fields and on a document
// with none. The fixture builds both documents and a page handle, and reduces a field handle to
// the widget beneath it. The tests first pin the counts, then use those numbers as array sizes and
// limits for the range calls. Lists obtained by different calls are compared widget by widget, so
// their order counts as well as their content.
class QvtDocFields : public QvtTest::DocHandleTest {
protected:
    QVTDocument Form() { return Open(PDL::COS::Testing::ReadFile(PDL::COS::Testing::DataFile("qpdf-field-types.pdf"))); }
    // The catalog has no /AcroForm and the page no /Annots, so there is nothing to list. /Size 4
    // covers objects 1 to 3 and the free entry 0.
    QVTDocument Empty()
    {
        PDL::COS::Testing::PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>")
            .XRef("/Size 4 /Root 1 0 R");
        return Open(pdf.Text(), "empty.pdf");
    }
    QVTHandle PageOf(QVTDocument document)
    {
        return Keep(QVT::Release(std::unique_ptr<QVT::Page>(new QVT::Page(Doc(document).GetPage(1)))));
    }
    // Each call gives out handles that are owned and closed separately, so handle values say
    // nothing about sameness; the widget's reference does. The argument must be a live field
    // handle, since the cast result is used at once.
    static const void* WidgetOf(QVTField field)
    {
        return QVT::Cast<QVT::Field>(field).m_Field->GetWidgetADP().GetRef();
    }
};

TEST_F(QvtDocFields, CountsOfEveryKindOnTheDocumentAndOnAPage)
{
    const QVTDocument doc = Form();
    const QVTHandle page = PageOf(doc);
    int count = -1;
    ASSERT_EQ(QVTDocGetNumOfFields(doc, &count), nullptr);
    EXPECT_EQ(count, 15);

    struct Case {
        const char* name;
        QVTError (*countOf)(QVTHandle, int*);
        int expected;
    };
    // The kinds add up to the whole list: 2 + 3 + 1 + 3 + 6 + 0 + 0 = 15. The page must give the
    // same numbers as the document.
    const std::vector<Case> cases = {
        {"text", QVTDocGetNumOfTextBoxFields, 2},       {"combo", QVTDocGetNumOfComboBoxFields, 3},
        {"list", QVTDocGetNumOfListBoxFields, 1},       {"check", QVTDocGetNumOfCheckBoxFields, 3},
        {"radio", QVTDocGetNumOfRadioButtonFields, 6},  {"push", QVTDocGetNumOfPushButtonFields, 0},
        {"signature", QVTDocGetNumOfSignatureFields, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QVTHandle handle : {doc, page}) {
            // Reset before each call, or a function that writes nothing could pass on the previous
            // count.
            count = -1;
            ASSERT_EQ(c.countOf(handle, &count), nullptr);
            EXPECT_EQ(count, c.expected);
        }
    }

    // A kind function refuses a handle of another family; the functions over
    // every kind take documents only. The kind function's count reads 0.
    count = -1;
    Owned other(QVTDocGetNumOfTextBoxFields(Keep(QVT::Release(std::unique_ptr<QVT::Field>(
                                                 new QVT::Field(Doc(doc).GetPage(1)->GetFormFields()[0])))),
                                             &count));
    EXPECT_EQ(Code(other.get()), WrongParam);
    // The -1 set before the call shows that the refused call itself wrote this 0.
    EXPECT_EQ(count, 0);
    // The same page handle was accepted by the kind functions above; here it fails with a code
    // other than WrongParam.
    Owned notDocument(QVTDocGetNumOfFields(page, &count));
    EXPECT_EQ(Code(notDocument.get()), 4001);
}

TEST_F(QvtDocFields, RangesAndTheMemoryListAgree)
{
    const QVTDocument doc = Form();
    QVTField all[15] = {};
    ASSERT_EQ(QVTDocGetFields(doc, 0, 15, all), nullptr);
    std::vector<Owned> owned(all, all + 15);

    QVTMemory memory = nullptr;
    ASSERT_EQ(QVTDocGetAllFields(doc, &memory), nullptr);
    Owned memoryOwned(memory);
    int length = 0;
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(QVTMemGetLen(memory, &length), nullptr);
    ASSERT_EQ(QVTMemGetBytes(memory, &bytes), nullptr);
    // The length is in bytes, not fields: the memory holds a plain array of handles.
    ASSERT_EQ(length, static_cast<int>(15 * sizeof(QVTHandle)));
    const QVTHandle* listed = reinterpret_cast<const QVTHandle*>(bytes);
    for (int i = 0; i < 15; ++i) {
        // The listed handles need closing one by one, apart from the memory object that carries
        // them.
        Owned handle(listed[i]);
        EXPECT_EQ(WidgetOf(listed[i]), WidgetOf(all[i])) << i;
    }

    QVTField two[2] = {};
    // The last range that fits: 13 + 2 = 15, so the second handle is index 14 of the whole list.
    ASSERT_EQ(QVTDocGetFields(doc, 13, 2, two), nullptr);
    Owned a(two[0]), b(two[1]);
    EXPECT_EQ(WidgetOf(two[1]), WidgetOf(all[14]));

    // The radio buttons alone, in the same order as in the whole list.
    QVTField radios[6] = {};
    ASSERT_EQ(QVTDocGetRadioButtonFields(doc, 0, 6, radios), nullptr);
    std::vector<Owned> radiosOwned(radios, radios + 6);
    EXPECT_EQ(WidgetOf(radios[0]), WidgetOf(all[1]));
    EXPECT_EQ(QVT::Cast<QVT::Field>(radios[5]).m_Field->GetType(), PDL::DAL::FormField::Type::RadioButton);

    struct Case {
        const char* name;
        int first;
        int count;
        std::vector<std::wstring> data;
    };
    // The data names the offending values: 14 + 2 = 16 passes the end, so first, count and list
    // length are reported; a bad count or first is reported alone.
    const std::vector<Case> refused = {
        {"beyond the list", 14, 2, {L"14", L"2", L"15"}},
        {"count 0", 0, 0, {L"0"}},
        {"first -1", -1, 1, {L"-1"}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        QVTField untouched[2] = {nullptr, nullptr};
        Owned error(QVTDocGetFields(doc, c.first, c.count, untouched));
        ASSERT_EQ(Code(error.get()), WrongParam);
        for (std::size_t i = 0; i < c.data.size(); ++i)
            EXPECT_EQ(Data(error.get(), 0, static_cast<int>(i)), c.data[i]);
        EXPECT_EQ(untouched[0], nullptr);
    }
}

TEST_F(QvtDocFields, ADocumentWithoutForm)
{
    const QVTDocument doc = Empty();
    int count = -1;
    ASSERT_EQ(QVTDocGetNumOfFields(doc, &count), nullptr);
    EXPECT_EQ(count, 0);
    // A non-null start value proves that an empty list is reported as success with null written,
    // not as an empty memory object.
    QVTMemory memory = reinterpret_cast<QVTMemory>(1);
    ASSERT_EQ(QVTDocGetAllFields(doc, &memory), nullptr);
    EXPECT_EQ(memory, nullptr);
    memory = reinterpret_cast<QVTMemory>(1);
    ASSERT_EQ(QVTDocGetAllComboBoxFields(doc, &memory), nullptr);
    EXPECT_EQ(memory, nullptr);
    QVTField field = nullptr;
    Owned error(QVTDocGetFields(doc, 0, 1, &field));
    EXPECT_EQ(Code(error.get()), WrongParam);
    // The third data string is the list length, here 0, so even the smallest range is beyond the
    // end.
    EXPECT_EQ(Data(error.get(), 0, 2), L"0");
    Owned nullDocument(QVTDocGetAllFields(nullptr, &memory));
    EXPECT_EQ(Code(nullDocument.get()), WrongParam);
}

} // namespace

} // namespace QVT_UNITY_ID
