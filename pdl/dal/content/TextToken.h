#pragma once
// One TJ of a content as a text object. Its characters are the font's codes
// in the TJ's strings, numbered from 0 across all of them; adjustments take
// no number. Positions are in the object's own space (the text space of its
// line, origin at the line's start), so the characters of the line's text
// before the TJ move them but are not the token's.
//
// Every edit works on the live TJ in place (SetText replaces it in the same
// list element), records it for the content's undo first and checks its
// arguments before it changes anything.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/content/TextObject.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextWalk;

// The spaces that a gap along a line stands for in the text of a token or a
// block: none up to half the smaller of the width of the font's space code
// and the tolerance width (the size times the document's tolerance ratio),
// else one per space width (the tolerance width when the font has no
// space), at least one and at most 256. Widths and gaps are in text space
// after the horizontal scaling `th`; a negative size makes both negative.
class WordGaps {
public:
    WordGaps(const FontKit::BasicFont& font, double size, double th, double ratio);
    std::size_t Spaces(double gap) const;

private:
    double m_Space;
    double m_Half;
};

class TextToken : public TextObject {
public:
    typedef boost::shared_ptr<TextToken> Ptr;
    typedef boost::shared_ptr<const TextToken> ConstPtr;

    // Over an existing TJ; another operator: "PDL::ERR_WRONG_PARAM" with its
    // type code.
    TextToken(Core::Ptr core, Content::Ptr content, const OpIt& it);
    // Completes the empty TJ the caller has inserted: alone at the end of
    // the list it gets BT, a Tf and ET around it, else the text before and
    // after it keeps its state; then the defaults, the font, the size and
    // the placement are set. Not a TJ: "PDL::ERR_INCONSISTENCY" with its
    // type code; no font, a size of 0 or below (the size as data) or a
    // matrix that is singular or not finite: "PDL::ERR_WRONG_PARAM"; a font
    // of another document: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". Nothing
    // changes before every check has passed.
    TextToken(Core::Ptr core, Content::Ptr content, const OpIt& it, Font::ConstPtr font, const double size,
              const PDL::MatrixOC2US& matrix);
    ~TextToken() override;

    // The text of the strings, the Latin ligatures spelt out; the gap as
    // drawn between two glyphs with text (adjustments, character and word
    // spacing, glyphs without text) gives the spaces WordGaps counts for
    // it, a space glyph's own spacing none.
    std::wstring GetText() const override;
    // One string of the text's codes in place of the TJ; an empty text
    // changes nothing. A character the font cannot show:
    // "PDL::ERR_CANNOT_MAP_CHARACTER", and nothing changes.
    void SetText(const std::wstring& text) override;

    std::size_t GetCharsNum() const;
    TextObject::OldChars GetChars() const;
    // GetChars of every TJ of the token's line, from its first TJ to its
    // last, in one walk: what a search over all the tokens of a line asks
    // without walking the line once per token. The errors of GetChars; a
    // line that no operator ends: "PDL::ERR_PDF_STRUCTURE".
    std::vector<std::pair<OpIt, TextObject::OldChars> > GetLineChars() const;
    // The boxes of GetLineChars alone, without the characters' text and
    // codes: what a search by position asks.
    typedef std::vector<PDL::RectAltOC> CharBoxes;
    std::vector<std::pair<OpIt, CharBoxes> > GetLineCharBoxes() const;
    // The TJs of the token's line, from its first to its last, and the span
    // along the line's y axis in the object's space that holds the glyph
    // boxes of all of them, read from the text state alone without
    // measuring a glyph: what a search by position asks to pass over lines
    // far from where it looks. Every TJ listed has the same line as the
    // token. Not known when the line's glyphs do not keep to one span
    // (vertical writing) or a TJ has no font; not known and no list when a BT
    // or ET inside the line makes its TJs' lines differ or the walk fails
    // (its errors are not passed on).
    struct LineSpan {
        std::vector<OpIt> TJs;
        bool Known = false;
        double YLo = 0;
        double YHi = 0;
    };
    LineSpan GetLineSpan() const;
    // Index 0: the distance from the line's start; else the gap from the
    // previous character's box. Past the end: "PDL::ERR_WRONG_PARAM" with
    // the index and the number of characters.
    PDL::ObjectContextSpace::Unit GetCharOffset(const std::size_t index) const;

    // --- Editing the characters ---

    // Moves the character and the rest of the TJ by `delta` along the line.
    // Unless `moveFollowing`, the text after the TJ keeps its place (an
    // adjustment back at the end of the TJ, where a later TJ reads the text
    // matrix). A delta of 0 changes nothing. No such character:
    // "PDL::ERR_WRONG_PARAM" with the index; a delta, size or scaling that
    // gives no finite adjustment: "PDL::ERR_WRONG_PARAM".
    void OffsetChar(const std::size_t index, const PDL::ObjectContextSpace::Unit delta, const bool moveFollowing);
    // Makes the gap before the character `offset`.
    void SetCharOffset(const std::size_t index, const PDL::ObjectContextSpace::Unit offset,
                       const bool moveFollowing);
    // Inserts the text, in the token's font, so that its first character
    // gets the index: into the string that holds the character before it
    // (at 0, into the first string, after any leading adjustment). False
    // for an empty text. An index past the end: "PDL::ERR_WRONG_PARAM" with
    // the index; a character the font cannot show:
    // "PDL::ERR_CANNOT_MAP_CHARACTER".
    bool AddChars(const std::size_t index, const std::wstring& text);
    // Inserts the characters with their offsets at the index (at 0, before
    // every item). False for none. An index past the end:
    // "PDL::ERR_WRONG_PARAM" with the index; the errors of CharsToTJItems.
    bool AddChars(const std::size_t index, const TextObject::NewChars& chars);
    // Removes `count` characters from the index; the characters after them
    // move back. No such character: "PDL::ERR_WRONG_PARAM" with the index;
    // fewer characters than asked: "PDL::ERR_WRONG_PARAM" with the number
    // missing.
    void RemoveChars(const std::size_t index, std::size_t count);
    // Removes `count` characters from the index and leaves their advance
    // behind as one adjustment, so that nothing else on the line moves: not
    // the characters after them in the TJ nor the text after the TJ. The
    // errors of RemoveChars; an advance that gives no finite adjustment:
    // "PDL::ERR_WRONG_PARAM". Nothing changes before the checks pass.
    void RemoveCharsInPlace(const std::size_t index, std::size_t count);
    // The text state at the TJ that RemoveCharsInPlace reads, and the
    // removal with that state read before. Edits of TJs alone leave every
    // TJ's state as it is, so removals from several TJs may read theirs
    // together in one read scope before the first edit.
    TextWalk GetRemovalState() const;
    void RemoveCharsInPlace(const std::size_t index, std::size_t count, const TextWalk& state);

private:
    // The TJ's code at a character index: its string item and byte offset.
    struct CharPosition {
        bool Found = false;
        std::size_t Item = 0;
        std::size_t Offset = 0;
    };
    CharPosition FindChar(const FontKit::BasicFont& font, std::size_t index) const;
    // RemoveChars in the font given.
    void RemoveCodes(const FontKit::BasicFont& font, std::size_t index, std::size_t count);
    std::size_t CountChars(const FontKit::BasicFont& font) const;
    // The model of the font in effect at the TJ.
    FontKit::BasicFont::Ptr TokenFont() const;
    // Walks the token's line from its first operator to `last`; for each TJ
    // that `wanted` takes, `glyph` gets every code with its origin, advance
    // and box (the other TJs are walked for their advance only).
    typedef std::function<void(const TextWalk& walk, const std::string& code, double x, double y, double width,
                               const PDL::RectAltUTS& box)>
        LineGlyph;
    void WalkLine(OpIt last, const std::function<bool(OpIt)>& wanted, const LineGlyph& glyph) const;
    void WalkLineChars(OpIt last, const std::function<TextObject::OldChars*(OpIt)>& listOf) const;
};

// Tidies a TJ in four passes: empty strings and zero adjustments go,
// neighbouring strings and neighbouring adjustments are joined, and the
// adjustments that now sum to 0 go. Each change is recorded for undo first.
// Another operator is left alone.
void OptimizeOp(Content& content, Token::OpIt op);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
