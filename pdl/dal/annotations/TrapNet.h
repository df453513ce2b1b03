#pragma once
// A trap-network annotation.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TrapNet : public Annotation {
public:
    typedef boost::shared_ptr<TrapNet> Ptr;
    typedef boost::shared_ptr<const TrapNet> ConstPtr;

    // Wraps an existing TrapNet dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    TrapNet(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base creating constructor: /Subtype, /Rect, /NM, /M and /C; no
    // appearance and no entries of the kind.
    TrapNet(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::RectAltUS& rect, const std::wstring& name);

protected:
    TrapNet() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
