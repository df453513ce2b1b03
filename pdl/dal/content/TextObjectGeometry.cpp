// Where a text object lies: its box, measured from the fonts and the text
// state along the line that holds its first TJ, and the hit test through
// its placement. The line's text before the object moves the position and
// adds nothing to the box.
#include "pdl/dal/content/TextObject.h"

#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

// The box that gives a line without glyphs the height of its font.
const double kEmptyObjectLineWidth = 0.001;

} // namespace

PDL::RectAltUTS TextObject::GetBoundingRectOUTS() const
{
    CheckLive();
    const OpIt line = GetLineFirstOpIt(m_TokenOpIt);
    const OpIt last = GetTokenLastOpIt();
    TextWalk walk = StartWalk(line, true);
    if (last == m_TokenOpIt)
        walk.TL = 0;
    PDL::RectAltUTS result;
    bool measuring = false;
    bool lineHasGlyph = false;
    double x = 0, y = 0, lineX = 0, lineY = 0;
    const auto closeLine = [&] {
        if (!lineHasGlyph)
            Unite(result, walk.GlyphBox(x, y, kEmptyObjectLineWidth));
        lineHasGlyph = false;
    };
    const TextWalk::GlyphSink glyph = [&](const std::string&, double gx, double gy, double width) {
        if (!measuring)
            return;
        Unite(result, walk.GlyphBox(gx, gy, width));
        lineHasGlyph = true;
    };
    for (OpIt p = line;; ++p) {
        if (!*p)
            PDL_THROW(ERR_INCONSISTENCY);
        const Operator& op = **p;
        if (!walk.Apply(op)) {
            if (op.Type == OperatorType::Td) {
                const auto& td = static_cast<const ADP::Content::Operator_Td&>(op);
                // A Td along the line (ty = 0) does not end it here.
                if (measuring && !(td.OffsetY == 0))
                    closeLine();
                lineX += td.OffsetX;
                lineY += td.OffsetY;
                x = lineX;
                y = lineY;
            } else if (op.Type == OperatorType::T_star) {
                if (measuring)
                    closeLine();
                lineY -= walk.TL;
                x = lineX;
                y = lineY;
            } else if (op.Type == OperatorType::TJ) {
                if (p == m_TokenOpIt)
                    measuring = true;
                walk.Show(static_cast<const ADP::Content::Operator_TJ&>(op), x, y, glyph);
            }
        }
        if (p == last || std::next(p) == ListEnd())
            break;
    }
    closeLine();
    return result;
}

PDL::RectAltOC TextObject::GetBoundingRectO() const
{
    const PDL::RectAltUTS box = GetBoundingRectOUTS();
    return PDL::RectAltOC(box.x1, box.y1, box.x2, box.y2);
}

bool TextObject::IsInside(const PDL::PointUS& point) const
{
    CheckLive();
    const PDL::RectAltUTS box = GetBoundingRectOUTS();
    const CEL::Point<ObjectContextSpace> p = GetTransMtxF().GetInverted().Transform(point);
    return box.x1 <= p.x && p.x <= box.x2 && box.y1 <= p.y && p.y <= box.y2;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
