#pragma once
// A free-text annotation: text shown directly on the page, described by a
// default appearance (/DA), a justification, a default style, an optional
// callout line with a line ending and an optional cloudy border. The
// rectangle it reports is /Rect grown by the room its line ending or clouds
// take (the outline margin).
#include <string>

#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/dal/Path.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/InnerIndent.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The callout line in /CL order; a point whose x is below 0 is no point
// (read back as -1, -1).
struct CalloutCoordinates {
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1, x3 = -1, y3 = -1;
};

class FreeText : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<FreeText> Ptr;
    typedef boost::shared_ptr<const FreeText> ConstPtr;
    typedef ADP::Dictionary_Annotation::LineEndingStyle LineEndingStyle;
    typedef ADP::Dictionary_BorderEffect::S BorderEffect;

    // Wraps an existing FreeText dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    FreeText(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1, then /DA
    // "1 0 0 rg /Helv 7.92 Tf"; no appearance stream.
    FreeText(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const std::wstring& name);

    // /Rect grown by the outline margin; an inverted result is all zeros.
    PDL::RectAltUS GetRect() const override;
    // /Rect shrunk by the outline margin; an inverted result is all zeros.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Only "", "FreeTextCallout" and "FreeTextTypeWriter"; another name:
    // "PDL::ERR_WRONG_PARAM" with it.
    void SetIntent(const COS::NameString& intent) override;
    // Without an appearance stream a free text paints nothing: false, so
    // that a bitmap of it stays blank.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;

    // left + right above the width of /Rect, or top + bottom above its
    // height: "PDL::ERR_INCONSISTENCY" (on reading and on writing; nothing
    // changed). Writing always stamps /M; an /RD held indirectly is replaced
    // by a direct one.
    InnerIndent GetInnerIndent() const;
    void SetInnerIndent(InnerIndent indent);

    LineEndingStyle GetLineEndingStyle() const;
    // Only /LE: a drawn line ending stays as it is.
    void SetLineEndingStyle(const LineEndingStyle style);

    // --- The callout's line ending as drawn ---
    // Each style has one pattern of path operators, read right after the
    // first `s` of an appearance and written at the end of one; the shape's
    // geometry is taken as it stands, never computed.

    // LoadLineEnding over the content of the active normal appearance, as
    // its coordinates stand; an empty path without an appearance.
    PathUS GetLineEnding() const;
    // Replaces `path` with the shape of the stored style found right after
    // the first `s` of `operators`: empty for None, a style outside the
    // table, or content without `s`. An operator of the pattern missing or
    // of another type: "PDL::ERR_PDF_SYNTAX", `path` keeping what was read.
    void LoadLineEnding(const ADP::Content::Operators& operators, PathUS& path) const;
    // Appends the operators that draw `path` as the stored style's shape,
    // ending with the painting operator (filled or stroked by `fill`; an
    // open shape is always stroked). Nothing for None. A path of other
    // elements than the style's pattern: "PDL::ERR_WRONG_FORMAT", nothing
    // appended.
    void SaveLineEnding(ADP::Content::Operators& operators, const PathUS& path, bool fill);
    BorderEffect GetBorderEffect() const;
    // Does not stamp /M.
    void SetBorderEffect(const BorderEffect effect);
    double GetBorderEffectIntensity() const;
    // Outside 0..2: "PDL::ERR_WRONG_PARAM" with it.
    void SetBorderEffectIntensity(const double intensity);
    std::string GetDefaultAppearance() const;
    void SetDefaultAppearance(const std::string& appearance);
    ADP::Dictionary_Annotation::FreeText::Q GetTextJustification() const;
    void SetTextJustification(ADP::Dictionary_Annotation::FreeText::Q q);
    std::u16string GetDefaultStyle() const;
    void SetDefaultStyle(const std::u16string& style);
    CalloutCoordinates GetCalloutCoordinates() const;
    // A first point with x below 0 removes /CL; a third with x below 0
    // leaves two points. Always stamps /M.
    void SetCalloutCoordinates(CalloutCoordinates coordinates);

    // The colours live only in the normal appearance stream, as DeviceRGB:
    // the line colour in its `RG` operators, the text colour in the first
    // `rg` of its last text object; read into and given in `space`. None
    // found: "PDL::ERR_WRONG_PARAM"; the text colour without a normal
    // stream: "PDL::ERR_NOT_INITIALIZED".
    std::vector<double> GetLineColor(const ColorSpace space) const;
    std::vector<double> GetTextColor(const ColorSpace space) const;
    // Every `RG` takes the colour (one is put first when there is none);
    // the first `rg` of the last text object (one is put after its `BT`, or
    // a text object holding only it is added). A missing /AP or /N is made
    // first. Neither stamps /M.
    void SetLineColor(const ColorSpace space, std::vector<double>& components);
    void SetTextColor(const ColorSpace space, std::vector<double>& components);

protected:
    FreeText() = default;

private:
    double OutlineMargin() const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
