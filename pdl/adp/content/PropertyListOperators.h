#pragma once
// The marked-content operators that carry a property list (DP and BDC: a tag
// and either a name of the resources' Properties or an inline dictionary),
// and the operator of a keyword without a class, kept exactly as read.
#include <map>
#include <string>
#include <vector>

#include "pdl/adp/content/Operator.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

template <OperatorType T>
class PropertyListOperator : public Operator {
public:
    // Keyword, two operands, version gate (PDF 1.2 in strict mode), a name
    // tag and a name or dictionary.
    PropertyListOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // Deep copies of the properties (none when PropertiesName is set).
    PropertyListOperator(const PropertyListOperator& other);
    PropertyListOperator& operator=(const PropertyListOperator&) = delete;
    // The name when PropertiesName is set, else the inline dictionary in key
    // order.
    void SaveSerialize(COS::Content::Operator& target) const override;

    std::string Tag;
    // Private deep copies of the inline dictionary's values, by key.
    std::map<std::string, COS::ObjectPtr> Properties;
    std::string PropertiesName;
};

class Operator_DP : public PropertyListOperator<OperatorType::DP> {
public:
    using PropertyListOperator::PropertyListOperator;
};

class Operator_BDC : public PropertyListOperator<OperatorType::BDC> {
public:
    using PropertyListOperator::PropertyListOperator;
};

extern template class PropertyListOperator<OperatorType::DP>;
extern template class PropertyListOperator<OperatorType::BDC>;

class Operator_Undocumented : public Operator {
public:
    // Takes any keyword and operands, as deep copies.
    Operator_Undocumented(const COS::Content::Operator& op, PDFVersion version, bool strict);
    Operator_Undocumented(const Operator_Undocumented& other);
    Operator_Undocumented& operator=(const Operator_Undocumented&) = delete;
    // The keyword and deep copies of the operands.
    void SaveSerialize(COS::Content::Operator& target) const override;

    std::string Name;
    std::vector<COS::ObjectPtr> Operands;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
