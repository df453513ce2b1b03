#pragma once
// One button of a radio group: a button field with the radio flag whose
// widgets are its buttons. The group's /V names the on-state of the button
// that is on ("Off" for none); each widget shows "Off" or its own on-state
// through /AS and keeps a stream for both in /N, /R and /D. The object is a
// view: every call reads the dictionaries afresh.
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/dal/forms/TwoStateButton.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class RadioButton : public TwoStateButton {
public:
    typedef boost::shared_ptr<RadioButton> Ptr;
    // The export name first, the on-state name last: one element when both
    // are the same name; two (the button's text in /Opt, then its index
    // among the group's widgets) when an /Opt lists it.
    typedef std::vector<std::string> OnStateName;

    // An existing group and widget; nothing is written. The errors of the
    // base's wrapping constructor.
    RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                const FieldHandle& widget);
    // A new group named `name` with its first button (on-state "0") at
    // `rect`: radio and no-toggle-to-off flags, circular look, unchecked. A
    // name holding ".": "PDL::ERR_WRONG_PARAM" (the form that the base made
    // stays).
    RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                const PDL::RectAltUS& rect);
    // A further button of `existing`'s group at `rect` on the page, looking
    // like existing's widget, with the first free on-state "0", "1", ...
    // (with /Opt the first free export text "a0", "a1", ...). A group merged
    // with its widget is split first. Null or of another document:
    // "PDL::ERR_WRONG_PARAM"; the errors of existing's Validate and names.
    RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const Ptr& existing,
                const PDL::RectAltUS& rect);

    // The names of `widget` of `field`: from /Opt (up the /Parent chain),
    // else the widget's /AS, the first state name of /N, /R, /D in byte
    // order (each other than "Off"), else its index in /Kids ("1" for a
    // field merged with its widget). An empty handle: "PDL::ERR_WRONG_PARAM";
    // an /Opt of another length than the widgets: "PDL::ERR_PDF_STRUCTURE"
    // with both counts; the widget's /Opt item not a text or the widget not
    // among /Kids: "PDL::ERR_PDF_STRUCTURE".
    static OnStateName GetOnStateName(const FieldHandle& field, const FieldHandle& widget);

    // Checking writes /V on the group and turns every other widget "Off"
    // (under RadiosInUnison those of the same export name on); missing
    // streams are added, none rebuilt. A read-only group (even without a
    // change), or unchecking under NoToggleToOff:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void SetChecked(bool checked);
    // With /Opt a new /Opt with this button's text; else this widget's
    // on-state keys and /AS, and a /V or /DV holding the old name, take the
    // new one. Empty or "Off": "PDL::ERR_WRONG_PARAM".
    void SetExportedValue(const std::u16string& value);
    // A radio button for every other widget of the group, on the page whose
    // /Annots lists it (this page first). A widget on no page:
    // "PDL::ERR_INCONSISTENCY" with its object number and generation.
    std::vector<Ptr> GetFieldsSameGroup() const;

    // NoToggleToOff and RadiosInUnison besides the base's flags. Switching
    // RadiosInUnison brings every widget's /AS in line with the value.
    bool GetFlag(Flag flag) const override;
    void SetFlag(Flag flag, bool value) override;

    using TwoStateButton::CreateAppStm;
    // Fills `form` with the look of the state: a background disc, the border
    // and the dot (circular widgets with the library's appearance template),
    // or a square border and a cross.
    void CreateAppStm(Appearance appearance, bool on, FormHandle form) const override;

    // Removes /V up the /Parent chain (with `all` false an ancestor's value
    // is first copied to its other kids) and shows every widget in its
    // default state. A bare widget among those kids: "PDL::ERR_PDF_SYNTAX".
    void Reset(bool all) override;
    // The size of the DA; for automatic (0) the size the dot is drawn at.
    double GetFontSize() const override;

protected:
    RadioButton() : TwoStateButton(Type::RadioButton) {}

private:
    std::vector<std::string> NamesOf(const FieldHandle& widget) const override;
    // Sets the widget's /AS to `target` unless it reads so already, and
    // makes sure of its "Off" and `state` streams.
    void ShowState(FieldHandle widget, const std::string& target, const std::string& state);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
