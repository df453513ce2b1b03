#pragma once
// A line annotation: one straight segment /L with an optional ending shape
// at each end, leader lines, a caption, an interior colour that fills the
// closed endings, an intent and a measure.
//
// With an ending, GetRect and SetRect work with /Rect grown by 7 · width (a
// width of 0 counting as 1); without endings a /Rect thinner than the width
// is reported widened to it along one axis, x first. Moving the line or
// changing its endings drops /AP, so that it is drawn from its entries.
#include <utility>

#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Line : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Line> Ptr;
    typedef boost::shared_ptr<const Line> ConstPtr;
    typedef ADP::Dictionary_Annotation::LineEndingStyle LineEndingStyle;
    typedef ADP::Dictionary_Annotation::Line::CP CaptionPositioning;

    // Wraps an existing Line dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Line(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1; /L stays 0 0 0 0.
    Line(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
         const PDL::RectAltUS& rect, const std::wstring& name);
    // Along a segment: /Rect is the box of its end points, /L the segment.
    // Coinciding or non-finite end points: "PDL::ERR_WRONG_PARAM".
    Line(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
         const PDL::SegmentUS& segment, const std::wstring& name);

    PDL::RectAltUS GetRect() const override;
    // With an ending the rectangle is shrunk by the margin (an inverted
    // result is stored as (0, 0, 0, 0)); /L does not move and /AP stays.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Without an appearance stream, the line's own box (its endings' and its
    // width's room included) where /Rect does not hold it.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const override;
    // The line in /C, its endings filled with /IC; always true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    // The empty name, "LineArrow" or "LineDimension", else
    // "PDL::ERR_WRONG_PARAM" with the name.
    void SetIntent(const COS::NameString& intent) override;

    // Appends to `operators` the shape of `style` at `to`, pointing from
    // `from` to `to`, of size 7 · width, bracketed in q and Q: filled
    // without a stroke colour, stroked for the open styles or without a fill
    // colour, else both. No colour operators. Nothing for None or coinciding
    // points; a width not above 0: "PDL::ERR_WRONG_PARAM" with it.
    static void CreateLEOps(const PDL::PointC& from, const PDL::PointC& to, LineEndingStyle style,
                            const ColorRGB& stroke, ColorRGB fill, PDL::ContentSpace::Unit width,
                            ADP::Content::Operators& operators);

    PDL::SegmentUS GetCoordinates() const;
    // Non-finite values: "PDL::ERR_WRONG_PARAM". Drops /AP and grows /Rect
    // to cover the new line.
    void SetCoordinates(const PDL::SegmentUS& segment);
    // Start and end.
    std::pair<LineEndingStyle, LineEndingStyle> GetLineEnding() const;
    // Drops /AP even when the styles do not change (then without /M).
    void SetLineEnding(LineEndingStyle start, LineEndingStyle end);
    ColorRGB GetInteriorColor() const;
    void SetInteriorColor(const ColorRGB& color);
    // Lengths: non-finite values fail with "PDL::ERR_WRONG_PARAM", and so do
    // values below 0 for the extension and the offset.
    PDL::UserSpace::Unit GetLeaderLineLength() const;
    void SetLeaderLineLength(PDL::UserSpace::Unit length);
    PDL::UserSpace::Unit GetLeaderLineExtensionLength() const;
    void SetLeaderLineExtensionLength(PDL::UserSpace::Unit length);
    double GetLeaderLineOffsetLength() const;
    void SetLeaderLineOffsetLength(double length);
    bool GetDisplayCaption() const;
    void SetDisplayCaption(bool display);
    CaptionPositioning GetCaptionPositioning() const;
    void SetCaptionPositioning(CaptionPositioning positioning);
    // /CO, horizontal or vertical; 0 without it. A /CO of a count other than
    // 0 or 2: "PDL::ERR_INCONSISTENCY".
    double GetCaptionOffset(bool horizontal) const;
    void SetCaptionOffset(double offset, bool horizontal);
    // The /Subtype of /Measure, "RL" without one. Setting "RL" removes the
    // measure; an empty name: "PDL::ERR_OBJECT_NOT_FOUND". No /M stamp.
    COS::NameString GetMeasure() const;
    void SetMeasure(const COS::NameString& measure);

protected:
    Line() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
