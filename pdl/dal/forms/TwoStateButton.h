#pragma once
// What check boxes and radio buttons share: a button field whose value /V
// names the on-state of a widget, each widget showing "Off" or its own
// on-state through /AS, with a stream for both in /N, /R and /D. A kind
// says how a widget's names are found and draws one stream; the checked and
// default state, the stored streams, the rectangle and the setters of the
// look are the same for both.
#include <string>
#include <vector>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TwoStateButton : public FormField {
public:
    // The field's kids, or the field itself when it has none. An empty
    // handle: "PDL::ERR_WRONG_PARAM".
    static void GetAllWidgets(const FieldHandle& field, std::vector<FieldHandle>& widgets);

    // /V decides, else /DV against the export name, else the widget's /AS.
    bool IsChecked() const;
    bool IsDefaultChecked() const;
    // /DV on the field, then Reset(false).
    void SetDefaultChecked(bool checked);
    std::u16string GetExportedValue() const;

    // Gives `widget` a stream for `state` in each of /N, /R and /D, drawn by
    // this button's look (on with `on`). An existing stream of the state, or
    // a single stream, is rebuilt in place with `regenerate`, else kept.
    void CreateAppStms(bool regenerate, const FieldHandle& widget, bool on, const std::string& state);
    // Fills `form` with the look of the state: /BBox, /Matrix, a copy of the
    // form's /DR and the content.
    virtual void CreateAppStm(Appearance appearance, bool on, FormHandle form) const = 0;
    // The same into a new indirect form.
    FormHandle CreateAppStm(Appearance appearance, bool on) const;

    // /V or /DV as a name on the field or an ancestor.
    bool HasValue() const override;
    // A new width or height rebuilds the streams of every widget. A
    // rectangle of negative size: "CEL::wrongParam".
    void SetRect(const PDL::RectAltUS& rect) override;
    // The stored stream of the default state, or an empty handle.
    FormHandle GetDefaultAppStmADP(Appearance appearance) const override;
    // Draw the generated look of the current or default state; true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const override;

    // Each setter stores the value through the base; when it changed, every
    // widget's streams follow: size and colour are patched where each stream
    // allows, else regenerated; the border and background regenerate.
    bool SetFontSize(double size) override;
    bool SetFontColor(const Color& color) override;
    bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style) override;
    bool SetBorderColor(const ColorRGBT& color) override;
    bool SetBorderWidth(double width) override;
    bool SetBorderDashPattern(const LineDashPattern& pattern) override;
    bool SetBGColor(const ColorRGBT& color) override;

protected:
    explicit TwoStateButton(Type type) : FormField(type) {}
    TwoStateButton(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page)
        : FormField(type, core, page)
    {
    }
    TwoStateButton(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                   const FieldHandle& widget)
        : FormField(type, core, page, field, widget)
    {
    }

    // Makes this object a new field of one widget at `rect` on `page`: a
    // button field with partial name `name` (no "."; else
    // "PDL::ERR_WRONG_PARAM") and flags `flags`, its widget Off with the
    // streams of "Off" and of the on state `on`, listed in the form and the
    // page's /Annots.
    void CreateField(const PageHandle& page, const std::u16string& name, const PDL::RectAltUS& rect, long long flags,
                     const std::string& on);
    // The checks before a further widget joins `existing`'s field: null or
    // of another document: "PDL::ERR_WRONG_PARAM"; then existing's Validate.
    void CheckJoin(const TwoStateButton* existing) const;
    // Makes this object a new widget of `existing`'s field at `rect` on the
    // page, after /Kids, looking like existing's widget (its DA written on
    // the field with a fixed size). A field merged with its widget is split
    // first: the widget part moves to a new first kid, which takes its place
    // in /Annots and becomes existing's widget. /AS, /Opt, /Annots and the
    // streams are left to the kind. Returns the new widget.
    FieldHandle JoinField(TwoStateButton& existing, const PDL::RectAltUS& rect);

    // The export name first, the on-state name last, of `widget` of this
    // button's field.
    virtual std::vector<std::string> NamesOf(const FieldHandle& widget) const = 0;
    // Rebuilds the "Off" and on-state streams of one widget, of every widget.
    void Regenerate(const FieldHandle& widget);
    void RegenerateAll();
    // Whether the widget has the library's appearance-template entry.
    bool HasTemplate() const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
