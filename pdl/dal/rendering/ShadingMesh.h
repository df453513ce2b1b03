#pragma once
// Reading the packed stream data of mesh shadings (free-form and lattice
// triangle meshes, Coons and tensor-product patch meshes): fields through
// the shading's /Decode pairs, points through the shading-to-device matrix,
// and colour values through the shading's function into target components.
// Included only by the renderer's shading files.
#include <cstdint>
#include <string>
#include <vector>

#include <agg_trans_affine.h>

#include "pdl/dal/rendering/ShadingFrame.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// One decoded triangle-mesh vertex: its edge flag as read (0 in a lattice),
// its device position and its colour in the target's components.
struct MeshVertex {
    std::uint32_t flag = 0;
    double x = 0;
    double y = 0;
    double color[4] = {0, 0, 0, 0};
};

// The fields of a mesh shading's data. Every read is bounded by the data's
// length (bits past the end read as 0) and offsets are 64-bit.
class MeshFields {
public:
    // `pairs`: the /Decode pairs the vertices need (x, y, then one per colour
    // value); a shorter /Decode array: "PDL::ERR_PDF_SYNTAX".
    MeshFields(const std::string& data, const std::vector<double>& decode, std::size_t pairs,
               const agg::trans_affine& matrix);

    std::uint64_t Bits() const { return std::uint64_t(m_Length) * 8; }
    std::uint32_t Raw(std::uint64_t start, unsigned width) const;
    // The field at `start` mapped through /Decode pair `pair`, unclamped.
    double Value(std::uint64_t start, unsigned width, std::size_t pair) const;
    // The point of two `width`-bit fields at `start`, in device pixels
    // (clamped to the rasterisers' range).
    void Point(std::uint64_t start, unsigned width, double* x, double* y) const;

private:
    const unsigned char* m_Data;
    std::size_t m_Length;
    const std::vector<double>& m_Decode;
    agg::trans_affine m_Matrix;
};

// The colour values of mesh vertices (one parametric value each with a
// single function, else one per component of the shading's colour space)
// into the target's components, a run at a time: the function evaluated
// and the colours converted once per run.
class MeshColors {
public:
    template <class Base>
    explicit MeshColors(const ShadingFrame<Base>& frame)
        : MeshColors(frame.core, frame.colorSpace, frame.function, frame.target)
    {
    }
    MeshColors(Core& core, const Renderer::ColorSpacePtr& colorSpace, const ShadingFunction& function,
               ColorSpace target);

    // Colour values per vertex (k).
    std::size_t Values() const { return m_Values; }
    // Target components per vertex (1, 3 or 4).
    std::size_t Components() const { return m_Target; }
    // `count` vertices' values (count × Values()) into count × Components()
    // target components, each clamped to 0..1.
    void Convert(const double* values, std::size_t count, double* out);

private:
    Core& m_Core;
    Renderer::ColorSpacePtr m_ColorSpace;
    const ShadingFunction& m_Function;
    ColorSpace m_TargetSpace;
    std::size_t m_Source = 0;
    std::size_t m_Values = 0;
    std::size_t m_Target = 0;
    std::size_t m_FunctionOutputs = 0;
    std::vector<double> m_Colors;
    std::vector<double> m_Scratch;
};

// A warning that data of a mesh was skipped (an edge taken over from a
// patch or triangle that was never read).
void WarnMeshData(const char* function, int line);

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
