#pragma once
// A 3D annotation.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ThreeD : public Annotation {
public:
    typedef boost::shared_ptr<ThreeD> Ptr;
    typedef boost::shared_ptr<const ThreeD> ConstPtr;

    // Wraps an existing ThreeD dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    ThreeD(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base creating constructor: /Subtype, /Rect, /NM, /M and /C; no
    // appearance and no entries of the kind.
    ThreeD(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::RectAltUS& rect, const std::wstring& name);

protected:
    ThreeD() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
