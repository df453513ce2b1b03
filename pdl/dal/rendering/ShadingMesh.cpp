/*
 * Decodes the packed vertex data of mesh shadings and turns vertex colour values into target
 * components. MeshFields reads bit fields from the data, scales them by the Decode ranges and maps
 * points to device pixels. MeshColors settles in its constructor how many values a vertex carries,
 * and Convert then takes batches of them through the shading's function, if any, and the colour
 * conversion.
 */
#include "pdl/dal/rendering/ShadingMesh.h"

#include <algorithm>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/ReadBits.h"
#include "pdl/dal/rendering/ShadingRamp.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Keeps a bare pointer into `data`, so the string must outlive this object and stay unmodified.
MeshFields::MeshFields(const std::string& data, const std::vector<double>& decode, std::size_t pairs,
                       const agg::trans_affine& matrix)
    : m_Data(reinterpret_cast<const unsigned char*>(data.data())), m_Length(data.size()), m_Decode(decode),
      m_Matrix(matrix)
{
    // Value indexes the Decode array unchecked, so this test is what covers pairs below `pairs`;
    // surplus entries are accepted.
    if (decode.size() < 2 * pairs)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<unsigned long long>(decode.size()));
}

std::uint32_t MeshFields::Raw(std::uint64_t start, unsigned width) const
{
    // ReadBits takes an end position, not a width.
    return ReadBits(m_Data, m_Length, start, start + width);
}

double MeshFields::Value(std::uint64_t start, unsigned width, std::size_t pair) const
{
    const double dmin = m_Decode[2 * pair], dmax = m_Decode[2 * pair + 1];
    // The shift is done in 64 bits so that a 32-bit field gives 4294967295 instead of overflowing.
    // With width 8, a range of 0 to 100 and a raw 51, the result is 100 * 51 / 255 + 0 = 20.
    const double top = double((std::uint64_t(1) << width) - 1);
    return ((dmax - dmin) * double(Raw(start, width))) / top + dmin;
}

void MeshFields::Point(std::uint64_t start, unsigned width, double* x, double* y) const
{
    // x and y lie back to back and use Decode pairs 0 and 1; clamping comes after the matrix, as
    // the limit applies to device coordinates.
    double px = Value(start, width, 0), py = Value(start + width, width, 1);
    m_Matrix.transform(&px, &py);
    *x = ClampDeviceCoordinate(px);
    *y = ClampDeviceCoordinate(py);
}

MeshColors::MeshColors(Core& core, const Renderer::ColorSpacePtr& colorSpace, const ShadingFunction& function,
                       ColorSpace target)
    : m_Core(core), m_ColorSpace(colorSpace), m_Function(function), m_TargetSpace(target)
{
    m_Source = Colors::GetCompNum(colorSpace);
    m_Target = Colors::GetCompNum(target);
    if (m_Source == 0)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (!function.first.IsEmpty()) {
        CheckShadingFunction(function.first, m_Source);
        m_FunctionOutputs = GetFuncN(function.first);
        // A single function takes one parametric value per vertex, whatever the number of colour
        // components.
        m_Values = 1;
    } else {
        if (!function.second.IsEmpty()) {
            if (function.second->size() < m_Source)
                PDL_THROW(ERR_PDF_SYNTAX);
            for (std::size_t j = 0; j < m_Source; ++j)
                CheckShadingFunction(function.second->at(j), 1);
        }
        m_Values = m_Source;
    }
}

// `out` needs room for count * m_Target values. The scratch vectors are members reused between
// calls, so one object can't serve two threads at once.
void MeshColors::Convert(const double* values, std::size_t count, double* out)
{
    if (count == 0)
        return;
    const double* source = values;
    if (!m_Function.first.IsEmpty()) {
        // One parametric value per vertex; the first m_Source outputs of
        // the function make the colour.
        m_Scratch.resize(count * m_FunctionOutputs);
        m_Core.Functions.Execute(m_Function.first, values, count, m_Scratch.data(), m_Scratch.size());
        m_Colors.resize(count * m_Source);
        // The function may have more outputs than the colour space has components: with 4 and 3,
        // vertex 1 is copied from index 4 to index 3.
        for (std::size_t i = 0; i < count; ++i)
            std::copy_n(&m_Scratch[i * m_FunctionOutputs], m_Source, &m_Colors[i * m_Source]);
        source = m_Colors.data();
    } else if (!m_Function.second.IsEmpty()) {
        // One function per component, each over its own value.
        m_Colors.resize(count * m_Source);
        m_Scratch.resize(count);
        std::vector<double> inputs(count);
        for (std::size_t j = 0; j < m_Source; ++j) {
            const FunctionPtr function = m_Function.second->at(j);
            for (std::size_t i = 0; i < count; ++i)
                inputs[i] = values[i * m_Source + j];
            const std::size_t outputs = GetFuncN(function);
            m_Scratch.resize(count * outputs);
            m_Core.Functions.Execute(function, inputs.data(), count, m_Scratch.data(), m_Scratch.size());
            for (std::size_t i = 0; i < count; ++i)
                m_Colors[i * m_Source + j] = m_Scratch[i * outputs];
        }
        source = m_Colors.data();
    }
    // The functions have already been applied, hence the two empty ones; without a function,
    // `source` is still the caller's array.
    m_Core.Colors.ConvertColor(m_ColorSpace, source, static_cast<std::uint32_t>(count * m_Source), m_TargetSpace,
                               out, static_cast<std::uint32_t>(count * m_Target), FunctionPtr(), FunctionPtr());
    // Written so that NaN, which fails the comparison, becomes 0 like negative values.
    for (std::size_t i = 0; i < count * m_Target; ++i)
        out[i] = out[i] > 0 ? std::min(out[i], 1.0) : 0.0;
}

void WarnMeshData(const char* function, int line)
{
    COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_PDF_SYNTAX)), function, line));
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
