#pragma once
// The text layout engine of widget appearances: breaks a text into lines
// that fit the columns of a box (at line feeds and, with wrapping, at blanks
// or inside words wider than a column), places them by alignment and appends
// the operators that show them. Positions are relative to the box's
// lower-left corner.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operators;
}
} // namespace ADP
namespace DAL {
namespace FontKit {

class BasicFont;

class TypeSetter {
public:
    class Options {
    public:
        enum class HorAlignment : std::int32_t { Left = 0, Center = 1, Right = 2, Unset = 3 };
        enum class VerAlignment : std::int32_t { Top = 0, Middle = 1, Bottom = 2, Unset = 3 };
        // Distance of neighbouring baselines per unit of font size.
        static const double m_LeadingMult;

        Options();

        // Values outside Left to Right (Top to Bottom) change nothing.
        Options& SetTextHorAlignment(HorAlignment alignment);
        Options& SetTextVerAlignment(VerAlignment alignment);
        // Only with one column; more columns always wrap.
        Options& SetTextLineWrapping(bool wrap);
        // 0 is taken as 1; more than 1 switches wrapping on.
        Options& SetColsNum(unsigned long count);
        HorAlignment GetTextHorAlignment() const;
        VerAlignment GetTextVerAlignment() const;
        // "PDL::ERR_WRONG_PARAM": a box or padding value that is not finite; a
        // padding that grows the box (p0 < 0 or p2 > 0: p0, p2, W); no
        // columns; a gap that leaves no column width; no font; a size not
        // above 0 (the size); an unset alignment; several columns without
        // wrapping (the count, 0). A box too small for any text passes: its
        // layout is empty.
        void CheckArguments() const;
        // (inner width - gaps) / columns.
        double GetColWidth() const;
        // Inner width and height, 0 when the inner box is inverted.
        double GetInnerWidth() const;
        double GetInnerHeight() const;

        PDL::RectAltU m_Box = PDL::RectAltU(0, 0, 100, 100);
        // Added to the left, bottom, right and top edge: insets are p0 >= 0,
        // p1 >= 0, p2 <= 0, p3 <= 0.
        std::array<double, 4> m_Padding = {0, 0, 0, 0};
        std::uint64_t m_ColsNum = 1;
        double m_ColsGap = 0;
        boost::shared_ptr<BasicFont> m_Font;
        // The resource name the Tf operator gives.
        std::string m_FontName;
        double m_FontSize = 8.0;
        // 1 gray, 3 RGB or 4 CMYK components.
        std::vector<double> m_FontColor = {0, 0, 0};
        // U+000A breaks a line.
        std::wstring m_Text;
        // Bits 0 and 1 vertical (0 top, 1 middle, both bottom), bits 2 and 3
        // horizontal (2 left, 3 centre, both right), bit 4 wrapping.
        std::vector<bool> m_Flags = {true, false, true, false, true};

        // A font that shows characters m_Font cannot encode: its resource
        // name, and each character's code and width (thousandths of the
        // size). The first that has a character shows it.
        struct Fallback {
            std::string FontName;
            std::map<wchar_t, std::pair<std::string, double> > Glyphs;
        };
        std::vector<Fallback> m_Fallbacks;
        // Above 0: one line, one character to a cell, the box's width cut
        // into this many cells and each character centred in its own; the
        // characters beyond the last cell are not shown.
        std::uint64_t m_CombCells = 0;
    };

    struct Line {
        // Character codes of the font.
        std::string Text;
        double Width = 0;
        // Where the codes of another font begin: the byte in Text and the
        // font (0 m_Font, n the fallback n - 1). Empty: all of m_Font.
        std::vector<std::pair<std::size_t, std::size_t> > Fonts;
    };
    struct Column {
        std::vector<Line> Lines;
        double Left = 0;
        double Right = 0;
    };

    // Lays the text out at once; its failures are the constructor's.
    explicit TypeSetter(const Options& options);
    // Keeps the new options even when their layout fails.
    void SetNewOptions(const Options& options);
    void Deinit();

    // One rectangle per line, column after column: from the column's left to
    // its right, one font size high.
    std::vector<PDL::RectAltU> GetLineBoxes() const;
    // Appends /Tx BMC, BT, Tf, the fill colour, TL, then Tm and TJ for each
    // line, ET and EMC. A colour of another length than 1, 3 or 4:
    // "PDL::ERR_WRONG_PARAM" with the count, after BMC, BT and Tf.
    void GenerateOps(ADP::Content::Operators& operators) const;

    const std::vector<Column>& GetColumns() const { return m_Columns; }

    // The text as character codes of the font: each character through the
    // font's encoding (one or more bytes a code), '?' for one it cannot show;
    // line feed kept, and tab and carriage return too where they are one-byte
    // codes of the font. Independent of the process locale.
    static std::string EncodeText(const BasicFont& font, const std::wstring& text);
    // The characters of the text that the font cannot encode and that a
    // fallback font could show: neither line breaks nor other controls.
    static std::set<wchar_t> MissingChars(const BasicFont& font, const std::wstring& text);

    // Whether the layout stopped at a full box, leaving text out.
    bool IsCut() const { return m_Cut; }

private:
    void Init();
    // Stores the current line in the current column, or in the next column
    // when the current one is full; false when there is no room left.
    bool MoveToNextLine(double& used, double& width, std::size_t& column, Line& line);
    // One cell of a comb: its codes, font and width at the size.
    struct Cell {
        std::string Code;
        std::size_t Font = 0;
        double Width = 0;
    };
    // The first baseline of a column of `lines` lines.
    double FirstLineY(std::size_t lines, bool forBoxes) const;

    Options m_Options;
    std::vector<Column> m_Columns;
    std::vector<Cell> m_Cells;
    bool m_Cut = false;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
