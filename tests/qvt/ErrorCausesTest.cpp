// Errors that say which argument or what failed: a failed argument check
// names the argument by its position, a file that cannot be opened or made
// gives the file codes with the path and the system's reason, and the
// description opens with a plain sentence.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {

namespace QVT_UNITY_ID {
namespace {

// Each test gets its own instance, and with it a new document, that document's only page and, on
// request, a bitmap. The calls under test run on these valid objects, so that the one bad argument
// or path in a call is the only cause of its error.
class QvtErrorCauses : public DocTest {
protected:
    // Runs the base set-up first, then makes the document and fetches its page. A fatal failure in
    // here makes gtest skip the test body, so tests use m_Doc and m_Page without checking them.
    void SetUp() override
    {
        DocTest::SetUp();
        QVTDocument raw = nullptr;
        ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        // Handed over before the page is fetched: if the next assertion returns early, the
        // document already has its owner.
        m_Doc.reset(raw);
        QVTPage page = nullptr;
        // The range 1, 1 yields a single page, so the address of one variable can stand in for the
        // output array.
        ASSERT_EQ(Failure(QVTDocGetPages(raw, 1, 1, &page)), "");
        m_Page.reset(page);
    }

    // A gray bitmap of the page, kept until the test ends.
    QVTBitmap RenderedPage()
    {
        QVTBitmap rendered = nullptr;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a handle. After a failed render the test goes on with
        // whatever the output holds.
        EXPECT_EQ(Failure(QVTPageRender(m_Page.get(), 10, 10, 0, 0, nullptr, 0, 0, 612, 792, 0, 0, 612, 792, 0, 0, 0,
                                        &rendered, nullptr, nullptr)),
                  "");
        // The fixture keeps the handle and the caller only borrows it. A second call within one
        // test would replace the bitmap handed out before.
        m_Bitmap.reset(rendered);
        return rendered;
    }

    // Members are destroyed in the reverse of this order: the bitmap first, then the page, and the
    // document they came from last. Keep the document in front.
    Owned m_Doc, m_Page, m_Bitmap;
};

// Cuts each wide character down to one char, which keeps plain ASCII text only. It serves the
// messages of failed expectations and no comparison.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Data4 as the error object hands it out: what a caller reads.
std::wstring RawData4(QVTError error)
{
    // Index 3 is the fourth data slot of the first entry. The text starts as null because a
    // failing accessor leaves its output alone.
    QVTString text = nullptr;
    QVTErrGetData(error, 0, 3, &text);
    return TakeText(text);
}

// Runs a table of calls with one argument to blame in each, then checks that the error has a
// single entry with the wrong-parameter code, the refused value in Data1 and the argument's
// position in Data4.
TEST_F(QvtErrorCauses, AFailedArgumentCheckNamesTheArgument)
{
    QVTDocument d = m_Doc.get();
    QVTDocument made = nullptr;
    QVTDestination destination = nullptr;
    QVTAction action = nullptr;
    QVTPage pages[1] = {nullptr};
    QVTField fields[1] = {nullptr};
    // Serves as input, not output: a list that is there but whose only element is null.
    QVTAnnot annots[1] = {nullptr};
    Owned remote;
    {
        QVTDestination raw = nullptr;
        // The window case needs a valid remote destination, or its window value 7 would not be the
        // argument to blame.
        ASSERT_EQ(Failure(QVTDocCreateNamedRemoteDest(d, L"there", &raw)), "");
        remote.reset(raw);
    }
    struct Case {
        const char* what;
        // The call is stored and runs later inside the loop, under its own trace. The lambdas
        // capture the locals by reference, so those must be declared before the table and live as
        // long as it.
        std::function<QVTError()> call;
        std::wstring data1; // "<null>" for none
        // Counted from 1 with the document handle included: in QVTDocGetTitle(d, nullptr) the null
        // output is argument 2.
        int position;
    };
    // The value in Data1 depends on the check. A plain null pointer gives "<null>" and a bad
    // number gives its digits, as 99 for the fit type in third place. In the list helpers both a
    // missing array behind a count of 1 and a null element give "0", at the position of the array.
    const std::vector<Case> cases = {
        // Checks in the C function itself, by the parameter they test.
        {"null output last", [&] { return QVTDocCreate(nullptr, 0, 0, nullptr); }, L"<null>", 4},
        {"value with its data", [&] { return QVTDocCreate(nullptr, -1, 0, &made); }, L"-1", 2},
        {"null path first", [&] { return QVTDocOpenFromFile(nullptr, 1, 0, 0, nullptr, &made, nullptr, nullptr); },
         L"<null>", 1},
        {"null array", [&] { return QVTDocGetPages(d, 1, 1, nullptr); }, L"<null>", 4},
        // A value found out of range after the checks.
        {"fit type", [&] { return QVTDocCreateExplicitRemoteDest(d, 1, 99, 0, 0, 0, 0, NAN, &destination); },
         L"99", 3},
        // Helpers shared by families of functions.
        {"window", [&] { return QVTDocCreateRemoteGoToAction(d, L"r.pdf", remote.get(), 7, &action); }, L"7", 4},
        {"list count", [&] { return QVTDocCreateHideAction(d, -1, nullptr, 0, nullptr, 0, nullptr, 1, &action); },
         L"-1", 2},
        {"list array missing", [&] { return QVTDocCreateResetFormAction(d, 1, nullptr, 1, &action); }, L"0", 3},
        {"list element null", [&] { return QVTDocCreateHideAction(d, 1, annots, 0, nullptr, 0, nullptr, 1, &action); },
         L"0", 3},
        {"information output", [&] { return QVTDocGetTitle(d, nullptr); }, L"<null>", 2},
        {"field list first", [&] { return QVTDocGetTextBoxFields(d, -1, 1, fields); }, L"-1", 2},
        {"field list array", [&] { return QVTDocGetTextBoxFields(d, 1, 1, nullptr); }, L"<null>", 4},
        {"page list output", [&] { return QVTDocGetAllPages(d, nullptr); }, L"<null>", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owned error(c.call());
        // Fatal, since the accessors below have nothing to read without an error object. It ends
        // the whole test, so later cases do not run.
        ASSERT_NE(nullptr, error.get());
        EXPECT_EQ(1, Count(error.get()));
        EXPECT_EQ(QVT_ERR_WRONG_PARAM, Code(error.get()));
        // The data the function lists stay in their slots; the position is Data4.
        EXPECT_EQ(c.data1, Data(error.get(), 0, 0));
        EXPECT_EQ(std::to_wstring(c.position), RawData4(error.get()));
        // Finding the text at offset 0 means that the description starts with it. For position 4
        // it begins "argument 4 of the call is NULL or out of its range. #0: Code:
        // QVT::ErrorCode::wrongParam".
        EXPECT_EQ(0u, Description(error.get(), true)
                          .find(L"argument " + std::to_wstring(c.position) + L" of the call is NULL or out of its range. "
                                L"#0: Code: QVT::ErrorCode::wrongParam"))
            << Narrow(Description(error.get(), true));
    }
    // A refused call must leave its output as it was, here null.
    EXPECT_EQ(nullptr, action);
    EXPECT_EQ(nullptr, destination);
    EXPECT_EQ(nullptr, pages[0]);

    // A check of several outputs at once says by its four data which failed.
    QVTSquareAnnot square = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRootSquareAnnot(m_Page.get(), 10, 10, 50, 50, L"sq", &square)), "");
    Owned ownedSquare(square);
    double value = 0;
    // The second and fourth outputs are missing, which gives the data 0 1 0 1: a 1 marks each null
    // one. Both given outputs may share one variable, as nothing is to be written.
    Owned several(QVTAnnotGetRect(square, &value, nullptr, &value, nullptr));
    EXPECT_EQ(L"0 1 0 1", JoinedData(several.get()));
    // Data4 is 1 here too, but as a flag for the fourth output and not as "argument 1". The
    // position must therefore come out as 0, and the sentence says "an argument" without a number.
    EXPECT_EQ(0, Position(several.get()));
    EXPECT_EQ(0u, Description(several.get(), true).find(L"an argument of the call is NULL or out of its range. "));
}

// Covers both directions, reading a file that is missing and writing into a folder that is
// missing. Each must report the same system reason under its own code, open or save, with the path
// in Data1.
TEST_F(QvtErrorCauses, FilesThatCannotBeOpenedOrMadeNameThePathAndTheReason)
{
    // Neither path is created in this test. The second lacks its parent folders as well, so that
    // making the file fails with the same ENOENT as opening the first.
    const std::string missing = Scratch("no-such.pdf");
    const std::string nowhere = Scratch("no/such/folder/out.pdf");
    // Widened char by char to match the path in Data1, which works as long as the scratch path is
    // ASCII.
    const std::wstring wideMissing(missing.begin(), missing.end()), wideNowhere(nowhere.begin(), nowhere.end());
    QVTDocument document = nullptr;
    QVTFileAttachmentAnnot attachment = nullptr;
    QVTPDFBitmap bitmap = nullptr;
    const QVTBitmap rendered = RenderedPage();
    const std::string nowherePng = Scratch("no/such/folder/out.png");
    struct Case {
        const char* what;
        std::function<QVTError()> call;
        int code;
        // Built at run time from the scratch folder, so it has to own its text; the sentences are
        // literals and can stay pointers.
        std::wstring path;
        const wchar_t* sentence;
    };
    const std::vector<Case> cases = {
        {"open", [&] { return QVTDocOpenFromFile(missing.c_str(), 1, 0, 0, nullptr, &document, nullptr, nullptr); },
         QVT_ERR_PDL_FILE_OPEN, wideMissing, L"the file cannot be opened: No such file or directory. "},
        {"save to a folder that is not there",
         [&] { return QVTDocSaveToFile(m_Doc.get(), nowhere.c_str(), nullptr, nullptr); }, QVT_ERR_PDL_FILE_SAVE,
         wideNowhere, L"the file cannot be written: No such file or directory. "},
        {"attach",
         [&] {
             return QVTPageCreateRootFileAttachmentAnnot(m_Page.get(), 10, 10, 30, 30, missing.c_str(), nullptr, L"a",
                                                         &attachment);
         },
         QVT_ERR_PDL_FILE_OPEN, wideMissing, L"the file cannot be opened: No such file or directory. "},
        {"image", [&] { return QVTDocAddBitmapFromFile(m_Doc.get(), missing.c_str(), &bitmap); },
         QVT_ERR_PDL_FILE_OPEN, wideMissing, L"the file cannot be opened: No such file or directory. "},
        {"bitmap into a folder that is not there", [&] { return QVTBitmapSaveToFile(rendered, nowherePng.c_str()); },
         QVT_ERR_PDL_FILE_SAVE, std::wstring(nowherePng.begin(), nowherePng.end()),
         L"the file cannot be written: No such file or directory. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owned error(c.call());
        ASSERT_NE(nullptr, error.get());
        // One entry, so that the first and the last code agree.
        EXPECT_EQ(1, Count(error.get())) << Narrow(Description(error.get(), true));
        EXPECT_EQ(c.code, Code(error.get()));
        EXPECT_EQ(c.path, Data(error.get(), 0, 0));
        EXPECT_EQ(L"No such file or directory", Data(error.get(), 0, 1));
        // The third slot joins the error number and its symbol: 2 and ENOENT. The plain reason
        // stands in the slot before it.
        EXPECT_EQ(L"STD::2:ENOENT", Data(error.get(), 0, 2));
        EXPECT_EQ(0u, Description(error.get(), true).find(c.sentence)) << Narrow(Description(error.get(), true));
    }
    // The failed calls must not leave a handle behind in any of the three outputs.
    EXPECT_EQ(nullptr, document);
    EXPECT_EQ(nullptr, attachment);
    EXPECT_EQ(nullptr, bitmap);
}

// Failures that are no fault of an argument's form say what stands in the
// way, with the path or the numbers they are about; their codes stay those
// the header lists.
TEST_F(QvtErrorCauses, FailuresSayWhatStandsInTheWay)
{
    // The content is known, so that the end of the test can tell whether the refused save touched
    // the file.
    const std::string taken = WriteScratch("taken.pdf", "x");
    // The name ends in .pdf but the content has no PDF header: the refusal must come from the
    // content.
    const std::string text = WriteScratch("notes.pdf", "These are notes, not a PDF file.\n");
    const std::string source = TestData("pdfjs-standard-fonts.pdf");
    const std::string aes256 = Scratch("aes256.pdf");
    // Needs qpdf on the machine that runs the tests. The user password set here is the one the
    // open case passes, so the refusal is about the encryption and not about a wrong password.
    Shell("qpdf --encrypt user owner 256 -- " + Quote(source) + " " + Quote(aes256));
    // An empty name gives the scratch folder itself, which the cases use as a path that exists but
    // is no file.
    const std::string folder = Scratch("");
    const std::string unknownType = Scratch("page.xyz");
    const std::string takenPng = WriteScratch("taken.png", "");
    const auto wide = [](const std::string& narrow) { return std::wstring(narrow.begin(), narrow.end()); };
    QVTDocument document = nullptr;
    QVTPDFFont font = nullptr;
    const QVTBitmap rendered = RenderedPage();
    // A second document to copy pages into. It starts with one page, and the count is read again
    // at the end.
    QVTDocument target = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &target)), "");
    Owned ownedTarget(target);
    QVTTextBoxField readOnly = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateTextBoxField(m_Page.get(), L"ssn", 10, 10, 110, 30, &readOnly)), "");
    Owned ownedReadOnly(readOnly);
    // Set only after the field has been made; the last case then tries to fill it and expects its
    // name, ssn, in the sentence and in Data1.
    ASSERT_EQ(Failure(QVTFieldSetFlag(readOnly, QVT_FIELD_FLAG_READ_ONLY, 1)), "");
    struct Case {
        const char* what;
        std::function<QVTError()> call;
        int code;
        std::wstring sentence;
        // The last entry's first data values; none given, none checked.
        std::vector<std::wstring> data;
    };
    // Codes differ by function even for like causes: a document saved over an existing file gives
    // the wrong-parameter code, a bitmap saved over one gives the file-save code with EEXIST. In
    // the copy case Data1 is the requested end, 3. A listed "<null>" is a check that the slot is
    // empty, unlike an empty list, which checks nothing.
    const std::vector<Case> cases = {
        {"save over a file", [&] { return QVTDocSaveToFile(m_Doc.get(), taken.c_str(), nullptr, nullptr); },
         QVT_ERR_WRONG_PARAM, L"something exists at the path already: a save never overwrites a file; name a new one. ",
         {}},
        {"delete the only page", [&] { return QVTDocDeletePages(m_Doc.get(), 1, 1, 0); }, QVT_ERR_WRONG_PARAM,
         L"a document keeps at least one page: deleting all of its pages is refused. ", {}},
        {"open a file that is not a PDF",
         [&] { return QVTDocOpenFromFile(text.c_str(), 1, 0, 0, nullptr, &document, nullptr, nullptr); },
         QVT_ERR_PDL_PDF_STRUCTURE, L"the file is not a PDF file: it has no PDF header (\"%PDF-\"). ", {}},
        {"open an AES-256 file",
         [&] { return QVTDocOpenFromFile(aes256.c_str(), 1, 0, 0, "user", &document, nullptr, nullptr); },
         QVT_ERR_PDL_PDF_UNSUPPORTED_FEATURE,
         L"the document is encrypted with AES-256 (security handler revision 6), which is not supported. ", {}},
        {"open a folder",
         [&] { return QVTDocOpenFromFile(folder.c_str(), 1, 0, 0, nullptr, &document, nullptr, nullptr); },
         QVT_ERR_PDL_FILE_OPEN, L"the file cannot be opened: Is a directory. ",
         {wide(folder), L"Is a directory", L"STD::21:EISDIR"}},
        {"a font from a folder", [&] { return QVTDocAddFontFromFile(m_Doc.get(), folder.c_str(), 1, &font); },
         QVT_ERR_PDL_WRONG_PARAM, L"the path names a folder, not a font file: " + wide(folder) + L". ",
         {wide(folder)}},
        {"a font from a PDF file", [&] { return QVTDocAddFontFromFile(m_Doc.get(), source.c_str(), 1, &font); },
         QVT_ERR_PDL_UNKNOWN, L"the file is not a font the library reads: " + wide(source) + L". ",
         {wide(source)}},
        {"a bitmap to an unknown extension", [&] { return QVTBitmapSaveToFile(rendered, unknownType.c_str()); },
         QVT_ERR_PDL_UNKNOWN,
         L"the extension of " + wide(unknownType) + L" names no image format the library writes; it writes bmp, ",
         {wide(unknownType)}},
        {"a bitmap over a file", [&] { return QVTBitmapSaveToFile(rendered, takenPng.c_str()); },
         QVT_ERR_PDL_FILE_SAVE, L"the file cannot be written: File exists. ",
         {wide(takenPng), L"File exists", L"STD::17:EEXIST"}},
        {"a bitmap over a folder", [&] { return QVTBitmapSaveToFile(rendered, folder.c_str()); },
         QVT_ERR_PDL_FILE_SAVE, L"the file cannot be written: File exists. ",
         {wide(folder), L"File exists", L"STD::17:EEXIST"}},
        {"pages past the last", [&] { return QVTDocCopyPages(m_Doc.get(), 1, 3, target, 1, nullptr, nullptr); },
         QVT_ERR_PDL_WRONG_PARAM,
         L"the pages to copy, 1 to 3, run past the end of the source document: its page count is 1. ",
         {L"3", L"1", L"1"}},
        {"two empty passwords", [&] { return QVTDocEncrypt(m_Doc.get(), "", "", 0, 1, 1); },
         QVT_ERR_PDL_WRONG_PARAM, L"at least one of the two passwords must be given: both are empty. ", {}},
        {"an empty owner password and none for the user",
         [&] { return QVTDocEncrypt(m_Doc.get(), "", nullptr, 0, 1, 1); }, QVT_ERR_PDL_WRONG_PARAM,
         L"at least one of the two passwords must be given: both are empty. ", {}},
        {"both switches 0", [&] { return QVTDocEncrypt(m_Doc.get(), "owner", "user", 0, 0, 0); },
         QVT_ERR_PDL_WRONG_PARAM,
         L"encryptStrings and encryptStreams are both 0: nothing would be encrypted; at least one of them must be "
         L"1. ",
         {L"<null>"}},
        // The corners in either order, the rectangle in order.
        {"redact a rectangle of no width", [&] { return QVTPageRedactContent(m_Page.get(), 100, 400, 100, 200); },
         QVT_ERR_PDL_WRONG_PARAM, L"the rectangle to redact, from (100, 200) to (100, 400), has no width or no height. ",
         {L"100", L"200", L"100", L"400"}},
        {"fill a read-only field", [&] { return QVTTextBoxFieldSetText(readOnly, L"123"); },
         QVT_ERR_PDL_OBJ_NOT_SUPPORTED_OPERATION, L"the field ssn is read-only: its text cannot be set. ", {L"ssn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Owned error(c.call());
        ASSERT_NE(nullptr, error.get());
        EXPECT_EQ(c.code, Code(error.get()));
        EXPECT_EQ(0u, Description(error.get(), true).find(c.sentence)) << Narrow(Description(error.get(), true));
        // The data are read from the last entry, as this test does not demand a single one. An
        // entry count of 2 gives index 1.
        const int last = Count(error.get()) - 1;
        for (std::size_t i = 0; i < c.data.size(); ++i)
            EXPECT_EQ(c.data[i], Data(error.get(), last, static_cast<int>(i)));
    }
    EXPECT_EQ(nullptr, document);
    EXPECT_EQ(nullptr, font);
    // The refused saves must have left both files as they were written, one with its "x" and one
    // empty.
    EXPECT_EQ("x", Shell("cat " + Quote(taken)));
    EXPECT_EQ("", Shell("cat " + Quote(takenPng)));
    // The extensions the refusal lists are those the library writes by.
    Owned unknown(QVTBitmapSaveToFile(rendered, unknownType.c_str()));
    // The second slot of the last entry holds the list of extensions. The table compares the
    // sentence only up to "bmp, ", so the rest is checked here.
    const std::wstring known = Data(unknown.get(), Count(unknown.get()) - 1, 1);
    // Separators are put around both the list and the name, so that whole names match: "tif" is
    // not found inside "tiff", and the first and last names need no special case.
    for (const wchar_t* extension : {L"png", L"jpg", L"tif", L"webp"})
        EXPECT_NE(std::wstring::npos, (L", " + known + L", ").find(std::wstring(L", ") + extension + L", "))
            << Narrow(known);
    // The refused copy must not have added even the one page that did exist in the source.
    int pages = 0;
    ASSERT_EQ(Failure(QVTDocGetNumOfPages(target, &pages)), "");
    EXPECT_EQ(1, pages);
    // Starts at 1, so the check below passes only if the call really writes 0. The refused
    // encryptions must have left the document unencrypted.
    QVTBool encrypted = 1;
    ASSERT_EQ(Failure(QVTDocIsEncrypted(m_Doc.get(), &encrypted)), "");
    EXPECT_EQ(0, encrypted);
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace QvtTest
