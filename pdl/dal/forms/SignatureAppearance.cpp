// The generated appearance of a signature field: the frame of the widget
// and, once signed with one, the signer's image stretched over the box
// inside the border.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The resource entry and the Do operator both use this name, so the two have to stay the same for
// the image to be found.
const char* const ImageName = "Im0";

} // namespace

// The appearance argument has no effect, so each appearance gets the same look. Both checks come
// before any drawing, and the result is built in a scratch form that is copied over only at the
// end.
void Signature::CreateAppStm(Appearance, const boost::shared_ptr<const Image>& image, FormHandle form) const
{
    // A null image is allowed and gives the frame alone. Only an image object that has no XObject
    // behind it is refused.
    if (image && image->GetImageADP().IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    using namespace ADP::Content;
    // Filled apart first: a failure leaves `form` as it was.
    FormHandle scratch(new ADP::Stream_XObject_Form());
    Operators operators;
    const AppearanceFrame frame = CreateAppStmFrame(scratch, operators);
    if (image) {
        // The frame may have left the scratch form without resources, and the image entry below
        // needs a dictionary to go into.
        if (scratch->Resources.IsEmpty()) {
            scratch->Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
            scratch->Resources->ProcSet().clear();
        }
        scratch->Resources->XObject().EntriesA[ImageName] = image->GetImageADP();
        const double W = frame.Width, H = frame.Height, lw = frame.LineWidth;
        // Clipped inside the border band, whether a border is drawn or not.
        operators.push_back(new Operator_m(lw, lw));
        operators.push_back(new Operator_l(W - lw, lw));
        operators.push_back(new Operator_l(W - lw, H - lw));
        operators.push_back(new Operator_l(lw, H - lw));
        operators.push_back(new Operator_h());
        operators.push_back(new Operator_W());
        operators.push_back(new Operator_n());
        operators.push_back(new Operator_q());
        // An image XObject fills the unit square, so this matrix stretches it over the whole W by
        // H box, and the clip then hides the border band. With W = 200, H = 50 and lw = 2 the
        // image is scaled to 200 by 50, and the part from (2, 2) to (198, 48) shows.
        operators.push_back(new Operator_cm(PDL::MatrixC2C(W, 0, 0, H, 0, 0)));
        operators.push_back(new Operator_Do(ImageName));
        operators.push_back(new Operator_Q());
    }
    scratch->m_Data.Set(GeneratedContent(operators, *GetCore()));
    // This is the first step that touches the caller's form, so it has to stay behind everything
    // that can throw above.
    CopyGeneratedLook(scratch, form);
}

FormField::FormHandle Signature::CreateAppStm(Appearance appearance,
                                              const boost::shared_ptr<const Image>& image) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    CreateAppStm(appearance, image, form);
    // Registered only once the content is complete, so a throw while drawing adds no object to the
    // document.
    GetCore()->DocumentADP.AddNewObject(form);
    return form;
}

void Signature::CreateAppStms(const boost::shared_ptr<const Image>& image)
{
    Validate();
    FormHandle look(new ADP::Stream_XObject_Form());
    // The new look is finished before the widget is touched, so a refused image leaves /AP as it
    // was.
    CreateAppStm(Appearance::Normal, image, look);

    FieldHandle widget = GetWidgetADP();
    if (widget->AP.IsEmpty()) {
        widget.MarkModified();
        widget->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    ADP::Dictionary_AppearancePtr ap = widget->AP;
    // An indirect /AP is an object of its own and is marked itself. A direct one is stored inside
    // the widget, so the widget has to be marked instead.
    const auto markHolder = [&]() {
        if (ap.IsIndirect())
            ap.MarkModified();
        else
            widget.MarkModified();
    };
    // /N can hold a dictionary of states instead of one stream. It is emptied here because the
    // generated look is a single stream.
    if (!ap->N_Dictionary.IsEmpty()) {
        markHolder();
        ap->N_Dictionary = ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States>();
    }
    if (!ap->N.IsEmpty()) {
        // An existing stream is refilled in place, so /N keeps pointing at the same object and its
        // holder needs no mark.
        CopyGeneratedLook(look, ap->N);
    } else {
        markHolder();
        GetCore()->DocumentADP.AddNewObject(look);
        ap->N = look;
    }
}

bool Signature::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const
{
    // Never registered: the document does not change.
    FormHandle form(new ADP::Stream_XObject_Form());
    // The null image means that only the frame is drawn here, even for a field that was signed
    // with an image.
    CreateAppStm(appearance, boost::shared_ptr<const Image>(), form);
    RenderExisting(renderer, form, area, rotation);
    return true;
}

bool Signature::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance,
                                     const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    return RenderMissing(renderer, appearance, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
