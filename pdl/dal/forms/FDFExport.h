#pragma once
// The FDF file of chosen form fields, as a submit-form action in FDF format
// sends it: the field hierarchy of the document reproduced down to the
// chosen terminal fields, each with its name and value. The file is built
// in memory through a COS::Forms object and handed out only when complete.
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class Forms;
}
namespace DAL {

class Core;

class FDFExport {
public:
    // The submit-form options that shape the file.
    struct Options {
        // Refused: the form is never embedded.
        bool EmbedForm = false;
        // No "F" entry with the document's file name.
        bool ExclFKey = false;
        // Chosen fields without a value are written with their name alone.
        bool IncludeNoValueFields = false;
    };
    typedef std::vector<std::pair<COS::ObjID, COS::ObjectPtr> > PendingObjects;
    typedef std::vector<FormField::FieldHandle> FieldList;

    // An empty core: "PDL::ERR_WRONG_PARAM".
    FDFExport(const boost::shared_ptr<Core>& core, const Options& options);

    // Writes the FDF file of `fields` into `output` (replacing its contents)
    // for the document at `uri` (UTF-8; its file name goes into "F").
    // EmbedForm: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". A Parent chain or
    // Kids tree that leads back into itself: "PDL::ERR_PDF_STRUCTURE"; a
    // list of kids mixing fields and bare widgets: "PDL::ERR_INCONSISTENCY";
    // a value name that is not narrow system text: "CEL::wrongFormat". On
    // any failure `output` stays as it was.
    void WriteFDFObject(const std::string& uri, const std::vector<FormField::Ptr>& fields,
                        std::string& output) const;
    // The field array of `list` (the roots, or the kids of one field),
    // recursing into non-terminal fields; true when it reserved an id for a
    // non-empty array, which is then the last pending entry. Arrays are
    // reserved bottom-up, so the roots' array has the highest number.
    bool WriteFDFObjectOne(COS::Forms& fdf, const FieldList& list, const std::vector<FormField::Ptr>& fields,
                           PendingObjects& pending) const;

private:
    struct Walk;
    bool WriteList(COS::Forms& fdf, const FieldList& list, const std::vector<FormField::Ptr>& fields,
                   PendingObjects& pending, Walk& walk) const;
    // "V" of a terminal field: its own value or the nearest ancestor's.
    COS::ObjectPtr FindValue(const FormField::FieldHandle& field) const;

    boost::shared_ptr<Core> m_Core;
    Options m_Options;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
