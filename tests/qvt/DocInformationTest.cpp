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
