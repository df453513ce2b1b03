#pragma once
// A note (Text) annotation: an icon that opens a popup with its text.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class StickyNote : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<StickyNote> Ptr;
    typedef boost::shared_ptr<const StickyNote> ConstPtr;

    // Wraps an existing Text dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    StickyNote() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
