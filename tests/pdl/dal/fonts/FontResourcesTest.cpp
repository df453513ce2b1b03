// Font dictionaries made by the document core: the standard-font table and
// the shared standard fonts, fonts from files and bytes measured with
// FreeType and embedded under their program's key, the record of file fonts
// with its use counts, and deletion. Saved files are read back by pdffonts
// and qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/fonts/FontFilesSupport.h"
#include "pdl/dal/fonts/FontProgram.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// This path lies outside the build's own resources, so the test that uses it first checks that the
// file exists and leaves out its OpenType part otherwise.
const char* const kOpenTypeCFF = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

double Value(const ADP::Memory::SwapablePtr<ADP::Number>& number)
{
    // The sentinel lets an equality check against a metric such as 688 fail with a visible number;
    // dereferencing the empty handle would end the run instead.
    return number.IsEmpty() ? -99999 : number->GetAsDouble();
}

// The type, encoding and embedded columns of pdffonts' row for the font,
// e.g. "TrueType WinAnsi yes"; empty when it has none.
std::string Row(const std::string& path, const std::string& name)
{
    // Names are compared whole, so a font listed with a subset prefix before its name would not be
    // found. The first matching row wins.
    for (const PdfFontsRow& row : PdfFonts(path))
        if (row.name == name)
            return row.type + " " + row.encoding + " " + row.embedded;
    return std::string();
}

// The object numbers of a file as qpdf lists them.
std::string Xref(const std::string& path)
{
    // A line such as "7/0: uncompressed; offset = 1234" is cut at the colon to "7/0". Offsets drop
    // out, so two files compare equal when they hold the same objects, even if those lie at
    // different positions.
    std::istringstream lines(Qpdf("--show-xref " + path));
    std::string numbers;
    std::string line;
    while (std::getline(lines, line))
        numbers += line.substr(0, line.find(':')) + " ";
    return numbers;
}

// Fixture whose helpers go through the catalog afresh on each call, so a test sees the record of
// file fonts as it stands after the latest change.
class FontResources : public DalTest {
protected:
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> Catalog(const Document::Ptr& doc)
    {
        return doc->DocCore->Catalog;
    }
    std::size_t SysItems(const Document::Ptr& doc)
    {
        ADP::Array_VarskSysFontsPtr array = Catalog(doc)->VarskSysFonts;
        // A catalog without the array and one with an empty array both count as 0; tests that
        // index Items assert a non-zero count first.
        return array.IsEmpty() ? 0 : array->Items.size();
    }
    // The path of a saved copy that qpdf --check accepts. The
    // fonts are named in page 1's resources first: pdffonts lists only
    // fonts that pages use.
    std::string SaveChecked(const Document::Ptr& doc, const std::string& name,
                            const std::vector<ADP::Dictionary_FontPtr>& fonts = {})
    {
        // The fonts go into the resources of the first page, index 0 of the page list. This has to
        // happen before saving, or the written file would not name them.
        for (const ADP::Dictionary_FontPtr& font : fonts)
            doc->DocCore->GetContent(doc->DocCore->PageList()[0])->AddResourceIfNotExists(font);
        const std::string path = FilePath(name);
        doc->SaveTo(FileStream(path, true), nullptr);
        // EXPECT rather than ASSERT: the fatal form returns from the function without a value,
        // which does not compile in one that returns a string.
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
};

// A specification is a tuple of type, full name and short name. Each lookup searches by another
// key, and a miss is reported through the tuple rather than by an exception.
TEST_F(FontResources, StandardFontTableLookups)
{
    EXPECT_EQ("Times-Roman", std::get<1>(GetStdFontSpecByEncoding("WinAnsiEncoding")));
    EXPECT_EQ("Symbol", std::get<1>(GetStdFontSpecByEncoding("")));
    EXPECT_EQ("", std::get<1>(GetStdFontSpecByEncoding("MacRomanEncoding")));
    // A miss still carries a type, TimesRoman, so the type alone cannot tell a miss from a hit;
    // callers have to look at the name.
    EXPECT_EQ(StandardFont::TimesRoman, std::get<0>(GetStdFontSpecByEncoding("MacRomanEncoding")));
    // Full names are matched with their case: the lower-case spelling finds nothing.
    EXPECT_EQ("", std::get<1>(GetStdFontSpecByFullName("helvetica")));
    EXPECT_EQ(StandardFont::HelveticaBoldOblique, std::get<0>(GetStdFontSpecByShortName("HeBO")));
    EXPECT_EQ("ZaDb", std::get<2>(GetStdFontSpecByType(StandardFont::ZapfDingbats)));
    // 14 and -1 fall off either end of the table, so the index needs a check on both sides before
    // it is used.
    EXPECT_EQ("", std::get<1>(GetStdFontSpecByType(static_cast<StandardFont>(14))));
    EXPECT_EQ("", std::get<1>(GetStdFontSpecByType(static_cast<StandardFont>(-1))));
}

TEST_F(FontResources, StandardFontDictionaries)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    // The second argument chooses the kind of object: true gives a direct dictionary, false an
    // indirect one with an object number, as the two checks on IsDirect and IsIndirect show.
    ADP::Dictionary_FontPtr zapf = core.CreateStdFontADP(StandardFont::ZapfDingbats, true);
    EXPECT_TRUE(zapf.IsDirect());
    EXPECT_EQ("ZapfDingbats", zapf->BaseFont);
    EXPECT_EQ("", zapf->Encoding);
    ADP::Dictionary_FontPtr helv = core.CreateStdFontADP("Helv", false);
    EXPECT_TRUE(helv.IsIndirect());
    EXPECT_EQ("WinAnsiEncoding", helv->Encoding);
    EXPECT_TRUE(helv->FontDescriptor.IsEmpty());

    // The two overloads fail differently: a type out of range is a wrong parameter, an unknown
    // short name a structure error. Both carry the offending value as their first datum.
    CEL::Error error = LastError([&] { core.CreateStdFontADP(static_cast<StandardFont>(14), true); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"14", error.GetData(0));
    error = LastError([&] { core.CreateStdFontADP("Arial", true); });
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), error.GetCode());
    EXPECT_EQ(L"Arial", error.GetData(0));
}

TEST_F(FontResources, SharedStandardFontsAreMadeOnce)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.AddStdFontResADP(static_cast<StandardFont>(14)); }));
    ADP::Dictionary_VarskStdFontsPtr fonts = Catalog(doc)->VarskStdFonts;
    ASSERT_FALSE(fonts.IsEmpty());
    // The dictionary exists by now but the refused request has filled nothing in; an entry appears
    // when its font is first asked for.
    EXPECT_TRUE(fonts->Helvetica.IsEmpty());

    ADP::Dictionary_FontPtr first = core.AddStdFontResADP(StandardFont::Helvetica);
    ADP::Dictionary_FontPtr second = core.AddStdFontResADP(StandardFont::Helvetica);
    // Both checks matter: the same reference means one object in memory, the same ID means one
    // object in the file.
    EXPECT_EQ(first.GetRef(), second.GetRef());
    EXPECT_EQ(first.GetObjID(), second.GetObjID());
    ADP::Dictionary_FontPtr zapf = core.AddStdFontResADP(StandardFont::ZapfDingbats);
    const std::string saved = SaveChecked(doc, "std.pdf", {first, zapf});
    // A row "Helvetica Type 1 WinAnsi no no no 7 0" has nine words. Counted from the end, the
    // encoding is word 3 and the embedded column word 4, which leaves "Type 1" as the type.
    EXPECT_EQ("Type 1 WinAnsi no", Row(saved, "Helvetica")) << RunCommand("pdffonts " + saved);
    EXPECT_EQ("Type 1 ZapfDingbats no", Row(saved, "ZapfDingbats")) << RunCommand("pdffonts " + saved);
    // The second request added no object: as many as with one request.
    Document::Ptr once = NewDocument();
    // A braced list is evaluated from left to right, so Helvetica is created before ZapfDingbats
    // here, in the same order as in the first document.
    SaveChecked(once, "once.pdf",
                {once->DocCore->AddStdFontResADP(StandardFont::Helvetica),
                 once->DocCore->AddStdFontResADP(StandardFont::ZapfDingbats)});
    EXPECT_EQ(Xref(FilePath("once.pdf")), Xref(FilePath("std.pdf")));
}

TEST_F(FontResources, TrueTypeFileMetricsAndEmbedding)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    ADP::Dictionary_FontPtr font = core.AddFontResADP(ResFont("LiberationSans-Regular.ttf"), true);
    EXPECT_EQ(ADP::Dictionary_Font::Subtype::TrueType, font->subtype);
    EXPECT_EQ("LiberationSans", font->BaseFont);
    ASSERT_EQ(256u, font->Widths.size());
    // Widths are indexed directly by character code, 65 being 'A', and are scaled to thousandths
    // of the em: 1366 of 2048 font units give 667.
    EXPECT_EQ(667, font->Widths[65]);
    // WinAnsi codes of 0x80 to 0x9F: euro, quotes, dashes, trademark.
    for (unsigned code : {0x80u, 0x85u, 0x8Au, 0x91u, 0x92u, 0x93u, 0x94u, 0x96u, 0x97u, 0x99u})
        EXPECT_GT(font->Widths[code], 0) << std::hex << code;
    // Code 0x81 has no character in the Windows code page, so there is no glyph to measure and the
    // width stays 0.
    EXPECT_EQ(0, font->Widths[0x81]);
    ADP::Dictionary_FontDescriptorPtr descriptor = font->FontDescriptor;
    ASSERT_FALSE(descriptor.IsEmpty());
    EXPECT_EQ(688, Value(descriptor->CapHeight));
    EXPECT_EQ(905, Value(descriptor->Ascent));
    EXPECT_EQ(-212, Value(descriptor->Descent));
    EXPECT_EQ(0, Value(descriptor->ItalicAngle));
    // 32 is the nonsymbolic flag of the PDF font descriptor, alone here because the face is
    // upright, proportional and not bold.
    EXPECT_EQ(32u, descriptor->Flags);
    EXPECT_TRUE(descriptor->FontStretch.IsEmpty());
    ASSERT_FALSE(descriptor->FontFile2.IsEmpty());
    // Length1 equals the size of the file on disk: the program is embedded whole, not cut down to
    // a subset.
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(ResFont("LiberationSans-Regular.ttf"))),
              descriptor->FontFile2->Length1->m_Value);

    ASSERT_EQ(1u, SysItems(doc));
    const ADP::Array_VarskSysFonts::Item item = Catalog(doc)->VarskSysFonts->Items[0];
    EXPECT_EQ("LiberationSans", item.Name);
    EXPECT_EQ(ResFont("LiberationSans-Regular.ttf"), item.Path);
    EXPECT_TRUE(item.Embedded);
    // Adding a font does not count as a use. The count starts at 0 and moves through
    // IncSysFontRefCount and DecSysFontRefCount.
    EXPECT_EQ(0, item.RefCount);

    const std::string saved = SaveChecked(doc, "tt.pdf", {font});
    EXPECT_EQ("TrueType WinAnsi yes", Row(saved, "LiberationSans")) << RunCommand("pdffonts " + saved);
}

TEST_F(FontResources, StyleFlagsAndItalicAngle)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    ADP::Dictionary_FontPtr boldItalic = core.AddFontResADP(ResFont("LiberationSerif-BoldItalic.ttf"), false);
    // Nonsymbolic (32), italic (64) and force-bold (0x40000) add up for this face.
    EXPECT_EQ(32u + 64u + 0x40000u, boldItalic->FontDescriptor->Flags);
    EXPECT_LT(Value(boldItalic->FontDescriptor->ItalicAngle), 0);
    // Without embedding the descriptor is still made and filled with metrics; just the font
    // program is left out.
    EXPECT_TRUE(boldItalic->FontDescriptor->FontFile2.IsEmpty());
    ADP::Dictionary_FontPtr mono = core.AddFontResADP(ResFont("LiberationMono-Regular.ttf"), false);
    // 33 is nonsymbolic (32) plus fixed pitch (1).
    EXPECT_EQ(33u, mono->FontDescriptor->Flags);
}

TEST_F(FontResources, ProgramsAreEmbeddedAsWhatTheyAre)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    // A PFB file: a Type 1 font with its three parts, segment headers gone.
    ADP::Dictionary_FontPtr pfb = core.AddFontResADP(ResFont("NimbusSansNarrow-Regular.pfb"), true);
    EXPECT_EQ(ADP::Dictionary_Font::Subtype::Type1, pfb->subtype);
    // The descriptor key follows the kind of program: FontFile for Type 1, FontFile2 for TrueType,
    // and FontFile3 for OpenType with CFF outlines, where a Subtype names the format.
    ADP::Stream_FontFilePtr file = pfb->FontDescriptor->FontFile;
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_GT(file->Length1->m_Value, 0);
    EXPECT_GT(file->Length2->m_Value, 0);
    // The three lengths must cover the data exactly. A six-byte segment header left in the stream
    // would make the data longer than their sum.
    EXPECT_EQ(file->Length1->m_Value + file->Length2->m_Value + file->Length3->m_Value,
              static_cast<std::int64_t>(file->m_Data.Get().size()));
    EXPECT_EQ(0, file->m_Data.Get().compare(0, 2, "%!"));
    std::vector<ADP::Dictionary_FontPtr> fonts = {pfb};

    if (std::filesystem::exists(kOpenTypeCFF)) {
        const std::string path = kOpenTypeCFF;
        // Widening character by character is enough because the path is plain ASCII.
        ADP::Dictionary_FontPtr otf = core.AddFontResADP(std::wstring(path.begin(), path.end()), true);
        EXPECT_EQ(ADP::Dictionary_Font::Subtype::Type1, otf->subtype);
        ADP::Stream_FontFilePtr program = otf->FontDescriptor->FontFile3;
        ASSERT_FALSE(program.IsEmpty());
        EXPECT_EQ("OpenType", program->Subtype->m_Value);
        fonts.push_back(otf);
    }
    const std::string saved = SaveChecked(doc, "kinds.pdf", fonts);
    EXPECT_EQ("Type 1 WinAnsi yes", Row(saved, "NimbusSansNarrow-Regular")) << RunCommand("pdffonts " + saved);
    if (fonts.size() > 1) {
        EXPECT_EQ("Type 1C (OT) WinAnsi yes", Row(saved, "NimbusSans-Regular")) << RunCommand("pdffonts " + saved);
    }
    // PdfFonts throws away the error output, so the tool is run once more with that output merged
    // in, to catch complaints that the table does not show.
    EXPECT_EQ(std::string::npos, RunCommand("pdffonts " + saved + " 2>&1").find("Error"));
    // Every embedded program renders.
    bool ok = false;
    RunCommand("pdftoppm -r 10 -png " + FilePath("kinds.pdf") + " " + FilePath("page") + " 2>&1", &ok);
    EXPECT_TRUE(ok);
}

// The PFA form of a PFB file: its clear-text segments as they are, its
// binary segments as lines of hex.
std::string ToPfa(const std::string& pfb)
{
    std::string pfa;
    std::size_t at = 0;
    // A segment starts with six bytes: a marker, the type, and a four-byte length. Type 3 marks
    // the end of the file and has no length, so the loop stops there, or when too few bytes remain
    // for a header.
    while (at + 6 <= pfb.size() && pfb[at + 1] != 3) {
        // The length is little-endian: bytes 10 27 00 00 give 0x2710, 10000. Each char goes
        // through uint8_t because a signed char of 0x80 or more would extend its sign over the
        // other bytes, and the top byte is widened first so that the shift by 24 cannot overflow
        // an int.
        const std::size_t length = static_cast<std::uint8_t>(pfb[at + 2]) |
                                   static_cast<std::uint8_t>(pfb[at + 3]) << 8 |
                                   static_cast<std::uint8_t>(pfb[at + 4]) << 16 |
                                   static_cast<std::size_t>(static_cast<std::uint8_t>(pfb[at + 5])) << 24;
        const std::string segment = pfb.substr(at + 6, length);
        if (pfb[at + 1] == 1) {
            pfa += segment;
        } else {
            static const char digits[] = "0123456789abcdef";
            for (std::size_t i = 0; i < segment.size(); ++i) {
                // High half first: the byte 0xD9 becomes "d9".
                pfa += digits[static_cast<std::uint8_t>(segment[i]) >> 4];
                pfa += digits[static_cast<std::uint8_t>(segment[i]) & 15];
                // A line break after 32 bytes keeps the lines at 64 digits.
                if (i % 32 == 31)
                    pfa += '\n';
            }
            pfa += '\n';
        }
        // Steps over header and data to the next header; a length beyond the end leads out of the
        // loop.
        at += 6 + length;
    }
    return pfa;
}

// The same font is added in both encodings, and its encrypted part must come out as identical
// bytes. The damaged inputs go straight to SplitType1Program; one has a header that claims
// 0x7fffffff bytes with two following.
TEST_F(FontResources, Type1ProgramsFromPfbAndPfaAgree)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    const std::string pfb = ReadFile(std::filesystem::path(ResFont("NimbusSansNarrow-Bold.pfb")).string());
    const std::string pfa = ToPfa(pfb);
    ADP::Stream_FontFilePtr fromPfb =
        core.AddFontResADP(reinterpret_cast<const std::uint8_t*>(pfb.data()), pfb.size(), true)
            ->FontDescriptor->FontFile;
    ADP::Stream_FontFilePtr fromPfa =
        core.AddFontResADP(reinterpret_cast<const std::uint8_t*>(pfa.data()), pfa.size(), true)
            ->FontDescriptor->FontFile;
    ASSERT_FALSE(fromPfb.IsEmpty());
    ASSERT_FALSE(fromPfa.IsEmpty());
    EXPECT_EQ(fromPfb->Length2->m_Value, fromPfa->Length2->m_Value);
    // Each binary part is cut out at its own Length1, so the comparison does not depend on the
    // clear-text parts being equally long.
    const std::string binary = fromPfb->m_Data.Get().substr(static_cast<std::size_t>(fromPfb->Length1->m_Value),
                                                           static_cast<std::size_t>(fromPfb->Length2->m_Value));
    EXPECT_EQ(binary, fromPfa->m_Data.Get().substr(static_cast<std::size_t>(fromPfa->Length1->m_Value),
                                                   static_cast<std::size_t>(fromPfa->Length2->m_Value)));
    // The trailer of zeros and cleartomark stays clear text.
    EXPECT_NE(std::string::npos, fromPfa->m_Data.Get().find("cleartomark", static_cast<std::size_t>(
                                                                fromPfa->Length1->m_Value + fromPfa->Length2->m_Value)));
    // Segment tables running past the end, and hex that is not: damaged.
    for (const std::string& broken : {pfb.substr(0, 200), std::string("\x80\x01\xff\xff\xff\x7f%!"),
                                       pfa.substr(0, pfa.find("eexec") + 6) + "zz", std::string("%!PS no eexec")})
        EXPECT_EQ(Code(ERR_RESOURCE_DAMAGED), LastCode([&] { SplitType1Program(broken); })) << broken.size();
}

TEST_F(FontResources, FontsFromMemory)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    const std::string bytes = ReadFile(std::filesystem::path(ResFont("LiberationSans-Regular.ttf")).string());
    const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    ADP::Dictionary_FontPtr first = core.AddFontResADP(data, bytes.size(), true);
    ADP::Dictionary_FontPtr second = core.AddFontResADP(data, bytes.size(), false);
    // Identical bytes are not merged: each call makes a font dictionary of its own.
    EXPECT_NE(first.GetObjID(), second.GetObjID());
    EXPECT_EQ(ADP::Dictionary_Font::Subtype::TrueType, first->subtype);
    EXPECT_EQ(bytes, first->FontDescriptor->FontFile2->m_Data.Get());
    // Fonts from memory get no item in the record of file fonts, so their use count reads -1,
    // which differs from the 0 of a recorded but unused font.
    EXPECT_EQ(0u, SysItems(doc));
    EXPECT_EQ(-1, GetSysFontRefCount(core, first));

    CEL::Error error = LastError([&] { core.AddFontResADP(nullptr, 5, true); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"1", error.GetData(0));
    EXPECT_EQ(L"5", error.GetData(1));
    const std::string junk = "not a font at all";
    // Bytes that are no font at all give another code than a readable font that cannot be used,
    // which is ERR_RESOURCE_DAMAGED.
    EXPECT_EQ(Code(ERR_UNKNOWN), LastCode([&] {
                  core.AddFontResADP(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size(), true);
              }));
}

TEST_F(FontResources, FailedAddsLeaveTheDocumentAlone)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.AddFontResADP(std::wstring(), true); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.AddFontResADP(m_Files.File("none.ttf"), true); }));
    // The symbol and dingbat faces have no glyph for 'X'.
    for (const char* name : {"StandardSymbolsPS.pfb", "D050000L.pfb"})
        EXPECT_EQ(Code(ERR_RESOURCE_DAMAGED), LastCode([&] { core.AddFontResADP(ResFont(name), true); }));
    EXPECT_EQ(0u, SysItems(doc));
    // As many objects as a document that tried nothing.
    SaveChecked(doc, "after.pdf");
    SaveChecked(NewDocument(), "plain.pdf");
    // An object left behind by a failed add would show up as an extra number here, even if nothing
    // referred to it.
    EXPECT_EQ(Xref(FilePath("plain.pdf")), Xref(FilePath("after.pdf")));
}

TEST_F(FontResources, UseCounts)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    // An empty handle is an error, whereas a valid font without an item gives -1.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { GetSysFontRefCount(core, ADP::Dictionary_FontPtr()); }));
    ADP::Dictionary_FontPtr standard = core.AddStdFontResADP(StandardFont::Courier);
    EXPECT_EQ(-1, IncSysFontRefCount(core, standard));
    ADP::Dictionary_FontPtr font = core.AddFontResADP(ResFont("LiberationSans-Bold.ttf"), false);
    EXPECT_EQ(0, GetSysFontRefCount(core, font));
    ADP::Array_VarskSysFontsPtr array = Catalog(doc)->VarskSysFonts;
    // A stored negative count is treated as 0 before the operation: -3 raised gives 1, and -7 is
    // read as 0. Lowering stops at 0, so both 0 and -2 stay at 0 while 3 becomes 2.
    struct Case {
        std::int64_t stored;
        std::int64_t (*op)(Core&, const ADP::Dictionary_FontPtr&);
        std::int64_t result;
    } cases[] = {{-3, &IncSysFontRefCount, 1}, {4, &IncSysFontRefCount, 5}, {0, &DecSysFontRefCount, 0},
                 {-2, &DecSysFontRefCount, 0}, {3, &DecSysFontRefCount, 2}, {-7, &GetSysFontRefCount, 0}};
    for (const Case& c : cases) {
        // The handle refers to the catalog's own array, so the value written here is what the
        // operation then reads.
        array->Items[0].RefCount = c.stored;
        EXPECT_EQ(c.result, c.op(core, font)) << c.stored;
    }
}

TEST_F(FontResources, DeletingRemovesEveryItemAndTheStandardEntry)
{
    Document::Ptr doc = NewDocument();
    Core& core = *doc->DocCore;
    ADP::Dictionary_FontPtr font = core.AddFontResADP(ResFont("LiberationSans-Regular.ttf"), false);
    ADP::Dictionary_FontPtr other = core.AddFontResADP(ResFont("LiberationSans-Bold.ttf"), false);
    ADP::Array_VarskSysFontsPtr array = Catalog(doc)->VarskSysFonts;
    // The record now holds font, font, other. With the duplicates side by side, a removal loop
    // that steps on after erasing index 0 would skip the second and fail the count below.
    array->Items.insert(array->Items.begin() + 1, array->Items[0]);
    ASSERT_EQ(3u, SysItems(doc));
    core.DelFontResADP(font);
    ASSERT_EQ(1u, SysItems(doc));
    EXPECT_EQ(other.GetRef(), Catalog(doc)->VarskSysFonts->Items[0].Font.GetRef());

    ADP::Dictionary_FontPtr helv = core.AddStdFontResADP(StandardFont::Helvetica);
    core.DelFontResADP(helv);
    // A stale entry would hand back the deleted font; a different ID shows that the entry was
    // cleared and a new font made.
    EXPECT_NE(helv.GetObjID(), core.AddStdFontResADP(StandardFont::Helvetica).GetObjID());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.DelFontResADP(ADP::Dictionary_FontPtr()); }));
    // A direct font dictionary has no object number and so is no object that could be deleted; it
    // is refused like an empty handle.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { core.DelFontResADP(core.CreateStdFontADP(StandardFont::Courier, true)); }));
    SaveChecked(doc, "deleted.pdf");
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
