#pragma once
// A signature field: made on a page as its own widget, and signed by giving
// it a signature dictionary that the next save of the document fills in.
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/dal/FormField.h"

namespace Talvorennick {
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
    // at `rect` in the page's user space, added to the form (made when
    // missing, with the "signatures exist" flag) and to the page's /Annots.
    // A name with ".": "PDL::ERR_WRONG_PARAM".
    Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
              const PDL::RectAltUS& rect);

    // True when the field or an ancestor has /V.
    bool HasValue() const override;
    // Gives the field a new signature dictionary as /V, sets the form's
    // "append only" flag and makes the dictionary the document's pending
    // signature with `certificate`. A field with a value:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a signature already pending:
    // "PDL::ERR_OBJECT_ALREADY_EXISTS" (the changes before it stay).
    void Sign(const boost::shared_ptr<const Image>& image, const COS::SigCertSel& certificate);

protected:
    Signature() : FormField(Type::Signature) {}
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
