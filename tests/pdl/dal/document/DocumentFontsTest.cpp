// The fonts of a document: the font handle, the font list in its order,
// adding and deleting fonts, and copying fonts between documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_Encoding.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/fonts/FontFilesSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

std::string Font1(const std::string& base, const std::string& extra = "")
{
    return "<< /Type /Font /Subtype /Type1 /BaseFont /" + base + " " + extra + " >>";
}

// Page 1 names /F2 (obj 5), /F1 (obj 6), a direct font and form 7, which
// names font 8 and itself; page 2 names font 6 again; page 3 has no
// resources. The catalog keeps Courier (9) and Helvetica (10) as standard
// fonts, Courier's key first, and records font 12, another Helvetica with
// /Differences, as added from a file.
std::string Fixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /VarskStdFonts << /Type /VarskStdFonts /Courier 9 0 R"
               " /Helvetica 10 0 R >> /VarskSysFonts [[(Helvetica) (/fonts/h.pfb) false 12 0 R 0]] >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 11 0 R] /Count 3 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F2 5 0 R"
                " /F1 6 0 R /D " + Font1("Times-Roman") + " >> /XObject << /X1 7 0 R >> >> >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /A 6 0 R >> >> >>")
        .Obj(5, Font1("Helvetica", "/Encoding /WinAnsiEncoding"))
        .Obj(6, Font1("Times-Bold"))
        .Stream(7, "/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /G 8 0 R >>"
                   " /XObject << /Self 7 0 R >> >>", "")
        .Obj(8, Font1("Symbol"))
        .Obj(9, Font1("Courier", "/Encoding /WinAnsiEncoding"))
        .Obj(10, Font1("Helvetica", "/Encoding /WinAnsiEncoding"))
        .Obj(11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(12, Font1("Helvetica", "/Encoding << /Differences [65 /B] >>"))
        .XRef("/Size 13 /Root 1 0 R /ID [<00ab" + std::string(28, '0') + "> <01ff" + std::string(28, '0') + ">]");
    return pdf.Text();
}

std::vector<std::string> Names(const std::vector<Font::Ptr>& fonts)
{
    std::vector<std::string> names;
    for (const Font::Ptr& font : fonts)
        names.push_back(std::to_string(font->GetFontADP().GetObjID().objNo) + ":" + font->GetBaseFontName());
    return names;
}

class DocumentFonts : public DalTest {
protected:
    std::size_t SysItems(const Document::Ptr& doc)
    {
        ADP::Array_VarskSysFontsPtr array = doc->DocCore->Catalog->VarskSysFonts;
        return array.IsEmpty() ? 0 : array->Items.size();
    }
    std::vector<Font::Ptr> List(const Document::Ptr& doc)
    {
        std::vector<Font::Ptr> fonts;
        doc->GetDocumentFonts(fonts);
        return fonts;
    }
};

TEST_F(DocumentFonts, ListOrderPagesThenStandardThenFiles)
{
    Document::Ptr doc = OpenBytes(Fixture());
    EXPECT_EQ((std::vector<std::string>{"6:Times-Bold", "5:Helvetica", "8:Symbol", "10:Helvetica", "9:Courier",
                                        "12:Helvetica"}),
              Names(List(doc)));
    Font::Ptr added = doc->AddFont(ResFont("LiberationSans-Regular.ttf"), false);
    const std::vector<Font::Ptr> fonts = List(doc);
    ASSERT_EQ(7u, fonts.size());
    EXPECT_TRUE(*fonts.back() == *added);
}

TEST_F(DocumentFonts, FontHandleAnswers)
{
    Document::Ptr doc = OpenBytes(Fixture());
    const std::vector<Font::Ptr> fonts = List(doc);
    // Helvetica of a page is not standard; the catalog's own one is.
    EXPECT_FALSE(fonts[1]->IsStandard());
    EXPECT_TRUE(fonts[3]->IsStandard());
    EXPECT_EQ(-1, fonts[1]->GetRefCount());
    EXPECT_EQ(0, fonts[5]->GetRefCount());

    Font byValue(doc->DocCore, StandardFont::Helvetica);
    EXPECT_EQ(0, byValue.GetFontType());
    EXPECT_FALSE(byValue.IsEmbedded());
    EXPECT_TRUE(byValue.IsStandard());
    EXPECT_EQ(0, byValue.GetRefCount());
    EXPECT_EQ("Helvetica", byValue.GetBaseFontName());
    RectAltTS box;
    EXPECT_TRUE(byValue.GetBoundingBox(box));
    std::string name;
    std::wstring path;
    byValue.GetSystemFontMatch(name, path);
    EXPECT_EQ(L"NimbusSans-Regular.pfb", std::filesystem::path(path).filename().wstring()) << name;
    EXPECT_TRUE(byValue == Font(doc->DocCore, StandardFont::Helvetica));
    EXPECT_FALSE(byValue == *fonts[3]);
    EXPECT_TRUE(*fonts[3] == Font(doc->DocCore, fonts[3]->GetFontADP()));

    Document::Ptr other = NewDocument();
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { (void)(byValue == Font(other->DocCore, StandardFont::Helvetica)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Font(Core::Ptr(), StandardFont::Courier); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Font(doc->DocCore, ADP::Dictionary_FontPtr()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  Font(doc->DocCore, doc->DocCore->CreateStdFontADP(StandardFont::Courier, true));
              }));
}

TEST_F(DocumentFonts, AddingFonts)
{
    Document::Ptr doc = NewDocument();
    EXPECT_TRUE(*doc->AddStandardFont(StandardFont::Courier) == *doc->AddStandardFont(StandardFont::Courier));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->AddStandardFont(static_cast<StandardFont>(14)); }));

    const std::wstring path = ResFont("LiberationSerif-Bold.ttf");
    Font::Ptr first = doc->AddFont(path, true);
    EXPECT_TRUE(*first == *doc->AddFont(path, true));
    EXPECT_EQ(1u, SysItems(doc));
    EXPECT_FALSE(*first == *doc->AddFont(path, false));
    EXPECT_EQ(2u, SysItems(doc));
    // Found again by its PostScript name and flag, without the installed fonts.
    EXPECT_TRUE(*first == *doc->AddSystemFont("LiberationSerif-Bold", true));
    EXPECT_EQ(2u, SysItems(doc));

    CEL::Error error = LastError([&] { doc->AddSystemFont("NoSuchFontAnywhere", false); });
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), error.GetCode());
    EXPECT_EQ(L"NoSuchFontAnywhere", error.GetData(0));

    FontKit::Fonts::SystemFontList installed = {{"stale", L"/x"}};
    doc->GetSystemFonts(installed);
    ASSERT_FALSE(installed.empty());
    EXPECT_NE("stale", installed[0].first);
    // An installed font by its index name is added from its file.
    Font::Ptr system = doc->AddSystemFont(installed[0].first, false);
    EXPECT_EQ(3u, SysItems(doc));
    EXPECT_EQ(0, system->GetRefCount());
}

TEST_F(DocumentFonts, DeletingOnlyUnusedAddedFonts)
{
    Document::Ptr doc = OpenBytes(Fixture());
    const std::vector<Font::Ptr> fonts = List(doc);
    // Used by a page, or inside a form a page draws: refused.
    for (std::size_t i : {0u, 2u}) {
        CEL::Error error = LastError([&] { doc->DeleteFont(fonts[i]); });
        EXPECT_EQ(Code(ERR_OBJECT_BUSY), error.GetCode()) << i;
    }
    // Brought by the file and recorded nowhere: refused.
    ADP::Dictionary_FontPtr unused(new ADP::Dictionary_Font());
    doc->DocCore->DocumentADP.AddNewObject(unused);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { doc->DeleteFont(Font::Ptr(new Font(doc->DocCore, unused))); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->DeleteFont(Font::Ptr()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { doc->DeleteFont(Font::Ptr(new Font(doc->DocCore, StandardFont::Courier))); }));

    // The catalog's Helvetica is the library's and unused: deleted, and a
    // new request makes a new one.
    doc->DeleteFont(fonts[3]);
    EXPECT_EQ(5u, List(doc).size());
    EXPECT_FALSE(*fonts[3] == *doc->AddStandardFont(StandardFont::Helvetica));
    Font::Ptr file = doc->AddFont(ResFont("LiberationSans-Regular.ttf"), false);
    doc->DeleteFont(file);
    EXPECT_EQ(1u, SysItems(doc));
    EXPECT_FALSE(*file == *doc->AddFont(ResFont("LiberationSans-Regular.ttf"), false));
    const std::string path = FilePath("deleted.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(DocumentFonts, CopyingFonts)
{
    Document::Ptr source = OpenBytes(Fixture());
    const std::vector<Font::Ptr> fonts = List(source);
    Document::Ptr target = NewDocument();

    Font byValue(source->DocCore, StandardFont::Symbol);
    Font::Ptr copiedValue = target->CopyFontFrom(*source, byValue);
    EXPECT_TRUE(copiedValue->GetFontADP().IsEmpty());
    EXPECT_EQ(StandardFont::Symbol, copiedValue->GetStandardFont());
    EXPECT_EQ(0u, SysItems(target));

    Font::Ptr helvetica = target->CopyFontFrom(*source, *fonts[1]);
    EXPECT_TRUE(*helvetica == *target->CopyFontFrom(*source, *fonts[1]));
    ASSERT_EQ(1u, SysItems(target));
    const ADP::Array_VarskSysFonts::Item item = target->DocCore->Catalog->VarskSysFonts->Items[0];
    EXPECT_EQ("Helvetica", item.Name);
    EXPECT_EQ(0, item.RefCount);
    EXPECT_FALSE(item.Embedded);
    std::wstring zeros;
    for (int i = 0; i < 14; ++i)
        zeros += L"00000000";
    EXPECT_EQ(L"{00000000000000ab" + zeros + L"}{00000001000000ff" + zeros + L"}{5 0}", item.Path);
    EXPECT_TRUE(target->DocCore->Catalog->VarskSysFonts.IsDirect());

    // Same /BaseFont, another object with its own /Differences: another copy
    // that keeps them.
    Font::Ptr other = target->CopyFontFrom(*source, *fonts[5]);
    EXPECT_FALSE(*other == *helvetica);
    EXPECT_TRUE(helvetica->GetFontADP()->EncodingDictionary.IsEmpty());
    ASSERT_FALSE(other->GetFontADP()->EncodingDictionary.IsEmpty());
    EXPECT_FALSE(other->GetFontADP()->EncodingDictionary->Differences.IsEmpty());
    // The catalog's own Helvetica is copied like any other font.
    Font::Ptr standard = target->CopyFontFrom(*source, *fonts[3]);
    EXPECT_FALSE(*standard == *helvetica);
    EXPECT_EQ(3u, SysItems(target));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { target->CopyFontFrom(*source, *helvetica); }));

    const std::string path = FilePath("copied.pdf");
    target->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    // Saved and opened again, the record still finds the copies.
    Document::Ptr reopened(new Document(FileStream(path), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    const std::size_t objects = List(reopened).size();
    reopened->CopyFontFrom(*source, *fonts[1]);
    EXPECT_EQ(objects, List(reopened).size());
    EXPECT_EQ(3u, SysItems(reopened));
}

// A row "name|embedded|type code". The font model names a Type0 font by its
// descendant, a Type 3 font by its descriptor, and counts a Type 3 font as
// not embedded, where pdffonts gives the font's own /BaseFont ("[none]") and
// "yes": those fields are left out.
std::string RowOf(const std::string& name, const std::string& embedded, int code)
{
    return (code >= 3 ? std::string("-") : name) + "|" + (code == 3 ? std::string("-") : embedded) + "|" +
           std::to_string(code);
}

// pdffonts' rows, sorted; types as the font handle numbers them (CID fonts
// are Type0 fonts).
std::vector<std::string> PdfFontsRows(const std::string& path)
{
    std::vector<std::string> rows;
    for (const PdfFontsRow& row : PdfFonts(path)) {
        const int code = row.type.compare(0, 3, "CID") == 0        ? 4
                         : row.type.compare(0, 6, "Type 3") == 0   ? 3
                         : row.type.compare(0, 8, "TrueType") == 0 ? 2
                                                                    : 0;
        rows.push_back(RowOf(row.name, row.embedded, code));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TEST_F(DocumentFonts, ListMatchesPdfFontsOnCorpusFiles)
{
    const std::string directory = COS::Testing::CorpusDirectory();
    if (!std::filesystem::exists(directory + "/MANIFEST.tsv"))
        GTEST_SKIP() << "no corpus";
    for (const char* name : {"pypdf-minimal-document.pdf", "pypdf-libreoffice-writer.pdf", "pypdf-google-doc.pdf",
                             "pypdf-wkhtmltopdf.pdf", "pdfjs-standard-fonts.pdf", "pdfjs-mixedfonts.pdf",
                             "pdfjs-arabic-cid-truetype.pdf", "pdfjs-type3-font.pdf", "pdfjs-tracemonkey.pdf"}) {
        const std::string path = directory + "/" + name;
        Document::Ptr doc(
            new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        std::vector<std::string> rows;
        for (const Font::Ptr& font : List(doc)) {
            const std::string base = font->GetBaseFontName();
            rows.push_back(RowOf(base.empty() ? "[none]" : base, font->IsEmbedded() ? "yes" : "no",
                                 font->GetFontType()));
        }
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(PdfFontsRows(path), rows) << name;
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
