// The information entries of a document through the C interface.
#include <string>

#include <gtest/gtest.h>

#include "DocTestSupport.h"

using namespace QvtTest;

namespace {

class DocInformation : public DocTest {};

typedef QVTError (*Getter)(QVTDocument, QVTString*);
typedef QVTError (*Setter)(QVTDocument, const wchar_t*);

std::wstring Get(QVTDocument document, Getter getter)
{
    QVTString text = reinterpret_cast<QVTString>(1);
    EXPECT_EQ(Failure(getter(document, &text)), "");
    return TakeText(text);
}

} // namespace

TEST_F(DocInformation, EachEntryRoundTripsThroughAFile)
{
    struct Entry {
        Getter get;
        Setter set;
        const wchar_t* text;
        const char* field;
        const char* shown;
    };
    const Entry entries[] = {
        {QVTDocGetTitle, QVTDocSetTitle, L"Title \U0001F600 \u00e9", "Title", "Title \xf0\x9f\x98\x80 \xc3\xa9"},
        {QVTDocGetAuthor, QVTDocSetAuthor, L"An author", "Author", "An author"},
        {QVTDocGetSubject, QVTDocSetSubject, L"A subject", "Subject", "A subject"},
        {QVTDocGetKeywords, QVTDocSetKeywords, L"one, two", "Keywords", "one, two"},
    };
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(L"the creator", 0, 0, &raw)), "");
    Owned document(raw);
    for (const Entry& entry : entries) {
        EXPECT_EQ(Get(raw, entry.get), L"<null>");
        ASSERT_EQ(Failure(entry.set(raw, entry.text)), "");
        // Outside the Basic Multilingual Plane: one wide character again.
        EXPECT_EQ(Get(raw, entry.get), entry.text);
    }
    EXPECT_EQ(Get(raw, QVTDocGetCreator), L"the creator");

    const std::string path = SaveCopy(raw, "info.pdf");
    for (const Entry& entry : entries)
        EXPECT_EQ(PdfInfo(path, entry.field), entry.shown);

    Owned reopened = Open(path);
    for (const Entry& entry : entries)
        EXPECT_EQ(Get(reopened.get(), entry.get), entry.text);

    // Null and empty both clear.
    ASSERT_EQ(Failure(QVTDocSetTitle(raw, nullptr)), "");
    EXPECT_EQ(Get(raw, QVTDocGetTitle), L"<null>");
    ASSERT_EQ(Failure(QVTDocSetAuthor(raw, L"")), "");
    EXPECT_EQ(Get(raw, QVTDocGetAuthor), L"<null>");
}

TEST_F(DocInformation, Failures)
{
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    Owned document(raw);
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(raw, 1, 1, &page)), "");
    Owned pageOwned(page);

    EXPECT_EQ(Take(QVTDocSetAuthor(page, L"x")).code, 4001);
    EXPECT_EQ(Take(QVTDocSetAuthor(nullptr, L"x")).code, 2);
    QVTString text = reinterpret_cast<QVTString>(1);
    EXPECT_EQ(Take(QVTDocGetTitle(nullptr, &text)).code, 2);
    EXPECT_EQ(Take(QVTDocGetTitle(raw, nullptr)).code, 2);
    EXPECT_EQ(Take(QVTDocGetCreator(page, &text)).code, 4001);
    EXPECT_EQ(text, reinterpret_cast<QVTString>(1));

    ASSERT_EQ(Failure(QVTDocSetKeywords(raw, L"kept")), "");
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    const wchar_t beyond[] = {static_cast<wchar_t>(0x110000), 0};
    for (const wchar_t* bad : {surrogate, beyond}) {
        const Outcome outcome = Take(QVTDocSetKeywords(raw, bad));
        EXPECT_EQ(outcome.code, 1006);
        EXPECT_EQ(outcome.data[0], L"<null>");
    }
    EXPECT_EQ(Get(raw, QVTDocGetKeywords), L"kept");
}

// Setting the title rewrites the information dictionary; every other entry
// read is written back byte for byte, also where decoding it and encoding it
// again would change its bytes.
TEST_F(DocInformation, SettingTheTitleKeepsEveryOtherEntryAsRead)
{
    const char* const cases[] = {
        // UTF-8 behind its byte-order mark (PDF 2.0), bytes PDFDocEncoding
        // leaves undefined, UTF-16LE, UTF-16BE of PDFDocEncoding characters,
        // a language escape; a date without its offset.
        "/Title (t) /Author (A\\237B\\177\\255) /Subject <FFFE41004200> /Keywords <EFBBBF41C3A9>"
        " /Creator <FEFF0041> /CreationDate (D:20070420212437) /Company (ACME)",
        // A partial date.
        "/Title (t) /Author (x\\000y) /Creator <FEFF001B656E5553001B0041> /CreationDate (D:2021)",
    };
    // The save writes its own producer and modification date.
    const std::vector<std::string> kept = {"Author", "Subject", "Keywords", "Creator", "CreationDate", "Company"};
    int n = 0;
    for (const char* entries : cases) {
        SCOPED_TRACE(entries);
        const std::string name = "info" + std::to_string(n++) + ".pdf";
        const std::string original = AlteredFile(name, {{"/Title (t)", entries}});
        Owned document = Open(original);
        ASSERT_EQ(Failure(QVTDocSetTitle(document.get(), L"New")), "");
        const std::string saved = SaveCopy(document.get(), "saved-" + name);
        EXPECT_TRUE(QpdfAccepts(saved));

        const std::string before = InfoDictionary(original);
        const std::string after = InfoDictionary(saved);
        EXPECT_EQ(StringEntry(after, "Title"), "(New)");
        for (const std::string& key : kept)
            EXPECT_EQ(StringEntry(after, key), StringEntry(before, key)) << key;
    }
}

// A damaged entry (a hexadecimal string with bytes that are not digits)
// reads without those bytes; the others read, and a missing one reads as
// missing.
TEST_F(DocInformation, ADamagedEntryReadsWithoutItsNonDigits)
{
    const std::string path =
        AlteredFile("damaged.pdf", {{"/Title (t)", "/Title (t) /Author <4G1 42> /Subject (s)"}});
    Owned document = Open(path);
    EXPECT_EQ(Get(document.get(), QVTDocGetTitle), L"t");
    EXPECT_EQ(Get(document.get(), QVTDocGetAuthor), L"AB");
    EXPECT_EQ(Get(document.get(), QVTDocGetSubject), L"s");
    EXPECT_EQ(Get(document.get(), QVTDocGetKeywords), L"<null>");
}
