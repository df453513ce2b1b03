/*
 * Converts the general colour operators between parsed operands and typed components. The reading
 * constructors check keyword, operand count and version before converting the operands;
 * SaveSerialize clears its target and rebuilds the keyword and operands in reading order.
 * Fixed-size components and the open-ended list with a pattern name have separate templates.
 */
#include "pdl/adp/content/ColorOperators.h"

#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

template <OperatorType T>
ComponentsOperator<T>::ComponentsOperator(const COS::Content::Operator& op, PDFVersion version, bool strict)
    : Operator(T)
{
    CheckKeyword(op, T);
    const std::size_t count = op.Operands.size();
    // Two operands match no component count taken here; this test also keeps the loop below inside
    // the four slots.
    if (count != 1 && count != 3 && count != 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    CheckVersion(1, version, strict);
    for (std::size_t i = 0; i < count; ++i)
        Components[i] = Number(*op.Operands[i]);
    ComponentCount = static_cast<std::uint8_t>(count);
}

template <OperatorType T>
ComponentsOperator<T>::ComponentsOperator(const std::vector<double>& components) : Operator(T)
{
    ComponentCount = static_cast<std::uint8_t>(components.size());
    if (components.size() > 4)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long>(components.size()));
    for (std::size_t i = 0; i < components.size(); ++i)
        Components[i] = components[i];
}

template <OperatorType T>
void ComponentsOperator<T>::SaveSerialize(COS::Content::Operator& target) const
{
    target.Clear();
    target.Name = KeywordOf(T);
    // ComponentCount is a public field, so the second bound stops a larger value from reading past
    // the array.
    for (std::uint8_t i = 0; i < ComponentCount && i < 4; ++i)
        AppendReal(target, Components[i]);
}

template <OperatorType T>
PatternComponentsOperator<T>::PatternComponentsOperator(const COS::Content::Operator& op, PDFVersion version,
                                                        bool strict)
    : Operator(T)
{
    CheckKeyword(op, T);
    if (op.Operands.empty())
        PDL_THROW(ERR_PDF_SYNTAX);
    CheckVersion(2, version, strict);
    Components.reserve(op.Operands.size());
    for (std::size_t i = 0; i < op.Operands.size(); ++i) {
        const COS::Object& operand = *op.Operands[i];
        // A name earlier in the list falls through to Number. With operands 0.2, 0.5 and /P1,
        // Components gets the two numbers and PatternName gets P1.
        if (operand.type == COS::Object::Name && i + 1 == op.Operands.size())
            PatternName = operand.text;
        else
            Components.push_back(Number(operand));
    }
}

template <OperatorType T>
void PatternComponentsOperator<T>::SaveSerialize(COS::Content::Operator& target) const
{
    target.Clear();
    target.Name = KeywordOf(T);
    for (double value : Components)
        AppendReal(target, value);
    if (!PatternName.empty())
        AppendName(target, PatternName);
}

// The template bodies are visible only here, so another operator code needs its own instantiation
// here to link.
template class ComponentsOperator<OperatorType::SC>;
template class ComponentsOperator<OperatorType::sc>;
template class PatternComponentsOperator<OperatorType::SCN>;
template class PatternComponentsOperator<OperatorType::scn>;

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
