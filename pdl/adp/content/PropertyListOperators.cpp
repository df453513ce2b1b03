/*
 * Converts marked-content operators with a property list, and operators kept as read, between
 * their object-level form and typed objects. Constructors read and SaveSerialize writes; object
 * operands go through Copy in both directions, so that changing one side later leaves the other as
 * it was.
 */
#include "pdl/adp/content/PropertyListOperators.h"

#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

namespace {

// Dereferences its argument, so callers must not pass a null pointer.
COS::ObjectPtr Copy(const COS::ObjectPtr& object) { return COS::ObjectPtr(new COS::Object(*object)); }

} // namespace

template <OperatorType T>
PropertyListOperator<T>::PropertyListOperator(const COS::Content::Operator& op, PDFVersion version, bool strict)
    : Operator(T)
{
    // The count is checked before Operands[0] and Operands[1] are indexed below.
    CheckKeyword(op, T);
    CheckCount(op, 2);
    CheckVersion(2, version, strict);
    const COS::Object& tag = *op.Operands[0];
    const COS::Object& properties = *op.Operands[1];
    if (tag.type != COS::Object::Name ||
        (properties.type != COS::Object::Name && properties.type != COS::Object::Dictionary))
        PDL_THROW(ERR_PDF_SYNTAX);
    Tag = tag.text;
    // Just one of PropertiesName and Properties is filled here, depending on the kind of the
    // second operand.
    if (properties.type == COS::Object::Name) {
        PropertiesName = properties.text;
        return;
    }
    for (std::size_t i = 0; i < properties.dictionary.Size(); ++i) {
        const COS::Dictionary::DicItem& entry = properties.dictionary[i];
        Properties[entry.key] = Copy(entry.value);
    }
}

template <OperatorType T>
PropertyListOperator<T>::PropertyListOperator(const PropertyListOperator& other)
    : Operator(other), Tag(other.Tag), PropertiesName(other.PropertiesName)
{
    // The name takes precedence, as in SaveSerialize: if both members were set, the copy would
    // carry only the name.
    if (!PropertiesName.empty())
        return;
    for (const auto& entry : other.Properties)
        Properties[entry.first] = Copy(entry.second);
}

template <OperatorType T>
void PropertyListOperator<T>::SaveSerialize(COS::Content::Operator& target) const
{
    target.Clear();
    target.Name = KeywordOf(T);
    AppendName(target, Tag);
    if (!PropertiesName.empty()) {
        AppendName(target, PropertiesName);
        return;
    }
    // An empty Properties still yields a dictionary operand, so the written operator keeps the two
    // operands that the constructor demands.
    const COS::ObjectPtr dictionary(new COS::Object());
    dictionary->MakeDictionary();
    for (const auto& entry : Properties)
        dictionary->dictionary.Set(entry.first, Copy(entry.second));
    target.Operands.push_back(dictionary);
}

// These match the extern template declarations in the header. The member bodies are visible only
// here, so another operator type needs its own line in both places.
template class PropertyListOperator<OperatorType::DP>;
template class PropertyListOperator<OperatorType::BDC>;

Operator_Undocumented::Operator_Undocumented(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::Undocumented), Name(op.Name)
{
    Operands.reserve(op.Operands.size());
    for (const COS::ObjectPtr& operand : op.Operands)
        Operands.push_back(Copy(operand));
}

Operator_Undocumented::Operator_Undocumented(const Operator_Undocumented& other)
    : Operator(other), Name(other.Name)
{
    Operands.reserve(other.Operands.size());
    for (const COS::ObjectPtr& operand : other.Operands)
        Operands.push_back(Copy(operand));
}

void Operator_Undocumented::SaveSerialize(COS::Content::Operator& target) const
{
    // Clearing first keeps operands already in a reused target from preceding the ones appended
    // here.
    target.Clear();
    target.Name = Name;
    target.Operands.reserve(Operands.size());
    for (const COS::ObjectPtr& operand : Operands)
        target.Operands.push_back(Copy(operand));
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
