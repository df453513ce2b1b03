#pragma once
// A check box: one widget of a button field that is neither a push button
// nor a radio group. Its widgets share the field's value /V; each shows the
// state "Off" or its own on-state name through /AS, and keeps a stream for
// both states in each of /N, /R and /D. The object is a view: every call
// reads the dictionaries afresh.
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/dal/forms/TwoStateButton.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class CheckBox : public TwoStateButton {
public:
    typedef boost::shared_ptr<CheckBox> Ptr;
    // The export value of a widget first, its on-state name last: one
    // element when both are the same name; two (the widget's text in /Opt,
    // then its index among the field's widgets) when an /Opt lists it.
    typedef std::vector<std::string> OnStateName;

    // An existing field and widget; nothing is written. The errors of the
    // base's wrapping constructor.
    CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
             const FieldHandle& widget);
    // A new field named `name` with one widget at `rect` on the page: "Off"
    // and "Yes" streams in /N, /R and /D, unchecked. A name holding ".":
    // "PDL::ERR_WRONG_PARAM" (the form that the base made stays).
    CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
             const PDL::RectAltUS& rect);
    // A further widget of `existing`'s field at `rect` on the page, looking
    // like existing's widget and sharing its value. A field merged with its
    // widget is split first (existing then names the split-off widget). Null
    // or of another document: "PDL::ERR_WRONG_PARAM"; the errors of
    // existing's Validate and on-state name.
    CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const Ptr& existing,
             const PDL::RectAltUS& rect);

    // The export value and on-state name of `widget` of `field`: from /Opt
    // (up the /Parent chain), else the field's own /V, the widget's /AS, the
    // first state name of /N, /R, /D in byte order (each other than "Off"),
    // else "Yes". Where the widgets' own /N states are not all one name,
    // the widget's own /N state goes before the rest and /V is not read.
    // A widget whose own /N holds several on-states turns on by the one its
    // /AS shows, not by the first; the members also take, for a widget
    // turned off since the document was opened, the one it showed then
    // (kept by the core).
    // An empty handle: "PDL::ERR_WRONG_PARAM"; an /Opt of
    // another length than the widgets: "PDL::ERR_PDF_STRUCTURE" with both
    // counts; the widget's /Opt item not a text: "PDL::ERR_PDF_STRUCTURE"
    // with its index.
    static OnStateName GetOnStateName(const FieldHandle& field, const FieldHandle& widget);

    // /V on the field and /AS of every widget (a widget whose on-state the
    // new value does not name shows "Off"); missing streams are added, none
    // rebuilt. A read-only field: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"
    // (even when the state would not change).
    void SetChecked(bool checked);
    // With /Opt a new /Opt of the value for every widget; else each widget's
    // on-state keys and /AS, and a /V or /DV holding the old name, take the
    // new one. Empty or "Off": "PDL::ERR_WRONG_PARAM"; a widget without /AP:
    // "PDL::ERR_MM_GENERAL_FAILURE".
    void SetExportedValue(const std::u16string& value);
    // A check box for every other widget of the field, on the page whose
    // /Annots lists it (this page first). A widget on no page:
    // "PDL::ERR_INCONSISTENCY" with its object number and generation.
    std::vector<Ptr> GetFieldsSameGroup() const;

    using TwoStateButton::CreateAppStm;
    // Fills `form` with the look of the state: the background square, its
    // border and the mark.
    void CreateAppStm(Appearance appearance, bool on, FormHandle form) const override;

    // Removes /V up the /Parent chain (with `all` false an ancestor's value
    // is first copied to its other kids) and sets every /AS to the default
    // state: on where /DV names the widget's export value. A pure widget
    // among those kids: "PDL::ERR_PDF_SYNTAX".
    void Reset(bool all) override;
    // The size of the DA; for automatic (0) the size the mark is drawn at.
    double GetFontSize() const override;

protected:
    CheckBox() : TwoStateButton(Type::CheckBox) {}

private:
    std::vector<std::string> NamesOf(const FieldHandle& widget) const override;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
