// The quadrilaterals of the text lines under a rectangle of a page, for the
// rectangle forms of the link and text-markup factories.
#include <algorithm>
#include <map>
#include <set>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/fonts/Font.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef std::pair<PDL::TextSpace::Unit, PDL::TextSpace::Unit> Extent;
typedef std::vector<Extent> Extents;

// The four reading directions, in output order.
enum Direction { Deg0 = 0, Deg90 = 1, Deg180 = 2, Deg270 = 3, None = 4 };

// The boxes found in one direction, with their fonts' extents when asked.
struct Found {
    std::vector<PDL::RectAltUS> boxes;
    Extents extents;
};

// Only exact right angles count: a turned or skewed object has no line to
// follow. Mirrored objects keep the direction of their x axis.
Direction DirectionOf(const PDL::MatrixOC2US& m)
{
    if (m.a * m.d - m.b * m.c == 0)
        return None;
    if (m.a > 0 && m.b == 0 && m.c == 0)
        return Deg0;
    if (m.a == 0 && m.c < 0 && m.d == 0)
        return Deg90;
    if (m.a < 0 && m.b == 0 && m.c == 0)
        return Deg180;
    if (m.a == 0 && m.c > 0 && m.d == 0)
        return Deg270;
    return None;
}

// A box taken: not empty, overlapping the rectangle with positive area.
bool Takes(const PDL::RectAltUS& box, const PDL::RectAltUS& rect)
{
    return box.x1 < box.x2 && box.y1 < box.y2 && box.x1 < rect.x2 && box.x2 > rect.x1 && box.y1 < rect.y2 &&
           box.y2 > rect.y1;
}

PDL::RectAltUS Corners(double x1, double y1, double x2, double y2)
{
    PDL::RectAltUS box;
    box.x1 = x1;
    box.y1 = y1;
    box.x2 = x2;
    box.y2 = y2;
    return box;
}

// The smallest upright box holding the glyph box mapped through `m`.
PDL::RectAltUS MapBox(const PDL::MatrixOC2US& m, const PDL::RectAltOC& box)
{
    const PDL::PointUS p[4] = {m.Transform(CEL::Point<PDL::ObjectContextSpace>(box.x1, box.y1)), m.Transform(CEL::Point<PDL::ObjectContextSpace>(box.x2, box.y1)),
                               m.Transform(CEL::Point<PDL::ObjectContextSpace>(box.x2, box.y2)), m.Transform(CEL::Point<PDL::ObjectContextSpace>(box.x1, box.y2))};
    PDL::RectAltUS r = Corners(p[0].x, p[0].y, p[0].x, p[0].y);
    for (const PDL::PointUS& q : p) {
        r.x1 = std::min(r.x1, q.x);
        r.y1 = std::min(r.y1, q.y);
        r.x2 = std::max(r.x2, q.x);
        r.y2 = std::max(r.y2, q.y);
    }
    return r;
}

// The bottom and top of the font's box; a font without one:
// "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
Extent FontExtent(const TextObject& text)
{
    PDL::RectAltTS box;
    if (!text.GetFont()->GetBoundingBox(box))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Extent(box.y1, box.y2);
}

bool IsSpace(const TextObject::OldChar& c) { return c.text.size() == 1 && c.text[0] == L' '; }

// The characters of the page's text blocks under the rectangle, whole.
void CollectChars(const ContentEditor& editor, const PDL::RectAltUS& rect, bool extents, Found (&found)[4])
{
    for (const ContentEditor::TextBlockPtr& block : editor.GetTextBlocks()) {
        const PDL::MatrixOC2US m = block->GetTransMtxF();
        const Direction direction = DirectionOf(m);
        bool haveExtent = false;
        Extent extent;
        for (const TextBlock::OldLine& line : block->GetLines()) {
            std::size_t first = 0, last = line.chars.size();
            while (first < last && IsSpace(line.chars[first]))
                ++first;
            while (last > first && IsSpace(line.chars[last - 1]))
                --last;
            for (std::size_t k = first; k < last; ++k) {
                const PDL::RectAltUS box = MapBox(m, line.chars[k].box);
                if (direction == None || !Takes(box, rect))
                    continue;
                found[direction].boxes.push_back(box);
                if (!extents)
                    continue;
                if (!haveExtent) {
                    extent = FontExtent(*block);
                    haveExtent = true;
                }
                found[direction].extents.push_back(extent);
            }
        }
    }
}

// The whole boxes of the page's text tokens under the rectangle.
void CollectTokens(const ContentEditor& editor, const PDL::RectAltUS& rect, bool extents, Found (&found)[4])
{
    for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens()) {
        const PDL::RectAltUS box = token->GetBoundingRectF();
        const Direction direction = DirectionOf(token->GetTransMtxF());
        if (direction == None || !Takes(box, rect))
            continue;
        found[direction].boxes.push_back(box);
        if (extents)
            found[direction].extents.push_back(FontExtent(*token));
    }
}

// The along and across extents of a box in a direction.
double AlongLow(const PDL::RectAltUS& r, bool vertical) { return vertical ? r.y1 : r.x1; }
double AlongHigh(const PDL::RectAltUS& r, bool vertical) { return vertical ? r.y2 : r.x2; }
double AcrossLow(const PDL::RectAltUS& r, bool vertical) { return vertical ? r.x1 : r.y1; }
double AcrossHigh(const PDL::RectAltUS& r, bool vertical) { return vertical ? r.x2 : r.y2; }

// Joins the boxes of one direction: a box takes in every box of equal
// across extent whose low or high along-end lies within its own along
// extent widened by the ratio times its across length, growing as it does;
// boxes are visited in list order and the ones taken in leave the list.
// This is what restarting a pairwise scan after each join gives (a box
// before the one growing never gains a partner from it), in O(n log n).
void Join(Found& found, bool vertical, double ratio)
{
    std::vector<PDL::RectAltUS>& boxes = found.boxes;
    const std::size_t n = boxes.size();
    if (n < 2)
        return;
    typedef std::pair<double, double> Across;
    typedef std::multimap<double, std::size_t> Ends;
    // Per across extent, the boxes still in the list by their low and their
    // high along-end.
    std::map<Across, std::pair<Ends, Ends> > lines;
    std::vector<Ends::iterator> lowAt(n), highAt(n);
    for (std::size_t k = 0; k < n; ++k) {
        auto& ends = lines[Across(AcrossLow(boxes[k], vertical), AcrossHigh(boxes[k], vertical))];
        lowAt[k] = ends.first.emplace(AlongLow(boxes[k], vertical), k);
        highAt[k] = ends.second.emplace(AlongHigh(boxes[k], vertical), k);
    }
    std::vector<bool> gone(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (gone[i])
            continue;
        PDL::RectAltUS& box = boxes[i];
        auto& ends = lines[Across(AcrossLow(box, vertical), AcrossHigh(box, vertical))];
        const double t = (AcrossHigh(box, vertical) - AcrossLow(box, vertical)) * ratio;
        for (;;) {
            const double from = AlongLow(box, vertical) - t, to = AlongHigh(box, vertical) + t;
            std::vector<std::size_t> taken;
            for (Ends* side : {&ends.first, &ends.second})
                for (auto it = side->lower_bound(from); it != side->end() && it->first <= to; ++it)
                    if (it->second != i)
                        taken.push_back(it->second);
            if (taken.empty())
                break;
            for (std::size_t j : taken) {
                if (gone[j])
                    continue;
                gone[j] = true;
                ends.first.erase(lowAt[j]);
                ends.second.erase(highAt[j]);
                box.x1 = std::min(box.x1, boxes[j].x1);
                box.y1 = std::min(box.y1, boxes[j].y1);
                box.x2 = std::max(box.x2, boxes[j].x2);
                box.y2 = std::max(box.y2, boxes[j].y2);
            }
            // The box keeps its own place in the along maps: its ends are
            // only looked up by other boxes, which come later and see the
            // grown box through `boxes`.
            ends.first.erase(lowAt[i]);
            ends.second.erase(highAt[i]);
            lowAt[i] = ends.first.emplace(AlongLow(box, vertical), i);
            highAt[i] = ends.second.emplace(AlongHigh(box, vertical), i);
        }
    }
    std::vector<PDL::RectAltUS> kept;
    Extents keptExtents;
    for (std::size_t k = 0; k < n; ++k) {
        if (gone[k])
            continue;
        kept.push_back(boxes[k]);
        if (!found.extents.empty())
            keptExtents.push_back(found.extents[k]);
    }
    boxes.swap(kept);
    found.extents.swap(keptExtents);
}

// The image boxes under the rectangle; never joined.
void CollectImages(const ContentEditor& editor, const PDL::RectAltUS& rect, Found (&found)[4])
{
    for (const ContentEditor::ImageTokenPtr& image : editor.GetImageTokens()) {
        const PDL::RectAltUS box = image->GetBoundingRectF();
        const Direction direction = DirectionOf(image->GetTransMtxF());
        if (direction != None && Takes(box, rect))
            found[direction].boxes.push_back(box);
    }
}

// The quadrilateral of a box read in `direction`: P0 -> P1 along the foot.
std::array<PDL::PointUS, 4> QuadOf(const PDL::RectAltUS& r, int direction)
{
    const PDL::PointUS ll(r.x1, r.y1), lr(r.x2, r.y1), ur(r.x2, r.y2), ul(r.x1, r.y2);
    switch (direction) {
    case Deg90: return {{lr, ur, ul, ll}};
    case Deg180: return {{ur, ul, ll, lr}};
    case Deg270: return {{ul, ll, lr, ur}};
    }
    return {{ll, lr, ur, ul}};
}

QuadPointsUS QuadPoints(const Page& page, const PDL::RectAltUS& rect, bool fitToContent, bool images,
                        Extents* extents)
{
    if (extents)
        extents->clear();
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    Found found[4];
    const DocumentOptions& options = page.GetDocOptions();
    if (fitToContent) {
        const ContentEditor::Ptr editor = page.GetContentEditor();
        // Every token asks for the state in effect at it: answered from one
        // pass over the content rather than a walk back per token.
        const Content::ReadScope reading(*editor->GetContent());
        if (options.TextAsBlocks)
            CollectChars(*editor, rect, extents != nullptr, found);
        else
            CollectTokens(*editor, rect, extents != nullptr, found);
        for (int d = 0; d < 4; ++d)
            Join(found[d], d == Deg90 || d == Deg270, options.ToleranceRatio);
        if (images)
            CollectImages(*editor, rect, found);
    }
    if (found[0].boxes.empty() && found[1].boxes.empty() && found[2].boxes.empty() && found[3].boxes.empty())
        found[0].boxes.push_back(rect);
    QuadPointsUS quads;
    for (int d = 0; d < 4; ++d) {
        const bool vertical = d == Deg90 || d == Deg270;
        for (PDL::RectAltUS box : found[d].boxes) {
            if (!options.TextAsBlocks) {
                if (vertical) {
                    box.y1 = std::max(box.y1, rect.y1);
                    box.y2 = std::min(box.y2, rect.y2);
                } else {
                    box.x1 = std::max(box.x1, rect.x1);
                    box.x2 = std::min(box.x2, rect.x2);
                }
            }
            quads.push_back(QuadOf(box, d));
        }
        if (extents)
            extents->insert(extents->end(), found[d].extents.begin(), found[d].extents.end());
    }
    return quads;
}

} // namespace

QuadPointsUS Page::GetAnnotQuadPoints(const PDL::RectAltUS& rect, const bool fitToContent) const
{
    return QuadPoints(*this, rect, fitToContent, true, nullptr);
}

QuadPointsUS Page::GetAnnotQuadPoints(const PDL::RectAltUS& rect, const bool fitToContent,
                                      std::vector<std::pair<PDL::TextSpace::Unit, PDL::TextSpace::Unit> >& fontExtents)
    const
{
    return QuadPoints(*this, rect, fitToContent, false, &fontExtents);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
