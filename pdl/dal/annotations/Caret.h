#pragma once
// A caret annotation: marks a place where text goes, optionally with a
// paragraph symbol (/Sy /P). A new caret gets a normal appearance: the
// "Caret-P" template with the symbol, an empty form without it, translucent
// through "GS0" when its opacity is not 1.
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Caret : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Caret> Ptr;
    typedef boost::shared_ptr<const Caret> ConstPtr;

    // Wraps an existing Caret dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Caret(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1, /Sy, then /AP with the
    // normal appearance. With the symbol and no template:
    // "CEL::externalResourceNotFound".
    Caret(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
          const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name);

    // The template stretched onto the rectangle, at full strength; false
    // without the symbol or when the template file is missing.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;

    // A new registered form: the template's box and operators as they are
    // (with the symbol) or an empty [0 0 1 1] form, with "GS0" selected
    // first when the opacity is not 1 (outside 0..1: "PDL::ERR_WRONG_PARAM"
    // with it). The annotation is not changed.
    FormHandle CreateAppStm(bool paragraph, double opacity, Appearance appearance) const;
    // /Rect less /RD; /Rect itself when /RD is absent or leaves no area.
    PDL::RectAltUS GetInnerRect() const;
    bool GetHasParagraphSymbol() const;
    // A change drops /AP (the caret is then drawn from the template) and
    // stamps /M.
    void SetHasParagraphSymbol(bool paragraph);

protected:
    Caret() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
