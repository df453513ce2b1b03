// The form-field lists of a document or a page, over fake documents and pages
// that hand out real form-field objects.
#include "qvt/FieldLists.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "QvtTestSupport.h"
#include "pdl/ErrorCodes.h"

using namespace Talvorennick;
using QvtTest::Owned;
namespace DAL = PDL::DAL;
// The tests run the field-list template over in-memory pages, each described by the kinds of
// fields it holds. The fixture builds one fake document and wraps it, and its second page, in
// handle objects. The static calls of the template get these handles and answer through output
// arguments and an error handle, null on success. The document, its handle and the page handle
// share the same page objects, so a page marked damaged through one of them fails for the others
// too.
typedef DAL::FormField::Type Kind;

namespace {

// Carries nothing but its type, which the tests read back to tell which fields were picked.
struct TestField : DAL::FormField {
    explicit TestField(Type type) : FormField(type) {}
};

struct FakePage {
    std::vector<Kind> kinds;
    bool damaged = false; // a widget that belongs to no field

    // A new field object per call, as the document layer makes them.
    std::vector<DAL::FormField::Ptr> GetFormFields() const
    {
        // Thrown before a field is made, so a damaged page gives no partial list. The tests see
        // this error as code 3018.
        if (damaged)
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        std::vector<DAL::FormField::Ptr> fields;
        for (Kind kind : kinds)
            fields.push_back(boost::make_shared<TestField>(kind));
        return fields;
    }
};

struct FakeDocument {
    std::vector<boost::shared_ptr<FakePage>> pages;

    std::size_t GetPagesNum() const { return pages.size(); }
    // Page numbers start at 1: number 1 gives pages[0]. Number 0 wraps round to the largest
    // unsigned value, and at() throws for it as for a number past the last page.
    boost::shared_ptr<FakePage> GetPage(std::uint32_t number) const { return pages.at(number - 1); }
};

struct FakeDocumentHandle : QVT::Object {
    boost::shared_ptr<FakeDocument> m_Document;
};

struct FakePageHandle : QVT::Object {
    boost::shared_ptr<FakePage> m_Page;
};

typedef QVT::FieldLists<FakeDocumentHandle, FakePageHandle> Lists;

// Page 1: a text field and a check box; page 2: three radio buttons and the
// text field's second widget; page 3: nothing.
class QvtFieldLists : public ::testing::Test {
protected:
    QvtFieldLists()
    {
        auto document = boost::make_shared<FakeDocument>();
        document->pages.push_back(boost::make_shared<FakePage>());
        document->pages[0]->kinds = {Kind::Text, Kind::CheckBox};
        document->pages.push_back(boost::make_shared<FakePage>());
        document->pages[1]->kinds = {Kind::RadioButton, Kind::RadioButton, Kind::Text, Kind::RadioButton};
        document->pages.push_back(boost::make_shared<FakePage>());

        auto documentHandle = new FakeDocumentHandle;
        documentHandle->m_Document = document;
        m_Document.reset(QVT::ToHandle(documentHandle));
        auto pageHandle = new FakePageHandle;
        // The same page object as in the document, not a copy, so counts for the page and for the
        // document rest on the same data.
        pageHandle->m_Page = document->pages[1];
        m_Page2.reset(QVT::ToHandle(pageHandle));
        // Kept so that a test can change the pages after the handles have been made.
        m_Fake = document;
    }

    int Count(QVTHandle handle, Kind kind)
    {
        // Starts at a value no test expects, so a call that succeeds without writing the count is
        // noticed.
        int count = -1;
        Owned error(Lists::GetNumOfFields(handle, &count, kind));
        EXPECT_EQ(error, nullptr);
        return count;
    }

    boost::shared_ptr<FakeDocument> m_Fake;
    Owned m_Document;
    Owned m_Page2;
};

} // namespace

TEST_F(QvtFieldLists, CountsPerKindForDocumentAndPage)
{
    EXPECT_EQ(Count(m_Document.get(), Kind::RadioButton), 3);
    EXPECT_EQ(Count(m_Document.get(), Kind::Text), 2);
    EXPECT_EQ(Count(m_Document.get(), Kind::Signature), 0);
    EXPECT_EQ(Count(m_Page2.get(), Kind::RadioButton), 3);
    EXPECT_EQ(Count(m_Page2.get(), Kind::CheckBox), 0);
}

TEST_F(QvtFieldLists, RangeOfMatchingFields)
{
    QVTHandle handles[2] = {};
    // The range runs across pages: match 0 comes from page 1 and match 1 from page 2.
    ASSERT_EQ(Lists::GetFields(m_Document.get(), 0, 2, handles, Kind::Text), nullptr);
    Owned first(handles[0]), second(handles[1]);
    EXPECT_EQ(QVT::Cast<QVT::Field>(handles[0]).m_Field->GetType(), Kind::Text);
    EXPECT_NE(handles[0], handles[1]);

    QVTHandle third = nullptr;
    // Positions count matching fields only. Radio button 2 is the page's fourth field, since the
    // text field between the buttons is skipped.
    ASSERT_EQ(Lists::GetFields(m_Page2.get(), 2, 1, &third, Kind::RadioButton), nullptr);
    Owned thirdOwned(third);
    EXPECT_EQ(QVT::Cast<QVT::Field>(third).m_Field->GetType(), Kind::RadioButton);

    QVTHandle beyond = nullptr;
    // With three matches the last valid start is 2, so 3 is refused. The error's first value is
    // the start asked for, its third the number of matches.
    Owned error(Lists::GetFields(m_Page2.get(), 3, 1, &beyond, Kind::RadioButton));
    EXPECT_EQ(QvtTest::Code(error.get()), 2);
    EXPECT_EQ(QvtTest::Data(error.get(), 0, 0), L"3");
    EXPECT_EQ(QvtTest::Data(error.get(), 0, 2), L"3");
    EXPECT_EQ(beyond, nullptr);

    // No matching field at all: the range check reports the empty list.
    Owned none(Lists::GetFields(m_Document.get(), 0, 1, &beyond, Kind::Signature));
    EXPECT_EQ(QvtTest::Data(none.get(), 0, 0), L"0");
    EXPECT_EQ(QvtTest::Data(none.get(), 0, 1), L"1");
    EXPECT_EQ(QvtTest::Data(none.get(), 0, 2), L"0");
}

TEST_F(QvtFieldLists, AllMatchingFieldsAsMemory)
{
    QVTMemory memory = nullptr;
    ASSERT_EQ(Lists::GetAllFields(m_Document.get(), &memory, Kind::RadioButton), nullptr);
    Owned owned(memory);
    int length = 0;
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(QVTMemGetLen(memory, &length), nullptr);
    ASSERT_EQ(QVTMemGetBytes(memory, &bytes), nullptr);
    // Three handles of 8 bytes each, so the test expects 64-bit pointers.
    ASSERT_EQ(length, 3 * 8);
    QVTHandle handles[3];
    std::memcpy(handles, bytes, sizeof handles);
    for (QVTHandle h : handles) {
        EXPECT_EQ(QVT::Cast<QVT::Field>(h).m_Field->GetType(), Kind::RadioButton);
        // The handles copied out of the memory object are closed one by one, apart from the object
        // itself.
        QVTCloseHandle(h);
    }

    // A non-null marker, never dereferenced: finding null afterwards proves that the call wrote
    // it. No match is a success here, unlike in GetFields, where a range over an empty list is an
    // error.
    memory = reinterpret_cast<QVTMemory>(&length);
    ASSERT_EQ(Lists::GetAllFields(m_Page2.get(), &memory, Kind::ListBox), nullptr);
    EXPECT_EQ(memory, nullptr);
}

TEST_F(QvtFieldLists, ArgumentChecksInParameterOrder)
{
    struct Case {
        QVTHandle handle;
        int first, count;
        bool nullArray;
        std::wstring data1;
    };
    Owned string(QVT::ToHandle(new QVT::String(L"not a document")));
    // Each of the first four rows corrects one more argument than the row before, so the value
    // reported shows which check came first: handle, start, count, array. The last row has good
    // arguments but a handle of the wrong family, which is reported as "<null>" too.
    const Case cases[] = {
        {nullptr, -1, 0, true, L"<null>"},
        {m_Document.get(), -1, 0, true, L"-1"},
        {m_Document.get(), 0, 0, true, L"0"},
        {m_Document.get(), 0, 1, true, L"<null>"},
        {string.get(), 0, 1, false, L"<null>"},
    };
    for (const Case& c : cases) {
        QVTHandle slot = nullptr;
        Owned error(Lists::GetFields(c.handle, c.first, c.count, c.nullArray ? nullptr : &slot, Kind::Text));
        EXPECT_EQ(QvtTest::Count(error.get()), 1);
        EXPECT_EQ(QvtTest::Code(error.get()), 2);
        EXPECT_EQ(QvtTest::Data(error.get(), 0, 0), c.data1);
        EXPECT_EQ(slot, nullptr);
    }

    int count = -5;
    Owned nullHandle(Lists::GetNumOfFields(nullptr, &count, Kind::Text));
    Owned nullCount(Lists::GetNumOfFields(m_Document.get(), nullptr, Kind::Text));
    for (QVTError e : {nullHandle.get(), nullCount.get()})
        EXPECT_EQ(QvtTest::Code(e), 2);
    // Must stand before the next call, which sets the same variable to 0. A null handle is refused
    // with the count left untouched.
    EXPECT_EQ(count, -5);
    // A handle of another family: the count is 0 before the failure.
    Owned otherFamily(Lists::GetNumOfFields(string.get(), &count, Kind::Text));
    EXPECT_EQ(QvtTest::Code(otherFamily.get()), 2);
    EXPECT_EQ(count, 0);

    QVTMemory memory = nullptr;
    Owned allOther(Lists::GetAllFields(string.get(), &memory, Kind::Text));
    Owned allNull(Lists::GetAllFields(m_Page2.get(), nullptr, Kind::Text));
    EXPECT_EQ(QvtTest::Code(allOther.get()), 2);
    EXPECT_EQ(QvtTest::Code(allNull.get()), 2);
}

// A page failing part-way: its error comes back, the count holds 0 (not a
// partial sum) and no other output is written.
TEST_F(QvtFieldLists, FailureWhileCollectingWritesNothing)
{
    // Page 1 stays good and holds a text field, so a partial sum would be 1.
    m_Fake->pages[1]->damaged = true;

    int count = -5;
    Owned countError(Lists::GetNumOfFields(m_Document.get(), &count, Kind::Text));
    EXPECT_EQ(QvtTest::Code(countError.get()), 3018);
    EXPECT_EQ(count, 0);

    QVTHandle handle = nullptr;
    // Page 1 alone could fill this range, yet the call fails: the later page is read as well
    // before a handle is given out.
    Owned rangeError(Lists::GetFields(m_Document.get(), 0, 1, &handle, Kind::Text));
    EXPECT_EQ(QvtTest::Code(rangeError.get()), 3018);
    EXPECT_EQ(handle, nullptr);

    QVTMemory memory = nullptr;
    Owned allError(Lists::GetAllFields(m_Document.get(), &memory, Kind::Text));
    EXPECT_EQ(QvtTest::Code(allError.get()), 3018);
    EXPECT_EQ(memory, nullptr);
}
