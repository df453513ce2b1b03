#pragma once
// Drawing one appearance of an annotation or a widget into a renderer that
// already holds the page: the form of the appearance (for a subdictionary of
// states, the one /AS names), its bounding box turned by its /Matrix and
// fitted onto the rectangle, drawn over the area as a form XObject, so that
// its /Matrix, /BBox clip, /OC and group take effect.
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/rendering/RenderOptions.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Appearance;
class Name;
class Stream_XObject_Form;
} // namespace ADP
namespace DAL {
namespace Rendering {
class Renderer;
}

class Core;

// The form of appearance `which` (as below), or an empty handle.
ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>
AppearanceForm(const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance>& appearances,
               const ADP::Memory::SwapablePtr<ADP::Name>& state, int which);

// Draws `form` with its bounding box, as its /Matrix turns it, fitted onto
// `rect` (each axis on its own), then moved by `turn`. False when that box
// has no area.
bool DrawAppearanceForm(Rendering::Renderer& renderer, const boost::shared_ptr<Core>& core,
                        const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, const PDL::RectAltUS& rect,
                        const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                        const Rendering::RenderOptions& options, const PDL::MatrixC2C& turn = PDL::MatrixC2C());

// In an image turned clockwise by `rotation`, the turn about the top-left
// corner of `rect` that keeps what is drawn there upright, as viewers draw
// annotations and widgets flagged NoRotate: counter-clockwise in user space
// by the image's turn.
PDL::MatrixC2C UprightTurn(const PDL::RectAltUS& rect, const CEL::RightAnglesDegs& rotation);
// The box around `rect` as `turn` moves it.
PDL::RectAltUS TurnedRect(const PDL::RectAltUS& rect, const PDL::MatrixC2C& turn);

// 0 normal, 1 rollover, 2 down; a missing rollover or down appearance is
// the normal one. False when there is no form to draw (no /AP, no state of
// that name, a bounding box without area).
bool DrawAppearance(Rendering::Renderer& renderer, const boost::shared_ptr<Core>& core,
                    const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance>& appearances,
                    const ADP::Memory::SwapablePtr<ADP::Name>& state, int which, const PDL::RectAltUS& rect,
                    const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                    const Rendering::RenderOptions& options, const PDL::MatrixC2C& turn = PDL::MatrixC2C());

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
