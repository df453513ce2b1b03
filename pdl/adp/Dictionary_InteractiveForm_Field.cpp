#include "pdl/adp/Dictionary_InteractiveForm_Field.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_InteractiveForm_Field)
{
    return Schema<Self>().Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::FormField);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
