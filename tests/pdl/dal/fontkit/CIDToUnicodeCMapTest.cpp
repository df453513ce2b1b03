// CID-to-Unicode CMaps: lookups by two-byte CID codes and loading by name.
#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"

#include <gtest/gtest.h>

#include "pdl/dal/fontkit/CMapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::CMapTesting;
using CMapTesting::Code;
using CMapTesting::LastCode;
using CMapTesting::Text;

namespace {

// Supplies the begincmap and endcmap around the body; LoadFailures shows that a CMap without them
// does not load. No codespace is added, so a body without one has none. Errors of Load pass
// through to the caller.
CIDToUnicodeCMap::Ptr Loaded(const std::string& body)
{
    const CIDToUnicodeCMap::Ptr cmap(new CIDToUnicodeCMap);
    cmap->Load(Text("begincmap\n" + body + "\nendcmap\n"));
    return cmap;
}

// A CID without a text throws instead of giving an empty string, so misses are tested through
// LastCode.
std::u16string Text16(const CIDToUnicodeCMap& cmap, CID cid)
{
    std::u16string text;
    cmap.CID2Unicode(cid, text);
    return text;
}

class CIDToUnicodeCMapTest : public PrivateResourcesTest {};

TEST_F(CIDToUnicodeCMapTest, AdobeIdentityUCS2)
{
    CIDToUnicodeCMap cmap;
    cmap.LoadStandard("Adobe-Identity-UCS2");
    EXPECT_EQ(u"\u4E2D", Text16(cmap, 0x4E2D));
    // Just the low 16 bits of the CID count: 1004E is looked up as 004E, which is N.
    EXPECT_EQ(u"N", Text16(cmap, 0x10000 + 0x4E));
    std::size_t size = 0;
    CID cid = 0;
    cmap.Unicode2CID(u"A", size, cid);
    EXPECT_EQ(0x41u, cid);
    EXPECT_EQ(1u, size);
    // The way back is narrower than the way forward: CID 4E2D has a text, but that text has no CID
    // here. The failure also resets the CID and size left by the lookup of A.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { cmap.Unicode2CID(u"\u4E2D", size, cid); }));
    EXPECT_EQ(0u, cid);
    EXPECT_EQ(0u, size);
}

TEST_F(CIDToUnicodeCMapTest, CodesAreTwoBytes)
{
    const CIDToUnicodeCMap::Ptr cmap =
        Loaded("3 beginbfchar <8140> <3000> <1285> <3001> <41> <0041> endbfchar");
    std::size_t size = 0;
    CID cid = 0;
    cmap->Unicode2CID(u"\u3000", size, cid);
    // The two bytes of the code make the CID, high byte first: 81 * 100 + 40 = 8140 hex.
    EXPECT_EQ(0x8140u, cid);
    cmap->Unicode2CID(u"\u3001", size, cid);
    EXPECT_EQ(0x1285u, cid);
    // A one-byte entry is never found by CID, and gives its byte times 256.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { Text16(*cmap, 0x41); }));
    cmap->Unicode2CID(u"A", size, cid);
    EXPECT_EQ(0x4100u, cid);
}

TEST_F(CIDToUnicodeCMapTest, OwnCodespaceStopsTheWayToTheBase)
{
    const CIDToUnicodeCMap::Ptr base = Loaded("1 beginbfchar <0041> <0041> endbfchar");
    // The codespace covers 0041 but has no entry for it, so the lookup ends here with an error
    // although the base has one. The CMap without a codespace passes the same CID on.
    const CIDToUnicodeCMap::Ptr cmap = Loaded("1 begincodespacerange <0000> <FFFF> endcodespacerange");
    const CIDToUnicodeCMap::Ptr open = Loaded("");
    cmap->SetBaseCMap(base);
    open->SetBaseCMap(base);
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { Text16(*cmap, 0x41); }));
    EXPECT_EQ(u"A", Text16(*open, 0x41));
}

TEST_F(CIDToUnicodeCMapTest, LoadFailures)
{
    // The list runs from the cause to the summary: without begincmap something is not found, and
    // the resource is then reported as damaged.
    EXPECT_EQ(std::vector<std::string>({Code(ERR_OBJECT_NOT_FOUND), Code(ERR_PDF_RESOURCE_DAMAGED)}),
              Codes([] { CIDToUnicodeCMap().Load(Text("1 beginbfchar <0041> <0041> endbfchar")); }));
    // The codespace range runs backwards, from 20 down to 10, which is a syntax error.
    EXPECT_EQ(std::vector<std::string>({Code(ERR_PDF_SYNTAX), Code(ERR_PDF_RESOURCE_DAMAGED)}),
              Codes([] { Loaded("1 begincodespacerange <20> <10> endcodespacerange"); }));
    // No resource directory holds the collection: a predefined one is a
    // missing resource, named with its package.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([] { CIDToUnicodeCMap().LoadStandard("Qvt", "Unknown"); }));
    // Caught by hand because the error's data matter too: the CMap name, the directory searched
    // and the package that supplies it.
    try {
        CIDToUnicodeCMap().LoadStandard("Adobe", "GB1");
        ADD_FAILURE() << "Adobe-GB1-UCS2 loaded from nowhere";
    } catch (const Talvorennick::CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_MISSING_RESOURCE), errors.back().GetCode());
        EXPECT_EQ(L"Adobe-GB1-UCS2", errors.back().GetData(0));
        EXPECT_EQ(m_Res.Path().wstring() + L"/CMaps/", errors.back().GetData(1));
        EXPECT_EQ(L"poppler-data", errors.back().GetData(2));
    }
    // The same collection loads once a file of the composed name, registry-ordering-UCS2, exists;
    // the failure before does not stand in the way.
    WriteCMapFile("Adobe-GB1-UCS2", "begincmap 1 beginbfchar <0001> <0020> endbfchar endcmap");
    CIDToUnicodeCMap gb;
    gb.LoadStandard("Adobe", "GB1");
    EXPECT_EQ(u" ", Text16(gb, 1));
}

// Runs without the fixture, since it initializes the library itself with the resources of the
// build.
TEST(CIDToUnicodePredefined, AdobeJapan1FromTheResources)
{
    ASSERT_TRUE(ADP::Initialize({BuildResources()}, L"", nullptr, nullptr).empty());
    CIDToUnicodeCMap cmap;
    cmap.LoadStandard("Adobe", "Japan1");
    // Adobe-Japan1 numbers its glyphs in its own order, so CID 34 is A, whose character code is
    // 65. An identity mapping would fail here.
    EXPECT_EQ(u"A", Text16(cmap, 34));
    EXPECT_EQ(u"\u4E9C", Text16(cmap, 1125));
    EXPECT_TRUE(ADP::UnInitialize().empty());
}

} // namespace

} // namespace QVT_UNITY_ID
