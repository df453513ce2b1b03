#pragma once
// A rubber-stamp annotation.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Stamp : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Stamp> Ptr;
    typedef boost::shared_ptr<const Stamp> ConstPtr;

    // Wraps an existing Stamp dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Stamp(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Stamp() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
