#pragma once
// A push button: a button field that holds no value and is only pressed. It
// carries an action and a caption for each of its three appearances, and
// its widget keeps one generated stream in each of /N, /R and /D, rebuilt
// whenever the caption, the font, a colour, the border or the size changes.
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Action;

class PushButton : public FormField {
public:
    typedef boost::shared_ptr<PushButton> Ptr;

    // An existing push button; nothing is written. The errors of the base's
    // wrapping constructor.
    PushButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
               const FieldHandle& widget);
    // A new button named `name`, merged with its widget at `rect`: gray
    // border, light gray background, Helvetica 10 in black, no caption. A
    // name holding ".": "PDL::ERR_WRONG_PARAM" (the form that the base made
    // stays).
    PushButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
               const PDL::RectAltUS& rect);

    // The action of /A, or null.
    boost::shared_ptr<Action> GetAction() const;
    // Stores the action as /A; null removes it. /AA stays. An action of
    // another document: "PDL::ERR_WRONG_PARAM".
    void SetAction(const boost::shared_ptr<Action>& action);
    // The caption of the appearance: /RC (rollover) or /AC (down) when
    // present, else /CA; empty without /MK. With /MK, another appearance:
    // "PDL::ERR_WRONG_PARAM" with its value.
    std::wstring GetCaption(Appearance appearance) const;
    // Stores the caption and rebuilds that appearance's stream when the
    // widget has one. A new normal caption first hands the old one to a
    // missing /RC and /AC, so that those captions stay. Another appearance:
    // "PDL::ERR_WRONG_PARAM" with its value.
    void SetCaption(Appearance appearance, const std::wstring& caption);

    // Rebuilds /N, /R and /D: a stream is refilled in place, a state
    // subdictionary replaced by one new stream.
    void CreateAppStms();
    // Fills `form` with the appearance: /BBox, /Matrix, a copy of the form's
    // /DR and the content.
    void CreateAppStm(Appearance appearance, FormHandle form) const;
    // The same into a new indirect form.
    FormHandle CreateAppStm(Appearance appearance) const;

    // No value: false.
    bool HasValue() const override;
    // Nothing to reset.
    void Reset(bool all) override;
    // The stored stream (there is no default state).
    FormHandle GetDefaultAppStmADP(Appearance appearance) const override;
    // Draw the generated appearance without storing it; true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const override;

    // A new width or height rebuilds the streams. A rectangle of negative
    // size: "CEL::wrongParam".
    void SetRect(const PDL::RectAltUS& rect) override;
    // Each setter stores the value through the base; when it changed, the
    // streams follow: font and text colour are patched where every stream
    // allows, else regenerated; the others regenerate.
    bool SetFont(const boost::shared_ptr<const Font>& font) override;
    bool SetFontSize(double size) override;
    bool SetFontColor(const Color& color) override;
    bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style) override;
    bool SetBorderColor(const ColorRGBT& color) override;
    bool SetBorderWidth(double width) override;
    bool SetBorderDashPattern(const LineDashPattern& pattern) override;
    bool SetBGColor(const ColorRGBT& color) override;

protected:
    PushButton() : FormField(Type::PushButton) {}

private:
    // Renews the stream of one appearance as CreateAppStms does.
    void RenewAppStm(Appearance appearance);
    // Rebuilds every stream when `changed`; returns `changed`.
    bool Rebuilt(bool changed);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
