#pragma once
// Shared helpers of the renderer tests: caller buffers in every pixel
// format, documents of one page written as PDF text, operator lists from
// content text, and runs of a renderer over them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/io/StringBuffer.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

using DAL::Testing::DalTest;
using DAL::Testing::PdfText;

inline unsigned BytesPerPixel(ColorSpace colorSpace, bool alpha)
{
    const ColorModel model = GetColorModel(colorSpace);
    return (model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4) + (alpha ? 1 : 0);
}

// A caller's buffer with packed rows, top row first (stride 0).
struct Target {
    Target(std::uint32_t w, std::uint32_t h, ColorSpace cs = ColorSpace::SRGB, bool a = false)
        : width(w), height(h), colorSpace(cs), alpha(a), bpp(BytesPerPixel(cs, a)),
          bytes(std::size_t(w) * h * bpp, 0xAB)
    {
    }
    // The bytes of pixel (x, y), y counted from the top row.
    const std::uint8_t* Pixel(std::uint32_t x, std::uint32_t y) const { return &bytes[(std::size_t(y) * width + x) * bpp]; }
    std::vector<int> PixelValues(std::uint32_t x, std::uint32_t y) const
    {
        return std::vector<int>(Pixel(x, y), Pixel(x, y) + bpp);
    }
    // One renderer whose rectangle maps `scale` pixels to the unit.
    Renderer* Make(double scale = 1.0, std::vector<double> background = std::vector<double>())
    {
        return new Renderer(TestTarget(bytes.data(), width, height, colorSpace, alpha, 0), background,
                            RectAltUS(0, 0, width / scale, height / scale));
    }

    std::uint32_t width;
    std::uint32_t height;
    ColorSpace colorSpace;
    bool alpha;
    unsigned bpp;
    std::vector<std::uint8_t> bytes;
};

// A file of one page of `size` points with `content`, the page's resources
// dictionary and further objects (numbered from 10 by the caller); `catalog`
// adds entries to the catalog.
inline std::string OnePagePdf(const std::string& content, const std::string& resources = "<< >>",
                              const std::vector<std::pair<int, std::string> >& objects = {},
                              const std::string& catalog = "", const std::string& size = "0 0 100 100")
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [" + size + "] /Resources " + resources +
                    " /Contents 4 0 R >>")
        .Stream(4, "", content);
    for (const auto& object : objects)
        pdf.Obj(object.first, object.second);
    pdf.XRef("/Size 100 /Root 1 0 R");
    return pdf.Text();
}

inline void LoadOperators(const std::string& text, ADP::Content::Operators& list)
{
    const std::string data = text;
    ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(data), 7, false, list);
}

// Keeps the warnings the layers report.
class WarningLog : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override { m_Warnings.push_back(warnings); }
    // The code texts of the last entries, in order.
    std::vector<std::string> LastCodes() const
    {
        std::vector<std::string> codes;
        for (const CEL::Errors& warning : m_Warnings)
            codes.push_back(warning.empty() ? std::string() : warning.back().GetCode());
        return codes;
    }
    std::vector<CEL::Errors> m_Warnings;
};

class RendererTest : public DalTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, &m_Log, m_DefaultGray,
                               ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }

    // A document of the one page of OnePagePdf.
    void OpenPage(const std::string& content, const std::string& resources = "<< >>",
                  const std::vector<std::pair<int, std::string> >& objects = {}, const std::string& catalog = "",
                  const std::string& size = "0 0 100 100")
    {
        m_Doc = OpenBytes(OnePagePdf(content, resources, objects, catalog, size));
    }
    void NewDocumentOnly() { m_Doc = NewDocument(); }

    Core& TheCore() { return *m_Doc->DocCore; }
    Renderer::ResourcesPtr PageResources() { return TheCore().GetContent(TheCore().PageList().at(0))->GetResources(); }
    const ADP::Content::Operators& PageOperators()
    {
        return TheCore().GetContent(TheCore().PageList().at(0))->OperatorList;
    }

    // Runs the page (or `content`, when given, with the page's resources or
    // none) into the renderer over its whole rectangle.
    void Run(Renderer& renderer, const std::string& content = std::string(),
             const Renderer::Options& options = Renderer::Options(), Renderer::Monitor* monitor = nullptr,
             CEL::ProgressMonitor* progress = nullptr, const RectAltUS* area = nullptr,
             CEL::RightAnglesDegs rotation = CEL::RightAnglesDegs())
    {
        if (!m_Doc)
            NewDocumentOnly();
        const RectAltUS whole(-1e6, -1e6, 1e6, 1e6);
        if (content.empty()) {
            renderer.Render(m_Doc->DocCore, area ? *area : whole, rotation, Renderer::RectAdjustment::None,
                            PageOperators(), PageResources(), options, monitor, progress);
            return;
        }
        ADP::Content::Operators list;
        LoadOperators(content, list);
        const Renderer::ResourcesPtr resources =
            m_Doc->DocCore->PageList().empty() ? Renderer::ResourcesPtr() : PageResources();
        renderer.Render(m_Doc->DocCore, area ? *area : whole, rotation, Renderer::RectAdjustment::None, list,
                        resources, options, monitor, progress);
    }

    // The page of the open document, `side` points square, drawn whole at
    // 72 dpi.
    Target DrawSquarePage(int side)
    {
        Target target(side, side);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer);
        return target;
    }

    WarningLog m_Log;
    Document::Ptr m_Doc;
    // What DeviceGray means in the run; the tests beside the peers take the
    // C interface's gray of gamma 2.2.
    ColorSpace m_DefaultGray = ColorSpace::Gray18;
};

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
