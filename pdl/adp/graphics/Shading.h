#pragma once
// A shading of type 1 to 7: a dictionary (types 1 to 3) or a stream (types 4
// to 7, the mesh shadings, whose vertex and patch data are the stream's data,
// m_Data, never decoded here). One class holds the entries of every type;
// ShadingType says which are read and written.
#include <array>
#include <cstdint>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ColorSpace;
class Function;
class Rectangle;

class Shading : public TypedDictionaryOrStream<Shading> {
    PDL_ADP_TYPED(Shading)

    // The values are the PDF type numbers.
    enum class ShadingType : std::int32_t {
        FunctionBased = 1,
        Axial = 2,
        Radial = 3,
        FreeFormGouraud = 4,
        LatticeFormGouraud = 5,
        CoonsPatch = 6,
        TensorProductPatch = 7
    };
    // The typed array of a /Function given as an array.
    typedef Array<Memory::SwapablePtr<ADP::Function> > A_Function;

    // An empty shading of the type: a stream for types 4 to 7. (The default
    // constructor makes a function-based one.)
    explicit Shading(enum ShadingType type);

    // Read first; types 1 to 3 are dictionaries and 4 to 7 streams, else
    // "PDL::ERR_PDF_SYNTAX". The member hides the type's name: elsewhere the
    // type is written `enum Shading::ShadingType`.
    enum ShadingType ShadingType = ShadingType::FunctionBased;
    // Required; a value that is no colour space leaves it empty (no error).
    Memory::SwapablePtr<ADP::ColorSpace> ColorSpace;
    std::vector<double> Background;
    Memory::SwapablePtr<Rectangle> BBox;
    bool AntiAlias = false;
    // Four values (type 1) or two (types 2 and 3); empty for the default
    // [0 1 0 1] or [0 1], and when given with another number of values.
    std::vector<double> Domain;
    // Type 1.
    std::array<double, 6> Matrix = {1, 0, 0, 1, 0, 0};
    // /Function as one function, or as an array of functions (written when
    // both are set); required for types 1 to 3.
    Memory::SwapablePtr<ADP::Function> Function;
    Memory::SwapablePtr<A_Function> FunctionArray;
    // Types 2 and 3: four, respectively six, values.
    std::vector<double> Coords;
    std::array<bool, 2> Extend = {false, false};
    // Types 4 to 7 (BitsPerFlag: 4, 6 and 7; VerticesPerRow: 5).
    std::uint8_t BitsPerCoordinate = 1;
    std::uint8_t BitsPerComponent = 1;
    std::uint8_t BitsPerFlag = 0;
    std::vector<double> Decode;
    std::uint32_t VerticesPerRow = 2;
};

typedef Shading::Ptr ShadingPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
