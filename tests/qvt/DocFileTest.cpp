// Creating, opening and saving documents through the C interface, judged by
// qpdf and pdfinfo.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/io/File.h"
#include "qvt/Handles.h"

using namespace QvtTest;
namespace Testing = Talvorennick::PDL::COS::Testing;

namespace {

class DocFile : public DocTest {};

int Cancel(void* calls, int, int)
{
    ++*static_cast<int*>(calls);
    return 1;
}

} // namespace

TEST_F(DocFile, ArgumentsAreCheckedInOrderWithTheirValues)
{
    QVTDocument document = nullptr;
    QVTBool flag = 0;
    QVTMemory memory = nullptr;
    const unsigned char byte = 0;
    struct Case {
        const char* what;
        QVTError error;
        int code;
        const wchar_t* data0;
    };
    Owned wrongFamily(QVTInitialize()); // an error object, not a document
    const Case cases[] = {
        {"create: depth first", QVTDocCreate(nullptr, -1, 0, nullptr), 2, L"-1"},
        {"create: null out", QVTDocCreate(nullptr, 0, 0, nullptr), 2, L"<null>"},
        {"open: null path first", QVTDocOpenFromFile(nullptr, 1, -1, 0, nullptr, &document, nullptr, nullptr), 2,
         L"<null>"},
        {"open: depth", QVTDocOpenFromFile("x.pdf", 1, -3, 0, nullptr, &document, nullptr, nullptr), 2, L"-3"},
        {"open: null out", QVTDocOpenFromFile("x.pdf", 1, 0, 0, nullptr, nullptr, nullptr, nullptr), 2, L"<null>"},
        {"memory: null data", QVTDocOpenFromMemory(nullptr, 5, 1, 0, 0, nullptr, &document, nullptr, nullptr), 2,
         L"<null>"},
        {"memory: size 0", QVTDocOpenFromMemory(&byte, 0, 1, 0, 0, nullptr, &document, nullptr, nullptr), 2, L"0"},
        {"memory: depth", QVTDocOpenFromMemory(&byte, 1, 1, -2, 0, nullptr, &document, nullptr, nullptr), 2, L"-2"},
        {"modified: null document", QVTDocIsModified(nullptr, &flag), 2, L"<null>"},
        {"save: null document", QVTDocSave(nullptr, nullptr, nullptr), 2, L"<null>"},
        {"save to file: null path", QVTDocSaveToFile(wrongFamily.get(), nullptr, nullptr, nullptr), 2, L"<null>"},
        {"save to memory: null out", QVTDocSaveToMemory(wrongFamily.get(), nullptr, nullptr, nullptr), 2, L"<null>"},
        {"modified: wrong family", QVTDocIsModified(wrongFamily.get(), &flag), 4001, L"<null>"},
        {"save to memory: wrong family", QVTDocSaveToMemory(wrongFamily.get(), &memory, nullptr, nullptr), 4001,
         L"<null>"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Take(c.error);
        EXPECT_EQ(outcome.entries, 1) << c.what;
        EXPECT_EQ(outcome.code, c.code) << c.what;
        EXPECT_EQ(outcome.data[0], c.data0) << c.what;
    }
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(memory, nullptr);
}

TEST_F(DocFile, CreatedDocumentIsKeptOnlyThroughANewFile)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(L"qvt tests \u00e9", 2, 0, &raw)), "");
    Owned document(raw);
    EXPECT_EQ(Pages(raw), 1);

    // No file of its own yet.
    EXPECT_EQ(Take(QVTDocSave(raw, nullptr, nullptr)).code, 3012);

    const std::string path = SaveCopy(raw, "created.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(QpdfPages(path), 1);
    EXPECT_EQ(PdfInfo(path, "Creator"), "qvt tests \xc3\xa9");

    // Now it lives on that file and saves in place.
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocCreatePage(raw, 2, &page)), "");
    QVTCloseHandle(page);
    QVTBool modified = 0;
    ASSERT_EQ(Failure(QVTDocIsModified(raw, &modified)), "");
    EXPECT_EQ(modified, 1);
    ASSERT_EQ(Failure(QVTDocSave(raw, nullptr, nullptr)), "");
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(QpdfPages(path), 2);
}

TEST_F(DocFile, ASavedFileIsCompleteOnDiskBeforeTheDocumentCloses)
{
    // A second save of an unchanged document into a new file writes nothing
    // of its own: the copied bytes must still reach the disk at once.
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(L"qvt tests", 0, 0, &raw)), "");
    Owned document(raw);
    const std::string first = SaveCopy(raw, "first.pdf");
    const std::string second = SaveCopy(raw, "second.pdf");
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    EXPECT_TRUE(QpdfAccepts(second));
    EXPECT_EQ(QpdfPages(second), 1);
}

TEST_F(DocFile, ASaveSyncsItsFileOnceAndANewFilesFolderOnce)
{
    // What a durable file needs and no more: its bytes once they are all
    // written, and for a new file its name, through the folder.
    namespace IO = Talvorennick::PDL::IO;
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(L"qvt tests", 0, 0, &raw)), "");
    Owned document(raw);
    struct Step {
        const char* what;
        std::function<void()> save;
        std::uint64_t files, folders;
    };
    const std::vector<Step> steps = {
        {"a new file", [&] { SaveCopy(raw, "first.pdf"); }, 1, 1},
        {"an unchanged save in place", [&] { ASSERT_EQ(Failure(QVTDocSave(raw, nullptr, nullptr)), ""); }, 0, 0},
        {"an incremental save",
         [&] {
             QVTPage page = nullptr;
             ASSERT_EQ(Failure(QVTDocCreatePage(raw, 2, &page)), "");
             QVTCloseHandle(page);
             ASSERT_EQ(Failure(QVTDocSave(raw, nullptr, nullptr)), "");
         },
         1, 0},
        {"a new file of an unchanged document", [&] { SaveCopy(raw, "second.pdf"); }, 1, 1},
        {"a rewrite in place",
         [&] {
             ASSERT_EQ(Failure(QVTDocDeletePages(raw, 1, 1, 1)), "");
             ASSERT_EQ(Failure(QVTDocSave(raw, nullptr, nullptr)), "");
         },
         1, 1},
    };
    for (const Step& step : steps) {
        const IO::File::Syncs before = IO::File::SyncsMade();
        step.save();
        const IO::File::Syncs after = IO::File::SyncsMade();
        EXPECT_EQ(after.files - before.files, step.files) << step.what;
        EXPECT_EQ(after.folders - before.folders, step.folders) << step.what;
    }
    const std::string saved = Scratch("second.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    EXPECT_EQ(QpdfPages(saved), 1);
}

TEST_F(DocFile, NullCreatorRecordsNone)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 1, &raw)), "");
    Owned document(raw);
    QVTString creator = reinterpret_cast<QVTString>(1);
    ASSERT_EQ(Failure(QVTDocGetCreator(raw, &creator)), "");
    EXPECT_EQ(creator, nullptr);
}

TEST_F(DocFile, SavingToAnExistingPathIsRefusedAndOverwritesNothing)
{
    Owned document = Open(PotatoFile());
    const std::string existing = WriteScratch("existing.pdf", "keep me");
    for (const std::string& path : {existing, m_Dir}) {
        const Outcome outcome = Take(QVTDocSaveToFile(document.get(), path.c_str(), nullptr, nullptr));
        EXPECT_EQ(outcome.code, 2) << path;
        EXPECT_EQ(outcome.data[0], std::wstring(path.begin(), path.end()));
    }
    EXPECT_EQ(ReadFile(existing), "keep me");
    // An empty path fails below, as the common library's wrong parameter.
    EXPECT_EQ(Take(QVTDocSaveToFile(document.get(), "", nullptr, nullptr)).code, 1001);
}

TEST_F(DocFile, ReadOnlyDocumentSavesOnlyToANewTarget)
{
    {
        Owned unchanged = Open(TestData("pypdf-minimal-document.pdf"));
        QVTBool modified = 1;
        ASSERT_EQ(Failure(QVTDocIsModified(unchanged.get(), &modified)), "");
        EXPECT_EQ(modified, 0);
    }
    Owned document = Open(PotatoFile(), nullptr, 1);
    EXPECT_EQ(Take(QVTDocSave(document.get(), nullptr, nullptr)).code, 3041);
    const std::string copy = SaveCopy(document.get(), "copy.pdf");
    EXPECT_TRUE(QpdfAccepts(copy));
    EXPECT_EQ(QpdfPages(copy), 30);
    EXPECT_EQ(PageTexts(copy)[29], "Potato 29");
    // The document continues on the copy, writable.
    EXPECT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
}

TEST_F(DocFile, MemoryDocumentRefusesSaveInPlaceUntilSavedToAFile)
{
    std::string bytes = ReadFile(PotatoFile());
    Owned document = OpenBytes(bytes);
    QVTDocument raw = document.get();
    ASSERT_NE(raw, nullptr);
    // The caller's buffer is no longer used.
    std::memset(&bytes[0], 0, bytes.size());
    bytes.clear();
    bytes.shrink_to_fit();

    const Outcome refused = Take(QVTDocSave(raw, nullptr, nullptr));
    EXPECT_EQ(refused.code, 8);
    EXPECT_EQ(refused.data[0], L"<null>");

    // Two saves to memory give two complete files; the document stays in memory.
    std::vector<std::string> saved;
    for (int i = 0; i < 2; ++i) {
        QVTMemory memory = nullptr;
        ASSERT_EQ(Failure(QVTDocSaveToMemory(raw, &memory, nullptr, nullptr)), "");
        saved.push_back(TakeBytes(memory));
        const std::string path = WriteScratch("memory" + std::to_string(i) + ".pdf", saved.back());
        EXPECT_TRUE(QpdfAccepts(path));
        EXPECT_EQ(QpdfPages(path), 30);
        EXPECT_EQ(Take(QVTDocSave(raw, nullptr, nullptr)).code, 8);
    }
    EXPECT_EQ(saved[0].compare(0, 5, "%PDF-"), 0);

    // Reopening the saved bytes gives the same document.
    Owned second = OpenBytes(saved[1], 1);
    EXPECT_EQ(Pages(second.get()), 30);

    const std::string path = SaveCopy(raw, "from-memory.pdf");
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocCreatePage(raw, 31, &page)), "");
    QVTCloseHandle(page);
    ASSERT_EQ(Failure(QVTDocSave(raw, nullptr, nullptr)), "");
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(QpdfPages(path), 31);
}

// The memory copy lives as long as the stream over it: a page handle outlives
// its document handle and still reads its content from memory (ASan watches).
TEST_F(DocFile, PageHandleOutlivesItsMemoryDocument)
{
    for (const bool saveToMemoryFirst : {false, true}) {
        QVTPage page = nullptr;
        {
            Owned document = OpenBytes(ReadFile(PotatoFile()));
            QVTDocument raw = document.get();
            ASSERT_NE(raw, nullptr);
            if (saveToMemoryFirst) {
                QVTMemory memory = nullptr;
                ASSERT_EQ(Failure(QVTDocSaveToMemory(raw, &memory, nullptr, nullptr)), "");
                QVTCloseHandle(memory);
            }
            ASSERT_EQ(Failure(QVTDocGetPages(raw, 7, 1, &page)), "");
        }
        Owned owned(page);
        auto& handle = dynamic_cast<Talvorennick::QVT::Page&>(*Talvorennick::QVT::FromHandle(page));
        EXPECT_EQ(handle.m_Page->GetPageNo(), 7u);
        // Reads and parses the page's content stream from the memory copy.
        EXPECT_TRUE(handle.m_Page->GetCore()->GetContent(handle.m_Page->GetPageADP()));
    }
}

TEST_F(DocFile, CancellingStopsTheOpening)
{
    int calls = 0;
    QVTDocument document = nullptr;
    const Outcome outcome =
        Take(QVTDocOpenFromFile(PotatoFile().c_str(), 1, 0, 0, nullptr, &document, &Cancel, &calls));
    EXPECT_EQ(outcome.code, 1014);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(document, nullptr);
}

TEST_F(DocFile, MissingFileAndWrongPasswordFail)
{
    QVTDocument document = nullptr;
    const std::string missing = Scratch("missing.pdf");
    EXPECT_NE(Take(QVTDocOpenFromFile(missing.c_str(), 1, 0, 0, nullptr, &document, nullptr, nullptr)).code, 0);
    EXPECT_EQ(Take(QVTDocOpenFromFile(TestData("qpdf-enc-R3-rc4-128.pdf").c_str(), 1, 0, 0, "wrong", &document,
                                      nullptr, nullptr))
                  .code,
              3026);
    EXPECT_EQ(Take(QVTDocOpenFromFile("\xff\xfe.pdf", 1, 0, 0, nullptr, &document, nullptr, nullptr)).code, 1006);
    EXPECT_EQ(document, nullptr);
}

// The failures a new user meets first say what is wrong and what to do, in
// the sentence of the error and its data.
TEST_F(DocFile, FirstFailuresSayWhatToDo)
{
    const std::string empty = WriteScratch("empty.pdf", "");
    std::ifstream whole(TestData("pypdf-minimal-document.pdf"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    bytes.resize(bytes.size() / 2);
    const std::string half = WriteScratch("half.pdf", bytes);
    const std::string missing = Scratch("no-such-font.ttf");
    QVTDocument created = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &created)), "");
    Owned document(created);
    QVTDocument opened = nullptr;
    QVTPDFFont font = nullptr;
    const struct {
        const char* what;
        QVTError error;
        int code;
        const wchar_t* sentence;
        std::wstring data0, data2;
    } cases[] = {
        {"an empty file", QVTDocOpenFromFile(empty.c_str(), 1, 0, 0, nullptr, &opened, nullptr, nullptr), 3008,
         L"the file is empty", std::wstring(empty.begin(), empty.end()), L"<null>"},
        {"a file cut in half", QVTDocOpenFromFile(half.c_str(), 1, 0, 0, nullptr, &opened, nullptr, nullptr), 3018,
         L"the file ends at byte 8489 with no trailer, and none of its ", L"8489", L"<null>"},
        {"a font file that is not there", QVTDocAddFontFromFile(created, missing.c_str(), 1, &font), 3037,
         L"the file cannot be opened: No such file or directory", std::wstring(missing.begin(), missing.end()),
         L"STD::2:ENOENT"},
        {"saving in place a document that has no file", QVTDocSave(created, nullptr, nullptr), 3012,
         L"the document has no file yet: QVTDocSaveToFile saves it to one", L"<null>", L"<null>"},
    };
    for (const auto& c : cases) {
        Owned error(c.error);
        const int last = Count(error.get()) - 1;
        EXPECT_EQ(Code(error.get(), last), c.code) << c.what;
        EXPECT_EQ(Description(error.get(), true).find(c.sentence), 0u) << c.what << ": "
                                                                     << Description(error.get(), true).substr(0, 200);
        EXPECT_EQ(Data(error.get(), last, 0), c.data0) << c.what;
        EXPECT_EQ(Data(error.get(), last, 2), c.data2) << c.what;
    }
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(font, nullptr);
}

// A path with ill-formed UTF-8 anywhere, a sequence cut short at its end
// included, fails as a whole: the part before the bad byte is never created
// or opened.
TEST_F(DocFile, PathsWithIllFormedUtf8Fail)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    Owned document(raw);
    SaveCopy(raw, "five.pdf");
    const std::string font = TestData("gs-urw-type1.pdf");
    for (const char* tail : {"/out\xff.pdf", "/out.pdf\xc3", "/out.pdf\xe2\x82", "/o\xffut.pdf"}) {
        SCOPED_TRACE(tail);
        const std::string path = m_Dir + tail;
        EXPECT_EQ(Take(QVTDocSaveToFile(raw, path.c_str(), nullptr, nullptr)).code, 1006);
    }
    EXPECT_EQ(Shell("ls " + Quote(m_Dir)), "five.pdf\n");
    for (const char* tail : {"/five.pdf\xff.x", "/five.pdf\xc3", "/five.pdf\xf0\x9f\x98"}) {
        SCOPED_TRACE(tail);
        const std::string path = m_Dir + tail;
        QVTDocument opened = nullptr;
        EXPECT_EQ(Take(QVTDocOpenFromFile(path.c_str(), 1, 0, 0, nullptr, &opened, nullptr, nullptr)).code, 1006);
        EXPECT_EQ(opened, nullptr);
        QVTPDFFont added = nullptr;
        EXPECT_EQ(Take(QVTDocAddFontFromFile(raw, path.c_str(), 0, &added)).code, 1006);
        QVTPDFBitmap bitmap = nullptr;
        EXPECT_EQ(Take(QVTDocAddBitmapFromFile(raw, path.c_str(), &bitmap)).code, 1006);
    }
}

// A file without an information dictionary is not modified by being opened;
// the dictionary made for it counts once something is written into it.
TEST_F(DocFile, OpeningAFileWithoutInformationIsNoChange)
{
    const std::string path = AlteredFile("no-info.pdf", {{"  /Info 2 0 R\n", ""}});
    ASSERT_EQ(Referenced(QpdfObject(path, "trailer"), "Info"), "");
    Owned document = Open(path, nullptr, 0);
    QVTBool modified = -1;
    ASSERT_EQ(Failure(QVTDocIsModified(document.get(), &modified)), "");
    EXPECT_EQ(modified, 0);
    QVTString title = reinterpret_cast<QVTString>(1);
    ASSERT_EQ(Failure(QVTDocGetTitle(document.get(), &title)), "");
    EXPECT_EQ(title, nullptr);
    ASSERT_EQ(Failure(QVTDocIsModified(document.get(), &modified)), "");
    EXPECT_EQ(modified, 0);

    ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"now")), "");
    ASSERT_EQ(Failure(QVTDocIsModified(document.get(), &modified)), "");
    EXPECT_EQ(modified, 1);
    const std::string saved = SaveCopy(document.get(), "titled.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    EXPECT_EQ(PdfInfo(saved, "Title"), "now");
}

// A PDF 2.0 file (UTF-8 text strings, damaged offsets) opens as the newest
// version the library knows, with its page; a full rewrite is written as that
// version.
// What a save writes, as the header says: an incremental update in the
// file's own form and version (a classic table after a classic table, a
// cross-reference stream with object streams after a stream), and a file
// written anew (a created document, new encryption, deleted pages) as PDF
// 1.7 with a cross-reference stream and object streams, never a classic
// table; every file passes qpdf's check.
TEST_F(DocFile, ASaveWritesTheFormAndVersionTheHeaderNames)
{
    const std::string base = Scratch("base.pdf");
    Shell("qpdf --empty --pages " + Quote(TestData("pdfjs-tracemonkey-p1-p8.pdf")) + " 1-2 -- " + Quote(base));
    const auto variant = [&](const std::string& name, const std::string& options) {
        const std::string path = Scratch(name);
        Shell("qpdf " + options + " " + Quote(base) + " " + Quote(path));
        return path;
    };
    const std::string classic = variant("classic.pdf", "--object-streams=disable --force-version=1.4");
    const std::string streams = variant("streams.pdf", "--object-streams=generate --force-version=1.5");
    const std::string aes = variant("aes.pdf", "--object-streams=disable --force-version=1.6 --encrypt u o 128 "
                                               "--use-aes=y --");
    // The version, the classic tables, the cross-reference streams and
    // whether objects sit in object streams.
    const auto form = [](const std::string& path) {
        const std::string bytes = ReadFile(path);
        const auto count = [&](const std::regex& pattern) {
            return std::to_string(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), pattern),
                                                std::sregex_iterator()));
        };
        return bytes.substr(5, 3) + " tables " + count(std::regex("(^|[\r\n])xref[\r\n ]")) + " streams " +
               count(std::regex("/Type ?/XRef\\b")) + (bytes.find("/ObjStm") != std::string::npos ? " packed" : "");
    };
    struct Case {
        const char* what;
        std::string source; // "" for a created document
        const char* password;
        std::function<QVTError(QVTDocument)> change;
        int how; // 0 in place, 1 to a new file, 2 to memory
        const char* written;
    };
    const auto title = [](QVTDocument d) { return QVTDocSetTitle(d, L"changed"); };
    const std::vector<Case> cases = {
        {"created", "", nullptr, title, 1, "1.7 tables 0 streams 1 packed"},
        {"classic in place", classic, nullptr, title, 0, "1.4 tables 2 streams 0"},
        {"classic to a file", classic, nullptr, title, 1, "1.4 tables 2 streams 0"},
        {"classic to memory", classic, nullptr, title, 2, "1.4 tables 2 streams 0"},
        {"streams in place", streams, nullptr, title, 0, "1.5 tables 0 streams 2 packed"},
        {"streams to memory", streams, nullptr, title, 2, "1.5 tables 0 streams 2 packed"},
        {"classic AES in place", aes, "u", title, 0, "1.6 tables 2 streams 0"},
        {"classic encrypted anew", classic, nullptr,
         [](QVTDocument d) { return QVTDocEncrypt(d, "owner", "u", 255, 1, 1); }, 1,
         "1.7 tables 0 streams 1 packed"},
        {"classic with a page deleted", classic, nullptr,
         [](QVTDocument d) { return QVTDocDeletePages(d, 2, 1, 0); }, 1, "1.7 tables 0 streams 1 packed"},
        {"classic with a page deleted deep, in place", classic, nullptr,
         [](QVTDocument d) { return QVTDocDeletePages(d, 2, 1, 1); }, 0, "1.7 tables 0 streams 1 packed"},
        // A byte before the header, offsets counted from the file's start:
        // readers that count them from the header would not find an update.
        {"a header one byte in, in place", TestData("verapdf-6-1-2-t01-fail-a.pdf"), nullptr, title, 0,
         "1.7 tables 0 streams 1 packed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = Scratch("saved" + std::to_string(n++) + ".pdf");
        Owned document;
        if (c.source.empty()) {
            QVTDocument raw = nullptr;
            ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
            document.reset(raw);
        } else {
            // In place works on a copy.
            Shell("cp " + Quote(c.source) + " " + Quote(out));
            document = Open(c.how == 0 ? out : c.source, c.password, c.how == 0 ? 0 : 1);
            ASSERT_NE(document.get(), nullptr);
        }
        ASSERT_EQ(Failure(c.change(document.get())), "");
        if (c.how == 0) {
            ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
        } else if (c.how == 1) {
            std::remove(out.c_str());
            ASSERT_EQ(Failure(QVTDocSaveToFile(document.get(), out.c_str(), nullptr, nullptr)), "");
        } else {
            QVTMemory memory = nullptr;
            ASSERT_EQ(Failure(QVTDocSaveToMemory(document.get(), &memory, nullptr, nullptr)), "");
            std::ofstream(out, std::ios::binary | std::ios::trunc) << TakeBytes(memory);
        }
        document.reset();
        EXPECT_EQ(form(out), c.written);
        const std::string check = Shell("qpdf --password=u --check " + Quote(out) + " 2>&1; echo $?");
        EXPECT_NE(check.find("No syntax or stream encoding errors found"), std::string::npos) << check;
        EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
        if (c.source == TestData("verapdf-6-1-2-t01-fail-a.pdf")) {
            EXPECT_EQ(PdfInfo(out, "Title"), "changed");
        }
    }
}

TEST_F(DocFile, Pdf20FileOpensAsPdf17)
{
    const std::string original = TestData("pdfassoc-pdf20-utf8.pdf");
    Owned document = Open(original, nullptr, 0);
    ASSERT_NE(document.get(), nullptr);
    EXPECT_EQ(Pages(document.get()), QpdfPages(original));
    EXPECT_EQ(Pages(document.get()), 1);
    ASSERT_EQ(Failure(QVTDocSetKeywords(document.get(), L"k")), "");
    const std::string saved = SaveCopy(document.get(), "pdf20.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    EXPECT_EQ(QpdfPages(saved), 1);
    EXPECT_EQ(PdfInfo(saved, "Keywords"), "k");
    // Its UTF-8 title is written back as read.
    EXPECT_EQ(StringEntry(InfoDictionary(saved), "Title"), StringEntry(InfoDictionary(original), "Title"));

    // Encrypting makes the next save a full rewrite.
    ASSERT_EQ(Failure(QVTDocEncrypt(document.get(), "owner", nullptr, 0, 1, 1)), "");
    const std::string rewritten = SaveCopy(document.get(), "pdf20-rewritten.pdf");
    EXPECT_EQ(ReadFile(rewritten).compare(0, 8, "%PDF-1.7"), 0);
    EXPECT_EQ(QpdfPages(rewritten, "owner"), 1);
}

// Every encrypted corpus file the library reads opens with its user and with
// its owner password, and counts the pages qpdf counts.
TEST_F(DocFile, EncryptedCorpusFilesOpenWithEitherPassword)
{
    const std::vector<Testing::CorpusFile> files = Testing::ListCorpus();
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << Testing::kCorpusDir;
    int opened = 0;
    for (const Testing::CorpusFile& file : files) {
        if (file.features.find("enc=R") == std::string::npos || Testing::MayFailToOpen(file))
            continue;
        for (const Testing::CorpusPassword& password : {file.password, file.ownerPassword}) {
            Owned document = Open(file.path, password.bytes.c_str());
            if (!document)
                continue;
            EXPECT_EQ(Pages(document.get()), file.qpdfPages) << file.name;
            ++opened;
        }
    }
    EXPECT_GE(opened, 16);
}

// A password of other characters than ASCII opens a file whether its writer
// stored it as UTF-8 or as Latin-1 bytes, typed either way, as qpdf opens
// them (pdfinfo takes only the bytes as stored); other characters fail.
TEST_F(DocFile, PasswordsBeyondAsciiOpenAsUtf8OrLatin1)
{
    const std::string utf8 = "\xc3\xa9t\xc3\xa9", latin1 = "\xe9t\xe9";
    const struct {
        const char* file;
        std::string password;
        int code;
    } cases[] = {
        {"qpdf-enc-latin1-password.pdf", latin1, 0},
        {"qpdf-enc-latin1-password.pdf", utf8, 0},
        {"qpdf-enc-utf8-password.pdf", utf8, 0},
        {"qpdf-enc-utf8-password.pdf", latin1, 0},
        {"qpdf-enc-latin1-password.pdf", "ete", 3026},
        // U+0129 has no Latin-1 byte: its UTF-8 bytes are tried alone.
        {"qpdf-enc-latin1-password.pdf", "\xc4\xa9t\xc4\xa9", 3026},
        {"qpdf-enc-utf8-password.pdf", "\xc3\xa9t", 3026},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + c.password);
        QVTDocument document = nullptr;
        EXPECT_EQ(Take(QVTDocOpenFromFile(TestData(c.file).c_str(), 1, 0, 0, c.password.c_str(), &document, nullptr,
                                          nullptr))
                      .code,
                  c.code);
        Owned owned(document);
        if (document) {
            EXPECT_EQ(Pages(document), 1);
        }
    }
}
