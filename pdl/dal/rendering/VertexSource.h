#pragma once
// A vertex source behind an interface, so that the renderer's non-template
// steps (the rasteriser set-up, the clip's masks) take any AGG pipeline, and
// the bound every device coordinate is held to before it reaches a
// rasteriser.
#include <agg_basics.h>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Device coordinates are kept within ±kMaxDeviceCoordinate pixels: the
// rasteriser's 24.8 fixed point overflows beyond about 8 million pixels.
// Not-a-number becomes 0.
const double kMaxDeviceCoordinate = 4000000.0;

inline double ClampDeviceCoordinate(double v)
{
    if (!(v == v))
        return 0;
    if (v > kMaxDeviceCoordinate)
        return kMaxDeviceCoordinate;
    if (v < -kMaxDeviceCoordinate)
        return -kMaxDeviceCoordinate;
    return v;
}

class VertexSource {
public:
    virtual void rewind(unsigned pathId) = 0;
    virtual unsigned vertex(double* x, double* y) = 0;

protected:
    ~VertexSource() = default;
};

// Any AGG vertex source, its coordinates clamped.
template <class Source>
class ClampedVertexSource : public VertexSource {
public:
    explicit ClampedVertexSource(Source& source) : m_Source(source) {}
    void rewind(unsigned pathId) override { m_Source.rewind(pathId); }
    unsigned vertex(double* x, double* y) override
    {
        const unsigned cmd = m_Source.vertex(x, y);
        if (agg::is_vertex(cmd)) {
            *x = ClampDeviceCoordinate(*x);
            *y = ClampDeviceCoordinate(*y);
        }
        return cmd;
    }

private:
    Source& m_Source;
};

template <class Source>
ClampedVertexSource<Source> Clamped(Source& source)
{
    return ClampedVertexSource<Source>(source);
}

// The interface as an AGG vertex source again (for add_path and converters).
class VertexSourceRef {
public:
    explicit VertexSourceRef(VertexSource& source) : m_Source(source) {}
    void rewind(unsigned pathId) { m_Source.rewind(pathId); }
    unsigned vertex(double* x, double* y) { return m_Source.vertex(x, y); }

private:
    VertexSource& m_Source;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
