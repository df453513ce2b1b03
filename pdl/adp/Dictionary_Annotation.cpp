#include "pdl/adp/Dictionary_Annotation.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Annotation)
{
    return Schema<Self>()
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::Annotation);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
