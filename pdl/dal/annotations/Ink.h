#pragma once
// An ink annotation: freehand paths /InkList, each a list of points, stroked
// with /C and the border. Changing the paths drops /AP, so that the
// annotation is drawn from its entries.
#include <vector>

#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Ink : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Ink> Ptr;
    typedef boost::shared_ptr<const Ink> ConstPtr;
    typedef std::vector<std::vector<PDL::PointUS> > Paths;

    // Wraps an existing Ink dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Ink(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // /Rect is the box of every point, /InkList the paths. No paths, an
    // empty path or a non-finite value: "PDL::ERR_WRONG_PARAM".
    Ink(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
        const Paths& paths, const std::wstring& name);

    // /Rect holds the points; the stroke reaches half the border width
    // beyond them, where viewers draw it too.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const override;
    // Each path of two points or more as straight segments with round caps
    // and joins, then one S (also when no path drew anything); always true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;

    Paths GetPaths() const;
    // The checks of the creating constructor; then /AP dropped, /InkList
    // replaced, /Rect grown when a point lies outside it, /M stamped.
    void SetPaths(const Paths& paths);

protected:
    Ink() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
