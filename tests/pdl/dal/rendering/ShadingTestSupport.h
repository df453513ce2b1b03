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

// Packs fields most significant bit first, as mesh shadings hold them.
class BitWriter {
public:
    BitWriter& Put(std::uint64_t value, unsigned width)
    {
        for (unsigned i = width; i-- > 0;) {
            if (m_Bits % 8 == 0)
                m_Bytes.push_back('\0');
            if ((value >> i) & 1)
                m_Bytes.back() = char(m_Bytes.back() | (0x80 >> (m_Bits % 8)));
            ++m_Bits;
        }
        return *this;
    }
    // To the next byte.
    BitWriter& Align()
    {
        m_Bits = 8 * m_Bytes.size();
        return *this;
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
    std::size_t m_Bits = 0;
};

// The mesh fixtures' layout: 8-bit flags, 16-bit coordinates over
// [0 width] × [0 height], 16-bit colour values on [0 1].
struct MeshPoint {
    double x, y;
};
inline std::uint64_t MeshRaw(double v, double range)
{
    return std::uint64_t(std::lround(v / range * 65535));
}
inline std::string MeshDecode(double width, double height, std::size_t values)
{
    std::string d = "/Decode [0 " + std::to_string(width) + " 0 " + std::to_string(height);
    for (std::size_t i = 0; i < values; ++i)
        d += " 0 1";
    return d + "] /BitsPerCoordinate 16 /BitsPerComponent 16";
}

// A triangle-mesh vertex: flag (ignored in a lattice), position, values.
struct MeshVertexText {
    unsigned flag;
    MeshPoint p;
    std::vector<double> values;
};
inline std::string TriangleData(const std::vector<MeshVertexText>& vertices, bool flags, double w, double h)
{
    BitWriter bits;
    for (const MeshVertexText& v : vertices) {
        if (flags)
            bits.Put(v.flag, 8);
        bits.Put(MeshRaw(v.p.x, w), 16).Put(MeshRaw(v.p.y, h), 16);
        for (double c : v.values)
            bits.Put(MeshRaw(c, 1), 16);
        bits.Align();
    }
    return bits.Bytes();
}

// A patch: flag, the points the flag asks for (in stream order), then the
// colours' values.
struct PatchText {
    unsigned flag;
    std::vector<MeshPoint> points;
    std::vector<std::vector<double> > colors;
};
inline std::string PatchData(const std::vector<PatchText>& patches, double w, double h)
{
    BitWriter bits;
    for (const PatchText& p : patches) {
        bits.Put(p.flag, 8);
        for (const MeshPoint& q : p.points)
            bits.Put(MeshRaw(q.x, w), 16).Put(MeshRaw(q.y, h), 16);
        for (const auto& colour : p.colors)
            for (double c : colour)
                bits.Put(MeshRaw(c, 1), 16);
        bits.Align();
    }
    return bits.Bytes();
}

// The twelve border points of a Coons patch over the rectangle (x0, y0) to
// (x1, y1), straight sides, in stream order from (x0, y0) up column x0.
inline std::vector<MeshPoint> CoonsBorder(double x0, double y0, double x1, double y1)
{
    const double dx = (x1 - x0) / 3, dy = (y1 - y0) / 3;
    return {{x0, y0},          {x0, y0 + dy},     {x0, y0 + 2 * dy}, {x0, y1},          {x0 + dx, y1},
            {x0 + 2 * dx, y1}, {x1, y1},          {x1, y0 + 2 * dy}, {x1, y0 + dy},     {x1, y0},
            {x0 + 2 * dx, y0}, {x0 + dx, y0}};
}

// A mesh shading stream of `type` with the given entries and data.
inline std::string MeshShading(int type, const std::string& entries, const std::string& data)
{
    return PdfText::StreamBody("/ShadingType " + std::to_string(type) + " " + entries, data);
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
