#pragma once
// Drawing part of a content alone: a short operator list of its own (the
// object's operators with copies of the state they draw with) replayed into
// a caller's buffer against resources gathered from the object's content and
// from the contents of other editors. The tokens draw themselves this way,
// and so can the content editor.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/RenderOptions.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operator;
class Operators;
} // namespace Content
} // namespace ADP
namespace DAL {
namespace Rendering {
class Renderer;
}

class Content;
class ContentEditor;
class Core;

// Which source keeps a resource name that several sources define.
enum class ResourcePrecedence {
    // The first source that names it (vector and image tokens: the editors'
    // contents before the object's own).
    FirstSource,
    // The last one (text objects: their own content, merged last, wins).
    LastSource
};

// A new resource dictionary that belongs to no document, filled from the
// resources of the editors' contents in list order and then from `own`
// (a content without resources adds nothing). Every category is merged
// name by name (a name counts once per category, whatever kind of object it
// holds there); the procedure sets are united. The objects are shared, not
// copied. A null editor: "PDL::ERR_WRONG_PARAM", before anything is read.
ResourcesPtr MergeResources(const std::vector<boost::shared_ptr<ContentEditor> >& editors, const Content& own,
                            ResourcePrecedence precedence);

// Appends a copy of `op` to `list` and returns the copy.
ADP::Content::Operator* AppendCopy(ADP::Content::Operators& list, const ADP::Content::Operator& op);

// Draws `operators` into the caller's buffer: a renderer over the buffer
// maps `area` onto the whole target (Rendering::Renderer's constructor,
// whose checks pass on), and `view` is drawn with `rotation`, no rectangle
// adjustment, the options of a page render and `monitor` (may be null).
void RenderOperators(const boost::shared_ptr<Core>& core, const Rendering::RenderTarget& target,
                     const std::vector<double>& background, const PDL::RectAltUS& area, const PDL::RectAltUS& view,
                     const CEL::RightAnglesDegs& rotation, const ADP::Content::Operators& operators,
                     const ResourcesPtr& resources, Rendering::RenderMonitor* monitor);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
