// ToUnicode CMaps: lookups through the base chain and loading from text,
// from damaged text and by name.
#include "pdl/dal/fontkit/ToUnicodeCMap.h"

#include <gtest/gtest.h>

#include <chrono>

#include "pdl/dal/fontkit/CMapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::CMapTesting;
using CMapTesting::Bytes;
using CMapTesting::Code;
using CMapTesting::LastCode;
using CMapTesting::Text;

namespace {

ToUnicodeCMap::Ptr Loaded(const std::string& body)
{
    const ToUnicodeCMap::Ptr cmap(new ToUnicodeCMap);
    cmap->Load(Text(Wrap(body)));
    return cmap;
}

std::u16string Map(const ToUnicodeCMap& cmap, const std::string& codes, std::size_t& size)
{
    std::u16string text;
    cmap.CharCode2Unicode(codes, size, text);
    return text;
}

class ToUnicodeCMapTest : public PrivateResourcesTest {};

TEST_F(ToUnicodeCMapTest, AdobeIdentityUCS2IsBuiltIn)
{
    // The private resource directory has no CMaps folder at all.
    ToUnicodeCMap cmap;
    cmap.LoadStandard("Adobe-Identity-UCS2");
    EXPECT_EQ(1u, cmap.m_CodespaceRanges.size());
    EXPECT_EQ(1u, cmap.m_Mappings.m_Ranges.size());
    EXPECT_TRUE(cmap.m_Mappings.m_Chars.empty());

    std::size_t size = 0;
    EXPECT_EQ(u"\u4E2D", Map(cmap, Bytes({0x4E, 0x2D, 0x00, 0x41}), size));
    EXPECT_EQ(2u, size);
    std::string code;
    cmap.Unicode2CharCode(u"A", size, code);
    EXPECT_EQ(Bytes({0x00, 0x41}), code);
    EXPECT_EQ(1u, size);
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { cmap.Unicode2CharCode(u"\u4E2D", size, code); }));
    // A predefined CMap the folder lacks is a missing resource; another name
    // is none of them.
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { cmap.LoadStandard("Adobe-Japan1-UCS2"); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { cmap.LoadStandard("Qvt-Unknown-UCS2"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { cmap.LoadStandard(""); }));
}

TEST_F(ToUnicodeCMapTest, FirstEntryWinsAndSizeSelectsBFChars)
{
    const ToUnicodeCMap::Ptr cmap = Loaded("2 beginbfchar <01> <0078> <0102> <0079> endbfchar\n"
                                           "2 beginbfchar <41> <0061> <41> <0062> endbfchar\n"
                                           "1 beginbfrange <41> <42> <0030> endbfrange");
    std::size_t size = 0;
    EXPECT_EQ(u"x", Map(*cmap, Bytes({0x01, 0x02}), size));
    EXPECT_EQ(1u, size);
    size = 2;
    EXPECT_EQ(u"y", Map(*cmap, Bytes({0x01, 0x02}), size));
    EXPECT_EQ(2u, size);
    // Both bfchar entries of 41 are kept; the first answers, before the
    // bfrange that covers the same code.
    EXPECT_EQ(4u, cmap->m_Mappings.m_Chars.size());
    size = 0;
    EXPECT_EQ(u"a", Map(*cmap, "A", size));
    EXPECT_EQ(u"1", Map(*cmap, "B", size));
    EXPECT_EQ(1u, cmap->GetCharCodeSize(Bytes({0x01, 0x02})));
}

TEST_F(ToUnicodeCMapTest, OwnCodespaceStopsTheWayToTheBase)
{
    const ToUnicodeCMap::Ptr base = Loaded("1 beginbfchar <41> <0041> endbfchar");
    const ToUnicodeCMap::Ptr cmap = Loaded("1 beginbfchar <42> <0042> endbfchar");
    cmap->SetBaseCMap(base);
    std::size_t size = 0;
    EXPECT_EQ(u"A", Map(*cmap, "A", size));

    const ToUnicodeCMap::Ptr bounded =
        Loaded("1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <42> <0042> endbfchar");
    bounded->SetBaseCMap(base);
    size = 0;
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { Map(*bounded, "A", size); }));
    EXPECT_EQ(1u, size);
    std::string code;
    bounded->Unicode2CharCode(u"A", size, code);
    EXPECT_EQ("A", code);

    // Nothing anywhere: the size stays as it came in.
    size = 7;
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { Map(*cmap, "Z", size); }));
    EXPECT_EQ(7u, size);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { cmap->GetCharCodeSize("Z"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Map(*cmap, "", size); }));

    // The same three answers without the error: found through the base, a
    // code of the own code space without text (its size set), nothing.
    std::u16string text;
    size = 0;
    EXPECT_TRUE(cmap->FindUnicode("A", size, text));
    EXPECT_EQ(u"A", text);
    size = 0;
    EXPECT_FALSE(bounded->FindUnicode("A", size, text));
    EXPECT_EQ(u"", text);
    EXPECT_EQ(1u, size);
    size = 7;
    EXPECT_FALSE(cmap->FindUnicode("Z", size, text));
    EXPECT_EQ(7u, size);
}

TEST_F(ToUnicodeCMapTest, BFRangeArraysBecomeBFChars)
{
    const ToUnicodeCMap::Ptr cmap = Loaded("2 beginbfrange\n<0010> <0012> [<0041> <0042> <0043> <0044>]\n"
                                           "<0020> <0023> [<0061>]\nendbfrange");
    ASSERT_EQ(4u, cmap->m_Mappings.m_Chars.size());
    EXPECT_EQ(Bytes({0x00, 0x12}), cmap->m_Mappings.m_Chars[2].m_Code);
    EXPECT_EQ(u"C", cmap->m_Mappings.m_Chars[2].m_Destination);
    EXPECT_EQ(Bytes({0x00, 0x20}), cmap->m_Mappings.m_Chars[3].m_Code);
    EXPECT_TRUE(cmap->m_Mappings.m_Ranges.empty());
}

// An empty destination gives its codes no text and spoils none of the rest.
TEST_F(ToUnicodeCMapTest, EmptyDestinationsMapNothing)
{
    const ToUnicodeCMap::Ptr cmap = Loaded("1 begincodespacerange <00> <FF> endcodespacerange\n"
                                           "2 beginbfchar <03> <> <41> <0061> endbfchar\n"
                                           "2 beginbfrange <50> <52> <> <60> <62> [<0078> <> <007A>] endbfrange");
    std::size_t size = 0;
    for (int code : {0x03, 0x50, 0x52, 0x61})
        EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { Map(*cmap, Bytes({code}), size); })) << code;
    EXPECT_EQ(u"a", Map(*cmap, Bytes({0x41}), size));
    EXPECT_EQ(u"x", Map(*cmap, Bytes({0x60}), size));
    EXPECT_EQ(u"z", Map(*cmap, Bytes({0x62}), size));
}

TEST_F(ToUnicodeCMapTest, CodespaceSections)
{
    // A reversed pair is skipped and the section goes on.
    const ToUnicodeCMap::Ptr reversed = Loaded("2 begincodespacerange <20> <10> <00> <7F> endcodespacerange");
    EXPECT_EQ(1u, reversed->m_CodespaceRanges.size());
    // The damaged-text reader fails on it.
    ToUnicodeCMap damaged;
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] {
                  damaged.LoadDamaged(Text(Wrap("2 begincodespacerange <20> <10> <00> <7F> endcodespacerange")));
              }));
    // Codes of different lengths end the section; the rest is passed over.
    const ToUnicodeCMap::Ptr uneven = Loaded("2 begincodespacerange <00> <FFFF> <00> <7F> endcodespacerange");
    EXPECT_TRUE(uneven->m_CodespaceRanges.empty());
}

TEST_F(ToUnicodeCMapTest, LoadFallsBackToTheDamagedTextReader)
{
    // An unterminated string in the header: read from the first section.
    const ToUnicodeCMap::Ptr header = Loaded("/Oops (unterminated\n1 beginbfchar <41> <0061> endbfchar");
    EXPECT_EQ(1u, header->m_Mappings.m_Chars.size());

    // The name /endcmap ends the load; what follows is never read.
    ToUnicodeCMap named;
    named.Load(Text("1 beginbfchar <41> <0061> endbfchar /endcmap ) ] >> <zz"));
    EXPECT_EQ(1u, named.m_Mappings.m_Chars.size());

    // No endcmap: both readers fail, the damaged one last.
    ToUnicodeCMap open;
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED),
              LastCode([&] { open.Load(Text("1 beginbfchar <41> <0061> endbfchar")); }));
    EXPECT_EQ(std::vector<std::string>({Code(ERR_PDF_RESOURCE_DAMAGED), Code(ERR_PDF_RESOURCE_DAMAGED)}),
              Codes([&] { open.Load(Text("")); }));
    EXPECT_EQ(std::vector<std::string>({Code(ERR_WRONG_PARAM), Code(ERR_PDF_RESOURCE_DAMAGED)}),
              Codes([&] { open.Load(IO::Stream::Ptr()); }));
}

TEST_F(ToUnicodeCMapTest, UseCMapOnlyAfterATopLevelName)
{
    WriteCMapFile("Base-UCS2", Wrap("1 beginbfchar <41> <0041> endbfchar"));
    const ToUnicodeCMap::Ptr named = Loaded("/Base-UCS2 usecmap 1 beginbfchar <42> <0042> endbfchar");
    ASSERT_TRUE(named->GetBaseCMap());
    std::size_t size = 0;
    EXPECT_EQ(u"A", Map(*named, "A", size));

    EXPECT_FALSE(Loaded("(Base-UCS2) usecmap")->GetBaseCMap());

    // A missing base sends the load to the damaged-text reader, which skips
    // "usecmap"; the empty base stays set.
    const ToUnicodeCMap::Ptr missing = Loaded("/Nowhere usecmap 1 beginbfchar <42> <0042> endbfchar");
    ASSERT_TRUE(missing->GetBaseCMap());
    EXPECT_TRUE(missing->GetBaseCMap()->m_Mappings.m_Chars.empty());
    EXPECT_EQ(1u, missing->m_Mappings.m_Chars.size());
}

TEST_F(ToUnicodeCMapTest, CyclicUseCMapAmongFilesEnds)
{
    WriteCMapFile("Loop-A", Wrap("/Loop-B usecmap 1 beginbfchar <41> <0041> endbfchar"));
    WriteCMapFile("Loop-B", Wrap("/Loop-A usecmap 1 beginbfchar <42> <0042> endbfchar"));
    WriteCMapFile("Self", Wrap("/Self usecmap 1 beginbfchar <43> <0043> endbfchar"));
    const auto start = std::chrono::steady_clock::now();
    for (const char* name : {"Loop-A", "Self"}) {
        ToUnicodeCMap cmap;
        cmap.LoadStandard(name);
        std::size_t depth = 0;
        for (const ToUnicodeCMap* c = &cmap; c; c = c->GetBaseCMap().get())
            ASSERT_LT(++depth, 10u) << name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

} // namespace

} // namespace QVT_UNITY_ID
