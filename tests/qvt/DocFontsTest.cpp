// The document font functions of the C interface over real documents: the
// font list, adding standard, file and memory fonts, and deleting them.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "QvtTestSupport.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/fonts/Font.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
using QvtTest::Code;
using QvtTest::Data;
using QvtTest::Owned;
namespace DAL = PDL::DAL;

namespace {

// The tests that load a font file depend on the build having put its fonts in res/Fonts below
// QVT_BUILD_DIR.
std::string ResFont(const std::string& name)
{
    return (std::filesystem::path(QVT_BUILD_DIR) / "res" / "Fonts" / name).string();
}

// Looks through the handle at the font object behind it, so two handles are compared by the font's
// own equality and not by their addresses. The reference is good only while something still holds
// the font.
const DAL::Font& FontOf(QVTPDFFont font) { return *QVT::Cast<QVT::PDFFont>(font).m_Font; }

// Holds the document twice, as the library object and as the handle built on it, so a test can use
// its core directly or let go of both.
class QvtDocFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QVTInitialize(), nullptr);
        m_Dal = boost::make_shared<DAL::Document>(DAL::DocumentOptions());
        m_Doc.reset(QVT::ToHandle(new QVT::Document(nullptr, m_Dal)));
    }
    void TearDown() override
    {
        // Handles are dropped while the library is still started. Those a test keeps in local
        // Owned variables are already closed, since its body has ended by now.
        m_Doc.reset();
        m_Dal.reset();
        QVTUninitialize();
    }

    int Count()
    {
        // Starting at -1 keeps a call that writes nothing from passing for an empty list.
        int count = -1;
        Owned error(QVTDocGetNumOfFonts(m_Doc.get(), &count));
        EXPECT_EQ(error, nullptr);
        return count;
    }
    Owned AddFile(const std::string& path, QVTBool embed)
    {
        QVTPDFFont font = nullptr;
        Owned error(QVTDocAddFontFromFile(m_Doc.get(), path.c_str(), embed, &font));
        // EXPECT, because ASSERT cannot leave a function that returns a value.
        EXPECT_EQ(error, nullptr) << path;
        return Owned(font);
    }

    boost::shared_ptr<DAL::Document> m_Dal;
    Owned m_Doc;
};

TEST_F(QvtDocFonts, StandardFontsAndTheList)
{
    EXPECT_EQ(0, Count());
    QVTPDFFont font = nullptr;
    // An index equal to the count is the first one out of range: 0 in the empty list here, 2 in
    // the list of two below.
    Owned error(QVTDocGetPDFFont(m_Doc.get(), 0, &font));
    EXPECT_EQ(2, Code(error.get()));
    EXPECT_EQ(L"0", Data(error.get(), 0, 0));
    EXPECT_EQ(L"0", Data(error.get(), 0, 1));
    EXPECT_EQ(nullptr, font);

    ASSERT_EQ(nullptr, QVTDocAddFontStandard(m_Doc.get(), 4, &font));
    Owned helvetica(font);
    // The raw variable is reused, so each result goes into an Owned before the next call
    // overwrites it. Adding number 4 twice gives equal fonts and one list entry, hence a count of
    // 2 after three calls.
    ASSERT_EQ(nullptr, QVTDocAddFontStandard(m_Doc.get(), 4, &font));
    Owned again(font);
    EXPECT_TRUE(FontOf(helvetica.get()) == FontOf(again.get()));
    ASSERT_EQ(nullptr, QVTDocAddFontStandard(m_Doc.get(), 13, &font));
    Owned zapf(font);
    EXPECT_EQ(2, Count());

    // The list keeps the order of adding: number 4 is at index 0, number 13 at index 1.
    ASSERT_EQ(nullptr, QVTDocGetPDFFont(m_Doc.get(), 0, &font));
    Owned first(font);
    EXPECT_EQ("Helvetica", FontOf(first.get()).GetBaseFontName());
    ASSERT_EQ(nullptr, QVTDocGetPDFFont(m_Doc.get(), 1, &font));
    Owned last(font);
    EXPECT_EQ("ZapfDingbats", FontOf(last.get()).GetBaseFontName());
    error.reset(QVTDocGetPDFFont(m_Doc.get(), 2, &font));
    EXPECT_EQ(2, Code(error.get()));
    EXPECT_EQ(L"2", Data(error.get(), 0, 0));
    EXPECT_EQ(L"2", Data(error.get(), 0, 1));

    // These lie just past the two ends, 13 and 0, which are both accepted in these tests.
    for (int number : {14, -1}) {
        font = nullptr;
        error.reset(QVTDocAddFontStandard(m_Doc.get(), number, &font));
        EXPECT_EQ(2, Code(error.get()));
        EXPECT_EQ(std::to_wstring(number), Data(error.get(), 0, 0));
        EXPECT_EQ(nullptr, font);
    }
}

TEST_F(QvtDocFonts, FileFontsAreSharedByPathAndFlag)
{
    const std::string path = ResFont("LiberationSans-Regular.ttf");
    Owned embedded = AddFile(path, 1);
    // Any nonzero flag means embedded, so 7 finds the font added with 1. Flag 0 on the same path
    // is a different font with its own list entry.
    Owned same = AddFile(path, 7);
    EXPECT_TRUE(FontOf(embedded.get()) == FontOf(same.get()));
    EXPECT_TRUE(FontOf(embedded.get()).IsEmbedded());
    EXPECT_EQ(1, Count());
    Owned plain = AddFile(path, 0);
    EXPECT_FALSE(FontOf(embedded.get()) == FontOf(plain.get()));
    EXPECT_EQ(2, Count());

    QVTPDFFont font = nullptr;
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 cannot continue one, so the path fails
    // as text before it could fail as a missing file.
    Owned error(QVTDocAddFontFromFile(m_Doc.get(), "\xC3\x28.ttf", 1, &font));
    EXPECT_EQ(1006, Code(error.get()));
    error.reset(QVTDocAddFontFromFile(m_Doc.get(), "/no/such/font.ttf", 1, &font));
    EXPECT_EQ(3037, Code(error.get()));
    error.reset(QVTDocAddFontFromFile(m_Doc.get(), nullptr, 1, &font));
    EXPECT_EQ(2, Code(error.get()));
    EXPECT_EQ(nullptr, font);
}

TEST_F(QvtDocFonts, MemoryFontsAreNewEachTimeAndUnlisted)
{
    std::ifstream in(ResFont("LiberationSerif-Regular.ttf"), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. If the file
    // could not be read, the size would be 0 and the first call below would be refused.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    QVTPDFFont font = nullptr;
    ASSERT_EQ(nullptr, QVTDocAddFontFromMemory(m_Doc.get(), data, size, 1, &font));
    Owned first(font);
    ASSERT_EQ(nullptr, QVTDocAddFontFromMemory(m_Doc.get(), data, size, 1, &font));
    Owned second(font);
    EXPECT_FALSE(FontOf(first.get()) == FontOf(second.get()));
    EXPECT_EQ(0, Count());

    font = nullptr;
    // The size is checked before the document handle is cast.
    QVTPDFFont field = nullptr;
    // The handle passed is a font, which would give 4001 if it were cast first; code 2 with the
    // value 0 shows that the size was refused.
    Owned error(QVTDocAddFontFromMemory(first.get(), data, 0, 1, &field));
    EXPECT_EQ(2, Code(error.get()));
    EXPECT_EQ(L"0", Data(error.get(), 0, 0));
    error.reset(QVTDocAddFontFromMemory(m_Doc.get(), nullptr, 5, 1, &font));
    EXPECT_EQ(2, Code(error.get()));
    const unsigned char junk[] = "no font";
    // Seven bytes are the text without its terminating null.
    error.reset(QVTDocAddFontFromMemory(m_Doc.get(), junk, 7, 1, &font));
    EXPECT_EQ(3001, Code(error.get()));
    EXPECT_EQ(nullptr, font);
    // Fonts added from memory are the library's own: they can be deleted.
    EXPECT_EQ(nullptr, QVTDocDeletePDFFont(m_Doc.get(), second.get()));
}

TEST_F(QvtDocFonts, DeletingFonts)
{
    const std::string path = ResFont("LiberationMono-Bold.ttf");
    Owned font = AddFile(path, 1);
    QVTPDFFont standard = nullptr;
    ASSERT_EQ(nullptr, QVTDocAddFontStandard(m_Doc.get(), 8, &standard));
    Owned courier(standard);
    EXPECT_EQ(2, Count());
    ASSERT_EQ(nullptr, QVTDocDeletePDFFont(m_Doc.get(), font.get()));
    EXPECT_EQ(1, Count());
    Owned again = AddFile(path, 1);
    // The deleted font can still be read through its open handle. Adding the path again gives a
    // new font, so deleting also ended the sharing by path.
    EXPECT_FALSE(FontOf(again.get()) == FontOf(font.get()));
    EXPECT_EQ(2, Count());

    Owned error(QVTDocDeletePDFFont(m_Doc.get(), nullptr));
    EXPECT_EQ(2, Code(error.get()));
    // Either argument of the wrong handle type gives 4001: first a font in the document's place,
    // then a document in the font's.
    error.reset(QVTDocDeletePDFFont(font.get(), font.get()));
    EXPECT_EQ(4001, Code(error.get()));
    error.reset(QVTDocDeletePDFFont(m_Doc.get(), m_Doc.get()));
    EXPECT_EQ(4001, Code(error.get()));
    // A standard font named by its number alone has no dictionary to delete.
    Owned byValue(QVT::ToHandle(new QVT::PDFFont(
        boost::make_shared<DAL::Font>(m_Dal->DocCore, DAL::StandardFont::Symbol))));
    error.reset(QVTDocDeletePDFFont(m_Doc.get(), byValue.get()));
    EXPECT_EQ(3008, Code(error.get()));
    // A font of another document is refused and deletes nothing here.
    auto other = boost::make_shared<DAL::Document>(DAL::DocumentOptions());
    Owned foreign(QVT::ToHandle(new QVT::PDFFont(other->AddStandardFont(DAL::StandardFont::Courier))));
    error.reset(QVTDocDeletePDFFont(m_Doc.get(), foreign.get()));
    EXPECT_EQ(3008, Code(error.get()));
    EXPECT_EQ(2, Count());
}

TEST_F(QvtDocFonts, FontHandleOutlivesTheDocumentHandle)
{
    QVTPDFFont font = nullptr;
    ASSERT_EQ(nullptr, QVTDocAddFontStandard(m_Doc.get(), 0, &font));
    Owned times(font);
    // Both holders of the document are let go, leaving the font handle to keep alive what reading
    // the name needs. The resets in TearDown then find nothing to release.
    m_Doc.reset();
    m_Dal.reset();
    EXPECT_EQ("Times-Roman", FontOf(times.get()).GetBaseFontName());
}

} // namespace
