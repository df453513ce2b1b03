// Saving never loses the user's data: a repaired file is saved as a complete
// new file, a save that fails (here on a file-size limit, as on a full disk)
// leaves the user's file byte for byte as it was and the document ready for
// the next save, and a new file is created without ever touching one that
// exists. Judged by qpdf and pdftotext.
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TextCount.h"
#include "tools/SimplePdf.h"

using namespace QvtTest;
namespace fs = std::filesystem;

namespace {

// The number after the last "startxref" replaced by `offset`.
std::string WithStartXRef(std::string bytes, const std::string& offset)
{
    const std::size_t start = bytes.rfind("startxref") + 10;
    const std::size_t end = bytes.find_first_of("\r\n", start);
    return bytes.replace(start, end - start, offset);
}

// `text` put in at `at`, moving every object behind it.
std::string WithInserted(std::string bytes, std::size_t at, const std::string& text)
{
    return bytes.insert(at, text);
}

// qpdf --check passes without warnings.
bool QpdfClean(const std::string& path)
{
    return Shell("qpdf --check " + Quote(path) + " >/dev/null 2>&1; echo $?") == "0\n";
}

class DocSaveSafety : public DocTest {
protected:
    bool Modified(QVTDocument document)
    {
        QVTBool modified = 0;
        EXPECT_EQ(Failure(QVTDocIsModified(document, &modified)), "");
        return modified != 0;
    }
    std::size_t Entries() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_Dir), fs::directory_iterator()));
    }
    // Runs `steps` (inside a child) on the document of `path`, opened for
    // update, and closes it afterwards, so that the child leaves no
    // temporary files behind. 1 when the file does not open.
    static int WithDocument(const std::string& path, const std::function<int(QVTDocument)>& steps)
    {
        QVTDocument document = nullptr;
        if (QVTError error = QVTDocOpenFromFile(path.c_str(), 0, 0, 0, nullptr, &document, nullptr, nullptr)) {
            QVTCloseHandle(error);
            return 1;
        }
        const int status = steps(document);
        QVTCloseHandle(document);
        return status;
    }
    // True when the call fails; its error object is closed.
    static bool Fails(QVTError error)
    {
        QVTCloseHandle(error);
        return error != nullptr;
    }
};

} // namespace

// A damaged file opens repaired; every save of it, to a new file and in
// place, is a complete file that qpdf accepts as it stands, with every page
// as poppler reads the source.
TEST_F(DocSaveSafety, RepairedFilesAreSavedAsCompleteFiles)
{
    const std::string source = ReadFile(PotatoFile());
    const std::vector<std::string> texts = PageTexts(PotatoFile());
    const std::size_t firstObject = source.find(" 0 obj") - 1;
    const std::size_t middle = source.find("endobj", source.size() / 2) + 7;
    // Incremental updates whose last /Prev leads back to itself; the update
    // replaced the text of page 1.
    const std::string loop = TestData("qpdf-append-xref-loop.pdf");
    // A linearized copy keeps a table for its first page at the front; the
    // table of the rest is cut off with the end of the file.
    const std::string linearized = Scratch("linearized.pdf");
    Shell("qpdf --linearize " + Quote(PotatoFile()) + " " + Quote(linearized));
    const std::string linear = ReadFile(linearized);
    ASSERT_NE(linear.find("/Linearized"), std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"cross-reference table and trailer cut off", source.substr(0, source.rfind("xref")), texts},
        {"startxref pointing at byte 12", WithStartXRef(source, "12"), texts},
        {"every offset shifted", WithInserted(source, firstObject, "% forty bytes of comment put in front..\n"),
         texts},
        {"offsets shifted from the middle on", WithInserted(source, middle, "% a comment\n"), texts},
        {"a loop in the chain of updates", ReadFile(loop), PageTexts(loop)},
        {"linearized, its main table cut off", linear.substr(0, linear.rfind("xref")), texts},
    };
    ASSERT_EQ(cases[4].texts.at(0), "Potato 0 new");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScratch("damaged.pdf", c.bytes);
        const std::string copy = Scratch("copy.pdf");
        {
            Owned document = Open(path, nullptr, 0);
            EXPECT_EQ(Pages(document.get()), 30);
            EXPECT_TRUE(Modified(document.get()));
            SaveCopy(document.get(), "copy.pdf");
            EXPECT_FALSE(Modified(document.get()));
        }
        EXPECT_TRUE(QpdfClean(copy));
        EXPECT_EQ(PageTexts(copy), c.texts);
        {
            Owned document = Open(path, nullptr, 0);
            ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
            EXPECT_FALSE(Modified(document.get()));
        }
        // Rewritten from the first byte: nothing is appended to the damage,
        // and the comments put in with it are gone. Compressed streams may
        // hold any bytes, so only whole markers are looked for.
        const std::string saved = ReadFile(path);
        EXPECT_EQ(saved.compare(0, 8, "%PDF-1.7"), 0);
        EXPECT_EQ(TestSupport::Occurrences(saved, "startxref"), 1u);
        EXPECT_EQ(TestSupport::Occurrences(saved, "%%EOF"), 1u);
        EXPECT_EQ(saved.find("% forty bytes"), std::string::npos);
        EXPECT_EQ(saved.find("% a comment"), std::string::npos);
        EXPECT_TRUE(QpdfClean(path));
        EXPECT_EQ(PageTexts(path), c.texts);
        fs::remove(copy);
    }
}

// An encrypted linearized file whose startxref is wrong names its encryption
// dictionary only in the trailer up front: the repaired file is saved
// encrypted as before, never as encrypted bytes in a plain file.
// Damage the reader repairs while it reads objects, or that peers do not
// tolerate although the cross-reference data reads fine: a save to a new
// file is complete, with every stream's true length and the pages of the
// source. In place, an update reads no object it does not change: damage in
// one no read has met stays as it stood (peers read it as before) under the
// update; damage the open or a read has met makes the save a complete file.
TEST_F(DocSaveSafety, DamageMetWhileReadingIsNotSavedBack)
{
    const std::string source = ReadFile(PotatoFile());
    const std::vector<std::string> texts = PageTexts(PotatoFile());
    // Object 34 holds the /Length of a page's contents: 46.
    const std::size_t length = source.find("\n34 0 obj\n46\n") + 10;
    ASSERT_NE(length, std::string::npos + 10);
    // The cross-reference line of object 5, a page.
    const std::size_t line5 = source.find("\n", source.rfind("\nxref\n") + 6) + 1 + 5 * 20;
    ASSERT_EQ(source.compare(line5 + 16, 3, " n "), 0);
    std::string garbage;
    for (int i = 0; i < 64; ++i)
        garbage += "garbage after the end of file " + std::to_string(i) + "\n";
    struct Case {
        const char* name;
        std::string bytes;
        // Whether the open meets the damage (else only a read of page 1's
        // contents does).
        bool metAtOpen;
    };
    const Case cases[] = {
        {"a /Length too long", std::string(source).replace(length, 2, "53"), false},
        {"a /Length too short", std::string(source).replace(length, 2, "39"), false},
        {"a /Length of 0", std::string(source).replace(length, 2, " 0"), false},
        {"two kilobytes of garbage after %%EOF", source + garbage, true},
        {"a page's offset zeroed", std::string(source).replace(line5, 10, "0000000000"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScratch("damaged.pdf", c.bytes);
        const std::string copy = Scratch("copy.pdf");
        {
            Owned document = Open(path, nullptr, 0);
            EXPECT_EQ(Pages(document.get()), 30);
            SaveCopy(document.get(), "copy.pdf");
            EXPECT_FALSE(Modified(document.get()));
        }
        EXPECT_TRUE(QpdfClean(copy)) << Shell("qpdf --check " + Quote(copy) + " 2>&1");
        EXPECT_EQ(PageTexts(copy), texts);
        // A title set and saved in place, page 1 left unread.
        {
            Owned document = Open(path, nullptr, 0);
            ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"Titled")), "");
            ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
        }
        if (c.metAtOpen)
            EXPECT_TRUE(QpdfClean(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        else
            EXPECT_EQ(ReadFile(path).compare(0, c.bytes.size(), c.bytes), 0) << "the source's bytes are kept";
        EXPECT_EQ(PageTexts(path), texts);
        EXPECT_EQ(PdfInfo(path, "Title"), "Titled");
        // Page 1's contents read first: the save in place is complete.
        WriteScratch("damaged.pdf", c.bytes);
        {
            Owned document = Open(path, nullptr, 0);
            QVTPage page = nullptr;
            ASSERT_EQ(Failure(QVTDocGetPages(document.get(), 1, 1, &page)), "");
            const Owned owned(page);
            int count = 0;
            EXPECT_EQ(Failure(QVTPageGetNumOfContentObjects(page, &count)), "");
            EXPECT_GT(count, 0);
            ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
        }
        EXPECT_TRUE(QpdfClean(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        EXPECT_EQ(PageTexts(path), texts);
        fs::remove(copy);
    }
}

// Numbers that the reader takes for numbers although they are none ("4-")
// in a stream length and in object headers, hexadecimal strings holding
// bytes that are no digits (skipped) and an entry nested too deep (left
// out): the open accepts them, and so does every save, which writes a file
// qpdf accepts as it stands, in place once a read has met them (a save in
// place keeps, under its update, an object no read counts as damaged).
TEST_F(DocSaveSafety, ValuesTheOpenAcceptedNeverFailASave)
{
    const std::string source = ReadFile(PotatoFile());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = source;
        const std::size_t at = bytes.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string bytes;
        // The one warning qpdf gives about what the file means (a page's
        // contents that are no stream); null: none.
        const char* meaning;
        // A header the reader takes as it finds it, which no read counts as
        // damage: a save in place keeps it under its update.
        bool keptInPlace;
    };
    // Object 34 is the /Length of page 1's contents; object 53 holds the
    // contents of page 10, 65 those of page 16.
    const Case cases[] = {
        {"a length of 4-", replaced("\n34 0 obj\n46\n", "\n34 0 obj\n4-\n"), nullptr, false},
        {"a length of 4+", replaced("\n34 0 obj\n46\n", "\n34 0 obj\n4+\n"), nullptr, false},
        {"an object number of 5+", replaced("\n53 0 obj\n", "\n5+ 0 obj\n"), nullptr, true},
        {"a generation of -", replaced("\n65 0 obj\n", "\n65 - obj\n"), nullptr, true},
        {"a length of <Z>", replaced("\n34 0 obj\n46\n", "\n34 0 obj\n<Z>\n"), nullptr, false},
        {"page contents <4G41>", replaced("/Contents 33 0 R", "/Contents <4G41>"),
         "is supposed to be a stream or an array of streams", false},
        {"page contents [<4G>]", replaced("/Contents 33 0 R", "/Contents [<4G>]"), "ignoring non-stream", false},
        // Left out of the page, which keeps its contents.
        {"a page entry of 200,000 nested arrays",
         replaced("/Contents 33 0 R", "/Contents 33 0 R /Unused " + std::string(200000, '[') + std::string(200000, ']')),
         nullptr, false},
    };
    // qpdf --check passes, with no warning but the expected one.
    const auto judged = [](const std::string& path, const char* meaning) {
        const std::string out = Shell("qpdf --check " + Quote(path) + " 2>&1");
        std::stringstream lines(out);
        std::string line;
        int warnings = 0;
        while (std::getline(lines, line))
            if (line.find("WARNING") != std::string::npos &&
                (!meaning || line.find(meaning) == std::string::npos || ++warnings > 1))
                return ::testing::AssertionResult(false) << out;
        const char* const verdict = meaning ? "succeeded with warnings" : "No syntax or stream encoding errors";
        return ::testing::AssertionResult(out.find(verdict) != std::string::npos && (meaning != nullptr) == (warnings == 1))
               << out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteScratch("damaged.pdf", c.bytes);
        const std::string copy = Scratch("copy.pdf");
        {
            Owned document = Open(path, nullptr, 0);
            EXPECT_EQ(Pages(document.get()), 30);
            SaveCopy(document.get(), "copy.pdf");
        }
        EXPECT_TRUE(judged(copy, c.meaning));
        EXPECT_EQ(Shell("qpdf --show-npages " + Quote(copy)), "30\n");
        {
            Owned document = Open(path, nullptr, 0);
            EXPECT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
        }
        EXPECT_EQ(QpdfPages(path), 30);
        // In place after every page's contents were read, and a title set.
        {
            Owned document = Open(path, nullptr, 0);
            for (int number = 1; number <= 30; ++number) {
                QVTPage page = nullptr;
                ASSERT_EQ(Failure(QVTDocGetPages(document.get(), number, 1, &page)), "");
                const Owned owned(page);
                int objects = 0;
                EXPECT_EQ(Failure(QVTPageGetNumOfContentObjects(page, &objects)), "");
            }
            ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"Titled")), "");
            EXPECT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
        }
        if (c.keptInPlace)
            EXPECT_EQ(ReadFile(path).compare(0, c.bytes.size(), c.bytes), 0);
        else
            EXPECT_TRUE(judged(path, c.meaning));
        EXPECT_EQ(QpdfPages(path), 30);
        EXPECT_EQ(PdfInfo(path, "Title"), "Titled");
        fs::remove(copy);
    }
}

// A save in place reads no more of the page tree than calls did: a node the
// walk repairs (the root counting 29 of its 30 pages) stays as it stood
// under an update of the title, and is written repaired by the save after a
// call has read the tree.
TEST_F(DocSaveSafety, ASaveInPlaceReadsNoMoreOfThePageTreeThanCallsDid)
{
    std::string bytes = ReadFile(PotatoFile());
    const std::size_t count = bytes.find("/Count 30\n", bytes.find("\n2 0 obj\n"));
    ASSERT_NE(count, std::string::npos);
    // Of the same length: every offset stays right.
    bytes.replace(count, 9, "/Count 29");
    const std::string path = WriteScratch("tree.pdf", bytes);
    {
        Owned document = Open(path, nullptr, 0);
        ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"Titled")), "");
        ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
    }
    EXPECT_EQ(ReadFile(path).compare(0, bytes.size(), bytes), 0);
    EXPECT_EQ(PdfInfo(path, "Title"), "Titled");
    EXPECT_NE(QpdfObject(path, "2").find("/Count 29"), std::string::npos) << QpdfObject(path, "2");
    {
        Owned document = Open(path, nullptr, 0);
        EXPECT_EQ(Pages(document.get()), 30);
        EXPECT_TRUE(Modified(document.get()));
        ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
    }
    EXPECT_NE(QpdfObject(path, "2").find("/Count 30"), std::string::npos) << QpdfObject(path, "2");
    EXPECT_EQ(QpdfPages(path), 30);
    EXPECT_EQ(PdfInfo(path, "Title"), "Titled");
}

// The /Info of this file is a damaged hex string, its table's offsets lie
// past its end and its /Prev leads to itself: it opens repaired with its page,
// its information reads as empty, and a title can be set and saved.
TEST_F(DocSaveSafety, InformationThatIsNoDictionaryReadsEmptyAndSaves)
{
    const std::string source = TestData("../fuzz/corpus/document/info-not-dictionary.pdf");
    Owned document = Open(WriteScratch("damaged.pdf", ReadFile(source)), nullptr, 0);
    EXPECT_EQ(Pages(document.get()), 1);
    QVTString title = reinterpret_cast<QVTString>(1);
    ASSERT_EQ(Failure(QVTDocGetTitle(document.get(), &title)), "");
    EXPECT_EQ(title, nullptr);
    const std::string copy = SaveCopy(document.get(), "copy.pdf");
    EXPECT_TRUE(QpdfClean(copy)) << Shell("qpdf --check " + Quote(copy) + " 2>&1");
    EXPECT_EQ(QpdfPages(copy), 1);
    ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"mended")), "");
    const std::string titled = SaveCopy(document.get(), "titled.pdf");
    EXPECT_TRUE(QpdfClean(titled)) << Shell("qpdf --check " + Quote(titled) + " 2>&1");
    EXPECT_NE(Shell("pdfinfo " + Quote(titled)).find("mended"), std::string::npos);
}

TEST_F(DocSaveSafety, ARepairedEncryptedFileStaysEncrypted)
{
    const std::string source = TestData("qpdf-enc-R3-rc4-128.pdf");
    const auto texts = [](const std::string& path) {
        return Shell("pdftotext -q -upw view " + Quote(path) + " - 2>/dev/null");
    };
    const std::string path = WriteScratch("damaged.pdf", WithStartXRef(ReadFile(source), "12"));
    std::string copy;
    {
        Owned document = Open(path, "view", 0);
        EXPECT_TRUE(Modified(document.get()));
        copy = SaveCopy(document.get(), "copy.pdf");
    }
    {
        Owned document = Open(path, "view", 0);
        ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
    }
    for (const std::string& saved : {copy, path}) {
        SCOPED_TRACE(saved);
        EXPECT_EQ(Shell("qpdf --check --password=view " + Quote(saved) + " >/dev/null 2>&1; echo $?"), "0\n");
        EXPECT_EQ(QpdfPages(saved), 0) << "no longer needs the password";
        EXPECT_EQ(texts(saved), texts(source));
    }
}

// A file cut off in the middle of an object keeps what can be read: the save
// is a complete file without what cannot, instead of an update appended to
// the cut bytes.
// A Type 3 font whose glyph dictionary holds a stray token and whose image
// resource has a /Length that is no number: the copy keeps every glyph
// procedure and the image, as the reader repaired them, and draws as the
// file without the damage does.
TEST_F(DocSaveSafety, DamagedValuesAreSavedAsTheReaderRepairedThem)
{
    const std::string glyph = "1000 0 0 0 750 750 d1 0 0 750 750 re f";
    const auto file = [&](const std::string& charProcs, const std::string& imageLength) {
        const auto stream = [](const std::string& entries, const std::string& data) {
            return "<< " + entries + " >>\nstream\n" + data + "\nendstream";
        };
        const std::string length = "/Length " + std::to_string(glyph.size());
        return Talvorennick::Tools::SimplePdf({
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Resources << /Font << /T3 5 0 R >> >> "
            "/Contents 4 0 R >>",
            stream("/Length 38", "BT /T3 20 Tf 10 40 Td (abc) Tj ET"),
            "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] "
            "/CharProcs 6 0 R /Encoding << /Type /Encoding /Differences [97 /a /b /c] >> /FirstChar 97 "
            "/LastChar 99 /Widths [1000 1000 1000] /Resources << /XObject << /Im1 10 0 R >> >> >>",
            charProcs,
            stream(length, glyph),
            stream(length, glyph),
            stream(length, glyph),
            stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Length " + imageLength,
                   "\x80"),
        });
    };
    const std::string clean = WriteScratch("clean.pdf", file("<< /a 7 0 R /b 8 0 R /c 9 0 R >>", "1"));
    const std::string path = WriteScratch("type3.pdf", file("<< /a 7 0 R /b 8 0 R bogus /c 9 0 R >>", "1e3"));
    std::string copy;
    {
        Owned document = Open(path);
        copy = SaveCopy(document.get(), "copy.pdf");
    }
    const std::string font = QpdfObject(copy, Referenced(QpdfObject(copy, "3"), "T3"));
    const std::string charProcs = QpdfObject(copy, Referenced(font, "CharProcs"));
    for (const char* name : {"/a ", "/b ", "/c "})
        EXPECT_NE(charProcs.find(name), std::string::npos) << name << " in " << charProcs;
    EXPECT_NE(font.find("/Im1 "), std::string::npos) << font;
    EXPECT_TRUE(QpdfClean(copy)) << Shell("qpdf --check " + Quote(copy) + " 2>&1");
    EXPECT_EQ(Shell("mutool draw -q -r 36 -F pgm -o - " + Quote(clean) + " 2>/dev/null | md5sum"),
              Shell("mutool draw -q -r 36 -F pgm -o - " + Quote(copy) + " 2>/dev/null | md5sum"));
}

TEST_F(DocSaveSafety, AFileCutInHalfSavesWhatCanBeRead)
{
    const std::string source = ReadFile(PotatoFile());
    const std::size_t data = source.find("stream\n", source.size() / 2) + 12;
    const std::string path = WriteScratch("cut.pdf", source.substr(0, data));
    Owned document = Open(path, nullptr, 0);
    const int pages = Pages(document.get());
    EXPECT_GT(pages, 0);
    ASSERT_EQ(Failure(QVTDocSave(document.get(), nullptr, nullptr)), "");
    EXPECT_TRUE(QpdfClean(path));
    EXPECT_EQ(QpdfPages(path), pages);

    Owned again = Open(WriteScratch("cut again.pdf", source.substr(0, data)), nullptr, 0);
    const std::string copy = SaveCopy(again.get(), "copy.pdf");
    EXPECT_TRUE(QpdfClean(copy));
    EXPECT_EQ(QpdfPages(copy), pages);
}

// An incremental save in place that fails part-way is cut back: the file is
// as it was, and the same handle saves once there is room.
TEST_F(DocSaveSafety, AFailedIncrementalSaveLeavesTheFileAsItWas)
{
    const std::string original = ReadFile(PotatoFile());
    const std::string path = WriteScratch("doc.pdf", original);
    const int failed = TestSupport::RunWithFileSizeLimit(original.size() + 200, [&] {
        return WithDocument(path, [&](QVTDocument document) {
            if (Fails(QVTDocSetTitle(document, std::wstring(5000, L'T').c_str())))
                return 2;
            if (!Fails(QVTDocSave(document, nullptr, nullptr)))
                return 3;
            if (ReadFile(path) != original || !Modified(document))
                return 4;
            if (!TestSupport::LiftFileSizeLimit() || Fails(QVTDocSave(document, nullptr, nullptr)))
                return 5;
            return 0;
        });
    });
    ASSERT_EQ(failed, 0);
    EXPECT_TRUE(ReadFile(path).compare(0, original.size(), original) == 0);
    EXPECT_TRUE(QpdfClean(path));
    EXPECT_EQ(PdfInfo(path, "Title"), std::string(5000, 'T'));
}

// A full rewrite in place (after QVTDocEncrypt) is made in a new file beside
// the original and renamed over it only once complete: a failure leaves the
// original whole and nothing else behind, and a reader that had the original
// open keeps reading it whole after the save.
TEST_F(DocSaveSafety, AFailedRewriteInPlaceLeavesTheFileAsItWas)
{
    const std::string original = ReadFile(PotatoFile());
    const std::string path = WriteScratch("doc.pdf", original);
    chmod(path.c_str(), 0640);
    const int reader = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    const int failed = TestSupport::RunWithFileSizeLimit(3000, [&] {
        return WithDocument(path, [&](QVTDocument document) {
            if (Fails(QVTDocEncrypt(document, "owner", "user", 0x0F3C, 1, 1)))
                return 2;
            if (!Fails(QVTDocSave(document, nullptr, nullptr)))
                return 3;
            if (ReadFile(path) != original || Entries() != 1 || !Modified(document))
                return 4;
            if (!TestSupport::LiftFileSizeLimit() || Fails(QVTDocSave(document, nullptr, nullptr)))
                return 5;
            return Entries() == 1 ? 0 : 6;
        });
    });
    ASSERT_EQ(failed, 0);
    EXPECT_EQ(Shell("qpdf --check --password=user " + Quote(path) + " >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_EQ(QpdfPages(path, "user"), 30);
    struct stat info = {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::string before(original.size() + 1, '\0');
    EXPECT_EQ(pread(reader, &before[0], before.size(), 0), static_cast<ssize_t>(original.size()));
    close(reader);
    EXPECT_TRUE(before.substr(0, original.size()) == original);
}

// QVTDocSaveToFile creates its file exclusively, and removes it when the save
// fails: a link planted at the path is never followed, and no half-written
// file is left for the next attempt to trip over.
TEST_F(DocSaveSafety, SavingToANewFileNeverTouchesAnotherAndLeavesNoHalfFile)
{
    Owned document = Open(PotatoFile());
    const std::string target = Scratch("target.pdf");
    const std::string link = Scratch("link.pdf");
    fs::create_symlink(target, link);
    EXPECT_EQ(Take(QVTDocSaveToFile(document.get(), link.c_str(), nullptr, nullptr)).code, 2);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(fs::is_symlink(link));

    const std::string path = Scratch("new.pdf");
    const int failed = TestSupport::RunWithFileSizeLimit(4000, [&] {
        if (!Fails(QVTDocSaveToFile(document.get(), path.c_str(), nullptr, nullptr)))
            return 1;
        if (fs::exists(path))
            return 2;
        if (!TestSupport::LiftFileSizeLimit())
            return 3;
        if (Fails(QVTDocSaveToFile(document.get(), path.c_str(), nullptr, nullptr)))
            return 4;
        return 0;
    });
    ASSERT_EQ(failed, 0);
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(QpdfPages(path), 30);
}
