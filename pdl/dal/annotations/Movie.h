#pragma once
// A movie annotation.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Movie : public Annotation {
public:
    typedef boost::shared_ptr<Movie> Ptr;
    typedef boost::shared_ptr<const Movie> ConstPtr;

    // Wraps an existing Movie dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Movie(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Movie() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
