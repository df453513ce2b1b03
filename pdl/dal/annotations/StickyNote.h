#pragma once
// A note (Text) annotation: an icon that opens a popup with its text. Its
// look is the template of its icon (/Name, "Note" when absent), filled with
// its colour and made translucent by its opacity; NoZoom and NoRotate are
// always set in its flags.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class StickyNote : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<StickyNote> Ptr;
    typedef boost::shared_ptr<const StickyNote> ConstPtr;

    // Wraps an existing Text dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1, then /F 24 and a
    // normal appearance from the "Note" template in white.
    StickyNote(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name);

    // The stored flags with NoZoom and NoRotate added; stored likewise.
    ADP::Dictionary_Annotation::F GetFlags() const override;
    // Without an appearance stream, the icon's own box where /Rect does not
    // hold it.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const override;
    void SetFlags(ADP::Dictionary_Annotation::F flags) override;
    // Brings every appearance to the colour first (rewritten in place where
    // a closed outline can take it, else /N made anew from the template and
    // other forms dropped), then writes /C.
    void SetColor(const ColorRGB& color) override;
    // The icon's template for the appearance, recoloured, at its own size
    // with its top-left corner on the rectangle's (as viewers draw a note
    // of any rectangle), drawn opaque; false when the template is missing.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // As SetColor, for the opacity (through the forms' graphics states).
    void SetOpacity(double opacity) override;

    // A new registered form from the template of the icon and appearance,
    // recoloured, with "GS0" when the opacity is not 1 (outside 0..1:
    // "PDL::ERR_WRONG_PARAM" with it). The annotation is not changed.
    FormHandle CreateAppStm(const COS::NameString& icon, const ColorRGB& color, double opacity,
                            Appearance appearance) const;
    COS::NameString GetIcon() const;
    // An empty name: "PDL::ERR_WRONG_PARAM"; no template for it:
    // "CEL::externalResourceNotFound", nothing changed. Makes /N anew and
    // drops the rollover and down appearances.
    void SetIcon(const COS::NameString& icon);
    bool GetIsOpen() const;
    void SetIsOpen(bool open);
    // The annotation this state reply answers; asked of another note:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    Annotation::Ptr GetStateRepliedTo() const;

    // The recolouring of one form (and the forms it draws), of one form's
    // opacity, and of an operator list: true when something was rewritten.
    bool UpdateAppStm(FormHandle form, const ColorRGB& color);
    bool UpdateAppStm(FormHandle form, double opacity);
    bool UpdateAppStm(ADP::Content::Operators& operators, const ColorRGB& color) const;

protected:
    StickyNote() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
