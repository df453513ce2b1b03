#pragma once
// The hide action: hides (/H true, the default) or shows annotations and
// form fields. Its targets (/T) are resolved once, when it is built: each
// annotation dictionary into an annotation of its kind on the page that
// lists it, each widget into a form field, each text into a field name.
#include <string>
#include <vector>

#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Annotation;

class HideAction : public Action {
public:
    typedef boost::shared_ptr<HideAction> Ptr;

    // /T as one annotation, one widget, one name or an array of these, in
    // order; /H. /S other than Hide: "PDL::ERR_INCONSISTENCY" with it; an
    // empty array or a target of another kind (a number):
    // "PDL::ERR_PDF_STRUCTURE". A target that cannot be resolved (on no
    // page, a widget without its terminal field, no object at all: a
    // deleted annotation reads as null, and so as no /T) is left out with a
    // warning, so that the holder of a damaged action still reads it. The
    // errors of the annotation and field factories pass on.
    HideAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // All three lists empty, or an empty pointer or empty name in them:
    // "PDL::ERR_WRONG_PARAM"; so is a target of another document.
    HideAction(const boost::shared_ptr<Core> core, const std::vector<boost::shared_ptr<Annotation> >& annotations,
               const std::vector<boost::shared_ptr<FormField> >& fields, const std::vector<std::wstring>& names,
               const bool hide);

    // One target is written bare, several as an array: annotations, then
    // widgets, then names. /H only when false. A target dictionary that is
    // no indirect object: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    DictionaryPtr MakeADPObject() const override;

    std::vector<boost::shared_ptr<Annotation> > GetAnnots() const { return m_Annotations; }
    std::vector<boost::shared_ptr<FormField> > GetFields() const { return m_Fields; }
    std::vector<std::wstring> GetFieldNames() const { return m_Names; }
    bool IsHide() const { return m_Hide; }

private:
    std::vector<boost::shared_ptr<Annotation> > m_Annotations;
    std::vector<boost::shared_ptr<FormField> > m_Fields;
    std::vector<std::wstring> m_Names;
    bool m_Hide = true;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
