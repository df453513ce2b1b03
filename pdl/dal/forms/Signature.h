#pragma once
// A signature field: made on a page as its own widget, and signed by giving
// it a signature dictionary that the next save of the document fills in.
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/cos/signatures/SigStatus.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}
namespace PDL {
namespace ADP {
class Dictionary_Page;
}
namespace DAL {

class Image;

class Signature : public FormField {
public:
    typedef boost::shared_ptr<Signature> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

    // An existing signature field, for one of its widgets on `page`.
    Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
              const FieldHandle& widget);
    // A new unsigned field named `name` that is its own widget on the page,
    // at `rect` in the page's user space, locked and printed, without border
    // or background, added to the form (made when missing, with the
    // "signatures exist" flag) and to the page's /Annots. A name with ".":
    // "PDL::ERR_WRONG_PARAM". A field whose appearance cannot be made is
    // taken out again.
    Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
              const PDL::RectAltUS& rect);

    // True when the field or an ancestor has a signature dictionary as /V.
    bool HasValue() const override;
    // Gives the field a new signature dictionary as /V, draws `image` (null
    // for none) in its appearance, sets the form's "append only" flag and
    // makes the dictionary the document's pending signature with
    // `certificate`. Refused before anything changes: a field with a value
    // ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"), a signature already pending
    // ("PDL::ERR_OBJECT_ALREADY_EXISTS"), an image that is not an image
    // XObject of this document ("PDL::ERR_WRONG_PARAM").
    void Sign(const boost::shared_ptr<const Image>& image, const COS::SigCertSel& certificate);
    // Validates the first signature up the /Parent chain, reported under the
    // field's full name. Unsigned: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION";
    // the pending signature before its save: "PDL::ERR_NOT_IMPLEMENTED".
    COS::SigStatus GetStatus(CEL::ProgressMonitor* monitor) const;
    // Removes the signature value from the field and each ancestor that
    // holds one. Unless `all`, an ancestor first hands a direct copy to its
    // other kids that have no value of their own. A widget-only kid there:
    // "PDL::ERR_PDF_SYNTAX". The pending request, if any, stays.
    void Reset(bool all) override;

    // Border and background changes rebuild the appearance without image.
    bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style) override;
    bool SetBorderWidth(double width) override;
    bool SetBorderDashPattern(const LineDashPattern& pattern) override;
    bool SetBorderColor(const ColorRGBT& color) override;
    bool SetBGColor(const ColorRGBT& color) override;
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const override;

    // --- The appearance (SignatureAppearance.cpp) ---

    // Rebuilds /N: the frame and, with an image, the image stretched over the
    // box inside the border. /R and /D stay. A failure changes nothing.
    void CreateAppStms(const boost::shared_ptr<const Image>& image);
    FormHandle CreateAppStm(Appearance appearance, const boost::shared_ptr<const Image>& image) const;
    // An image without image XObject: "PDL::ERR_WRONG_PARAM"; the form is
    // left untouched by any failure.
    void CreateAppStm(Appearance appearance, const boost::shared_ptr<const Image>& image, FormHandle form) const;

protected:
    Signature() : FormField(Type::Signature) {}

private:
    bool Rebuilt(bool changed);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
