#pragma once
// A watermark annotation: drawn at a fixed size and place when printed.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// How the lines of a text watermark are aligned; its values come with the
// text form of the watermark.
enum class WatermarkAlignment : std::int32_t;

class Watermark : public Annotation {
public:
    typedef boost::shared_ptr<Watermark> Ptr;
    typedef boost::shared_ptr<const Watermark> ConstPtr;
    typedef WatermarkAlignment Alignment;

    // Wraps an existing Watermark dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Watermark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    Watermark() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
