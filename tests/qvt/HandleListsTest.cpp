// Lists of document objects handed out as handles.
#include "qvt/HandleLists.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <gtest/gtest.h>

#include "QvtTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/content/VectorToken.h"
#include "pdl/dal/document/Document.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/FormField.h"

using namespace Talvorennick;
using QvtTest::Owned;
namespace DAL = PDL::DAL;

namespace {

// Checks how lists of shared document objects become lists of handles, either written into the
// caller's array by ToHandles or packed into a memory handle by ToMemory. Both take the list by
// move, so a test that compares objects keeps a copy of the pointers first and then looks through
// the handles for the same addresses. A successful call empties the list, while a refused one must
// leave list and output as they were. Each handle handed out is closed on its own, and the last
// test uses a weak pointer to see when the final one lets its page go.
struct TestCheckBox : DAL::CheckBox {};
struct TestNote : DAL::StickyNote {};
struct TestPage : DAL::Page {};

typedef std::vector<DAL::CheckBox::Ptr> CheckBoxes;

// Each entry is a separate object, so its address alone tells which list position a handle came
// from.
CheckBoxes MakeCheckBoxes(std::size_t n)
{
    CheckBoxes list;
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(boost::make_shared<TestCheckBox>());
    return list;
}

const DAL::FormField* FieldOf(QVTHandle handle)
{
    return QVT::Cast<QVT::Field>(handle).m_Field.get();
}

// The entry a failing call throws.
CEL::Error ThrownEntry(const std::function<void()>& f)
{
    // Another exception type passes through and fails the test by itself. When nothing is thrown,
    // the failure is recorded and an empty entry returned, so the caller's checks still have
    // something to compare.
    try {
        f();
    } catch (const CEL::Errors& e) {
        EXPECT_EQ(e.size(), 1u);
        return e.at(0);
    }
    ADD_FAILURE() << "no exception";
    return CEL::Error(CEL::ErrorInfo(), nullptr, 0);
}

} // namespace

TEST(QvtHandleLists, ToHandlesFillsTheRequestedRange)
{
    CheckBoxes list = MakeCheckBoxes(5);
    // Copies the pointers, not the check boxes; without it nothing would be left to compare with
    // once the list is moved out.
    const CheckBoxes kept = list;
    QVTHandle handles[2] = {};
    // First 3 and count 2 of 5 entries take indexes 3 and 4, the furthest a range of two can
    // reach.
    QVT::ToHandles<CheckBoxes, QVT::Field>(std::move(list), 3, 2, handles);
    Owned first(handles[0]), second(handles[1]);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(FieldOf(handles[0]), kept[3].get());
    EXPECT_EQ(FieldOf(handles[1]), kept[4].get());
    EXPECT_EQ(FieldOf(handles[1])->GetType(), DAL::FormField::Type::CheckBox);
}

TEST(QvtHandleLists, ToHandlesRefusals)
{
    struct Case {
        std::size_t listSize, first, count;
        bool nullArray;
        std::vector<std::wstring> data;
    };
    // In the first case 4 + 2 = 6 passes the 5 entries, and the data gives first, count and size.
    // The last case has a first beyond the list too, but its count of 0 is what gets reported.
    const Case cases[] = {
        {5, 4, 2, false, {L"4", L"2", L"5"}},
        {0, 0, 1, false, {L"0", L"1", L"0"}},
        {5, 0, 0, true, {L"0"}}, // count 0 comes before the null array
        {0, 0, 0, false, {L"0"}},
        {5, 0, 1, true, {}},
        {5, 6, 0, false, {L"0"}},
    };
    for (const Case& c : cases) {
        CheckBoxes list = MakeCheckBoxes(c.listSize);
        QVTHandle handles[2] = {};
        const CEL::Error entry = ThrownEntry([&] {
            QVT::ToHandles<CheckBoxes, QVT::Field>(std::move(list), c.first, c.count,
                                                   c.nullArray ? nullptr : handles);
        });
        EXPECT_EQ(entry.GetCode(), "QVT::ErrorCode::wrongParam");
        // Slots past the expected data must read as empty, so surplus data fails the case as well.
        for (std::size_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(entry.GetData(slot), slot < c.data.size() ? c.data[slot] : L"") << c.first << c.count;
        // std::move is only a cast; the list is still full here because the refusal comes before
        // anything is taken from it.
        EXPECT_EQ(list.size(), c.listSize);
        EXPECT_EQ(handles[0], nullptr);
    }
}

TEST(QvtHandleLists, ToMemoryListsNewHandlesThatOutliveIt)
{
    std::vector<DAL::StickyNote::Ptr> notes{boost::make_shared<TestNote>(), boost::make_shared<TestNote>(),
                                             boost::make_shared<TestNote>()};
    const auto kept = notes;
    QVTMemory memory = nullptr;
    QVT::ToMemory<std::vector<DAL::StickyNote::Ptr>, QVT::Annot>(std::move(notes), &memory);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(notes.empty());

    int length = 0;
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(QVTMemGetLen(memory, &length), nullptr);
    ASSERT_EQ(QVTMemGetBytes(memory, &bytes), nullptr);
    // Three handles of 8 bytes each, which assumes 64-bit pointers.
    ASSERT_EQ(length, 24);
    QVTHandle handles[3];
    // The handles are copied out before the memory handle is closed, as the bytes are not to be
    // read after that.
    std::memcpy(handles, bytes, sizeof handles);
    QVTCloseHandle(memory); // frees the list only

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QVT::Cast<QVT::Annot>(handles[i]).m_Annotation.get(), kept[i].get());
        QVTCloseHandle(handles[i]);
    }
}

TEST(QvtHandleLists, ToMemoryOfAnEmptyListOrANullOutput)
{
    // Starts as a non-null value, so the null found afterwards must have been written by the call.
    QVTMemory memory = reinterpret_cast<QVTMemory>(&memory);
    QVT::ToMemory<CheckBoxes, QVT::Field>(CheckBoxes(), &memory);
    EXPECT_EQ(memory, nullptr);

    CheckBoxes list = MakeCheckBoxes(2);
    const CEL::Error entry = ThrownEntry([&] { QVT::ToMemory<CheckBoxes, QVT::Field>(std::move(list), nullptr); });
    EXPECT_EQ(entry.GetCode(), "QVT::ErrorCode::wrongParam");
    EXPECT_EQ(list.size(), 2u);
}

TEST(QvtHandleLists, NamesComeBackInCodeOrder)
{
    std::set<std::wstring> names{L"b", L"a", L"\u00e9", L"B"};
    QVTMemory memory = nullptr;
    QVT::ToMemory<std::set<std::wstring>, QVT::String>(std::move(names), &memory);
    Owned owned(memory);
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(QVTMemGetBytes(memory, &bytes), nullptr);
    QVTHandle handles[4];
    std::memcpy(handles, bytes, sizeof handles);
    std::vector<std::wstring> texts;
    for (QVTHandle h : handles)
        texts.push_back(QvtTest::TakeText(h));
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"B", L"a", L"b", L"\u00e9"}));
}

// Content objects keep their page alive; handles to one object are distinct.
TEST(QvtHandleLists, ContentObjectsKeepTheirPage)
{
    ASSERT_EQ(QVTInitialize(), nullptr);
    DAL::Core::Ptr core = boost::make_shared<DAL::Document>(DAL::DocumentOptions())->GetCore();
    DAL::Content::Ptr content = core->GetContent(core->PageList().at(0));
    const DAL::Token::OpIt painting =
        content->InsertOperator(content->OperatorList.end(), new PDL::ADP::Content::Operator_S());
    auto token = boost::make_shared<DAL::VectorToken>(core, content, painting);
    content.reset();
    core.reset();
    boost::shared_ptr<DAL::Page> page = boost::make_shared<TestPage>();
    boost::weak_ptr<DAL::Page> watch = page;
    // The same token twice: the two handles must differ although they stand for one object.
    std::vector<DAL::VectorToken::Ptr> tokens{token, token};

    QVTHandle handles[2] = {};
    QVT::ToHandles<std::vector<DAL::VectorToken::Ptr>, QVT::ContentObject>(page, std::move(tokens), 0, 2, handles);
    // From here only the handles can keep the page alive, since the test holds no more than a weak
    // pointer.
    page.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_NE(handles[0], handles[1]);
    EXPECT_EQ(QVT::Cast<QVT::ContentObject>(handles[0]).m_Token.get(), token.get());

    QVTCloseHandle(handles[0]);
    // The pointer from lock() ends with this statement, so it does not hold the page when the next
    // handle is closed.
    EXPECT_EQ(QVT::Cast<QVT::ContentObject>(handles[1]).m_Page, watch.lock());
    QVTCloseHandle(handles[1]);
    EXPECT_TRUE(watch.expired());
    // Lets go of the test's own token while the library is still initialized.
    token.reset();
    QVTUninitialize();
}
