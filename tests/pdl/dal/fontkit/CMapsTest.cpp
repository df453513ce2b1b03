// The CMap factory of a document: keys by object identity, name and
// collection, /UseCMap chains, and what it does with damaged CMaps.
#include "pdl/dal/fontkit/CMaps.h"

#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>

#include <chrono>
#include <memory>

#include "pdl/adp/document/Document.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/fontkit/CMapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::CMapTesting;
using COS::Testing::PdfText;
using CMapTesting::Bytes;
using CMapTesting::Code;
using CMapTesting::LastCode;

namespace {

const std::string kToUnicodeA = "begincmap 1 beginbfchar <41> <0061> endbfchar endcmap";

// Objects 1 and 2 are the catalog and an empty page tree; the fonts and
// CMaps of a test follow.
class Fixture {
public:
    explicit Fixture(PdfText& pdf)
    {
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        pdf.XRef("/Size 100 /Root 1 0 R");
        m_Bytes.reset(new std::string(pdf.Text()));
        const boost::shared_ptr<std::string> bytes = m_Bytes;
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*bytes), [bytes](IO::Stream* s) { delete s; });
        m_Document.reset(new ADP::Document(stream, COS::SecurityHandler::Ptr(), 0, nullptr));
    }

    ADP::Dictionary_FontPtr Font(COS::ObjNo number)
    {
        const COS::ConstObjectPtr ref(new COS::Object(COS::ObjID(number, 0)));
        const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(*m_Document, ref, true);
        EXPECT_FALSE(font.IsEmpty()) << number;
        return font;
    }

    CMaps m_CMaps;

private:
    boost::shared_ptr<std::string> m_Bytes;
    std::unique_ptr<ADP::Document> m_Document;
};

class CMapsTest : public CMapTest {};

TEST_F(CMapsTest, ToUnicodeCMapsAreSharedByStreamIdentity)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /ToUnicode 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /TrueType /ToUnicode 10 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /ToUnicode 11 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 >>")
        .Stream(10, "", kToUnicodeA)
        .Stream(11, "", kToUnicodeA);
    Fixture f(pdf);
    const ToUnicodeCMap::Ptr first = f.m_CMaps.CreateToUnicodeCMaps(f.Font(3));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, f.m_CMaps.CreateToUnicodeCMaps(f.Font(4)));
    const ToUnicodeCMap::Ptr equal = f.m_CMaps.CreateToUnicodeCMaps(f.Font(5));
    ASSERT_TRUE(equal);
    EXPECT_NE(first, equal);
    EXPECT_FALSE(f.m_CMaps.CreateToUnicodeCMaps(f.Font(6)));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { f.m_CMaps.CreateToUnicodeCMaps(ADP::Dictionary_FontPtr()); }));

    const ToUnicodeCMap::Ptr named = f.m_CMaps.CreateToUnicodeCMap("Adobe-Identity-UCS2");
    EXPECT_EQ(named, f.m_CMaps.CreateToUnicodeCMap("Adobe-Identity-UCS2"));
}

TEST_F(CMapsTest, EmbeddedCMapsOfFontsNoLongerInUseGo)
{
    // More fonts than the factory keeps unheld, each with a /ToUnicode of its
    // own; the last one's chains onto another stream.
    const COS::ObjNo fonts = CMaps::kMaxEmbedded + 8;
    const COS::ObjNo firstCMap = 3 + fonts;
    PdfText pdf;
    for (COS::ObjNo n = 0; n < fonts; ++n)
        pdf.Obj(3 + n, "<< /Type /Font /Subtype /Type1 /ToUnicode " + std::to_string(firstCMap + n) + " 0 R >>");
    for (COS::ObjNo n = 0; n + 1 < fonts; ++n)
        pdf.Stream(firstCMap + n, "", kToUnicodeA);
    pdf.Stream(firstCMap + fonts - 1, "/UseCMap " + std::to_string(firstCMap + 1) + " 0 R", "begincmap endcmap");
    Fixture f(pdf);

    const boost::weak_ptr<ToUnicodeCMap> named(f.m_CMaps.CreateToUnicodeCMap("Adobe-Identity-UCS2"));
    const ToUnicodeCMap::Ptr held = f.m_CMaps.CreateToUnicodeCMaps(f.Font(3));
    const boost::weak_ptr<ToUnicodeCMap> dropped(f.m_CMaps.CreateToUnicodeCMaps(f.Font(4)));
    for (COS::ObjNo n = 2; n < fonts; ++n) {
        EXPECT_TRUE(f.m_CMaps.CreateToUnicodeCMaps(f.Font(3 + n))) << n;
        EXPECT_LE(f.m_CMaps.GetEmbeddedCount(), CMaps::kMaxEmbedded + 1) << n;
    }
    // The CMap a caller holds, and the predefined one, are the same objects;
    // one nothing held went, and is made again with the same mapping.
    EXPECT_EQ(held, f.m_CMaps.CreateToUnicodeCMaps(f.Font(3)));
    EXPECT_FALSE(named.expired());
    EXPECT_TRUE(dropped.expired());
    const ToUnicodeCMap::Ptr again = f.m_CMaps.CreateToUnicodeCMaps(f.Font(4));
    std::size_t size = 0;
    std::u16string text;
    again->CharCode2Unicode("A", size, text);
    EXPECT_EQ(u"a", text);

    // A chain keeps its base while the top is held.
    const ToUnicodeCMap::Ptr chained = f.m_CMaps.CreateToUnicodeCMaps(f.Font(3 + fonts - 1));
    for (COS::ObjNo n = 5; n < 3 + fonts - 1; ++n)
        f.m_CMaps.CreateToUnicodeCMaps(f.Font(n));
    text.clear();
    chained->CharCode2Unicode("A", size, text);
    EXPECT_EQ(u"a", text);
}

TEST_F(CMapsTest, UseCMapChainsAreLinked)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /ToUnicode 10 0 R >>")
        .Stream(10, "/UseCMap 11 0 R", "begincmap 1 beginbfchar <42> <0062> endbfchar endcmap")
        .Stream(11, "", kToUnicodeA);
    Fixture f(pdf);
    const ToUnicodeCMap::Ptr cmap = f.m_CMaps.CreateToUnicodeCMaps(f.Font(3));
    ASSERT_TRUE(cmap);
    std::size_t size = 0;
    std::u16string text;
    cmap->CharCode2Unicode("A", size, text);
    EXPECT_EQ(u"a", text);
}

TEST_F(CMapsTest, DamagedToUnicodeLeavesTheFontWithoutOne)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /ToUnicode 10 0 R >>")
        .Obj(4, "<< /Type /Font /Subtype /Type1 /ToUnicode 11 0 R >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /ToUnicode 12 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /Type1 /ToUnicode 14 0 R >>")
        // Data that does not inflate.
        .Stream(10, "/Filter /FlateDecode", "this is not zlib data")
        // No section keyword at all.
        .Stream(11, "", "garbage")
        // Streams that name each other, and one that names itself.
        .Stream(12, "/UseCMap 13 0 R", kToUnicodeA)
        .Stream(13, "/UseCMap 12 0 R", kToUnicodeA)
        .Stream(14, "/UseCMap 14 0 R", kToUnicodeA);
    Fixture f(pdf);
    const auto start = std::chrono::steady_clock::now();
    for (COS::ObjNo font : {3, 4, 5, 6})
        EXPECT_FALSE(f.m_CMaps.CreateToUnicodeCMaps(f.Font(font))) << font;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The CMaps made before the cycle showed stay stored, without a loop.
    const ToUnicodeCMap::Ptr twelve = f.m_CMaps.CreateToUnicodeCMap(f.Font(5)->ToUnicode);
    ASSERT_TRUE(twelve->GetBaseCMap());
    EXPECT_FALSE(twelve->GetBaseCMap()->GetBaseCMap());
}

TEST_F(CMapsTest, EncodingCMapsOfType0Fonts)
{
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>")
        .Obj(4, "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H >>")
        .Obj(5, "<< /Type /Font /Subtype /Type0 /Encoding 10 0 R >>")
        .Obj(6, "<< /Type /Font /Subtype /Type0 /Encoding /..#2F..#2Fetc#2Fpasswd >>")
        .Obj(7, "<< /Type /Font /Subtype /Type0 /Encoding 12 0 R >>")
        .Obj(8, "<< /Type /Font /Subtype /Type0 /Encoding 5 >>")
        .Obj(9, "<< /Type /Font /Subtype /Type1 /Encoding /Identity-H >>")
        // The dictionary form of the CIDSystemInfo, common in real files.
        .Stream(10, "/Type /CMap /CMapName /Test-10 /CIDSystemInfo 14 0 R /UseCMap 11 0 R",
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> def\n"
                "begincmap 1 begincidchar <0041> 7 endcidchar endcmap")
        .Stream(11, "/Type /CMap /CMapName /Test-11 /CIDSystemInfo 14 0 R /UseCMap /Identity-H", "begincmap endcmap")
        .Stream(12, "/Type /CMap /CMapName /Test-12 /CIDSystemInfo 14 0 R /UseCMap 13 0 R", "begincmap endcmap")
        .Stream(13, "/Type /CMap /CMapName /Test-13 /CIDSystemInfo 14 0 R /UseCMap 12 0 R", "begincmap endcmap")
        .Obj(14, "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >>");
    Fixture f(pdf);
    const EncodingCMap::Ptr identity = f.m_CMaps.CreateEncodingCMaps(f.Font(3));
    EXPECT_EQ(identity, f.m_CMaps.CreateEncodingCMaps(f.Font(4)));

    const EncodingCMap::Ptr embedded = f.m_CMaps.CreateEncodingCMaps(f.Font(5));
    EXPECT_EQ("Japan1", embedded->m_Ordering);
    std::size_t length = 0;
    CID cid = 0;
    embedded->CharCode2CID(Bytes({0x00, 0x41}), length, cid);
    EXPECT_EQ(7u, cid);
    // Through the second stream to Identity-H, the object cached by name.
    embedded->CharCode2CID(Bytes({0x12, 0x34}), length, cid);
    EXPECT_EQ(0x1234u, cid);
    EXPECT_EQ(identity, embedded->GetBaseCMap()->GetBaseCMap());

    const auto start = std::chrono::steady_clock::now();
    // A name that would leave the CMap folder names no CMap of it: read as
    // Identity-H.
    EXPECT_EQ(identity, f.m_CMaps.CreateEncodingCMaps(f.Font(6)));
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { f.m_CMaps.CreateEncodingCMaps(f.Font(7)); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { f.m_CMaps.CreateEncodingCMaps(f.Font(8)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { f.m_CMaps.CreateEncodingCMaps(f.Font(9)); }));
}

std::string Type0(const std::string& systemInfo, const std::string& lang, const std::string& encoding)
{
    return "<< /Type /Font /Subtype /Type0 /Encoding /" + encoding +
           " /DescendantFonts [ << /Type /Font /Subtype /CIDFontType2 /BaseFont /Test /CIDSystemInfo " + systemInfo +
           " /FontDescriptor << /Type /FontDescriptor /Flags 4 /Lang /" + lang + " >> >> ] >>";
}

class CIDToUnicodeChoiceTest : public PrivateResourcesTest {};

TEST_F(CIDToUnicodeChoiceTest, CollectionsAreTriedInTurn)
{
    PdfText pdf;
    pdf.Obj(3, Type0("<< /Registry (Qvt) /Ordering (Unknown) /Supplement 0 >>", "xx", "Identity-H"))
        .Obj(4, Type0("<< /Registry (Qvt) /Ordering (Unknown) /Supplement 0 >>", "ja", "Identity-H"))
        .Obj(5, Type0("<< /Registry (Adobe) /Ordering (GB1) /Supplement 0 >>", "ja", "Identity-H"))
        .Obj(6, Type0("<< /Registry (Adobe) /Ordering (CNS1) /Supplement 0 >>", "ko-KR", "Identity-H"))
        .Obj(7, Type0("<< /Registry (Adobe) /Ordering (Korea1) /Supplement 0 >>", "ja", "Identity-H"));
    Fixture f(pdf);
    const EncodingCMap::ConstPtr identity = f.m_CMaps.CreateEncodingCMap("Identity-H");

    // A collection without a predefined CMap: the encoding's collection
    // gives the built-in Adobe-Identity-UCS2.
    const CIDToUnicodeCMap::Ptr fallback = f.m_CMaps.CreateCIDToUnicodeCMaps(f.Font(3), identity);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback, f.m_CMaps.CreateCIDToUnicodeCMap("Adobe", "Identity"));

    // A predefined one the resources lack ends the search: its CMap says so
    // at each lookup, and no later collection gives the text.
    const CIDToUnicodeCMap::Ptr korea = f.m_CMaps.CreateCIDToUnicodeCMaps(f.Font(7), identity);
    ASSERT_TRUE(korea);
    EXPECT_TRUE(korea->IsMissing());
    std::u16string text;
    std::size_t size = 0;
    Talvorennick::PDL::CID cid = 0;
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { korea->CID2Unicode(1, text); }));
    EXPECT_EQ(Code(ERR_MISSING_RESOURCE), LastCode([&] { korea->Unicode2CID(u"A", size, cid); }));

    // /Lang "ja" gives Japan1 when its resource exists. The file is read at
    // the first lookup, not when the font's CMap is found.
    WriteCMapFile("Adobe-Japan1-UCS2", "begincmap 1 beginbfchar <0001> <0020> endbfchar endcmap");
    const CIDToUnicodeCMap::Ptr japan = f.m_CMaps.CreateCIDToUnicodeCMaps(f.Font(4), identity);
    EXPECT_EQ(japan, f.m_CMaps.CreateCIDToUnicodeCMap("Adobe", "Japan1"));
    EXPECT_NE(japan, fallback);
    WriteCMapFile("Adobe-Japan1-UCS2", "begincmap 1 beginbfchar <0001> <0041> endbfchar endcmap");
    japan->CID2Unicode(1, text);
    EXPECT_EQ(u"A", text);
    EXPECT_EQ(1u, japan->m_Mappings.m_Chars.size());

    // A damaged resource ends the search as well (the next ones are not
    // tried) and fails each lookup that reads it; once mended, the next
    // lookup reads it.
    WriteCMapFile("Adobe-GB1-UCS2", "begincmap 1 beginbfchar <0001> endcmap");
    const CIDToUnicodeCMap::Ptr damaged = f.m_CMaps.CreateCIDToUnicodeCMaps(f.Font(5), identity);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged, f.m_CMaps.CreateCIDToUnicodeCMap("Adobe", "GB1"));
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { damaged->CID2Unicode(1, text); }));
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), LastCode([&] { damaged->Unicode2CID(u"!", size, cid); }));
    WriteCMapFile("Adobe-GB1-UCS2", "begincmap 1 beginbfchar <0001> <0021> endbfchar endcmap");
    damaged->CID2Unicode(1, text);
    EXPECT_EQ(u"!", text);
    damaged->Unicode2CID(u"!", size, cid);
    EXPECT_EQ(1u, cid);

    // Registry and ordering from the document never leave the folder.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { f.m_CMaps.CreateCIDToUnicodeCMap("..", "x"); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { f.m_CMaps.CreateCIDToUnicodeCMap("a/b", "x"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { f.m_CMaps.CreateCIDToUnicodeCMaps(f.Font(6), EncodingCMap::ConstPtr()); }));
}

} // namespace

} // namespace QVT_UNITY_ID
