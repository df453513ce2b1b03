#pragma once
// A screen annotation: an area where media play.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Screen : public Annotation {
public:
    typedef boost::shared_ptr<Screen> Ptr;
    typedef boost::shared_ptr<const Screen> ConstPtr;

    // Wraps an existing Screen dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Screen(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Screen() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
