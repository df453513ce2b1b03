#pragma once
// A run of TJ operators joined only by Tc, Tw, TL, Td and T*, as one text
// object of numbered lines and characters.
//
// The block stores nothing but its first TJ: its extent (up to the last TJ
// before any other kind of operator), its lines (split by T* and by each Td
// that moves down or up) and its characters are read from the operator list
// on every call, by one walk over the block (EnumGlyphs) that reports what it
// meets to a processor. Every edit tidies the block's TJ operators before and
// after it and pins the text that follows the block first, so that nothing
// after the block moves. Arguments are checked before the first change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/content/TextObject.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextBlock : public TextObject {
public:
    typedef boost::shared_ptr<TextBlock> Ptr;
    typedef boost::shared_ptr<const TextBlock> ConstPtr;

    // The TJ operators of each line, in order (line 0 holds the block's
    // first operator), and the Td or T* that starts each line after the
    // first.
    typedef std::pair<std::vector<std::vector<OpIt> >, std::vector<OpIt> > LineOpIts;

    // A line as read, in the block's own space.
    struct OldLine {
        TextObject::OldChars chars;
        // The glyph boxes united; a line without glyphs is 0.001 wide and as
        // high as its font.
        PDL::RectAltOC box;
        // At the height of the line's start, from its leftmost glyph to its
        // rightmost.
        PDL::SegmentOC baseline;
    };
    typedef std::vector<OldLine> OldLines;

    // A line to write.
    struct NewLine {
        TextObject::NewChars chars;
        // From the start of the line before it, in the units of Td.
        PDL::OffsetOC offset;
    };
    typedef std::vector<NewLine> NewLines;

    enum class AlignmentMethod : std::int32_t { Left = 0, Right = 1, Center = 2, Justify = 3 };

    // What the glyph walk reports to. Lines and glyphs are counted from 0;
    // Unset is no bound. A processor limited to a range of lines hears of
    // those lines alone; one limited to characters is limited to one line,
    // and curChar counts the glyphs of that line. The hooks return false to
    // stop the walk.
    class GlyphProcessor {
    public:
        static const std::size_t Unset = static_cast<std::size_t>(-1);

        // Both bounds set and lastLine < firstLine: "PDL::ERR_WRONG_PARAM".
        explicit GlyphProcessor(bool needsState, std::size_t firstLine = Unset, std::size_t lastLine = Unset);
        // Both bounds set and lastChar < firstChar: "PDL::ERR_WRONG_PARAM".
        GlyphProcessor(bool needsState, std::size_t line, std::size_t firstChar, std::size_t lastChar);

        // The Td or T* that starts the line (the list's end for line 0), the
        // move it makes and where the line starts; zeros without state.
        virtual bool OnStartLine(const OpIt& op, const PDL::OffsetOC& offset,
                                 const CEL::Point<ObjectContextSpace>& start);
        // A TJ of the block on a line in range. The hook may change its items.
        virtual bool OnTextOp(const OpIt& op);
        // A glyph: the TJ, its string item, the code's byte position in it,
        // the code, its text, and (with state) its box and baseline. The hook
        // may remove the code: the walk then goes on with the code that
        // follows it.
        virtual bool OnGlyph(const OpIt& op, std::size_t item, std::size_t position, const std::string& code,
                             const std::wstring& text, const PDL::RectAltOC& box, const PDL::SegmentOC& baseline);
        // The end of a line in range: the font's box at the size, the
        // scaling and rise, and the pen after the line's last glyph.
        virtual bool OnEndLine(const PDL::RectAltTE& cell, const PDL::MatrixTE2UTS& effects,
                               const PDL::MatrixUTS2UTS& pen);

        // A line in range with fewer glyphs than the character bounds ask:
        // "PDL::ERR_WRONG_PARAM" (firstChar, curChar, lastChar). False once
        // the walk is past lastLine.
        bool EndLine(const PDL::RectAltTE& cell, const PDL::MatrixTE2UTS& effects, const PDL::MatrixUTS2UTS& pen);
        // The block has no line of the range: "PDL::ERR_WRONG_PARAM"
        // (firstLine, curLine, lastLine).
        void EndBlock();
        bool InRange() const;

        bool needsState;
        std::size_t firstLine;
        std::size_t lastLine;
        std::size_t curLine = Unset;
        std::size_t firstChar = Unset;
        std::size_t lastChar = Unset;
        std::size_t curChar = Unset;

    protected:
        ~GlyphProcessor() = default;
    };

    // Over an existing TJ; another operator: "PDL::ERR_WRONG_PARAM" with its
    // type code.
    TextBlock(Core::Ptr core, Content::Ptr content, const OpIt& it);
    // Completes the empty TJ the caller has inserted, as a new text token
    // does: BT, a Tf and ET around it when it ends the list, else the text
    // around it keeps its state; then font, size and placement. Not a TJ,
    // no font, a size of 0 or below or not finite (the size as data), or a
    // matrix that is singular or not finite: "PDL::ERR_WRONG_PARAM"; a font
    // of another document: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". Nothing
    // changes before every check has passed.
    TextBlock(Core::Ptr core, Content::Ptr content, const OpIt& it, Font::ConstPtr font, const double size,
              const PDL::MatrixOC2US& matrix);
    ~TextBlock() override;

    // The last TJ before an operator other than Tc, Tw, TL, Td, T*, TJ and
    // Null. An element without operator, or a type code of no operator
    // kind: "PDL::ERR_INCONSISTENCY".
    OpIt GetTokenLastOpIt() const override;
    LineOpIts GetOpIts() const;

    // The walk over the block: the text state replayed from the start of
    // its first line (the text before the block on that line moves the pen
    // but is not reported), codes split by the font, one line per T* and
    // per Td with a vertical move. Changes nothing; errors of the state
    // lookups and fonts pass on.
    void EnumGlyphs(GlyphProcessor& processor) const;

    // --- Whole text: lines joined by line feeds ---

    // A gap between two glyphs of a horizontal line (an adjustment, a move
    // of Td, another TJ) that WordGaps counts as a word gap gives one space,
    // unless a space glyph stands at either side. The Latin ligatures are
    // spelt out.
    std::wstring GetText() const override;
    // One line per carriage return and per line feed, each line one string
    // after a Td of (0, -size); the first lines reuse the old TJ operators.
    // A character the font cannot show: "PDL::ERR_CANNOT_MAP_CHARACTER",
    // and nothing changes.
    void SetText(const std::wstring& text) override;
    // Drops empty strings and zero adjustments, joins neighbouring items of
    // one kind and the TJ operators of a line that only Null operators
    // separate, erases empty TJ operators (never the first, nor the last of
    // the last line) and the adjustments that end a line before a line break.
    void OptimizeOps();

    // --- Lines ---

    std::size_t GetLinesNum() const;
    OldLines GetLines() const;
    // With the spaces of GetText. No such line: "PDL::ERR_WRONG_PARAM".
    std::wstring GetText(std::size_t line) const;
    // The text in place of the line's strings. No such line, or a carriage
    // return or line feed in the text: "PDL::ERR_WRONG_PARAM".
    void SetText(std::size_t line, const std::wstring& text);
    // Line 0: (0, 0). No such line: "PDL::ERR_WRONG_PARAM".
    PDL::OffsetOC GetLineOffset(std::size_t line) const;
    // Moves the line, not the lines after it. Line 0, no such line or an
    // offset that is not finite: "PDL::ERR_WRONG_PARAM".
    void SetLineOffset(std::size_t line, const PDL::OffsetOC& offset);

    // The move of a line-start operator (Td or T*) under the leading; the
    // end of the list: "PDL::ERR_WRONG_PARAM"; another operator:
    // "PDL::ERR_INCONSISTENCY".
    PDL::OffsetUTS GetOffset(const OpIt& it, PDL::UnscaledTextSpace::Unit leading) const;
    // Makes the move `offset`, as T* when it is (0, -leading); returns the
    // change.
    PDL::OffsetUTS SetOffset(const OpIt& it, const PDL::OffsetUTS& offset, PDL::UnscaledTextSpace::Unit leading);
    void UpdateOffset(const OpIt& it, const PDL::OffsetUTS& change, PDL::UnscaledTextSpace::Unit leading);

    // Inserts the lines before `line` (the number of lines: after the
    // last); the lines after them keep their horizontal places. A line past
    // that, a first line at 0 whose offset is not (0, 0), or an offset that
    // is not finite: "PDL::ERR_WRONG_PARAM".
    void AddLines(std::size_t line, const NewLines& lines);
    // Removes `number` lines from `first`; the lines after them move up. A
    // number of 0, or lines past the end: "PDL::ERR_WRONG_PARAM".
    void RemoveLines(std::size_t first, std::size_t number);
    // Fills `ops` with a Td or T* (not before the first line unless
    // `startFirst`) and a TJ per line; `total` is the sum of the Td moves
    // (x only from Td operators).
    void LinesToOps(const NewLines& lines, double fontSize, bool horizontal, double tc, double tw, double th,
                    double tl, bool startFirst, ADP::Content::Operators& ops, PDL::OffsetOC& total) const;

    // --- Characters of a line ---

    std::size_t GetCharsNum(std::size_t line) const;
    TextObject::OldChars GetChars(std::size_t line) const;
    // From the line's start to the glyph's origin. No such line or
    // character: "PDL::ERR_WRONG_PARAM".
    PDL::ObjectContextSpace::Unit GetCharOffset(std::size_t line, std::size_t index) const;
    void SetCharOffset(std::size_t line, std::size_t index, double offset, bool moveFollowing);
    // Moves the character along the line, with the rest of the line when
    // `moveFollowing`. No such line or character, or a move that is not
    // finite: "PDL::ERR_WRONG_PARAM"; a move of 0 changes nothing.
    void OffsetChar(std::size_t line, std::size_t index, PDL::ObjectContextSpace::Unit delta, bool moveFollowing);
    // Inserts before the character `position` (the number of characters:
    // at the end). False when there is nothing to insert. No such line or
    // position: "PDL::ERR_WRONG_PARAM"; a character the font cannot show:
    // "PDL::ERR_CANNOT_MAP_CHARACTER".
    bool AddChars(std::size_t line, std::size_t position, const std::wstring& text);
    bool AddChars(std::size_t line, std::size_t position, const TextObject::NewChars& chars);
    // No such line, or fewer characters than asked: "PDL::ERR_WRONG_PARAM".
    void RemoveChars(std::size_t line, std::size_t first, std::size_t number);

    // --- Layout ---

    // Lays the words of every line out again between the left and right
    // edges of the block, by adjustments in front of the words that move.
    // A method outside the four: "PDL::ERR_INCONSISTENCY" with it. A font
    // that writes vertically changes nothing.
    void AlignHor(const AlignmentMethod method);
    // Line distance `spacing` times the font size: the leading is set for
    // the block and every line break uses it. Not finite:
    // "PDL::ERR_WRONG_PARAM". A font that writes vertically changes nothing.
    void AlignVer(const double spacing);
    // The lines as lines to write, each offset from the one before.
    static NewLines Convert(const OldLines& lines);

private:
    // The font model at the block's first operator: the block's only font,
    // since a Tf or gs ends a block.
    FontKit::BasicFont::Ptr BlockFont() const;
    // The text of the lines in range (Unset bounds: all), as GetText gives it.
    std::wstring LinesText(std::size_t firstLine, std::size_t lastLine) const;
    // `text` in the block's font.
    std::string Encode(const std::wstring& text) const;
    // "PDL::ERR_WRONG_PARAM" (line, last line, line) unless the block has
    // the line; returns the number of lines.
    std::size_t CheckLine(std::size_t line) const;
    // Pins the text after the block, then tidies it.
    void Prepare(bool absolute);
    // The leading in effect at each line-start operator.
    std::vector<double> StartLeadings(const LineOpIts& lines) const;
    // Where AddChars inserts: found in the line's TJ operators before any
    // change, and again after the tidying.
    struct CharSlot;
    CharSlot FindSlot(const LineOpIts& lines, std::size_t line, std::size_t position) const;
    // Steps of both AddChars once the codes or items are known; `items`
    // null: a string of `codes`.
    void InsertItems(std::size_t line, std::size_t position, const TJItems* items, const std::string& codes);
    // Step of AlignHor once the measuring walk has laid out the words.
    struct Layout;
    void WriteLayout(const Layout& layout);
};

// The text of a content as the document presents it, in content order: a
// text block per run of TJ operators when its text-as-blocks option is set,
// else a text token per TJ.
std::vector<TextObject::Ptr> ListTextObjects(const Core::Ptr& core, const Content::Ptr& content);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
