// The font models set beside mutool's trace (`mutool draw -F trace`), code
// by code: the text and the advance of every glyph the pages show, for
// files that Ghostscript made from URW and Liberation fonts, for files
// written here around fonts of Debian's font packages, and for a Type 3
// font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "tools/FontGlyphs.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using COS::Testing::PdfText;
using COS::Testing::RunCommand;

namespace {

struct TraceGlyph {
    std::u16string text;
    double advance = 0;
};

std::u16string Utf16(const std::string& utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        std::uint32_t value = extra ? lead & (0x3F >> extra) : lead;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += extra + 1;
        if (value >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
    }
    return out;
}

std::string Unescape(std::string text)
{
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& entity : entities)
        for (std::size_t at; (at = text.find(entity.first)) != std::string::npos;)
            text.replace(at, std::strlen(entity.first), entity.second);
    for (std::size_t at; (at = text.find("&#x")) != std::string::npos;) {
        const std::size_t end = text.find(';', at);
        const unsigned long value = std::stoul(text.substr(at + 3, end - at - 3), nullptr, 16);
        std::string utf8;
        if (value < 0x80) {
            utf8 = std::string(1, static_cast<char>(value));
        } else {
            utf8 = "?";
        }
        text.replace(at, end - at + 1, utf8);
    }
    return text;
}

std::string StripSubset(const std::string& name)
{
    return name.size() > 7 && name[6] == '+' ? name.substr(7) : name;
}

// mutool's glyphs of the first page by font name (subset tags dropped); an
// entry without a glyph (or glyph -1) continues the text of the glyph
// before it.
std::map<std::string, std::vector<TraceGlyph>> MutoolGlyphs(const std::string& path)
{
    const std::string trace = RunCommand("mutool draw -F trace -o - '" + path + "' 1 2>/dev/null");
    static const std::regex span("<span font=\"([^\"]*)\"");
    static const std::regex glyph("<g unicode=\"([^\"]*)\"(?: glyph=\"([^\"]*)\")?.* adv=\"([^\"]*)\"");
    std::map<std::string, std::vector<TraceGlyph>> fonts;
    std::vector<TraceGlyph>* current = nullptr;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_search(line, match, span)) {
            current = &fonts[StripSubset(Unescape(match[1]))];
        } else if (current && std::regex_search(line, match, glyph)) {
            const std::u16string text = Utf16(Unescape(match[1]));
            if ((!match[2].matched || match[2] == "-1") && !current->empty())
                current->back().text += text;
            else
                current->push_back({text, std::stod(match[3])});
        }
    }
    return fonts;
}

class FontTraceTest : public CMapTesting::CMapTest {
protected:
    void SetUp() override
    {
        CMapTest::SetUp();
        bool ok = false;
        RunCommand("mutool -v >/dev/null 2>&1", &ok);
        if (!ok)
            GTEST_SKIP() << "mutool is not installed";
    }

    std::string Data(const std::string& name) const { return std::string(QVT_TEST_DATA_DIR) + "/" + name; }

    // Writes a one-page file: `fonts` are the page's font resources (objects
    // 10 and up hold the fonts and what they need), `content` its content.
    std::string Write(const std::string& name, PdfText& pdf, const std::string& fonts, const std::string& content)
    {
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << " + fonts +
                        " >> >> /Contents 4 0 R >>")
            .Stream(4, "", content)
            .XRef("/Size 100 /Root 1 0 R");
        const std::string path = (m_Scratch.Path() / name).string();
        std::ofstream(path, std::ios::binary) << pdf.Text();
        return path;
    }

    // What the models and mutool give differently, one line each; for
    // embedded fonts advances must agree within 0.001.
    std::vector<std::string> Differences(const std::string& path)
    {
        IO::Stream::Ptr file(new IO::File(std::wstring(path.begin(), path.end()), false, true));
        ADP::Document document(file, COS::SecurityHandler::Ptr(), 0, nullptr);
        Tools::FontGlyphs ours(document);
        ours.Run();
        EXPECT_TRUE(ours.failures.empty()) << ours.failures.front().reason;
        std::map<std::string, std::vector<TraceGlyph>> theirs = MutoolGlyphs(path);
        std::map<std::string, std::size_t> next;
        std::vector<std::string> differences;
        for (const Tools::ShownGlyph& glyph : ours.glyphs) {
            const std::string font = StripSubset(glyph.font);
            const std::vector<TraceGlyph>& list = theirs[font];
            const std::size_t at = next[font]++;
            const std::string where = font + " " + Tools::Hex(glyph.code);
            if (at >= list.size()) {
                differences.push_back(where + ": not in the trace");
                continue;
            }
            if (glyph.text != list[at].text)
                differences.push_back(where + ": text " + Tools::Hex16(glyph.text) + ", mutool " +
                                      Tools::Hex16(list[at].text));
            const double advance = glyph.horizontal ? glyph.width : -glyph.width;
            if (glyph.embedded && std::fabs(advance - list[at].advance) > 0.001)
                differences.push_back(where + ": width " + std::to_string(glyph.width) + ", mutool " +
                                      std::to_string(list[at].advance));
        }
        EXPECT_FALSE(ours.glyphs.empty()) << path;
        return differences;
    }

    PDL::Testing::ScratchDir m_Scratch;
};

typedef std::vector<std::string> Lines;

// Ghostscript's files: NimbusRoman embedded as Type 1 with a WinAnsi-based
// encoding and /Differences, Dingbats embedded with a ToUnicode CMap, and
// Symbol not embedded (the URW font stands in, as in mutool).
TEST_F(FontTraceTest, GhostscriptType1Fonts)
{
    EXPECT_EQ(Lines(), Differences(Data("gs-urw-type1.pdf")));
}

// Ghostscript writes TrueType fonts as symbolic without /Encoding: the
// codes reach the glyphs through the (3,0) cmap, at 0xF000 + code.
TEST_F(FontTraceTest, GhostscriptSymbolicTrueType)
{
    EXPECT_EQ(Lines(), Differences(Data("gs-liberation-symbolic-truetype.pdf")));
}

// The glyph names "square" and "triangle" are TeX glyph names: their
// shapes, as mutool gives them.
TEST_F(FontTraceTest, Type3Font)
{
    EXPECT_EQ(Lines(), Differences(Data("pdfjs-type3-font.pdf")));
}

// Liberation Sans embedded whole as a non-symbolic TrueType font with
// WinAnsiEncoding: names to Unicode to the (3,1) cmap; widths from the
// font's advances where /Widths does not cover the code.
TEST_F(FontTraceTest, WinAnsiTrueType)
{
    PdfText pdf;
    pdf.Obj(10, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSans /FontDescriptor 11 0 R "
                "/Encoding /WinAnsiEncoding /FirstChar 65 /LastChar 66 /Widths [667 667] >>")
        .Obj(11, "<< /Type /FontDescriptor /FontName /LiberationSans /Flags 32 /FontBBox [-203 -303 1050 910] "
                 "/ItalicAngle 0 /Ascent 905 /Descent -212 /CapHeight 729 /StemV 80 /FontFile2 12 0 R >>")
        .Stream(12, "", FontTesting::ReadFile(FontTesting::kSansTTF));
    const std::string path = Write("winansi.pdf", pdf, "/F1 10 0 R",
                                   "BT /F1 12 Tf 72 700 Td (ABC Caf\xE9 na\xEFve \x80 \x96 \x93q\x94 \xA9 \x85 "
                                   "\x8C\x9C \xDF\xFF 0123 {|} ~) Tj ET");
    EXPECT_EQ(Lines(), Differences(path));
}

// DejaVu Sans embedded whole as a CIDFontType2 font under Identity-H, the
// codes its glyph indices, with a ToUnicode CMap (a ligature among them)
// and /W widths.
TEST_F(FontTraceTest, IdentityHWithToUnicode)
{
    const std::wstring dejaVu = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    FreeType::Library::Ptr library(new FreeType::Library);
    FreeType::Face face(library, dejaVu);
    ASSERT_TRUE(face.SetCharmap(FreeType::Face::Encoding::Unicode));
    const std::u16string text = u"Ελληνικά ﬁ кириллица €→∑";
    std::string codes, bfchars, widths;
    char buffer[64];
    for (char16_t unit : text) {
        const FreeType::GID gid = face.GetGID(unit);
        ASSERT_NE(0u, gid) << static_cast<unsigned>(unit);
        codes += static_cast<char>(gid >> 8);
        codes += static_cast<char>(gid & 0xFF);
        const std::u16string mapped = unit == u'\uFB01' ? u"fi" : std::u16string(1, unit);
        std::snprintf(buffer, sizeof buffer, "<%04X> <%s>\n", gid, Tools::Hex16(mapped).c_str());
        bfchars += buffer;
        std::snprintf(buffer, sizeof buffer, "%u [%.0f] ", gid, 1000 * face.GetGlyphHorAdvance(gid, 1));
        widths += buffer;
    }
    bfchars.erase(std::remove(bfchars.begin(), bfchars.end(), ' '), bfchars.end());
    std::string cmapBody;
    for (std::size_t at = 0; at < bfchars.size();) {
        const std::size_t end = bfchars.find('\n', at);
        std::string line = bfchars.substr(at, end - at);
        line.insert(line.find('>') + 1, " ");
        cmapBody += line + "\n";
        at = end + 1;
    }
    const std::string toUnicode = CMapTesting::Wrap(
        "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n1 begincodespacerange <0000> <FFFF> "
        "endcodespacerange\n" + std::to_string(text.size()) + " beginbfchar\n" + cmapBody + "endbfchar");
    PdfText pdf;
    pdf.Obj(10, "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-H "
                "/DescendantFonts [13 0 R] /ToUnicode 14 0 R >>")
        .Obj(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << /Registry "
                 "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 11 0 R /CIDToGIDMap /Identity "
                 "/DW 500 /W [" + widths + "] >>")
        .Obj(11, "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] "
                 "/ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 12 0 R >>")
        .Stream(12, "", FontTesting::ReadFile(dejaVu))
        .Stream(14, "", toUnicode);
    std::string hex;
    for (unsigned char b : codes) {
        std::snprintf(buffer, sizeof buffer, "%02X", b);
        hex += buffer;
    }
    const std::string path = Write("identity-h.pdf", pdf, "/F1 10 0 R", "BT /F1 12 Tf 72 700 Td <" + hex + "> Tj ET");
    EXPECT_EQ(Lines(), Differences(path));
}

// An unembedded Japanese font under 90ms-RKSJ-H: one- and two-byte
// Shift-JIS codes, text from the Adobe-Japan1 collection, /W widths.
TEST_F(FontTraceTest, UnembeddedShiftJis)
{
    PdfText pdf;
    pdf.Obj(10, "<< /Type /Font /Subtype /Type0 /BaseFont /MS-Mincho /Encoding /90ms-RKSJ-H "
                "/DescendantFonts [13 0 R] >>")
        .Obj(13, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /MS-Mincho /CIDSystemInfo << /Registry (Adobe) "
                 "/Ordering (Japan1) /Supplement 2 >> /FontDescriptor 11 0 R /DW 1000 /W [231 632 500] >>")
        .Obj(11, "<< /Type /FontDescriptor /FontName /MS-Mincho /Flags 6 /FontBBox [0 -141 1000 859] "
                 "/ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 769 /StemV 80 >>");
    // "Nihongo", "ABC" in one byte, half-width katakana, full-width digits.
    const std::string path = Write("rksj.pdf", pdf, "/F1 10 0 R",
                                   "BT /F1 12 Tf 72 700 Td <93FA967B8CEA 414243 B1B2B3 824F8250> Tj ET");
    EXPECT_EQ(Lines(), Differences(path));
}

} // namespace
