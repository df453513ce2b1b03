#pragma once
// Annotations: the base of every kind and the markup kinds.
#include <boost/shared_ptr.hpp>

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Annotation {
public:
    typedef boost::shared_ptr<Annotation> Ptr;
    typedef boost::shared_ptr<const Annotation> ConstPtr;

    Annotation(const Annotation&) = delete;
    Annotation& operator=(const Annotation&) = delete;
    virtual ~Annotation() = default;

protected:
    Annotation() = default;
};

// An annotation that can have replies, review states and group subordinates.
class MarkupAnnotation : public Annotation {
public:
    typedef boost::shared_ptr<MarkupAnnotation> Ptr;
    typedef boost::shared_ptr<const MarkupAnnotation> ConstPtr;

protected:
    MarkupAnnotation() = default;
};

// A note (Text) annotation.
class StickyNote : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<StickyNote> Ptr;
    typedef boost::shared_ptr<const StickyNote> ConstPtr;

protected:
    StickyNote() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
