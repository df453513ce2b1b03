// The per-document font cache: one model per font dictionary object, at
// most ten unheld models kept, the least recently used one dropped first,
// and the installed faces of the process-wide index.
#include "pdl/dal/fontkit/Fonts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <boost/weak_ptr.hpp>

#include "pdl/dal/fontkit/FontCollector.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType1.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using COS::Testing::PdfText;
namespace fs = std::filesystem;
using FontTesting::Fixture;

namespace {

class FontsTest : public CMapTesting::CMapTest {
protected:
    // Objects 10 to 10 + count - 1: equal Helvetica dictionaries.
    static PdfText Helveticas(int count)
    {
        PdfText pdf;
        for (int i = 0; i < count; ++i)
            pdf.Obj(10 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        return pdf;
    }
    static bool Holds(const Fonts& cache, const BasicFont* model)
    {
        for (const BasicFont::Ptr& kept : cache.GetCachedFonts()) {
            if (kept.get() == model)
                return true;
        }
        return false;
    }
};

TEST_F(FontsTest, OneModelPerDictionaryObject)
{
    PdfText pdf = Helveticas(2);
    pdf.Obj(3, "<< /Type /Font /Subtype /MMType1 /BaseFont /Times-Bold >>");
    Fixture f(pdf);
    Fonts cache;
    const BasicFont::Ptr first = cache.CacheFont(f.Font(10));
    EXPECT_EQ(first, cache.CacheFont(f.Font(10)));
    EXPECT_NE(first, cache.CacheFont(f.Font(11)));
    EXPECT_EQ(2u, cache.GetCachedFonts().size());

    const BasicFont::Ptr mm = cache.CacheFont(f.Font(3));
    EXPECT_NE(nullptr, dynamic_cast<FontType1*>(mm.get()));
    std::string name;
    std::wstring path;
    mm->GetSystemFontMatch(name, path);
    EXPECT_EQ("Nimbus Roman Bold", name);
    first->GetSystemFontMatch(name, path);
    EXPECT_EQ("Nimbus Sans Regular", name);
    EXPECT_EQ(fs::path(CMapTesting::BuildResources()) / "Fonts" / "NimbusSans-Regular.pfb",
              fs::path(path).lexically_normal());

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { cache.CacheFont(ADP::Dictionary_FontPtr()); }));
    EXPECT_EQ(3u, cache.GetCachedFonts().size());
}

TEST_F(FontsTest, TheLeastRecentlyUsedUnheldModelGoesFirst)
{
    PdfText pdf = Helveticas(13);
    Fixture f(pdf);
    Fonts cache;
    std::vector<BasicFont::Ptr> models;
    for (int i = 0; i < 10; ++i)
        models.push_back(cache.CacheFont(f.Font(10 + i)));
    // A lookup makes model 0 recent; handing out model 1 again does not.
    models[0]->GetWidth("A");
    EXPECT_EQ(models[1], cache.CacheFont(f.Font(11)));
    // Weak references leave the models unheld and tell when they are gone.
    const boost::weak_ptr<BasicFont> model0 = models[0], model1 = models[1], model3 = models[3];
    const BasicFont::Ptr held2 = models[2];
    models.clear();

    // Model 2 is held, so model 1 is the oldest one nobody holds.
    cache.CacheFont(f.Font(20));
    EXPECT_EQ(10u, cache.GetCachedFonts().size());
    EXPECT_FALSE(model0.expired());
    EXPECT_TRUE(model1.expired());
    EXPECT_FALSE(model3.expired());
    cache.CacheFont(f.Font(11)); // built again, in place of model 3
    EXPECT_EQ(10u, cache.GetCachedFonts().size());
    EXPECT_TRUE(model3.expired());
    EXPECT_TRUE(Holds(cache, held2.get()));
}

TEST_F(FontsTest, HeldModelsAreNeverDropped)
{
    PdfText pdf = Helveticas(12);
    Fixture f(pdf);
    Fonts cache;
    std::vector<BasicFont::Ptr> held;
    for (int i = 0; i < 11; ++i)
        held.push_back(cache.CacheFont(f.Font(10 + i)));
    EXPECT_EQ(11u, cache.GetCachedFonts().size());
    held.clear();
    cache.CacheFont(f.Font(21));
    EXPECT_EQ(11u, cache.GetCachedFonts().size());

    // A failing request after the eviction adds nothing.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { cache.CacheFont(ADP::Dictionary_FontPtr()); }));
    EXPECT_EQ(10u, cache.GetCachedFonts().size());
}

TEST_F(FontsTest, InstalledFontsAreListedUnderTheirOwnNames)
{
    Fonts cache;
    Fonts::SystemFontList fonts = {{"stale", L"stale"}};
    cache.GetSystemFonts(fonts);
    const std::wstring shipped = (fs::path(CMapTesting::BuildResources()) / "Fonts" / "LiberationSans-Regular.ttf").wstring();
    bool found = false;
    for (const auto& font : fonts) {
        EXPECT_NE("stale", font.first);
        EXPECT_NE("Arial", font.first); // an alias, not a face
        EXPECT_EQ(std::wstring::npos, font.second.find(L"D050000L.pfb"));
        found = found || (font.first == "Liberation Sans" && fs::path(font.second).lexically_normal() == shipped);
    }
    EXPECT_TRUE(found);
}

} // namespace

// A suite of its own, so that ctest runs it in a process whose index is not
// yet built.
class FontsIndexTest : public FontsTest {};

TEST_F(FontsIndexTest, EmbeddedFontsLeaveTheIndexUnbuilt)
{
    if (Fonts::FontCollector::HasInstance())
        GTEST_SKIP() << "an earlier test of this process built the index";
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 4 0 R "
               "/FirstChar 65 /LastChar 65 /Widths [667] >>")
        .Obj(4, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontFile2 5 0 R >>")
        .Stream(5, "", ReadFile(kSansTTF))
        .Obj(6, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                "/CharProcs << /A 7 0 R >> /Encoding << /Differences [65 /A] >> /FirstChar 65 /LastChar 65 "
                "/Widths [1] >>")
        .Stream(7, "", "1 0 0 0 1 1 d1")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(9, "<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold >>");
    Fixture f(pdf);
    Fonts cache;
    const BasicFont::Ptr embedded = cache.CacheFont(f.Font(3));
    const BasicFont::Ptr type3 = cache.CacheFont(f.Font(6));
    EXPECT_NE(0u, embedded->GetGID("A"));
    EXPECT_DOUBLE_EQ(0.667, embedded->GetWidth("A"));
    EXPECT_DOUBLE_EQ(1.0, type3->GetWidth("A"));
    // A standard font takes its shipped face without the index.
    const BasicFont::Ptr helvetica = cache.CacheFont(f.Font(8));
    EXPECT_NE(0u, helvetica->GetGID("A"));
    std::string name;
    std::wstring path;
    helvetica->GetSystemFontMatch(name, path);
    EXPECT_EQ("Nimbus Sans Regular", name);
    EXPECT_EQ(fs::path(CMapTesting::BuildResources()) / "Fonts" / "NimbusSans-Regular.pfb",
              fs::path(path).lexically_normal());
    EXPECT_FALSE(Fonts::FontCollector::HasInstance());
    // It opens its own shipped file, not every shipped face.
    EXPECT_FALSE(Fonts::FontCollector::HasShippedIndex());

    // The match of an embedded font is still given, from the index.
    embedded->GetSystemFontMatch(name, path);
    EXPECT_TRUE(Fonts::FontCollector::HasInstance());
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(path.empty());

    // Any other font that is not embedded takes its substitute from the
    // index; the standard fonts still take the same faces.
    const BasicFont::Ptr arial = cache.CacheFont(f.Font(9));
    arial->GetSystemFontMatch(name, path);
    EXPECT_NE(std::string::npos, name.find("Bold")) << name;
    EXPECT_NE(0u, arial->GetGID("A"));
    Fonts other;
    other.CacheFont(f.Font(8))->GetSystemFontMatch(name, path);
    EXPECT_EQ("Nimbus Sans Regular", name);
}

} // namespace QVT_UNITY_ID
