/*
 * Chooses the form of an annotation's or widget's appearance and draws it fitted onto a rectangle.
 * DrawAppearance gets the form from AppearanceForm and passes it to DrawAppearanceForm, which
 * builds a four-operator content list and runs it on the renderer. UprightTurn makes a matrix that
 * can be passed as `turn`, and TurnedRect gives the box a rectangle covers after such a turn. The
 * functions share no state and leave the form unchanged.
 */
#include "pdl/dal/AppearanceDrawing.h"

#include <algorithm>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesPtr;

// The name the form goes by in the resources of the one-operator list.
const char* const kFormName = "Appearance";

// A subdictionary of states takes precedence over a single form. If it is there but the state is
// empty or not among its entries, the result is an empty handle and `form` is not used instead.
FormPtr Pick(const FormPtr& form, const StatesPtr& states, const ADP::Memory::SwapablePtr<ADP::Name>& state)
{
    if (!states.IsEmpty()) {
        if (state.IsEmpty())
            return FormPtr();
        const auto found = states->Entries.find(state->m_Value);
        return found == states->Entries.end() ? FormPtr() : found->second;
    }
    return form;
}

} // namespace

FormPtr AppearanceForm(const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance>& appearances,
                       const ADP::Memory::SwapablePtr<ADP::Name>& state, int which)
{
    if (appearances.IsEmpty())
        return FormPtr();
    const ADP::Dictionary_Appearance& ap = *appearances.operator->();
    FormPtr form;
    if (which == 1)
        form = Pick(ap.R, ap.R_Dictionary, state);
    else if (which == 2)
        form = Pick(ap.D, ap.D_Dictionary, state);
    // Also reached when the rollover or down appearance exists but lacks the state. With only Off
    // under /D and the state Yes, the down form comes from the Yes entry of /N. A `which` other
    // than 1 or 2 goes straight to the normal appearance.
    if (form.IsEmpty())
        form = Pick(ap.N, ap.N_Dictionary, state);
    return form;
}

PDL::MatrixC2C UprightTurn(const PDL::RectAltUS& rect, const CEL::RightAnglesDegs& rotation)
{
    const std::uint16_t degrees = rotation.GetValue();
    if (degrees == 0)
        return PDL::MatrixC2C();
    // Cosine and sine are picked as whole numbers, so the right angles carry no rounding error.
    const double c = degrees == 180 ? -1 : 0, s = degrees == 90 ? 1 : degrees == 270 ? -1 : 0;
    const double px = rect.x1, py = rect.y2;
    // The last two values move the corner (px, py) back to where it was. For the rectangle 10 20
    // 30 60 and 90 degrees, the corner is 10, 60 and the matrix is 0 1 -1 0 70 50, which maps 10,
    // 60 onto itself.
    return PDL::MatrixC2C(c, s, -s, c, px - (c * px - s * py), py - (s * px + c * py));
}

PDL::RectAltUS TurnedRect(const PDL::RectAltUS& rect, const PDL::MatrixC2C& turn)
{
    // Without a turn the rectangle is returned as given, even if its corners are in reverse order;
    // the path below puts them in order.
    if (turn.b == 0 && turn.c == 0 && turn.a == 1 && turn.d == 1 && turn.e == 0 && turn.f == 0)
        return rect;
    const double xs[] = {rect.x1, rect.x2}, ys[] = {rect.y1, rect.y2};
    PDL::RectAltUS turned;
    bool first = true;
    // The first corner sets all four sides and the other three widen them. Turned by 90 degrees
    // about its top-left corner, 10 20 30 60 becomes 10 60 50 80.
    for (const double x : xs)
        for (const double y : ys) {
            const double tx = turn.a * x + turn.c * y + turn.e, ty = turn.b * x + turn.d * y + turn.f;
            turned.x1 = first ? tx : std::min(turned.x1, tx);
            turned.x2 = first ? tx : std::max(turned.x2, tx);
            turned.y1 = first ? ty : std::min(turned.y1, ty);
            turned.y2 = first ? ty : std::max(turned.y2, ty);
            first = false;
        }
    return turned;
}

bool DrawAppearance(Rendering::Renderer& renderer, const boost::shared_ptr<Core>& core,
                    const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance>& appearances,
                    const ADP::Memory::SwapablePtr<ADP::Name>& state, int which, const PDL::RectAltUS& rect,
                    const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                    const Rendering::RenderOptions& options, const PDL::MatrixC2C& turn)
{
    const FormPtr form = AppearanceForm(appearances, state, which);
    return !form.IsEmpty() && DrawAppearanceForm(renderer, core, form, rect, area, rotation, options, turn);
}

bool DrawAppearanceForm(Rendering::Renderer& renderer, const boost::shared_ptr<Core>& core, const FormPtr& form,
                        const PDL::RectAltUS& rect, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                        const Rendering::RenderOptions& options, const PDL::MatrixC2C& turn)
{
    // The bounding box as the form's matrix turns it, fitted onto the rectangle.
    const std::array<double, 4> box = form->BBox;
    const std::array<double, 6> m = form->Matrix;
    double xs[4], ys[4];
    const double corners[4][2] = {{box[0], box[1]}, {box[2], box[1]}, {box[0], box[3]}, {box[2], box[3]}};
    // All four corners are needed, because a matrix that turns or skews can make any of them the
    // outermost. A box of 0 0 20 10 under the matrix 0 1 -1 0 0 0 spans -10 to 0 across and 0 to
    // 20 up.
    for (int i = 0; i < 4; ++i) {
        xs[i] = m[0] * corners[i][0] + m[2] * corners[i][1] + m[4];
        ys[i] = m[1] * corners[i][0] + m[3] * corners[i][1] + m[5];
    }
    const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
    const double bottom = *std::min_element(ys, ys + 4), top = *std::max_element(ys, ys + 4);
    // Keeps the divisions below from dividing by zero. Written as negated comparisons, the test
    // also refuses a box whose sides are not numbers.
    if (!(right > left) || !(top > bottom))
        return false;
    const double sx = (rect.x2 - rect.x1) / (right - left);
    const double sy = (rect.y2 - rect.y1) / (top - bottom);

    ADP::Content::Operators operators;
    operators.push_back(new ADP::Content::Operator_q());
    // Fits first and turns afterwards; the other order would turn about the wrong point. The
    // form's own matrix is left out because Do applies it. With a turned box of -10 0 0 20 and the
    // rectangle 100 200 150 300, both scales are 5 and the offsets are 150 and 200, so -10 lands
    // on 100 and 0 on 150.
    operators.push_back(new ADP::Content::Operator_cm(
        PDL::MatrixC2C(sx, 0, 0, sy, rect.x1 - left * sx, rect.y1 - bottom * sy) * turn));
    operators.push_back(new ADP::Content::Operator_Do(kFormName));
    operators.push_back(new ADP::Content::Operator_Q());
    ADP::Dictionary_ResourcePtr resources(new ADP::Dictionary_Resource());
    // The key has to be the name given to Do above, or the operator would not find the form.
    resources->XObject().EntriesC[kFormName] = form;
    Rendering::RunOperators(renderer, core, area, rotation, Rendering::RectAdjustment::None, operators, resources,
                            options, nullptr, nullptr);
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
