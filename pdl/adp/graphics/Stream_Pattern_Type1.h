#pragma once
// A tiling pattern: its data is the content stream of one pattern cell.
// Always written with /Type /Pattern and /PatternType 1.
#include <array>
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Resource;

class Stream_Pattern_Type1 : public TypedStream<Stream_Pattern_Type1> {
    PDL_ADP_TYPED(Stream_Pattern_Type1)

    // The PDF numbers minus one.
    enum class Painting : std::int32_t { colored = 0, uncolored = 1 };
    enum class Tiling : std::int32_t { constantSpacing = 0, noDistortion = 1, constantSpacingFasterTiling = 2 };

    // Every entry but /Matrix is required.
    Painting PaintType = Painting::colored;
    Tiling TilingType = Tiling::constantSpacing;
    // As given: an empty or inverted box is accepted.
    std::array<double, 4> BBox = {0, 0, 0, 0};
    double XStep = 0;
    double YStep = 0;
    // A value that is no resource dictionary leaves it empty (no error).
    Memory::SwapablePtr<Dictionary_Resource> Resources;
    std::array<double, 6> Matrix = {1, 0, 0, 1, 0, 0};
};

typedef Stream_Pattern_Type1::Ptr Stream_Pattern_Type1Ptr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
