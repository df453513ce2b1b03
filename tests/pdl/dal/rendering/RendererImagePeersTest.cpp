// Images beside MuPDF and poppler, judged by the comparison metric: image
// streams of every filter and depth, inline images, image-heavy pages,
// images drawn much smaller than their grids, and the fixtures of masks,
// stencil masks, optional content and damaged data. Pages that also carry
// text are compared without it (ours skips the text operators, the peers
// draw a copy written without them).
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <zlib.h>

#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/rendering/ImageFixtures.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/QpdfCheck.h"
#include "support/JpxFixtures.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

std::string DataFile(const std::string& name)
{
    return std::string(QVT_TEST_DATA_DIR) + "/" + name;
}

// Erases the text operators of a content and of the forms it draws.
void EraseText(Core& core, const Content::Ptr& content, std::set<const void*>& visited)
{
    for (auto it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it)
        if (*it && Renderer::IsTextOperator(**it))
            content->EraseOperator(it);
    const Renderer::ResourcesPtr resources = content->GetResources();
    if (resources.IsEmpty())
        return;
    for (const auto& form : resources->XObject().EntriesC)
        if (!form.second.IsEmpty() && visited.insert(form.second.GetRef()).second)
            EraseText(core, core.GetContent(form.second), visited);
}

// A copy of `in` at `out` without text, in its pages and in their forms.
void SaveWithoutText(const std::string& in, const std::string& out)
{
    Document::Ptr document(new Document(IO::Stream::Ptr(new IO::File(std::wstring(in.begin(), in.end()), false, true)),
                                        COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    Core& core = *document->GetCore();
    std::set<const void*> visited;
    for (const Core::PageHandle& page : core.PageList())
        EraseText(core, core.GetContent(page), visited);
    document->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(out.begin(), out.end()), true, false)), nullptr);
    EXPECT_TRUE(QvtTest::QpdfReadsSave(out, in));
}

class RendererImagePeers : public RendererTest {
protected:
    RendererImagePeers() { m_DefaultGray = ColorSpace::Gray22; }

    // Page `page` (from 1) of `path` beside both peers at each resolution.
    void Check(const std::string& name, const std::string& path, int page, const std::vector<double>& dpis,
               bool withoutText = false)
    {
        std::string peerPath = path;
        Renderer::Options options;
        if (withoutText) {
            peerPath = FilePath(name + "-no-text.pdf");
            SaveWithoutText(path, peerPath);
            options.m_RenderText = false;
        }
        Document::Ptr ours(
            new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        for (double dpi : dpis) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(peerPath, page, dpi, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(peerPath, page, dpi, FilePath("peer"), poppler)) << name;
            const RgbImage image = RenderPage(ours->GetCore(), std::size_t(page - 1), dpi, options);
            ASSERT_EQ(mutool.width, image.width) << name;
            ASSERT_EQ(mutool.height, image.height) << name;
            const MetricResult result = Compare(image, mutool, poppler, dpi);
            EXPECT_TRUE(result.Passes()) << name << " p" << page << " at " << dpi << " dpi: " << result.Describe();
        }
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        DAL::Testing::WriteFile(FilePath(name), bytes);
        return FilePath(name);
    }
};

TEST_F(RendererImagePeers, ImageStreams)
{
    // 16-bit RGB and gray samples behind PNG predictors.
    Check("png predictors", DataFile("qpdf-png-predictors.pdf"), 1, {72, 150});
    Check("png predictors", DataFile("qpdf-png-predictors.pdf"), 2, {72, 150});
    // 16 x 16 samples on a 4 pt page: reduced at 72 dpi, magnified at 300.
    Check("ccitt fax", DataFile("pypdf-imagemagick-ccittfax.pdf"), 1, {72, 150, 300});
    Check("jbig2 symbols", DataFile("pdfjs-jbig2-symbol.pdf"), 1, {72, 150});
}

// JPEG 2000 images as producers write them, each drawn at half its size:
// with and without /ColorSpace and /BitsPerComponent, which the data tells,
// with an opacity used or not. CMYK images, whose conversion no two of the
// renderers share, are drawn as the same samples in a Flate stream are.
TEST_F(RendererImagePeers, Jpeg2000Images)
{
    if (!TestSupport::HaveOpjCompress())
        GTEST_SKIP() << "opj_compress is not installed";
    const struct {
        const char* name;
        unsigned width;
        unsigned height;
        unsigned components;
        const char* options;
        bool alpha;
        const char* entries;
    } cases[] = {
        {"one-tile.j2k", 1500, 1125, 3, "", false, ""},
        {"layers.jp2", 1500, 1125, 3, "-I -r 40,20,10", false, "/ColorSpace /DeviceRGB"},
        {"tiles.jp2", 800, 600, 3, "-t 256,256 -n 4 -I -r 20,10", false, ""},
        {"gray.j2k", 800, 600, 1, "", false, "/ColorSpace /DeviceGray /BitsPerComponent 8"},
        {"cmyk.j2k", 600, 450, 4, "", false, ""},
        {"rgba.jp2", 600, 450, 4, "", true, "/SMaskInData 1"},
        {"rgba-opacity-unused.jp2", 600, 450, 4, "", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string samples = TestSupport::PictureSamples(c.width, c.height, c.components, c.alpha);
        const std::string coded = TestSupport::OpjCompress(FilePath(""), c.name, c.width, c.height, c.components,
                                                           samples, c.options, c.alpha);
        ASSERT_FALSE(coded.empty());
        const std::string w = std::to_string(c.width / 2), h = std::to_string(c.height / 2);
        const std::string size = "/Type /XObject /Subtype /Image /Width " + std::to_string(c.width) + " /Height " +
                                 std::to_string(c.height);
        // Object 11 is the filter's name, for the filter given by reference.
        const auto pdf = [&](const std::string& name, const std::string& entries, const std::string& data) {
            return Write(name, OnePagePdf("q " + w + " 0 0 " + h + " 0 0 cm /Im Do Q",
                                          "<< /XObject << /Im 10 0 R >> >>",
                                          {{10, PdfText::StreamBody(size + " " + entries, data)}, {11, "/JPXDecode"}},
                                          "", "0 0 " + w + " " + h));
        };
        const auto draw = [&](const std::string& file) {
            Document::Ptr document(new Document(FileStream(file, false, true), COS::SecurityHandler::Ptr(),
                                                DocumentOptions(), nullptr));
            return RenderPage(document->GetCore(), 0, 72).pixels;
        };
        const std::string path = pdf(std::string(c.name) + ".pdf", std::string("/Filter /JPXDecode ") + c.entries,
                                     coded);
        m_Log.m_Warnings.clear();
        if (c.components == 4 && !c.alpha) {
            uLongf length = compressBound(static_cast<uLong>(samples.size()));
            std::string flate(length, '\0');
            compress(reinterpret_cast<Bytef*>(&flate[0]), &length, reinterpret_cast<const Bytef*>(samples.data()),
                     static_cast<uLong>(samples.size()));
            flate.resize(length);
            const std::string plain =
                pdf("flate.pdf", "/ColorSpace /DeviceCMYK /BitsPerComponent 8 /Filter /FlateDecode", flate);
            EXPECT_TRUE(draw(plain) == draw(path));
        } else {
            Check(c.name, path, 1, {72});
        }
        // The filter given by reference, or as an element that is one, is
        // the same filter: the data tells the depth and colours alike.
        const std::vector<std::uint8_t> direct = draw(path);
        for (const char* filter : {"/Filter 11 0 R ", "/Filter [11 0 R] "})
            EXPECT_TRUE(direct == draw(pdf("by-reference.pdf", filter + std::string(c.entries), coded))) << filter;
        EXPECT_TRUE(m_Log.m_Warnings.empty());
    }
}

TEST_F(RendererImagePeers, InlineImages)
{
    // 274 strips of inline images that meet edge to edge.
    Check("inline images", DataFile("qpdf-inline-images.pdf"), 1, {72, 150});
    Check("inline images", DataFile("qpdf-inline-images.pdf"), 2, {72, 150});
}

TEST_F(RendererImagePeers, PagesOfImagesAndText)
{
    Check("pdkids", DataFile("pdfjs-pdkids-openoffice-p1.pdf"), 1, {72, 150}, true);
    Check("google doc", DataFile("pypdf-google-doc.pdf"), 1, {72, 150}, true);
    const std::string cairo = COS::Testing::kCorpusDir + "/pdfjs-images-cairo.pdf";
    if (!std::ifstream(cairo))
        GTEST_SKIP() << "no corpus file " << cairo;
    // Turned images with soft masks, and at 18 dpi reduced before conversion.
    Check("images cairo", cairo, 1, {18, 72, 150}, true);
}

TEST_F(RendererImagePeers, IndexedImagesReduced)
{
    // Averaged through the palette: averaging indexes would paint other colours.
    Check("fax decode parms", DataFile("qpdf-fax-decode-parms-p9.pdf"), 1, {18, 72}, true);
}

TEST_F(RendererImagePeers, Fixtures)
{
    Check("image cases", Write("images.pdf", ImageCasesPdf()), 1, {72, 150});
    // The rest of the page is drawn.
    Check("damaged images", Write("damaged.pdf", DamagedImagesPdf()), 1, {72, 150});
    EXPECT_FALSE(m_Log.m_Warnings.empty());
}

// Two images with a soft mask opaque in the top-left sample only, one beside
// a colour key that hides no sample, one beside a key that hides them all:
// the soft mask decides, and a quarter of each is drawn.
TEST_F(RendererImagePeers, ASoftMaskOverridesTheColourKeyBesideIt)
{
    const std::string path = COS::Testing::CorpusFaultFile("hostile/image-smask-beside-colour-key-mask.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/image-smask-beside-colour-key-mask.pdf in the faults folder";
    Check("soft mask beside a colour key", path, 1, {72, 150});
}

TEST_F(RendererImagePeers, StencilMasksFilledWithAPattern)
{
    // Pattern paint is drawn by the tiling-pattern code: a plain fill with
    // the pattern paints first, or the stencil comparison would be void.
    OpenPage("/Pattern cs /Tile scn 0 0 10 10 re f", "<< /Pattern << /Tile 10 0 R >> >>",
             {{10, PdfText::StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                                       "/YStep 10 /Resources << >>",
                                       "1 0 0 rg 0 0 10 10 re f")}});
    Target probe(10, 10);
    std::unique_ptr<Renderer> renderer(probe.Make());
    Run(*renderer);
    ASSERT_EQ(probe.PixelValues(5, 5), (std::vector<int>{255, 0, 0})) << "the tiling pattern is not painted";
    Check("stencil with pattern", Write("stencil-pattern.pdf", StencilPatternPdf()), 1, {72, 150});
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
