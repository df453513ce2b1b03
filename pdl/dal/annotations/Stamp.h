#pragma once
// A rubber-stamp annotation. Its artwork is page 1 of the template of its
// icon (/Name, "Draft" when absent) in the resource directories, turned by
// /Rotate (counter-clockwise degrees); the public rotation is clockwise.
#include <string>

#include "CEL/Matrix.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Stamp : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Stamp> Ptr;
    typedef boost::shared_ptr<const Stamp> ConstPtr;

    // Wraps an existing Stamp dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Stamp(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1, then /Name and a
    // normal appearance from the icon's template with the identity matrix.
    // A missing template: "CEL::externalResourceNotFound".
    Stamp(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
          const PDL::RectAltUS& rect, const COS::NameString& icon, const std::wstring& name);

    COS::NameString GetIcon() const;
    // An empty icon: "PDL::ERR_WRONG_PARAM". Another icon removes /AP: the
    // stamp is drawn from the new icon's template until a rotation builds
    // an appearance again.
    void SetIcon(const COS::NameString& icon);
    // 360 - /Rotate brought into [0, 360): clockwise degrees.
    PDL::AngleDegs GetRotation() const;
    // The box of the artwork in its own space: the /BBox of the normal
    // appearance ("On" of a state dictionary, or the single form), else the
    // icon template's media box, else /Rect.
    PDL::RectAltC GetRectC() const;
    // The matrix that places the artwork on the page, as a viewer places
    // the normal appearance; without one, the icon template fitted turned
    // onto /Rect (the identity when the template cannot be read).
    PDL::MatrixC2US GetTransMtxF() const;
    // Turns the stamp to `angle` clockwise degrees: /Rotate, /Rect (the
    // turned artwork at its present scale about the same centre) and every
    // appearance form ("On" and "Off" states, or single forms; each distinct
    // form once); /N is made from the template where it is missing. An
    // angle that is not finite: "PDL::ERR_WRONG_PARAM", nothing changed.
    void SetRotation(const PDL::AngleDegs& angle);

    // A new registered form: the template's operators of the icon and
    // appearance, its media box as /BBox, `matrix` turned clockwise by
    // `angle` as /Matrix, and "GS0" when the opacity is not 1 (outside 0..1:
    // "PDL::ERR_WRONG_PARAM" with it). Not attached.
    FormHandle CreateAppStm(const COS::NameString& icon, const PDL::MatrixC2C& matrix, const PDL::AngleDegs& angle,
                            double opacity, Appearance appearance) const;
    // Turns the form's /Matrix clockwise by `angle` on top of what it holds.
    // An empty handle: "PDL::ERR_WRONG_PARAM".
    static bool UpdateAppStm(FormHandle form, const PDL::AngleDegs& angle);
    // The normal-state template of the icon, opened read-only.
    static boost::shared_ptr<Document> GetExtPDFResDoc(const std::string& icon);

    // The template of the icon and appearance turned by /Rotate and
    // stretched onto /Rect; false when that template does not exist.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;

protected:
    Stamp() = default;
};

// The size of a picture that, turned clockwise by `angle`, has `outer` as
// its upright bounds; at odd multiples of 45 degrees the aspect ratio of
// `box` decides. An outer side of 0 or less gives (0, 0); an empty box:
// "PDL::ERR_WRONG_PARAM".
PDL::SizeC GetInnerRectSize(const PDL::SizeUS& outer, const PDL::AngleDegs& angle, const PDL::RectAltC& box);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
