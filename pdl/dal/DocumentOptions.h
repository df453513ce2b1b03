#pragma once
// The options of one document, given when it is created or opened.
#include <cstddef>

namespace Talvorennick {
namespace PDL {
namespace DAL {

struct DocumentOptions {
    // The most undo steps kept, for the whole document; 0 switches snapshots off.
    std::size_t UndoSteps = 0;
    // The text of the pages is presented as text blocks.
    bool TextAsBlocks = false;
    // Tolerance ratio of the line height used by text-block layout.
    double ToleranceRatio = 0.2;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
