#pragma once
// Annotation handles: one handle class (Annot) for every kind; the typed
// names of the public header only say which functions accept a handle. A
// function of a typed family casts the annotation to its kind's class and
// fails with std::bad_cast for another kind, as for a handle of another
// family. Also the public type numbers of the kinds.
#include <typeinfo>

#include <boost/shared_ptr.hpp>

#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

// The annotation behind the handle (any kind); another family: std::bad_cast.
boost::shared_ptr<DAL::Annotation> AnnotOf(QVTAnnot annot);

// The annotation behind the handle as the class of its kind (DAL::Square,
// DAL::MarkupAnnotation, ...); another family or kind: std::bad_cast. The
// caller includes the kind's header.
template <class Kind>
boost::shared_ptr<Kind> AnnotOf(QVTAnnot annot)
{
    boost::shared_ptr<Kind> kind = boost::dynamic_pointer_cast<Kind>(AnnotOf(annot));
    if (!kind)
        throw std::bad_cast();
    return kind;
}

// A new handle sharing the annotation.
QVTAnnot NewAnnotHandle(boost::shared_ptr<DAL::Annotation> annotation);

// The public type of an annotation subtype (0 "Text" to 23 "3D"): the
// non-markup kinds 0 to 7, the markup kinds 8 to 19, text markups 20 to 23.
int PublicAnnotType(unsigned subtype);

} // namespace QVT
} // namespace Talvorennick
