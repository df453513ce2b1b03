/*
 * Turns a text into character codes, breaks it into lines within the columns of a box, and emits
 * the PDF operators that draw them. The constructor and SetNewOptions run Init, which checks the
 * options, encodes the text as units, groups the units into pieces and fills m_Columns, plus
 * m_Cells for a comb. GetLineBoxes and GenerateOps then only read that layout, and both take their
 * heights from FirstLineY. Font numbers mean the same from encoding to drawing: 0 is the main
 * font, n the fallback n - 1.
 */
#include "pdl/dal/fontkit/TypeSetter.h"

#include <cmath>

#include "CEL/Error.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/fontkit/BasicFont.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef TypeSetter::Options Options;

// One character of the text as a code of the font, or of a fallback font
// (Font above 0, with its width at size 1).
struct Unit {
    std::string Code;
    // Blank and Break are set from the original character, not from its code, so Init can still
    // find break points after encoding or substitution.
    bool Blank = false;
    bool Break = false;
    std::size_t Font = 0;
    double Width = 0;
};

// What a fallback font may show: no line breaks and no other controls.
bool Showable(wchar_t c) { return c >= 0x20 && !(c >= 0x7F && c <= 0x9F); }

// The size of the first code of `codes`, 0 when they start no code.
std::size_t CodeSize(const BasicFont& font, const std::string& codes)
{
    // An error from the font becomes size 0, so callers can probe a code with a plain comparison.
    try {
        return font.GetCharCodeSize(codes);
    } catch (const CEL::Errors&) {
        return 0;
    }
}

// The code of one character, or nothing when the font has no single code
// for it.
std::string CodeOf(const BasicFont& font, wchar_t c)
{
    std::string code;
    try {
        font.GetCharCode(CEL::ToU16(std::wstring(1, c)), code);
        // The code must read back as one code of its full length. Otherwise it is dropped, since a
        // unit stands for exactly one code when widths are added and words are split.
        if (code.empty() || CodeSize(font, code) != code.size())
            code.clear();
    } catch (const CEL::Errors&) {
        code.clear();
    }
    return code;
}

// The first fallback that has the character, as a unit; false when none.
bool FallbackUnit(const std::vector<Options::Fallback>& fallbacks, wchar_t c, Unit& unit)
{
    for (std::size_t i = 0; i < fallbacks.size(); ++i) {
        const auto found = fallbacks[i].Glyphs.find(c);
        // An entry with an empty code counts as absent, so the search goes on to the next
        // fallback.
        if (found == fallbacks[i].Glyphs.end() || found->second.first.empty())
            continue;
        unit.Code = found->second.first;
        // The index is shifted by one because 0 means the main font. Table widths are in
        // thousandths, so 600 becomes 0.6, the same scale WidthOf expects from GetWidth.
        unit.Font = i + 1;
        unit.Width = found->second.second / 1000;
        return true;
    }
    return false;
}

// The text as codes of the font, one per character. Simple fonts keep tab
// and carriage return as their bytes; a character the font cannot show
// takes its code in the first fallback font that has it, else becomes '?',
// or is left out when the font has no code for '?' either.
std::vector<Unit> EncodeUnits(const BasicFont& font, const std::wstring& text,
                              const std::vector<Options::Fallback>& fallbacks = {})
{
    // Characters without any code are left out, so an index into the units need not match an index
    // into the text.
    std::vector<Unit> units;
    units.reserve(text.size());
    bool questionKnown = false;
    std::string question;
    for (wchar_t c : text) {
        Unit unit;
        unit.Blank = c == L' ' || c == L'\t';
        // A line feed is not looked up in the font. Init uses it only to end a line or skips it in
        // a comb, while EncodeText passes it on.
        if (c == L'\n') {
            unit.Code = "\n";
            unit.Break = true;
        } else if ((c == L'\t' || c == L'\r') && CodeSize(font, std::string(1, static_cast<char>(c))) == 1) {
            unit.Code = std::string(1, static_cast<char>(c));
        } else {
            unit.Code = CodeOf(font, c);
        }
        // Fallbacks come before the question mark and are asked only for showable characters. When
        // none has the character, the unit is unchanged and its code still empty, which leads to
        // the substitution below.
        if (unit.Code.empty() && !fallbacks.empty() && Showable(c) && FallbackUnit(fallbacks, c, unit)) {
            units.push_back(unit);
            continue;
        }
        if (unit.Code.empty()) {
            // The substitute is looked up at the first character that needs it and then reused,
            // including the result that the font has none.
            if (!questionKnown) {
                question = CodeSize(font, "?") == 1 ? std::string("?") : CodeOf(font, L'?');
                questionKnown = true;
            }
            if (question.empty())
                continue;
            unit.Code = question;
        }
        units.push_back(unit);
    }
    return units;
}

// The width of units [begin, end) at the font size.
double WidthOf(const BasicFont& font, const std::vector<Unit>& units, std::size_t begin, std::size_t end,
               double size)
{
    double width = 0;
    // Both kinds of width are for size 1 and are scaled once at the end: a fallback width of 0.5
    // gives 6 at size 12.
    for (std::size_t i = begin; i < end; ++i)
        width += units[i].Font == 0 ? font.GetWidth(units[i].Code) : units[i].Width;
    return width * size;
}

// Appends the unit's codes to the line, noting a change of font.
void Append(TypeSetter::Line& line, const Unit& unit)
{
    // A line starts in the main font, so an empty Fonts list means font 0. The change must be
    // noted before the code is added, because its offset is the byte where the new font begins;
    // codes may be longer than one byte.
    const std::size_t current = line.Fonts.empty() ? 0 : line.Fonts.back().second;
    if (unit.Font != current)
        line.Fonts.emplace_back(line.Text.size(), unit.Font);
    line.Text += unit.Code;
}

// An alignment in bits `first` and `first + 1`: 0 the first alone, 1 the
// second alone, 2 both, 3 neither. Other values change nothing.
void SetPair(std::vector<bool>& flags, std::size_t first, int value)
{
    if (value < 0 || value > 2 || flags.size() < first + 2)
        return;
    flags[first] = value != 1;
    flags[first + 1] = value != 0;
}

int GetPair(const std::vector<bool>& flags, std::size_t first)
{
    // Flags missing from a short vector read as false. A pair that is wholly missing therefore
    // gives 3, Unset, which CheckArguments rejects.
    const bool a = flags.size() > first && flags[first];
    const bool b = flags.size() > first + 1 && flags[first + 1];
    return a && b ? 2 : a ? 0 : b ? 1 : 3;
}

} // namespace

// At size 10 baselines are 12 apart. Line filling, line boxes and drawing all use this factor, so
// a column holds the lines that were counted for it.
const double Options::m_LeadingMult = 1.2;

Options::Options() = default;

Options& Options::SetTextHorAlignment(HorAlignment alignment)
{
    SetPair(m_Flags, 2, static_cast<int>(alignment));
    return *this;
}

Options& Options::SetTextVerAlignment(VerAlignment alignment)
{
    SetPair(m_Flags, 0, static_cast<int>(alignment));
    return *this;
}

Options& Options::SetTextLineWrapping(bool wrap)
{
    // With several columns the call is ignored, so the order matters: SetColsNum(3) followed by
    // SetTextLineWrapping(false) leaves wrapping on.
    if (m_ColsNum == 1 && m_Flags.size() > 4)
        m_Flags[4] = wrap;
    return *this;
}

Options& Options::SetColsNum(unsigned long count)
{
    m_ColsNum = count == 0 ? 1 : count;
    // Going back to one column does not switch wrapping off again; that takes a later call of
    // SetTextLineWrapping.
    if (m_ColsNum > 1 && m_Flags.size() > 4)
        m_Flags[4] = true;
    return *this;
}

Options::HorAlignment Options::GetTextHorAlignment() const
{
    return static_cast<HorAlignment>(GetPair(m_Flags, 2));
}

Options::VerAlignment Options::GetTextVerAlignment() const
{
    return static_cast<VerAlignment>(GetPair(m_Flags, 0));
}

double Options::GetInnerWidth() const
{
    // Right and top padding are negative insets, hence the additions. A box from 0 to 100 with
    // paddings 2, 2, -2, -2 has an inner width of 96. The width is also 0 when only the height is
    // used up, so one test covers both.
    const double width = (m_Box.x2 + m_Padding[2]) - (m_Box.x1 + m_Padding[0]);
    const double height = (m_Box.y2 + m_Padding[3]) - (m_Box.y1 + m_Padding[1]);
    return width > 0 && height > 0 ? width : 0;
}

double Options::GetInnerHeight() const
{
    return GetInnerWidth() > 0 ? (m_Box.y2 + m_Padding[3]) - (m_Box.y1 + m_Padding[1]) : 0;
}

double Options::GetColWidth() const
{
    const double cols = static_cast<double>(m_ColsNum);
    // An inner width of 100 with three columns and a gap of 5 leaves (100 - 10) / 3 = 30 for each
    // column.
    return (GetInnerWidth() - (cols - 1) * m_ColsGap) / cols;
}

void Options::CheckArguments() const
{
    const double values[] = {m_Box.x1, m_Box.y1, m_Box.x2, m_Box.y2, m_Padding[0], m_Padding[1],
                             m_Padding[2], m_Padding[3], m_ColsGap};
    for (double value : values)
        if (!std::isfinite(value))
            PDL_THROW(ERR_WRONG_PARAM, value);
    const double width = m_Box.x2 - m_Box.x1;
    if (m_Padding[0] < 0 || m_Padding[2] > 0)
        PDL_THROW(ERR_WRONG_PARAM, m_Padding[0], m_Padding[2], width);
    if (m_ColsNum == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    const double inner = GetInnerWidth();
    // Keeping the gap below one column's even share keeps the column width above 0: with an inner
    // width of 90 and three columns it must be under 30. An inner width of 0 skips the test, since
    // that layout is simply empty.
    if (inner > 0 && m_ColsGap >= inner / static_cast<double>(m_ColsNum))
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Font)
        PDL_THROW(ERR_WRONG_PARAM);
    // The negated comparison also catches a size that is not a number, which a test for size <= 0
    // would let through.
    if (!(m_FontSize > 0) || !std::isfinite(m_FontSize))
        PDL_THROW(ERR_WRONG_PARAM, m_FontSize);
    // The fields are public and can be set around the setters, so the flag count is checked here.
    // Init relies on it when it reads bit 4 directly.
    if (m_Flags.size() != 5 || GetTextVerAlignment() == VerAlignment::Unset ||
        GetTextHorAlignment() == HorAlignment::Unset)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_ColsNum != 1 && !m_Flags[4])
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(m_ColsNum), 0);
}

TypeSetter::TypeSetter(const Options& options) : m_Options(options) { Init(); }

void TypeSetter::SetNewOptions(const Options& options)
{
    m_Options = options;
    // Init appends to m_Columns without clearing it, so the old columns must go first. This also
    // leaves no columns behind when the new options are rejected.
    m_Columns.clear();
    Init();
}

void TypeSetter::Deinit() { m_Columns.clear(); }

std::string TypeSetter::EncodeText(const BasicFont& font, const std::wstring& text)
{
    std::string codes;
    // No fallbacks are passed, so every code belongs to this font and a character it lacks becomes
    // a question mark or is dropped.
    for (const Unit& unit : EncodeUnits(font, text))
        codes += unit.Code;
    return codes;
}

std::set<wchar_t> TypeSetter::MissingChars(const BasicFont& font, const std::wstring& text)
{
    std::set<wchar_t> missing;
    // The conditions match those under which EncodeUnits asks the fallbacks, so the result names
    // the characters a fallback table should cover. Repeated characters already found missing are
    // not encoded again.
    for (wchar_t c : text)
        if (Showable(c) && !missing.count(c) && CodeOf(font, c).empty())
            missing.insert(c);
    return missing;
}

bool TypeSetter::MoveToNextLine(double& used, double& width, std::size_t& column, Line& line)
{
    const double leading = Options::m_LeadingMult * m_Options.m_FontSize;
    // The room is tested before the line is stored. With size 10 and an inner height of 30, lines
    // fill 12 and 24, and a third would need 36, so it goes to the next column. In the last column
    // the line is not stored, the layout is marked as cut, and callers must stop.
    if (used + leading > m_Options.GetInnerHeight()) {
        if (column + 1 >= m_Columns.size()) {
            m_Cut = true;
            return false;
        }
        ++column;
        used = 0;
    }
    line.Width = width;
    m_Columns[column].Lines.push_back(line);
    used += leading;
    // The fresh line also has an empty font list, so Append again assumes the main font at its
    // start.
    line = Line();
    width = 0;
    return true;
}

void TypeSetter::Init()
{
    m_Options.CheckArguments();
    m_Cells.clear();
    m_Cut = false;
    const Options& o = m_Options;
    // A box too small for text keeps no columns: nothing is drawn.
    if (!(o.GetInnerWidth() > 0) || !(o.GetInnerHeight() > 0))
        return;
    const BasicFont& font = *o.m_Font;
    const double size = o.m_FontSize;
    const std::vector<Unit> units = EncodeUnits(font, o.m_Text, o.m_Fallbacks);

    // GenerateOps draws a comb from m_Cells. The single column and line built beside them serve
    // GetLineBoxes and GetColumns, and the line's width is the plain sum of the character widths.
    if (o.m_CombCells > 0) {
        // One line of the first characters, one to a cell.
        Column column;
        column.Left = o.m_Padding[0];
        column.Right = column.Left + o.GetColWidth();
        Line line;
        for (std::size_t i = 0; i < units.size() && m_Cells.size() < o.m_CombCells; ++i) {
            // A line feed takes no cell, so the characters on either side of it land in
            // neighbouring cells. Blanks do take one.
            if (units[i].Break)
                continue;
            const double w = WidthOf(font, units, i, i + 1, size);
            m_Cells.push_back(Cell{units[i].Code, units[i].Font, w});
            Append(line, units[i]);
            line.Width += w;
        }
        column.Lines.push_back(line);
        m_Columns.push_back(column);
        return;
    }

    // Pieces: a run of blanks, a line feed, or a word up to the next of them,
    // as ranges of units.
    struct Piece {
        std::size_t Begin, End;
        bool Blank, Break;
    };
    // For "ab  cd" and a line feed the pieces are the word [0, 2), the blanks [2, 4), the word [4,
    // 6) and the break [6, 7).
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < units.size();) {
        std::size_t end = i + 1;
        if (units[i].Blank) {
            while (end < units.size() && units[end].Blank)
                ++end;
        } else if (!units[i].Break) {
            while (end < units.size() && !units[end].Blank && !units[end].Break)
                ++end;
        }
        pieces.push_back(Piece{i, end, units[i].Blank, units[i].Break});
        i = end;
    }
    auto append = [&units](Line& line, const Piece& piece) {
        for (std::size_t i = piece.Begin; i < piece.End; ++i)
            Append(line, units[i]);
    };

    const double colWidth = o.GetColWidth();
    for (std::uint64_t j = 0; j < o.m_ColsNum; ++j) {
        Column column;
        column.Left = o.m_Padding[0] + static_cast<double>(j) * (colWidth + o.m_ColsGap);
        column.Right = column.Left + colWidth;
        m_Columns.push_back(column);
    }

    Line line;
    double width = 0;
    // Without wrapping only line feeds end a line, and neither the column's width nor its height
    // is tested.
    if (!o.m_Flags[4]) {
        for (const Piece& piece : pieces) {
            if (piece.Break) {
                line.Width = width;
                m_Columns[0].Lines.push_back(line);
                line = Line();
                width = 0;
            } else {
                append(line, piece);
                width += WidthOf(font, units, piece.Begin, piece.End, size);
            }
        }
        // The last line has no line feed to store it. After a closing line feed nothing is added,
        // so "a" plus a line feed is one line here.
        if (!pieces.empty() && !pieces.back().Break) {
            line.Width = width;
            m_Columns[0].Lines.push_back(line);
        }
        return;
    }

    double used = 0;
    std::size_t column = 0;
    for (const Piece& piece : pieces) {
        if (piece.Break) {
            if (!MoveToNextLine(used, width, column, line))
                return;
            continue;
        }
        const double w = WidthOf(font, units, piece.Begin, piece.End, size);
        if (piece.Blank) {
            // Blanks at the start of a line are dropped, as is a run at least as wide as the
            // column.
            if (width == 0 || w >= colWidth)
                continue;
            if (width + w < colWidth) {
                append(line, piece);
                // Blanks kept before a wrap count in the line's width, and so in its alignment. In
                // a column of 50, a word of 30 and a blank of 5 give 35; a next word of 20 would
                // reach 55, so the line is stored with width 35.
                width += w;
            } else if (!MoveToNextLine(used, width, column, line)) {
                // Blanks that do not fit end the line and are themselves discarded, so the next
                // line starts with a word.
                return;
            }
        } else if (w < colWidth) {
            if (width + w > colWidth && !MoveToNextLine(used, width, column, line))
                return;
            append(line, piece);
            width += w;
        } else {
            // A word wider than the column is split character by character.
            for (std::size_t i = piece.Begin; i < piece.End; ++i) {
                const double cw = WidthOf(font, units, i, i + 1, size);
                // Splitting starts on the current line if there is room. In a column of 50 with
                // characters of 20, a new line begins before the third, since 40 + 20 exceeds 50.
                if (width + cw > colWidth && !MoveToNextLine(used, width, column, line))
                    return;
                Append(line, units[i]);
                width += cw;
            }
        }
    }
    // The line still being filled is stored after the last piece. Unlike the layout without
    // wrapping, a closing line feed therefore leaves an empty last line, and an empty text gives
    // one empty line.
    line.Width = width;
    m_Columns[column].Lines.push_back(line);
}

double TypeSetter::FirstLineY(std::size_t lines, bool forBoxes) const
{
    const Options& o = m_Options;
    const double s = o.m_FontSize;
    const double leading = Options::m_LeadingMult * s;
    const double n = static_cast<double>(lines);
    const double height = o.m_Box.y2 - o.m_Box.y1;
    // The boxes of middle and bottom lines count the top padding again.
    const double p3 = forBoxes ? o.m_Padding[3] : 0;
    // Take a box 100 high, paddings of 2 at the bottom and -2 at the top, and size 10, so leading
    // 12. For two lines the first baseline is 100 - 2 - 10 = 88 at the top, 12 + 48 + 2 - 10 = 52
    // in the middle and 24 + 2 - 10 = 16 at the bottom. Each further line lies 12 lower.
    switch (o.GetTextVerAlignment()) {
    case Options::VerAlignment::Top:
        return height + o.m_Padding[3] - s;
    case Options::VerAlignment::Middle:
        return 0.5 * (n * leading + p3) + 0.5 * o.GetInnerHeight() + o.m_Padding[1] - s;
    case Options::VerAlignment::Bottom:
        return n * leading + p3 + o.m_Padding[1] - s;
    default:
        if (forBoxes)
            PDL_THROW(ERR_WRONG_PARAM);
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(o.GetTextVerAlignment()));
    }
}

std::vector<PDL::RectAltU> TypeSetter::GetLineBoxes() const
{
    const double s = m_Options.m_FontSize;
    const double leading = Options::m_LeadingMult * s;
    std::vector<PDL::RectAltU> boxes;
    for (const Column& column : m_Columns) {
        const double first = FirstLineY(column.Lines.size(), true);
        for (std::size_t k = 0; k < column.Lines.size(); ++k) {
            // Each box stands on the height FirstLineY gives for its line and is one font size
            // high, so neighbouring boxes are 0.2 font sizes apart.
            const double bottom = first - static_cast<double>(k) * leading;
            boxes.emplace_back(column.Left, bottom, column.Right, bottom + s);
        }
    }
    return boxes;
}

void TypeSetter::GenerateOps(ADP::Content::Operators& operators) const
{
    using namespace ADP::Content;
    const Options& o = m_Options;
    operators.push_back(new Operator_BMC("Tx"));
    operators.push_back(new Operator_BT());
    operators.push_back(new Operator_Tf(o.m_FontName, o.m_FontSize));
    const std::vector<double>& c = o.m_FontColor;
    if (c.size() == 1)
        operators.push_back(new Operator_g(c[0]));
    else if (c.size() == 3)
        operators.push_back(new Operator_rg(c[0], c[1], c[2]));
    else if (c.size() == 4)
        operators.push_back(new Operator_k(c[0], c[1], c[2], c[3]));
    else
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(c.size()));
    const Options::HorAlignment horizontal = o.GetTextHorAlignment();
    if (horizontal == Options::HorAlignment::Unset)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(horizontal));
    const double leading = Options::m_LeadingMult * o.m_FontSize;
    operators.push_back(new Operator_TL(leading));
    // The font in effect: 0 the main one, n the fallback n - 1.
    std::size_t current = 0;
    // A Tf operator stays in effect across later Tm and TJ operators, so one is added only when
    // the font differs from the last one set. This holds across lines and cells as well as within
    // a line.
    const auto show = [&](const std::string& codes, std::size_t font) {
        if (font != current) {
            operators.push_back(
                new Operator_Tf(font == 0 ? o.m_FontName : o.m_Fallbacks.at(font - 1).FontName, o.m_FontSize));
            current = font;
        }
        Operator_TJ::Item item;
        item.Str = codes;
        operators.push_back(new Operator_TJ(item));
    };
    if (o.m_CombCells > 0) {
        // Cells divide the full box width, without the padding, while the baseline does follow the
        // vertical alignment and padding. With a width of 100 and five cells, a character 6 wide
        // in the third cell starts at 40 + 7 = 47. Horizontal alignment has no effect here.
        const double cell = (o.m_Box.x2 - o.m_Box.x1) / static_cast<double>(o.m_CombCells);
        const double y = FirstLineY(1, false);
        for (std::size_t i = 0; i < m_Cells.size(); ++i) {
            const double x = static_cast<double>(i) * cell + 0.5 * (cell - m_Cells[i].Width);
            operators.push_back(new Operator_Tm(PDL::MatrixUTS2C(1, 0, 0, 1, x, y)));
            show(m_Cells[i].Code, m_Cells[i].Font);
        }
        operators.push_back(new Operator_ET());
        operators.push_back(new Operator_EMC());
        return;
    }
    const double colWidth = o.GetColWidth();
    for (const Column& column : m_Columns) {
        const double first = FirstLineY(column.Lines.size(), false);
        for (std::size_t k = 0; k < column.Lines.size(); ++k) {
            const Line& line = column.Lines[k];
            double x = column.Left;
            if (horizontal == Options::HorAlignment::Right)
                x += colWidth - line.Width;
            else if (horizontal == Options::HorAlignment::Center)
                x += 0.5 * (colWidth - line.Width);
            const double y = first - static_cast<double>(k) * leading;
            // Tm replaces the text matrix instead of moving it, so each position is counted from
            // the box corner and not from the line before.
            operators.push_back(new Operator_Tm(PDL::MatrixUTS2C(1, 0, 0, 1, x, y)));
            if (line.Fonts.empty()) {
                show(line.Text, 0);
                continue;
            }
            // One string for each run of one font.
            std::size_t begin = 0, font = 0;
            // With one-byte codes, "abcd" whose "c" comes from the first fallback has the changes
            // (2, 1) and (3, 0), and is shown as "ab", "c" and "d". A line that begins in a
            // fallback has a change at 0, where the test avoids an empty string. Each TJ advances
            // the text position, so the runs join without another Tm.
            for (const auto& change : line.Fonts) {
                if (change.first > begin)
                    show(line.Text.substr(begin, change.first - begin), font);
                begin = change.first;
                font = change.second;
            }
            show(line.Text.substr(begin), font);
        }
    }
    operators.push_back(new Operator_ET());
    operators.push_back(new Operator_EMC());
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
