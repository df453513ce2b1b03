#pragma once
// The peers of the renderer tests: MuPDF (`mutool draw`), poppler
// (`pdftoppm`) and Ghostscript render a page of a file into a PPM, and
// copies of a file are written without chosen operators by our own content
// writer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/content/Operator.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/RenderMetric.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/RendererTestSupport.h"
#include "pdl/io/File.h"
#include "support/QpdfCheck.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

inline std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

// Page `page` (from 1) at `dpi` by a peer into `image`; false when the tool
// wrote no image. `work` is a scratch prefix for the tool's file. (mutool
// exits with 1 after errors in the content it still draws.)
inline bool MutoolPage(const std::string& pdf, int page, double dpi, const std::string& work, RgbImage& image)
{
    const std::string out = work + "-mutool.ppm";
    std::remove(out.c_str());
    DAL::Testing::RunCommand("mutool draw -q -r " + std::to_string(dpi) + " -c rgb -o " + Quoted(out) + " " +
                             Quoted(pdf) + " " + std::to_string(page) + " 2>&1");
    return ReadPnm(out, image);
}

// poppler asks fontconfig for the faces of fonts that are not embedded; given
// fonts-droid-fallback's face (which the library takes for the CJK
// collections) for the Latin text of a CJK font, it draws boxes. It is
// judged as on a machine without that package: the face is refused.
inline bool PdftoppmPage(const std::string& pdf, int page, double dpi, const std::string& work, RgbImage& image)
{
    const std::string fonts = work + "-fonts.conf";
    DAL::Testing::WriteFile(fonts, "<?xml version=\"1.0\"?>\n"
                                   "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                   "<fontconfig><include>/etc/fonts/fonts.conf</include><selectfont><rejectfont>"
                                   "<glob>/usr/share/fonts/truetype/droid/*</glob></rejectfont></selectfont>"
                                   "</fontconfig>\n");
    bool ok = false;
    DAL::Testing::RunCommand("FONTCONFIG_FILE=" + Quoted(fonts) + " pdftoppm -r " + std::to_string(dpi) + " -f " +
                                 std::to_string(page) + " -l " + std::to_string(page) + " -singlefile " +
                                 Quoted(pdf) + " " + Quoted(work + "-poppler") + " 2>&1",
                             &ok);
    return ok && ReadPnm(work + "-poppler.ppm", image);
}

inline bool GhostscriptPage(const std::string& pdf, int page, double dpi, const std::string& work, RgbImage& image)
{
    const std::string out = work + "-gs.ppm";
    bool ok = false;
    DAL::Testing::RunCommand("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r" + std::to_string(dpi) +
                                 " -dFirstPage=" + std::to_string(page) + " -dLastPage=" + std::to_string(page) +
                                 " -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sOutputFile=" + Quoted(out) + " " +
                                 Quoted(pdf) + " 2>&1",
                             &ok);
    return ok && ReadPnm(out, image);
}

// A copy of `in` at `out` whose pages lack the operators `drop` chooses
// (given each operator and its position among the page's operators),
// written by the document layer.
inline void SaveWithout(const std::string& in, const std::string& out,
                        const std::function<bool(const ADP::Content::Operator&, std::size_t)>& drop)
{
    Document::Ptr document(new Document(IO::Stream::Ptr(new IO::File(std::wstring(in.begin(), in.end()), false, true)),
                                        COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    Core& core = *document->GetCore();
    for (const Core::PageHandle& page : core.PageList()) {
        const Content::Ptr content = core.GetContent(page);
        std::size_t position = 0;
        for (auto it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it, ++position)
            if (*it && drop(**it, position))
                content->EraseOperator(it);
    }
    document->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(out.begin(), out.end()), true, false)), nullptr);
    EXPECT_TRUE(QvtTest::QpdfReadsSave(out, in));
}

// Tests that judge our pages beside the peers by the comparison metric.
class PeerTest : public RendererTest {
protected:
    PeerTest() { m_DefaultGray = ColorSpace::Gray22; }

    typedef std::function<std::unique_ptr<Renderer::Monitor>(Core& core)> MonitorMaker;

    // Ours against both peers, page `page` (from 1) of `path` at each of
    // `dpis`: ours drawn from `ourPath` when given, with a fresh monitor of
    // `monitor` for each run when given.
    void Check(const std::string& name, const std::string& path, int page, const Renderer::Options& options,
               bool alpha = false, const std::string& ourPath = std::string(),
               const std::vector<double>& dpis = {72.0, 150.0}, const MonitorMaker& monitor = MonitorMaker())
    {
        Document::Ptr ours(new Document(FileStream(ourPath.empty() ? path : ourPath, false, true),
                                        COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        Check(name, ours, path, page, options, alpha, dpis, monitor);
    }
    // The same with our document opened already (an encrypted file's).
    void Check(const std::string& name, const Document::Ptr& ours, const std::string& path, int page,
               const Renderer::Options& options, bool alpha = false, const std::vector<double>& dpis = {72.0, 150.0},
               const MonitorMaker& monitor = MonitorMaker())
    {
        for (double dpi : dpis) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(path, page, dpi, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(path, page, dpi, FilePath("peer"), poppler)) << name;
            const std::unique_ptr<Renderer::Monitor> run = monitor ? monitor(*ours->GetCore()) : nullptr;
            const RgbImage image = RenderPage(ours->GetCore(), std::size_t(page - 1), dpi, options, alpha, run.get());
            EXPECT_EQ(mutool.width, image.width) << name;
            EXPECT_EQ(mutool.height, image.height) << name;
            const MetricResult result = Compare(image, mutool, poppler, dpi);
            EXPECT_TRUE(result.Passes()) << name << " at " << dpi << " dpi: " << result.Describe();
        }
    }
    // Page 1 of file `name` of the faults folder beside both peers; the test
    // is skipped where the file is missing.
    void CheckFault(const std::string& name, const std::vector<double>& dpis = {72.0, 150.0})
    {
        const std::string path = COS::Testing::CorpusFaultFile(name);
        if (path.empty())
            GTEST_SKIP() << "no " << name << " in the faults folder (" << COS::Testing::CorpusFaultsDirectory()
                         << ")";
        Check(name, path, 1, Renderer::Options(), false, std::string(), dpis);
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        DAL::Testing::WriteFile(FilePath(name), bytes);
        return FilePath(name);
    }
};

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
