#pragma once
// Shared pieces of the shading tests: shading dictionaries written as text,
// a function that shows its parameter to 1/16 of a ramp entry, and a page
// drawn at one pixel per unit into a target of any pixel format.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

// Object 10: a saw-tooth of 64 teeth on [0 1], so that neighbouring ramp
// entries (1/1024 apart) give different bytes.
inline std::string SawFunction()
{
    return PdfText::StreamBody("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 64 mul dup floor sub }");
}

// The byte the saw-tooth gives the ramp entry standing for parameter s.
inline int SawByte(double s)
{
    const double v = 64 * s - std::floor(64 * s);
    return int(v * 255 + 0.5);
}
inline int SawEntry(int entry)
{
    return SawByte(entry / 1024.0);
}

// An exponential function of one input from c0 to c1.
inline std::string Ramp(const std::string& c0, const std::string& c1)
{
    return "<< /FunctionType 2 /Domain [0 1] /C0 [" + c0 + "] /C1 [" + c1 + "] /N 1 >>";
}

inline std::string Axial(const std::string& coords, const std::string& more = "",
                         const std::string& function = "10 0 R", const std::string& space = "/DeviceGray")
{
    return "<< /ShadingType 2 /ColorSpace " + space + " /Coords [" + coords + "] /Function " + function + " " +
           more + " >>";
}

inline std::string Radial(const std::string& coords, const std::string& more = "",
                          const std::string& function = "10 0 R", const std::string& space = "/DeviceGray")
{
    return "<< /ShadingType 3 /ColorSpace " + space + " /Coords [" + coords + "] /Function " + function + " " +
           more + " >>";
}

class ShadingTest : public RendererTest {
protected:
    // The page's resources hold `resources` (entries of the resource
    // dictionary) and object 10 is the saw-tooth; `content` is drawn into a
    // w × h target at one pixel per unit.
    Target& Draw(const std::string& content, const std::string& resources, std::uint32_t w = 20,
                 std::uint32_t h = 20, ColorSpace cs = ColorSpace::Gray18, bool alpha = false,
                 const std::vector<std::pair<int, std::string> >& objects = {},
                 const Renderer::Options& options = Renderer::Options(), Renderer::Monitor* monitor = nullptr)
    {
        std::vector<std::pair<int, std::string> > all = {{10, SawFunction()}};
        all.insert(all.end(), objects.begin(), objects.end());
        OpenPage(content, "<< " + resources + " >>", all, "",
                 "0 0 " + std::to_string(w) + " " + std::to_string(h));
        m_Target.reset(new Target(w, h, cs, alpha));
        m_Log.m_Warnings.clear();
        std::unique_ptr<Renderer> renderer(m_Target->Make());
        Run(*renderer, std::string(), options, monitor);
        return *m_Target;
    }
    // The first byte of device pixel (x, y), y counted upward.
    int At(std::uint32_t x, std::uint32_t y) const { return m_Target->Pixel(x, m_Target->height - 1 - y)[0]; }
    std::vector<int> Bytes(std::uint32_t x, std::uint32_t y) const
    {
        return m_Target->PixelValues(x, m_Target->height - 1 - y);
    }
    // The code of the failure behind each warning (the first entry).
    std::vector<std::string> WarningCodes() const
    {
        std::vector<std::string> codes;
        for (const CEL::Errors& warning : m_Log.m_Warnings)
            codes.push_back(warning.empty() ? std::string() : warning.front().GetCode());
        return codes;
    }

    std::unique_ptr<Target> m_Target;
};

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
