/*
 * Builds a paragraph one text token at a time and answers questions about the result. A token
 * offered to AddTextTokenToEnd is compared with the last token and the row starts, then either
 * extends the last row, opens a new one or is refused. Positions are measured afresh from the
 * tokens on each call, while agreement on font size, font, stroke and fill is kept in four flags
 * updated as tokens join. Tokens can be deleted from the content while the paragraph holds them,
 * so the property getters and setters check for that first.
 */
#include "pdl/dal/content/Paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/fonts/Font.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Paragraph::TokenPtr TokenPtr;

struct Measures {
    double a;
    double originX;
    double baselineY;
    double topY;
    double horizontalSize;
};

// With a = d = 2, f = 700 and a font size of 12, the top is 724 and the horizontal size 24. The b
// and c of the matrix are not used, so rotation and skew do not enter the measures.
Measures Measure(const TextToken& token)
{
    const PDL::MatrixOC2US m = token.GetTransMtxF();
    const double size = token.GetFontSize();
    return Measures{m.a, m.e, m.f, m.f + size * m.d, m.a * size};
}

void CheckToken(const TokenPtr& token)
{
    if (!token)
        PDL_THROW(ERR_WRONG_PARAM);
}

} // namespace

Paragraph::Paragraph(const Core::Ptr& core, const boost::shared_ptr<Content>& content, const TokenPtr& first)
    : m_Core(core), m_Release(core), m_Content(content)
{
    // Together with the push below this sets up the invariant that there is at least one row and
    // no row is empty. Rows are only ever appended with a token in them, so front() and back()
    // need no test elsewhere.
    CheckToken(first);
    m_Rows.push_back(Row{first});
}

Paragraph::~Paragraph()
{
    m_Rows.clear();
    m_Content.reset();
}

bool Paragraph::AddTextTokenToEnd(const TokenPtr& token, const RecognizingParams& params)
{
    CheckToken(token);
    // The font rule comes before the row test, so it can refuse a token even in the middle of a
    // line. Any value other than 0 switches it on.
    if (params.BreakOnFontChange != 0 && IsFontChanged(token))
        return false;
    if (SameRowAsLastToken(token, params)) {
        m_Rows.back().push_back(token);
    } else {
        // Size, spacing and alignment are tested only for a token that would open a row. The tests
        // all run before the push, so a refusal has nothing to undo.
        if (params.CheckFontSize && !IsFontSizeOk(token, params))
            return false;
        if (params.CheckVerticalSpacing && !IsNewVerticalSpacingOk(token, params))
            return false;
        if (params.CheckLeftAlignment && !IsLeftAligned(token, params))
            return false;
        m_Rows.push_back(Row{token});
    }
    RefreshProperties(token);
    return true;
}

bool Paragraph::IsFontChanged(const TokenPtr& token) const
{
    CheckToken(token);
    return token->GetFont()->GetBaseFontName() != GetLastTextToken()->GetFont()->GetBaseFontName();
}

bool Paragraph::SameRowAsLastToken(const TokenPtr& token, const RecognizingParams& params) const
{
    CheckToken(token);
    return SameRow(GetLastTextToken(), token, params);
}

bool Paragraph::SameRow(const TokenPtr& a, const TokenPtr& b, const RecognizingParams& params)
{
    CheckToken(a);
    CheckToken(b);
    const Measures ma = Measure(*a);
    const Measures mb = Measure(*b);
    // Tops are compared, not baselines, so a large initial whose top is level with the line shares
    // its row. With tops 700 and 698, sizes 12 and 10 and a tolerance of 0.2, 2 < 2.4 holds. The
    // comparison is strict: a tolerance of 0 puts even equal tops in different rows.
    return std::fabs(ma.topY - mb.topY) < params.SameRowTolerance * std::max(ma.horizontalSize, mb.horizontalSize);
}

bool Paragraph::IsHorizontalSpacingOk(const TokenPtr& token, const RecognizingParams&) const
{
    CheckToken(token);
    return true;
}

bool Paragraph::IsFontSizeOk(const TokenPtr& token, const RecognizingParams& params) const
{
    CheckToken(token);
    // A difference exactly equal to the tolerance still passes.
    return !(std::fabs(Measure(*token).horizontalSize - Measure(*GetLastTextToken()).horizontalSize) >
             params.FontSizeTolerance);
}

bool Paragraph::IsNewVerticalSpacingOk(const TokenPtr& token, const RecognizingParams& params) const
{
    CheckToken(token);
    if (SameRowAsLastToken(token, params))
        return true;
    const Measures mt = Measure(*token);
    const double lastTop = Measure(*GetLastTextToken()).topY;
    // User space y grows upwards, so a token below the last one gives a positive gap.
    const double gap = lastTop - mt.topY;
    if (gap > params.MaxRowGap * mt.horizontalSize)
        return false;
    // One row gives no earlier gap to compare with, and GetFirstTokenOfRowBeforeLastRow would
    // return null below.
    if (m_Rows.size() == 1)
        return true;
    const double previous = Measure(*GetFirstTokenOfRowBeforeLastRow()).topY - lastTop;
    // Row tops at 700 and 686 make the previous gap 14. With a growth of 0.1 the new gap may
    // exceed it by 1.4, so a token with its top at 671 passes and one at 670 does not.
    return !(gap - previous > previous * params.RowSpacingGrowth);
}

bool Paragraph::IsLeftAligned(const TokenPtr& token, const RecognizingParams& params) const
{
    CheckToken(token);
    const double x = Measure(*token).originX;
    const double x1 = Measure(*m_Rows.back().front()).originX;
    // The second row gets its own, width-based limit, which leaves room for a first-line indent: a
    // first row 200 wide and a ratio of 0.1 allow a shift of 20 either way.
    if (m_Rows.size() == 1)
        return !(std::fabs(x1 - x) > GetRowWidthInDeviceSpace(0) * params.SecondRowIndentRatio);
    if (!(std::fabs(x1 - x) > params.LeftAlignTolerance))
        return true;
    // Rows beside a dropped capital start to its right. The first row below it returns to the
    // margin, so it is out of line with the previous row but level with the capital itself, which
    // is the first token.
    if (params.DetectDroppedCapital && HasDroppedCapital(params))
        return std::fabs(Measure(*GetFirstTextToken()).originX - x) < params.LeftAlignTolerance;
    return false;
}

bool Paragraph::HasDroppedCapital(const RecognizingParams& params) const
{
    const Row& first = m_Rows.front();
    if (first.size() < 2 || first[0]->GetCharsNum() != 1)
        return false;
    return Measure(*first[0]).horizontalSize > params.DroppedCapitalRatio * Measure(*first[1]).horizontalSize;
}

std::uint32_t Paragraph::GetNumberOfRows() const
{
    CheckTextTokens();
    return static_cast<std::uint32_t>(m_Rows.size());
}

void Paragraph::GetRow(std::uint32_t index, Row& row) const
{
    if (index >= m_Rows.size())
        PDL_THROW(ERR_OUT_OF_RANGE);
    row = m_Rows[index];
}

TokenPtr Paragraph::GetFirstTextToken() const
{
    return m_Rows.front().front();
}

TokenPtr Paragraph::GetLastTextToken() const
{
    return m_Rows.back().back();
}

TokenPtr Paragraph::GetFirstTokenOfRowBeforeLastRow() const
{
    if (m_Rows.size() < 2)
        return TokenPtr();
    return m_Rows[m_Rows.size() - 2].front();
}

double Paragraph::GetRowWidthInDeviceSpace(std::uint32_t index) const
{
    Row row;
    GetRow(index, row);
    const TextToken& first = *row.front();
    const TextToken& last = *row.back();
    const PDL::RectAltUTS box = last.GetBoundingRectOUTS();
    // The box is in the token's own space, so its width is scaled by a to match the origins.
    const double width = Measure(last).a * (box.x2 - box.x1);
    if (row.size() == 1)
        return width;
    // Runs from the first token's origin to the end of the last, gaps included: origins 72 and 172
    // with a last token 30 wide give 130.
    return width + (Measure(last).originX - Measure(first).originX);
}

PDL::RectAltUS Paragraph::GetBoundingRectF() const
{
    CheckTextTokens();
    double left = std::numeric_limits<double>::max();
    double right = 0;
    for (std::uint32_t i = 0; i < m_Rows.size(); ++i) {
        const double x = Measure(*m_Rows[i].front()).originX;
        if (x < left)
            left = x;
        const double w = x + GetRowWidthInDeviceSpace(i);
        if (w > right)
            right = w;
    }
    PDL::RectAltUS rect;
    rect.x1 = left;
    rect.x2 = right;
    // The height runs from the top of the first token to the baseline of the last row, so
    // descenders of that row lie outside.
    rect.y2 = Measure(*GetFirstTextToken()).topY;
    rect.y1 = Measure(*m_Rows.back().front()).baselineY;
    return rect;
}

void Paragraph::CheckTextTokens() const
{
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            if (token->IsNull())
                PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

// Flags only go from true to false here. Comparing each newcomer with the first token is enough,
// since tokens that all equal the first equal one another.
void Paragraph::RefreshProperties(const TokenPtr& token)
{
    const TokenPtr first = GetFirstTextToken();
    // Compares the font size without the matrix: size 12 at scale 1 and size 1 at scale 12 count
    // as different, although IsFontSizeOk sees them as equal.
    if (m_SameFontSize && first->GetFontSize() != token->GetFontSize())
        m_SameFontSize = false;
    if (m_SameFont)
        m_SameFont = *first->GetFont() == *token->GetFont();
    if (m_SameStroke) {
        CheckTextTokens();
        // Both colours are read in sRGB, so tokens that use different colour spaces can still be
        // compared.
        m_SameStroke = IsEqualModeAndColor(first->GetStrokeMode(), first->GetStrokeColor(ColorSpace::SRGB),
                                           token->GetStrokeMode(), token->GetStrokeColor(ColorSpace::SRGB));
    }
    if (m_SameFill) {
        CheckTextTokens();
        m_SameFill = IsEqualModeAndColor(first->GetFillMode(), first->GetFillColor(ColorSpace::SRGB),
                                         token->GetFillMode(), token->GetFillColor(ColorSpace::SRGB));
    }
}

bool Paragraph::GetFontSize(double& size) const
{
    CheckTextTokens();
    if (!m_SameFontSize)
        return false;
    size = GetFirstTextToken()->GetFontSize();
    return true;
}

boost::shared_ptr<Font> Paragraph::GetFont() const
{
    CheckTextTokens();
    return m_SameFont ? GetFirstTextToken()->GetFont() : boost::shared_ptr<Font>();
}

bool Paragraph::GetStrokeMode() const
{
    CheckTextTokens();
    // The fallback true looks the same as a shared stroke mode, so the result alone does not show
    // that tokens differ.
    return m_SameStroke ? GetFirstTextToken()->GetStrokeMode() : true;
}

std::vector<double> Paragraph::GetStrokeColor(const ColorSpace space) const
{
    CheckTextTokens();
    return m_SameStroke ? GetFirstTextToken()->GetStrokeColor(space) : std::vector<double>();
}

FillMode Paragraph::GetFillMode() const
{
    CheckTextTokens();
    return m_SameFill ? GetFirstTextToken()->GetFillMode() : FillMode::NonZero;
}

std::vector<double> Paragraph::GetFillColor(const ColorSpace space) const
{
    CheckTextTokens();
    return m_SameFill ? GetFirstTextToken()->GetFillColor(space) : std::vector<double>();
}

void Paragraph::SetFontSize(double size)
{
    // Checking all tokens up front means a deleted one stops the call before any other token has
    // been changed.
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetFontSize(size);
    // Reached only once every token has taken the size, so they agree now even if they differed
    // before.
    m_SameFontSize = true;
}

void Paragraph::SetFont(boost::shared_ptr<const Font> font)
{
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetFont(font);
    m_SameFont = true;
}

void Paragraph::SetStrokeMode(bool stroke)
{
    // The stroke flag covers mode and colour together. Equal modes alone do not prove it, so it
    // keeps its value here.
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetStrokeMode(stroke);
}

void Paragraph::SetStrokeColor(const ColorSpace space, const std::vector<double>& color)
{
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetStrokeColor(space, color);
}

void Paragraph::SetFillMode(FillMode mode)
{
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetFillMode(mode);
}

void Paragraph::SetFillColor(const ColorSpace space, const std::vector<double>& color)
{
    CheckTextTokens();
    for (const Row& row : m_Rows)
        for (const TokenPtr& token : row)
            token->SetFillColor(space, color);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
