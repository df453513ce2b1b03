// A page whose content is replaced by its loaded and saved operator list
// renders to the same pixels in two independent renderers, and the file
// stays valid for qpdf. Content is saved with the document layer's own
// settings (lossy images allowed), so inline images must keep their bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "CEL/TextConversion.h"
#include "pdl/adp/RenderingSupport.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/content/TypedContentSupport.h"
#include "pdl/cos/DocumentTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using COS::Testing::RunCommand;

namespace {

class Rendering : public AdpTest {
protected:
    void Check(const char* name);
    std::string Pixels(const std::string& pdf, const std::string& tag)
    {
        return ADP::Testing::Pixels(m_Temp.Path().string(), pdf, tag);
    }
};

TEST_F(Rendering, ResavedContentRendersPixelIdentical)
{
    if (!HaveRenderers())
        GTEST_SKIP() << "mutool, pdftoppm or qpdf missing";
    for (const char* name : {"qpdf-inline-images.pdf", "pdfassoc-inline-image-abbreviations.pdf",
                             "pdfjs-radial-gradients.pdf", "pdfjs-type3-font.pdf", "pypdf-google-doc.pdf"}) {
        SCOPED_TRACE(name);
        try {
            Check(name);
        } catch (const CEL::Errors& e) {
            ADD_FAILURE() << CEL::ToStr(e.Print(true), '?');
        }
    }
}

void Rendering::Check(const char* name)
{
    {
        const std::string original = COS::Testing::ReadFile(std::string(QVT_TEST_DATA_DIR) + "/" + name);
        std::unique_ptr<ADP::Document> document = OpenBytes(original);
        const PDFVersion version = document->GetFormat().Version;
        std::string before;
        for (const PageContent& page : PageContents(*document)) {
            ASSERT_TRUE(page.readable);
            ADP::Content::Operators list;
            LoadText(page.data, list, version);
            const std::string saved = SaveText(list, version);
            before += saved;
            ReplaceContent(*document, page.reference, saved);
        }
        const std::string resaved = SaveBytes(*document);
        const std::string originalPath = TempPath("original.pdf"), resavedPath = TempPath("resaved.pdf");
        std::ofstream(originalPath, std::ios::binary) << original;
        std::ofstream(resavedPath, std::ios::binary) << resaved;

        const std::string expected = Pixels(originalPath, "a");
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(Pixels(resavedPath, "b") == expected);
        const std::string check = RunCommand("qpdf --check '" + resavedPath + "' >/dev/null 2>&1; echo $?");
        EXPECT_TRUE(check == "0\n" || check == "3\n") << check;

        // The content written back loads to the same content again.
        std::unique_ptr<ADP::Document> again = OpenBytes(resaved);
        std::string after;
        for (const PageContent& page : PageContents(*again)) {
            ADP::Content::Operators list;
            LoadText(page.data, list, version);
            after += SaveText(list, version);
        }
        EXPECT_TRUE(after == before);
    }
}

} // namespace
