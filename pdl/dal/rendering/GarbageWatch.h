#pragma once
// Content that runs into garbage: keywords no operator has, numbers run
// together with letters, operators left without their operands. The peers
// give up on the rest of such a content stream, one at the first operator
// that lacks operands, the other after a hundred tokens it cannot read;
// what follows both is drawn by neither and is dropped by the renderer as
// well, so that garbage read as operands paints no blocks or runs of
// glyphs. An unknown keyword counts with the operands it took: in garbage
// those are numbers run together ("4535.759.5282.0.6"), each a token the
// other peer reads as a keyword of its own. Keywords between BX and EX are
// no garbage.

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operator;
}
} // namespace ADP
namespace DAL {
namespace Rendering {

// One per content stream drawn, fed every operator of it in order.
class GarbageWatch {
public:
    // False, with a warning that names operator `counter` (from 1), from the
    // operator on which the rest of the content is garbage.
    bool Goes(const ADP::Content::Operator& op, long long counter);

private:
    static const unsigned kUnknownLimit = 100;
    unsigned m_Unknown = 0;
    unsigned m_Compatibility = 0;
    bool m_Lacking = false;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
