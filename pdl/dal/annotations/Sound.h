#pragma once
// A sound annotation: an icon holding a sound.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Sound : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Sound> Ptr;
    typedef boost::shared_ptr<const Sound> ConstPtr;

    // Wraps an existing Sound dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Sound(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Sound() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
