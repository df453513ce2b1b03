#pragma once
// The general colour operators: SC and sc (one, three or four components in
// a fixed array) and SCN and scn (any number of components, optionally
// followed by a pattern name). The stroking and non-stroking twins differ
// only in keyword and code. The device-colour and colour-space operators are
// plain ones (PlainOperators.h).
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

template <OperatorType T>
class ComponentsOperator : public Operator {
public:
    // Keyword, count 1, 3 or 4, version gate (PDF 1.1 in strict mode), each
    // operand a number.
    ComponentsOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // Up to four values, else "PDL::ERR_WRONG_PARAM" with the count.
    explicit ComponentsOperator(const std::vector<double>& components);
    ComponentsOperator(const ComponentsOperator&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;

    std::uint8_t ComponentCount = 0;
    // The first ComponentCount slots hold the components in operand order.
    double Components[4] = {0, 0, 0, 0};
};

template <OperatorType T>
class PatternComponentsOperator : public Operator {
public:
    // Keyword, at least one operand, version gate (PDF 1.2 in strict mode),
    // then numbers with at most one name, as the last operand.
    PatternComponentsOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    PatternComponentsOperator(const PatternComponentsOperator&) = default;
    // The pattern name is written only when it is not empty.
    void SaveSerialize(COS::Content::Operator& target) const override;

    std::vector<double> Components;
    std::string PatternName;
};

class Operator_SC : public ComponentsOperator<OperatorType::SC> {
public:
    using ComponentsOperator::ComponentsOperator;
};

class Operator_sc : public ComponentsOperator<OperatorType::sc> {
public:
    using ComponentsOperator::ComponentsOperator;
};

class Operator_SCN : public PatternComponentsOperator<OperatorType::SCN> {
public:
    using PatternComponentsOperator::PatternComponentsOperator;
};

class Operator_scn : public PatternComponentsOperator<OperatorType::scn> {
public:
    using PatternComponentsOperator::PatternComponentsOperator;
};

extern template class ComponentsOperator<OperatorType::SC>;
extern template class ComponentsOperator<OperatorType::sc>;
extern template class PatternComponentsOperator<OperatorType::SCN>;
extern template class PatternComponentsOperator<OperatorType::scn>;

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
