#pragma once
// A watermark annotation: an image or lines of text, turned by a clockwise
// angle and optionally translucent, drawn at a fixed size and place when
// printed (/FixedPrint). The turn lives in the /Matrix of its appearance
// forms; /Rotate only records it.
#include <utility>

#include "CEL/Matrix.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Font;
class Image;

// How the lines of a text watermark are aligned within the widest line.
enum class WatermarkAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };

class Watermark : public Annotation {
public:
    typedef boost::shared_ptr<Watermark> Ptr;
    typedef boost::shared_ptr<const Watermark> ConstPtr;
    typedef WatermarkAlignment Alignment;

    // Wraps an existing Watermark dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Watermark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base creating constructor, then the image watermark as /AP /N. A
    // null image or a width or height that is not above 0:
    // "PDL::ERR_WRONG_PARAM"; an image without XObject or samples:
    // "PDL::ERR_OBJECT_NOT_FOUND"; an opacity not in (0, 1]:
    // "PDL::ERR_WRONG_PARAM" with it.
    Watermark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
              const PDL::RectAltUS& rect, const boost::shared_ptr<Image> image, const PDL::SizeUS& size,
              const PDL::AngleDegs& angle, const double opacity, const std::wstring& name);
    // The base creating constructor, then the text watermark as /AP /N. An
    // empty text, a null font, a size not above 0, no colour, an alignment
    // out of range (with it): "PDL::ERR_WRONG_PARAM"; an opacity not in
    // (0, 1]: the same, with it.
    Watermark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
              const PDL::RectAltUS& rect, const std::wstring& text, const boost::shared_ptr<Font> font,
              const PDL::ContentSpace::Unit fontSize, const ColorRGB color, const Alignment alignment,
              const double lineSpacing, const PDL::AngleDegs& angle, const double opacity,
              const std::wstring& name);

    // New registered forms, not attached. Image: /BBox [0 0 1 1], /Matrix
    // the size turned clockwise, the image's XObject as "Im0" (shared) or its
    // samples inline. Text: the lines in "F0", /BBox the union of the glyph
    // cells. Both: "GS0" when the opacity is not 1.
    FormHandle CreateAppStm(const boost::shared_ptr<Image> image, const PDL::SizeUS& size, const PDL::AngleDegs& angle,
                            const double opacity, const Appearance appearance) const;
    FormHandle CreateAppStm(std::wstring text, const boost::shared_ptr<Font> font,
                            const PDL::ContentSpace::Unit fontSize, const ColorRGB color, const Alignment alignment,
                            const double lineSpacing, const PDL::AngleDegs& angle, const double opacity,
                            const Appearance appearance) const;

    // Stores the rectangle; a fixed-print translation (e, f, /H, /V) is
    // scaled with the rectangle's size (left alone when the old rectangle
    // has no width or height).
    void SetRect(const PDL::RectAltUS& rect) override;
    // The /BBox of the normal form ("On" or the single /N) as stored; /Rect
    // without one.
    PDL::RectAltC GetRectC() const;
    // The normal form's placement on the page; the identity without one.
    PDL::MatrixC2US GetTransMtxF() const;
    // The clockwise turn of the normal form's bottom edge, in [0, 360).
    PDL::AngleDegs GetRotation() const;
    // Turns every appearance form (each distinct form once) by the change
    // of angle and refits /Rect about its centre. No normal form, or an
    // empty /BBox: nothing changes. An angle that is not finite:
    // "PDL::ERR_WRONG_PARAM", nothing changed.
    void SetRotation(const PDL::AngleDegs& angle);
    // Turns the form's /Matrix clockwise by `angle`.
    static bool UpdateAppStm(FormHandle form, const PDL::AngleDegs& angle);

    PDL::MatrixUS2US GetFixedPrintMatrix() const;
    void SetFixedPrintMatrix(const PDL::MatrixUS2US& matrix);
    // (/H, /V); (0, 0) without /FixedPrint.
    std::pair<double, double> GetFixedPrintTranslation() const;
    // (0, 0) removes /FixedPrint with its matrix.
    void SetFixedPrintTranslation(const double h, const double v);

    // (/CA + /ca) / 2 of the normal form's first graphics state, 1 without
    // one. No normal form: "PDL::ERR_PDF_STRUCTURE" ("On" without a form:
    // "PDL::ERR_OBJECT_NOT_FOUND").
    double GetOpacity() const;
    // Every appearance form takes the opacity; a rollover or down form that
    // cannot is dropped. Below 0: "PDL::ERR_WRONG_PARAM" with it.
    void SetOpacity(const double opacity);
    // One form's opacity through its graphics states, or a new "GS0";
    // outside 0..1: "PDL::ERR_WRONG_PARAM" with it.
    bool UpdateAppStm(FormHandle form, const double opacity);

protected:
    Watermark() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
