#pragma once
// The editor of one page's or form's content: the operator list that the
// document core caches for it, changed through the content's recorded
// editing steps so that every change can be undone. Editors of one content
// share it; each holds the core and trims the core's content cache when it
// goes.
#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Content;

class ContentEditor : private boost::noncopyable {
public:
    typedef boost::shared_ptr<ContentEditor> Ptr;

    // A null core or content: "PDL::ERR_WRONG_PARAM".
    ContentEditor(const boost::shared_ptr<Core>& core, const boost::shared_ptr<Content>& content);
    virtual ~ContentEditor();

    // Runs the content's operator list with its resources into the
    // renderer's target over `area` (Rendering::Renderer::Render).
    void Render(Rendering::Renderer& renderer, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                Rendering::Renderer::RectAdjustment adjustment, const Rendering::Renderer::Options& options,
                Rendering::Renderer::Monitor* monitor, CEL::ProgressMonitor* progress) const;
    // Makes everything the content draws go through `matrix` after the
    // content's own transformations: a leading cm takes the matrix into its
    // own (the old operator is recorded for undo), else a new cm goes first.
    // The matrices that drawing operators keep follow. A determinant of 0,
    // or a value that is not finite: "PDL::ERR_WRONG_PARAM" with a, b, c, d;
    // the identity and an empty list change nothing.
    void Transform(const PDL::MatrixUS2US& matrix);
    // Removes the text under the rectangle. An empty rectangle:
    // "PDL::ERR_WRONG_PARAM"; otherwise "PDL::ERR_NOT_IMPLEMENTED" until the
    // text layer can measure characters.
    void Redact(const PDL::RectAltUS& rect);

    const boost::shared_ptr<Content>& GetContent() const { return m_Content; }

private:
    boost::shared_ptr<Core> m_Core;
    Core::AutoContentRelease m_Release;
    boost::shared_ptr<Content> m_Content;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
