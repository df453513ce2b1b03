#pragma once
// A monitor that draws one chosen text-showing operator and the text after
// it, and nothing else: the TJ operators before it still move the text
// position but draw nothing, and every path, shading and image painting
// operator draws nothing. (Tj, ' and " reach the renderer as TJ, so one
// chosen TJ stands for any text-showing operator.) The text objects render a
// single object this way.
#include "pdl/dal/rendering/RenderOptions.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class RenderingMonitor : public Rendering::RenderMonitor {
public:
    // `chosen` is compared by address; the list that holds it outlives the
    // monitor. Null, or an operator other than TJ (its type code as data):
    // "PDL::ERR_WRONG_PARAM".
    explicit RenderingMonitor(const ADP::Content::Operator* chosen);

    // False for every operator but TJ; for a TJ, true from the chosen one on.
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override;

    bool Reached() const { return m_Reached; }

private:
    const ADP::Content::Operator* m_Chosen;
    bool m_Reached = false;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
