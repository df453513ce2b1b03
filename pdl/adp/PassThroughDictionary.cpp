/*
 * Copies a parsed dictionary object into one member, or starts that member as an empty dictionary,
 * and writes by building a new object from it.
 */
#include "pdl/adp/PassThroughDictionary.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PassThroughDictionary::PassThroughDictionary() : Memory::Swapable(SwappingPriority::Medium)
{
    m_Dictionary.MakeDictionary();
}

PassThroughDictionary::PassThroughDictionary(Document&, const COS::ConstObjectPtr& object)
    : Memory::Swapable(SwappingPriority::Medium)
{
    // Must come before the type test, which dereferences the pointer.
    if (!object)
        PDL_THROW(ERR_WRONG_PARAM);
    if (object->type != COS::Object::Dictionary)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_Dictionary = *object;
}

COS::ObjectPtr PassThroughDictionary::SaveSerialize() const
{
    return COS::ObjectPtr(new COS::Object(m_Dictionary));
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
