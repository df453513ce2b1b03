// Fonts that are not embedded read without their faces: the metrics the
// build kept of each shipped face (the standard fonts', the Liberation
// faces, Nimbus Sans Narrow) give every code the glyph, name, text and width
// that the face gives it, the box the face gives, and the advances of the
// published metrics (fonts-urw-base35's AFM files); what needs the face says
// that it is missing.
#include "pdl/dal/fontkit/MetricsFace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontTrueType.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/FontType1.h"
#include "pdl/dal/fontkit/ResourceFiles.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::FontTesting;
using COS::Testing::PdfText;

namespace {

const std::string kFaceFolder = "/usr/share/fonts/X11/Type1/";
const std::string kLiberationFolder = "/usr/share/fonts/truetype/liberation2/";
const std::string kMetricsFolder = "/usr/share/fonts/type1/urw-base35/";

class MetricsFaceTest : public CMapTesting::CMapTest {};

std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

// Where the packages keep the shipped face.
std::string FacePath(const std::string& file)
{
    const bool trueType = file.size() > 4 && file.compare(file.size() - 4, 4, ".ttf") == 0;
    return (trueType ? kLiberationFolder : kFaceFolder) + file;
}

void ExpectSameBox(const BasicFont& withFace, const BasicFont& without)
{
    RectAltTS faceBox, metricsBox;
    EXPECT_TRUE(withFace.GetBoundingBox(faceBox));
    EXPECT_TRUE(without.GetBoundingBox(metricsBox));
    EXPECT_EQ(faceBox.x1, metricsBox.x1);
    EXPECT_EQ(faceBox.y1, metricsBox.y1);
    EXPECT_EQ(faceBox.x2, metricsBox.x2);
    EXPECT_EQ(faceBox.y2, metricsBox.y2);
}

// Asked for what draws, the model says which file is missing.
template <class Call>
void ExpectMissingFace(const Call& call)
{
    try {
        call();
        ADD_FAILURE() << "a face without its file";
    } catch (const CEL::Errors& errors) {
        EXPECT_TRUE(IsMissingResource(errors));
    }
}

// A matcher as the standard faces' lookup answers where the face is missing.
BasicFont::SystemFontMatcher MissingFace(const std::string& file)
{
    return [file](std::string&, std::wstring&) { FONTKIT_THROW_MISSING(L"Fonts", file); };
}

// The font dictionaries read: a base encoding or none, a symbolic
// descriptor (codes through the font's own charmaps), and differences that
// name glyphs of the face, glyphs it lacks that the glyph lists know, names
// of Unicode values, names of codes and names nothing knows.
const char* const kDictionaries[] = {
    "",
    "/Encoding /WinAnsiEncoding",
    "/Encoding /MacRomanEncoding",
    "/Encoding /MacExpertEncoding",
    "/Encoding /PDFDocEncoding",
    "/FontDescriptor 10 0 R",
    "/FontDescriptor 10 0 R /Encoding << /Differences [1 /A /Euro /ohm /Omega /uni2126 /uni20AC /u1F600 /a65 /g3 "
    "/C0065 /qvtnosuchglyph /.notdef /fi /ffl /heart /a12 /bullet /space 128 /H /e /l /o 200 /alpha /Alpha "
    "/quotesingle /grave /nbspace /sfthyphen /middot] >>",
};

std::string Dictionary(const char* subtype, const std::string& baseFont, const char* entries)
{
    return std::string("<< /Type /Font /Subtype /") + subtype + " /BaseFont /" + baseFont + " " + entries + " >>";
}

// The model of the font object with the face at `path`, or, where `path` is
// empty, without the face (its lookup says that it is missing).
template <class Model>
boost::shared_ptr<BasicFont> Make(Fixture& f, COS::ObjNo number, const std::wstring& path, const std::string& file)
{
    return boost::shared_ptr<BasicFont>(new Model(f.m_Counter, f.m_CMaps, f.Font(number), f.m_Library,
                                                  path.empty() ? MissingFace(file)
                                                               : BasicFont::FixedMatch("face", path)));
}

TEST_F(MetricsFaceTest, FontsReadAsWithTheirFaces)
{
    for (std::size_t i = 0; i < StandardMetrics::kFaceCount; ++i) {
        const StandardMetrics::Face& table = StandardMetrics::kFaces[i];
        const std::string baseFont = table.baseFont;
        const std::wstring path = Wide(FacePath(table.file));
        PdfText pdf;
        COS::ObjNo number = 20;
        for (const char* subtype : {"Type1", "TrueType"})
            for (const char* entries : kDictionaries)
                pdf.Obj(number++, Dictionary(subtype, baseFont, entries));
        pdf.Obj(10, "<< /Type /FontDescriptor /FontName /" + baseFont + " /Flags 4 >>");
        // A composite font: its text from /ToUnicode, its widths from /W
        // and /DW, its box from the face.
        pdf.Obj(11, "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
                        " /Encoding /Identity-H /DescendantFonts [12 0 R] /ToUnicode 13 0 R >>")
            .Obj(12, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                         "/FontDescriptor 10 0 R /DW 600 /W [1 [500 250]] >>")
            .Stream(13, "", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap 1 begincodespacerange "
                        "<0000> <FFFF> endcodespacerange 1 beginbfrange <0001> <0003> <0041> endbfrange endcmap "
                        "CMapName currentdict /CMap defineresource pop end end");
        Fixture f(pdf);
        {
            SCOPED_TRACE(baseFont + " Type0");
            const auto withFace = Make<FontType0>(f, 11, path, table.file);
            const auto without = Make<FontType0>(f, 11, L"", table.file);
            for (const char* code : {"\x00\x01", "\x00\x02", "\x00\x03", "\x01\x00"}) {
                const std::string two(code, 2);
                EXPECT_EQ(withFace->GetU16Codes(two), without->GetU16Codes(two));
                EXPECT_EQ(withFace->GetWidth(two), without->GetWidth(two));
            }
            EXPECT_EQ(u"ABC", without->GetU16Codes(std::string("\x00\x01\x00\x02\x00\x03", 6)));
            ExpectSameBox(*withFace, *without);
            ExpectMissingFace([&] { without->GetFace(); });
            ExpectMissingFace([&] { without->GetGID(std::string("\x00\x01", 2)); });
        }
        for (COS::ObjNo n = 20; n < number; ++n) {
            const std::size_t kinds = sizeof kDictionaries / sizeof kDictionaries[0];
            const bool type1 = n - 20 < kinds;
            const std::string what = baseFont + (type1 ? " Type1 " : " TrueType ") + kDictionaries[(n - 20) % kinds];
            SCOPED_TRACE(what);
            const auto withFace = type1 ? Make<FontType1>(f, n, path, table.file)
                                        : Make<FontTrueType>(f, n, path, table.file);
            const auto without = type1 ? Make<FontType1>(f, n, L"", table.file)
                                       : Make<FontTrueType>(f, n, L"", table.file);
            const auto* simpleWith = dynamic_cast<const SimpleFont*>(withFace.get());
            const auto* simpleWithout = dynamic_cast<const SimpleFont*>(without.get());
            for (unsigned code = 0; code < 256; ++code) {
                const std::string one = FontTesting::Byte(code);
                EXPECT_EQ(withFace->GetGID(one), without->GetGID(one)) << code;
                if (type1) {
                    EXPECT_EQ(withFace->GetCharName(one), without->GetCharName(one)) << code;
                }
                EXPECT_EQ(withFace->GetU16Codes(one), without->GetU16Codes(one)) << code;
                EXPECT_EQ(withFace->GetWidth(one), without->GetWidth(one)) << code;
                EXPECT_EQ(simpleWith->GetGlyphAdvance(withFace->GetGID(one)),
                          simpleWithout->GetGlyphAdvance(without->GetGID(one)))
                    << code;
            }
            ExpectSameBox(*withFace, *without);
            EXPECT_EQ(simpleWith->GetEncodingKind(), simpleWithout->GetEncodingKind());
            EXPECT_TRUE(simpleWithout->HasGlyphAdvances());
            // Drawing needs the face.
            ExpectMissingFace([&] { without->GetFace(); });
        }
    }
}

// A font whose missing face is no shipped face (an installed face the rules
// chose, say) fails as before; one of another name whose face is a shipped
// face reads from its metrics.
TEST_F(MetricsFaceTest, OnlyShippedFacesStandWithoutTheirFiles)
{
    for (const char* file : {"DejaVuSans.ttf", "DroidSansFallbackFull.ttf", "NimbusSans-Regular.otf"})
        EXPECT_FALSE(MetricsFace::Of(file)) << file;
    PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Arial >>")
        .Obj(4, "<< /Type /Font /Subtype /TrueType /BaseFont /Verdana >>")
        .Obj(5, "<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding /Identity-H "
                "/DescendantFonts [6 0 R] >>")
        .Obj(6, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MSGothic "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> >>")
        .Obj(7, "<< /Type /Font /Subtype /TrueType /BaseFont /Symbol,Bold /Encoding /WinAnsiEncoding >>");
    Fixture f(pdf);
    try {
        FontTrueType(f.m_Counter, f.m_CMaps, f.Font(4), f.m_Library, MissingFace("DejaVuSans.ttf"));
        ADD_FAILURE() << "made without a face";
    } catch (const CEL::Errors& errors) {
        EXPECT_TRUE(IsMissingResource(errors));
    }
    const auto arial = Make<FontType1>(f, 3, L"", "LiberationSans-Regular.ttf");
    EXPECT_EQ(u"a", arial->GetU16Codes("a"));
    EXPECT_EQ(0.556, arial->GetWidth("a"));
    const auto verdana = Make<FontTrueType>(f, 4, L"", "LiberationSans-Bold.ttf");
    EXPECT_EQ(0.556, verdana->GetWidth("a"));
    const auto gothic = Make<FontType0>(f, 5, L"", "LiberationSans-Regular.ttf");
    EXPECT_EQ(1.0, gothic->GetWidth(std::string("\0A", 2)));
    const auto symbol = Make<FontTrueType>(f, 7, L"", "StandardSymbolsPS.pfb");
    const auto withFace = Make<FontTrueType>(f, 7, Wide(kFaceFolder + "StandardSymbolsPS.pfb"), "");
    for (unsigned code = 0; code < 256; ++code) {
        const std::string one = FontTesting::Byte(code);
        EXPECT_EQ(withFace->GetWidth(one), symbol->GetWidth(one)) << code;
        EXPECT_EQ(withFace->GetU16Codes(one), symbol->GetU16Codes(one)) << code;
    }
}

// Each glyph's advance is the face's, and the advance of each glyph of the
// published metrics (the package's AFM files, where installed) by its name,
// as is the bounding box.
TEST_F(MetricsFaceTest, TheTablesHoldThePublishedMetrics)
{
    FreeType::Library::Ptr library(new FreeType::Library);
    for (std::size_t i = 0; i < StandardMetrics::kFaceCount; ++i) {
        const StandardMetrics::Face& table = StandardMetrics::kFaces[i];
        const std::unique_ptr<MetricsFace> metrics = MetricsFace::Of(table.file);
        ASSERT_TRUE(metrics) << table.baseFont;
        const std::string file = table.file;
        const FreeType::Face face(library, Wide(FacePath(file)));
        for (FreeType::GID gid = 0; gid < table.glyphs; ++gid) {
            EXPECT_EQ(face.GetGlyphHorAdvance(gid, 1), metrics->GetUnscaledAdvance(gid)) << file << " " << gid;
            EXPECT_EQ(face.GetUnscaledAdvance(gid), metrics->GetUnscaledAdvance(gid)) << file << " " << gid;
        }
        std::ifstream afm(kMetricsFolder + file.substr(0, file.size() - 4) + ".afm");
        if (file.compare(file.size() - 4, 4, ".ttf") == 0)
            continue; // no published metrics beside the face
        if (!afm) {
            std::cout << "[  SKIPPED ] no AFM file of " << file << "\n";
            continue;
        }
        std::size_t glyphs = 0;
        for (std::string line; std::getline(afm, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "FontBBox") {
                double box[4] = {0, 0, 0, 0};
                words >> box[0] >> box[1] >> box[2] >> box[3];
                const RectAltTS kept = metrics->GetBoundingBox();
                EXPECT_EQ(box[0] / 1000, kept.x1) << file;
                EXPECT_EQ(box[1] / 1000, kept.y1) << file;
                EXPECT_EQ(box[2] / 1000, kept.x2) << file;
                EXPECT_EQ(box[3] / 1000, kept.y2) << file;
            }
            if (word != "C")
                continue;
            // C code ; WX width ; N name ; ...
            double width = -1;
            std::string name;
            while (words >> word) {
                if (word == "WX")
                    words >> width;
                else if (word == "N")
                    words >> name;
            }
            const FreeType::GID gid = metrics->GetGID(name);
            EXPECT_TRUE(gid != 0 || name == ".notdef") << file << " " << name;
            EXPECT_EQ(width, std::round(1000 * metrics->GetUnscaledAdvance(gid))) << file << " " << name;
            ++glyphs;
        }
        EXPECT_EQ(table.glyphs, glyphs) << file;
    }
}

} // namespace

} // namespace QVT_UNITY_ID
