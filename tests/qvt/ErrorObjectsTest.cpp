// Error, string and memory objects and their accessors, used while the library
// is stopped (none of these tests starts it).
#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "QvtTestSupport.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
using QvtTest::Owned;

namespace {

// The caller owns the new object and has to close the handle, which the tests leave to Owned.
QVTError MakeError(const CEL::Errors& errors)
{
    return QVT::ToHandle(new QVT::Error(errors));
}

// The two-entry list of the description example.
CEL::Errors TwoEntries()
{
    CEL::Errors errors(CEL::ErrorInfo("PDL::ERR_WRONG_PARAM"), "void F(int)", 88, 5);
    errors.AddBack(CEL::ErrorInfo("QVT::ErrorCode::unknown"), nullptr, 0);
    return errors;
}

QVTString MakeString(const std::wstring& text)
{
    return QVT::ToHandle(new QVT::String(text));
}

} // namespace

TEST(QvtErrorObject, ReadsEveryPartOfEachEntry)
{
    Owned error(MakeError(TwoEntries()));
    EXPECT_EQ(QvtTest::Count(error.get()), 2);
    // The two entries belong to different code families, so each index must be mapped by its own
    // text: 3008 for the PDL code, 1 for the layer's own.
    EXPECT_EQ(QvtTest::Code(error.get(), 0), 3008);
    EXPECT_EQ(QvtTest::Code(error.get(), 1), 1);
    EXPECT_EQ(QvtTest::Function(error.get(), 0), L"void F(int)");
    EXPECT_EQ(QvtTest::Function(error.get(), 1), L""); // a new, empty string
    // Starts at -1, a value neither entry has, so that the 0 read from the second entry is known
    // to have been written.
    int line = -1;
    QVTErrGetLineNo(error.get(), 0, &line);
    EXPECT_EQ(line, 88);
    QVTErrGetLineNo(error.get(), 1, &line);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(QvtTest::Data(error.get(), 0, 0), L"5");
    EXPECT_EQ(QvtTest::Data(error.get(), 0, 1), L"<null>"); // empty value: null, no handle
    EXPECT_EQ(QvtTest::Data(error.get(), 0, 3), L"<null>");
}

TEST(QvtErrorObject, DescriptionInBothForms)
{
    // A plain sentence of what failed (after the last entry) comes first.
    Owned error(MakeError(TwoEntries()));
    // The short form keeps all on one line and separates entries with "; ". Function, line and
    // data are left out where they are empty or 0, so the second entry shows its code alone.
    EXPECT_EQ(QvtTest::Description(error.get(), true),
              L"the call failed for a reason the library does not know. "
              L"#0: Code: PDL::ERR_WRONG_PARAM, Function: void F(int), Line: 88, Data1: 5; "
              L"#1: Code: QVT::ErrorCode::unknown");
    // The long form gives each part its own line, with the values aligned in one column, and ends
    // with a line break.
    EXPECT_EQ(QvtTest::Description(error.get(), false),
              L"the call failed for a reason the library does not know.\n"
              L"#0:\nCode:     PDL::ERR_WRONG_PARAM\nFunction: void F(int)\nLine:     88\nData1:    5\n"
              L"#1:\nCode:     QVT::ErrorCode::unknown\n");

    Owned codeOnly(MakeError(CEL::Errors(CEL::ErrorInfo("CEL::aborted"), nullptr, 0)));
    EXPECT_EQ(QvtTest::Description(codeOnly.get(), true), L"the operation was cancelled. #0: Code: CEL::aborted");
    EXPECT_EQ(QvtTest::Description(codeOnly.get(), false),
              L"the operation was cancelled.\n#0:\nCode:     CEL::aborted\n");

    // With no entry there is no code to describe, so even the opening sentence is missing.
    Owned empty(MakeError(CEL::Errors()));
    EXPECT_EQ(QvtTest::Description(empty.get(), true), L"");
    EXPECT_EQ(QvtTest::Count(empty.get()), 0);
}

// Each failing accessor call leaves its output as it was.
TEST(QvtErrorObject, FailingAccessorsWriteNothing)
{
    Owned error(MakeError(TwoEntries()));
    Owned string(MakeString(L"not an error"));
    const int sentinel = -77;

    int count = sentinel;
    // Three ways to fail: no handle, a handle of another family, and no output. The last has
    // nothing to compare; it only has to return.
    QVTErrGetNumOfEntries(nullptr, &count);
    QVTErrGetNumOfEntries(string.get(), &count);
    QVTErrGetNumOfEntries(error.get(), nullptr);
    EXPECT_EQ(count, sentinel);

    // The list has two entries, so 2 is the first index past the end; INT_MAX tests the far end of
    // the range.
    for (int index : {-1, 2, INT_MAX}) {
        QVTErrorCode code = sentinel;
        QVTErrGetCode(error.get(), index, &code);
        EXPECT_EQ(code, sentinel) << index;
        int line = sentinel;
        QVTErrGetLineNo(error.get(), index, &line);
        EXPECT_EQ(line, sentinel) << index;
        // The address of a local serves as a marker that no real handle can equal. It is only
        // compared, never used as an object.
        QVTString text = reinterpret_cast<QVTString>(&count);
        QVTErrGetFunc(error.get(), index, &text);
        EXPECT_EQ(text, reinterpret_cast<QVTString>(&count)) << index;
    }
    QVTErrorCode code = sentinel;
    QVTErrGetCode(string.get(), 0, &code);
    QVTErrGetCode(nullptr, 0, &code);
    EXPECT_EQ(code, sentinel);

    // An entry has four data slots, 0 to 3. An empty slot within that range gives null, as the
    // first test shows, whereas an index outside it leaves the output alone.
    for (int dataIndex : {-1, 4}) {
        QVTString text = reinterpret_cast<QVTString>(&count);
        QVTErrGetData(error.get(), 0, dataIndex, &text);
        EXPECT_EQ(text, reinterpret_cast<QVTString>(&count)) << dataIndex;
    }

    QVTString text = reinterpret_cast<QVTString>(&count);
    QVTErrGetDesc(string.get(), 1, &text);
    QVTErrGetDesc(nullptr, 1, &text);
    EXPECT_EQ(text, reinterpret_cast<QVTString>(&count));
}

TEST(QvtStringObject, CharactersAndLength)
{
    Owned hello(MakeString(L"h\u00e9llo"));
    // The accented letter counts as one character, so the length is 5.
    int length = -1;
    QVTStrGetLen(hello.get(), &length);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(QvtTest::Text(hello.get()), L"h\u00e9llo");

    Owned empty(MakeString(L""));
    const wchar_t* chars = nullptr;
    QVTStrGetChars(empty.get(), &chars);
    // An empty string still hands out a valid pointer to a terminator, so callers can read it
    // without a null check.
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars[0], L'\0');
    QVTStrGetLen(empty.get(), &length);
    EXPECT_EQ(length, 0);

    // Another family leaves the outputs untouched.
    Owned error(MakeError(CEL::Errors()));
    length = -1;
    chars = nullptr;
    QVTStrGetLen(error.get(), &length);
    QVTStrGetChars(error.get(), &chars);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(chars, nullptr);
}

TEST(QvtStringObject, FromNarrowText)
{
    // A null pointer becomes an empty text.
    EXPECT_EQ(QVT::String(static_cast<const char*>(nullptr)).m_Text, L"");
    EXPECT_EQ(QVT::String("void f()").m_Text, L"void f()");
}

TEST(QvtMemoryObject, ReadsTheStringOrTheBlock)
{
    // A memory object can be built from a string or from a block; both are read through the same
    // two calls, which return null on success.
    Owned fromString(QVT::ToHandle(new QVT::Memory(std::string("abc", 3))));
    int length = -1;
    const unsigned char* bytes = nullptr;
    EXPECT_EQ(QVTMemGetLen(fromString.get(), &length), nullptr);
    EXPECT_EQ(QVTMemGetBytes(fromString.get(), &bytes), nullptr);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);

    PDL::MemoryObject block;
    block.Realloc(4, 0x5A);
    // Taken before the move. The comparison below then shows that the object took over the block
    // itself and did not copy its bytes.
    const unsigned char* blockBytes = block.GetBytes();
    Owned fromBlock(QVT::ToHandle(new QVT::Memory(std::move(block))));
    EXPECT_EQ(QVTMemGetLen(fromBlock.get(), &length), nullptr);
    EXPECT_EQ(QVTMemGetBytes(fromBlock.get(), &bytes), nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(bytes, blockBytes);

    Owned empty(QVT::ToHandle(new QVT::Memory(std::string())));
    // Set to something other than null first, so the null below proves that the call wrote it.
    // Unlike an empty string, empty memory has no pointer to hand out.
    bytes = reinterpret_cast<const unsigned char*>("x");
    EXPECT_EQ(QVTMemGetLen(empty.get(), &length), nullptr);
    EXPECT_EQ(QVTMemGetBytes(empty.get(), &bytes), nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(bytes, nullptr);
}

TEST(QvtMemoryObject, FailuresComeBackAsErrorObjects)
{
    Owned string(MakeString(L"text"));
    int length = -1;
    // Unlike the error and string accessors, these calls return an error object. The wrong family
    // shows up as std::bad_cast, which has no number of its own and so gives 4001.
    Owned wrongFamily(QVTMemGetLen(string.get(), &length));
    ASSERT_NE(wrongFamily, nullptr);
    EXPECT_EQ(QvtTest::Count(wrongFamily.get()), 1);
    EXPECT_EQ(QvtTest::Code(wrongFamily.get()), 4001);
    EXPECT_NE(QvtTest::Description(wrongFamily.get(), true).find(L"Code: std::bad_cast"), std::wstring::npos);
    EXPECT_NE(QvtTest::Function(wrongFamily.get()).find(L"QVTMemGetLen"), std::wstring::npos);
    EXPECT_EQ(length, -1);

    // Missing arguments give the wrong-parameter code 2 instead, whether the handle or the output
    // is null.
    Owned nullMemory(QVTMemGetBytes(nullptr, nullptr));
    EXPECT_EQ(QvtTest::Code(nullMemory.get()), 2);
    Owned memory(QVT::ToHandle(new QVT::Memory(std::string("a"))));
    Owned nullOutput(QVTMemGetLen(memory.get(), nullptr));
    EXPECT_EQ(QvtTest::Code(nullOutput.get()), 2);
    // The space before the name and the parenthesis after it show that the entry holds the full
    // signature.
    EXPECT_NE(QvtTest::Function(nullOutput.get()).find(L" QVTMemGetLen("), std::wstring::npos);
}

TEST(QvtHandles, CloseNullAndEveryValueFamily)
{
    // Counts are compared with this starting value, so objects alive elsewhere in the process do
    // not disturb the test.
    const long live = QVT::Object::LiveCount();
    QVTCloseHandle(nullptr);
    EXPECT_EQ(QVT::Object::LiveCount(), live);
    // Each entry makes its object only when called, so the count can be read around a single
    // creation and a single close.
    const std::vector<std::pair<const char*, std::function<QVTHandle()>>> families = {
        {"error", [] { return MakeError(TwoEntries()); }},
        {"string", [] { return MakeString(L"x"); }},
        {"memory", [] { return QVT::ToHandle(new QVT::Memory(std::string())); }},
        {"bitmap", [] { return QVT::ToHandle(new QVT::Bitmap()); }},
        {"signature status", [] { return QVT::ToHandle(new QVT::SigStatus(PDL::COS::SigStatus())); }},
    };
    for (const auto& family : families) {
        QVTHandle handle = family.second();
        EXPECT_EQ(QVT::Object::LiveCount(), live + 1) << family.first;
        QVTCloseHandle(handle);
        EXPECT_EQ(QVT::Object::LiveCount(), live) << family.first;
    }
}

// The three catch clauses of every C function.
TEST(QvtFrame, TurnsWhatIsThrownIntoAnErrorObject)
{
    // A body that throws nothing gives null, which is how success is reported.
    Owned none(QVT::Run("void F()", 10, [] {}));
    EXPECT_EQ(none, nullptr);

    CEL::Errors thrown(CEL::ErrorInfo("PDL::ERR_PDF_SYNTAX"), "void G()", 5, "x");
    thrown.AddBack(CEL::ErrorInfo("CEL::aborted"), "void H()", 6);
    // A thrown error list passes through unchanged: the description shows G and H with their own
    // lines, and nothing of the F and 10 given here.
    Owned errors(QVT::Run("void F()", 10, [&] { throw thrown; }));
    EXPECT_EQ(QvtTest::Description(errors.get(), true),
              L"the operation was cancelled. #0: Code: PDL::ERR_PDF_SYNTAX, Function: void G(), Line: 5, Data1: x; "
              L"#1: Code: CEL::aborted, Function: void H(), Line: 6");

    // For a standard exception the frame builds the entry itself: the class name becomes the code,
    // the message goes into Data2, and function and line are those given to Run.
    Owned standard(QVT::Run("void F()", 10, [] { throw std::out_of_range("too far"); }));
    EXPECT_EQ(QvtTest::Description(standard.get(), true),
              L"the call failed. #0: Code: std::out_of_range, Function: void F(), Line: 10, Data2: too far");
    EXPECT_EQ(QvtTest::Code(standard.get()), 4001);

    // Anything else that is thrown loses its value: the 42 appears nowhere, only the unknown code
    // with the place.
    Owned other(QVT::Run("void F()", 10, [] { throw 42; }));
    EXPECT_EQ(QvtTest::Description(other.get(), true),
              L"the call failed for a reason the library does not know. "
              L"#0: Code: QVT::ErrorCode::unknown, Function: void F(), Line: 10");
    EXPECT_EQ(QvtTest::Code(other.get()), 1);
}

TEST(QvtFrame, CountsBeyondTheIntRangeAreRefused)
{
    EXPECT_EQ(QVT::ToInt(static_cast<std::size_t>(INT_MAX), "f", 1), INT_MAX);
    try {
        // The sum is made in std::size_t, so it does not overflow: 2147483647 + 1 reaches the
        // function as 2147483648, the value expected in Data1.
        QVT::ToInt(static_cast<std::size_t>(INT_MAX) + 1, "f", 1);
        // Reached only if the call returns; without it a missing exception would let the test
        // pass.
        FAIL() << "no exception";
    } catch (const CEL::Errors& e) {
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].GetCode(), "QVT::ErrorCode::operationNotAvailable");
        EXPECT_EQ(e[0].GetData(0), L"2147483648");
    }
}
