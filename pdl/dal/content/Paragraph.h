#pragma once
// Text tokens of one content grouped into rows, and rows into a paragraph,
// by geometric and typographic rules that the caller switches on and tunes.
// A paragraph only reads its tokens, but for its paragraph-wide setters,
// which call each token's own setter. Four flags follow the tokens as they
// join and tell whether all of them share font size, font, stroke and fill,
// so the getters consult the first token alone.
//
// Measures of a token, in user space, from its placement M (a, b, c, d, e,
// f) and its font size s: origin x = e, baseline y = f, top y = f + s·d,
// horizontal size = a·s.
#include <cstdint>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FillMode.h"
#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Content;
class Font;
class TextToken;

// The recognition parameters; the library keeps no defaults.
struct RecognizingParams {
    // With DetectDroppedCapital: a dropped capital stays in its paragraph.
    bool KeepDroppedCapital = false;
    // Paragraphs with fewer rows are dropped when 2 or more.
    std::uint8_t MinRowsPerParagraph = 0;
    // Largest difference of horizontal sizes (user space).
    double FontSizeTolerance = 0;
    // How much a new row gap may exceed the previous one, as a fraction of it.
    double RowSpacingGrowth = 0;
    // Largest row gap, as a multiple of the new token's horizontal size.
    double MaxRowGap = 0;
    // Top lines of one row differ by less than this multiple of the larger
    // horizontal size.
    double SameRowTolerance = 0;
    // Largest shift of the second row's start, as a fraction of the first
    // row's width.
    double SecondRowIndentRatio = 0;
    // Largest shift of the start of the third and later rows (user space).
    double LeftAlignTolerance = 0;
    // A dropped capital exceeds this multiple of the next token's size.
    double DroppedCapitalRatio = 0;
    // Not 0: a token in another font is refused.
    double BreakOnFontChange = 0;
    // False: no paragraphs at all.
    bool RecognizeParagraphs = false;
    bool DetectDroppedCapital = false;
    bool CheckFontSize = false;
    bool CheckHorizontalSpacing = false;
    bool CheckVerticalSpacing = false;
    bool CheckLeftAlignment = false;
    // How many of the newest paragraphs a token is offered to.
    std::uint32_t LookBackParagraphs = 0;
};

class Paragraph : private boost::noncopyable {
public:
    typedef boost::shared_ptr<Paragraph> Ptr;
    typedef boost::shared_ptr<TextToken> TokenPtr;
    typedef std::vector<TokenPtr> Row;

    // One row holding the token. A null core: "PDL::ERR_WRONG_PARAM".
    Paragraph(const Core::Ptr& core, const boost::shared_ptr<Content>& content, const TokenPtr& first);
    virtual ~Paragraph();

    // --- Recognition (a null token: "PDL::ERR_WRONG_PARAM") ---

    // Appends the token to the last row or as a new row when the rules let
    // it join; false leaves the paragraph as it was.
    bool AddTextTokenToEnd(const TokenPtr& token, const RecognizingParams& params);
    // The base font names of the token and the last token differ.
    bool IsFontChanged(const TokenPtr& token) const;
    bool SameRowAsLastToken(const TokenPtr& token, const RecognizingParams& params) const;
    static bool SameRow(const TokenPtr& a, const TokenPtr& b, const RecognizingParams& params);
    bool IsHorizontalSpacingOk(const TokenPtr& token, const RecognizingParams& params) const;
    bool IsFontSizeOk(const TokenPtr& token, const RecognizingParams& params) const;
    bool IsNewVerticalSpacingOk(const TokenPtr& token, const RecognizingParams& params) const;
    bool IsLeftAligned(const TokenPtr& token, const RecognizingParams& params) const;
    // Row 0 starts with a one-character token larger than the next by the
    // parameters' ratio.
    bool HasDroppedCapital(const RecognizingParams& params) const;

    // --- Rows and geometry ---

    std::uint32_t GetNumberOfRows() const;
    // An index past the last row: "PDL::ERR_OUT_OF_RANGE".
    void GetRow(std::uint32_t index, Row& row) const;
    TokenPtr GetFirstTextToken() const;
    TokenPtr GetLastTextToken() const;
    // Null for a paragraph of one row.
    TokenPtr GetFirstTokenOfRowBeforeLastRow() const;
    double GetRowWidthInDeviceSpace(std::uint32_t index) const;
    PDL::RectAltUS GetBoundingRectF() const;
    // A deleted token: "PDL::ERR_OBJECT_NOT_FOUND".
    void CheckTextTokens() const;

    // --- Paragraph-wide properties (the first token's while all agree) ---

    // False, leaving `size` alone, when the sizes differ.
    bool GetFontSize(double& size) const;
    // Null when the fonts differ.
    boost::shared_ptr<Font> GetFont() const;
    // True when the tokens differ.
    bool GetStrokeMode() const;
    // Empty when the tokens differ.
    std::vector<double> GetStrokeColor(const ColorSpace space) const;
    // NonZero when the tokens differ.
    FillMode GetFillMode() const;
    std::vector<double> GetFillColor(const ColorSpace space) const;
    // Each token's setter in row order; the first failure stops there.
    void SetFontSize(double size);
    void SetFont(boost::shared_ptr<const Font> font);
    void SetStrokeMode(bool stroke);
    void SetStrokeColor(const ColorSpace space, const std::vector<double>& color);
    void SetFillMode(FillMode mode);
    void SetFillColor(const ColorSpace space, const std::vector<double>& color);

private:
    void RefreshProperties(const TokenPtr& token);

    // Released in reverse order: the guard trims the cache after the rows
    // and the content are gone.
    Core::Ptr m_Core;
    Core::AutoContentRelease m_Release;
    boost::shared_ptr<Content> m_Content;
    std::vector<Row> m_Rows;
    bool m_SameFontSize = true;
    bool m_SameFont = true;
    bool m_SameStroke = true;
    bool m_SameFill = true;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
