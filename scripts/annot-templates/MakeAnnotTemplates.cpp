// Writes the annotation appearance templates of res/Annots: one small PDF per
// kind and name, whose page 1 holds the artwork in its content and whose media
// box is the artwork's box. The artwork is our own: shapes drawn here, and
// letters taken as outlines from a TrueType face (quadratic segments raised
// to cubic ones), so the content names no resource.
//
// Icons of notes and attachments follow one scheme, which the library's
// recolouring relies on: a fill colour (`g`) and a black stroke colour come
// first; the body is a closed outline (`h S`), which a colour turns into a
// filled one; the details are strokes without `h`, which stay dark.
//
// Usage: make_annot_templates <face.ttf> <output folder>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "tests/tools/SimplePdf.h"

namespace {

// Formats a coordinate or width for the content stream with at most three decimals, so 10 becomes
// "10", 17.7 stays "17.7" and 0.12345 becomes "0.123".
std::string Num(double value)
{
    // Values that would round to zero are set to plain zero first; otherwise -0.0001 would print
    // as "-0.000" and be trimmed to "-0".
    if (std::fabs(value) < 0.0005)
        value = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    // The decimal point stops this loop, so the zeros of a whole number survive: "10.000" shrinks
    // to "10." and then loses the point below.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s;
}

// Content text built operator by operator.
class Ops {
public:
    Ops& Op(const std::string& keyword, std::initializer_list<double> operands = {})
    {
        // PDF operators are postfix, so the operands go before the keyword. Each operator ends
        // with a newline, which WritePdf relies on to put "endstream" on a line of its own.
        for (double v : operands)
            m_Text += Num(v) + " ";
        m_Text += keyword + "\n";
        return *this;
    }
    Ops& M(double x, double y) { return Op("m", {x, y}); }
    Ops& L(double x, double y) { return Op("l", {x, y}); }
    Ops& C(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        return Op("c", {x1, y1, x2, y2, x3, y3});
    }
    // A closed polygon through the points (x, y pairs), without painting.
    Ops& Poly(const std::vector<double>& xy)
    {
        // Needs at least one full pair, as the first two values are read unchecked. In the loop
        // below, an odd value left at the end is ignored.
        M(xy[0], xy[1]);
        for (std::size_t i = 2; i + 1 < xy.size(); i += 2)
            L(xy[i], xy[i + 1]);
        return Op("h");
    }
    // A circle of four cubic arcs, counter-clockwise from the right, left
    // open: the caller closes it with `h` or strokes it as it is.
    Ops& Circle(double cx, double cy, double r)
    {
        // Distance of the control points from the ends of a quarter arc, the usual cubic
        // approximation of a circle. With r = 9 it is 4.9707, so around (10, 10) the first arc
        // leaves (19, 10) towards (19, 14.971).
        const double k = 0.5523 * r;
        M(cx + r, cy);
        C(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
        C(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
        C(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
        return C(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
    }
    // A rectangle with rounded corners, closed.
    Ops& RoundRect(double x1, double y1, double x2, double y2, double r)
    {
        // The same arc factor as in Circle. The radius must not exceed half the shorter side, or
        // the straight edges would run backwards; a stamp frame 41 high with r = 6 keeps 29 units
        // of straight side.
        const double k = 0.5523 * r;
        M(x1 + r, y1);
        L(x2 - r, y1);
        C(x2 - r + k, y1, x2, y1 + r - k, x2, y1 + r);
        L(x2, y2 - r);
        C(x2, y2 - r + k, x2 - r + k, y2, x2 - r, y2);
        L(x1 + r, y2);
        C(x1 + r - k, y2, x1, y2 - r + k, x1, y2 - r);
        L(x1, y1 + r);
        C(x1, y1 + r - k, x1 + r - k, y1, x1 + r, y1);
        return Op("h");
    }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Text;
};

// Letters of one face as outlines.
class Face {
public:
    explicit Face(const std::string& path)
    {
        // The library is opened first, and a failure there skips the face. Either failure leaves
        // the face null, which is what Ok() reports. Index 0 picks the first face in the file.
        if (FT_Init_FreeType(&m_Library) || FT_New_Face(m_Library, path.c_str(), 0, &m_Face))
            m_Face = nullptr;
    }
    ~Face()
    {
        // The face goes before the library, because closing the library also destroys the faces
        // opened from it.
        if (m_Face)
            FT_Done_Face(m_Face);
        if (m_Library)
            FT_Done_FreeType(m_Library);
    }
    bool Ok() const { return m_Face != nullptr; }

    // The advance of `text` at `size`.
    double Width(const std::u32string& text, double size) const
    {
        double width = 0;
        // Advances are in font units because Load asks for unscaled glyphs. With 2048 units per
        // em, an advance of 1024 at size 20 adds 10. Characters without a glyph add nothing, just
        // as Outline skips them, so the measured width matches the drawn text. Kerning is not
        // applied in either place.
        for (char32_t c : text)
            if (Load(c))
                width += m_Face->glyph->advance.x * size / m_Face->units_per_EM;
        return width;
    }
    // Cap height at `size`, from the outline of "H".
    double CapHeight(double size) const
    {
        FT_BBox box;
        // A face without "H" still gets a usable estimate: 0.7 of the size, or 10.5 at size 15.
        if (!Load(U'H'))
            return 0.7 * size;
        FT_Outline_Get_CBox(&m_Face->glyph->outline, &box);
        return box.yMax * size / m_Face->units_per_EM;
    }
    // Appends the subpaths of `text` set at (x, y) in `size`: each contour
    // ends with `h` when `close`, else back at its start without it.
    void Outline(Ops& ops, const std::u32string& text, double x, double y, double size, bool close) const
    {
        for (char32_t c : text) {
            if (!Load(c))
                continue;
            // The initialiser is positional and follows the member order of Walker: target,
            // origin, scale, the close and open flags, then the start and current points. Each
            // glyph gets a fresh walker with its own copy of x as origin.
            Walker walker{ops, x, y, size / m_Face->units_per_EM, close, false, 0, 0, 0, 0};
            // Zeroing the struct also clears its shift and delta fields, so the callbacks receive
            // the font's coordinates unchanged.
            FT_Outline_Funcs funcs = {};
            funcs.move_to = &Walker::Move;
            funcs.line_to = &Walker::Line;
            funcs.conic_to = &Walker::Conic;
            funcs.cubic_to = &Walker::Cubic;
            FT_Outline_Decompose(&m_Face->glyph->outline, &funcs, &walker);
            // FreeType announces the start of a contour but not its end. Move finishes the
            // previous contour, and this call finishes the last one. A space has no contour, so
            // nothing is written and only x advances.
            walker.End();
            x += m_Face->glyph->advance.x * walker.scale;
        }
    }

private:
    // State carried through the FreeType callbacks, which are plain function pointers and
    // therefore static members that get the walker back through `user`. Returning 0 lets the
    // decomposition go on. Font and PDF both have y pointing up, so no axis is flipped.
    struct Walker {
        Ops& ops;
        double x0, y0, scale;
        bool close, open;
        double startX, startY, curX, curY;

        double X(const FT_Vector* v) const { return x0 + v->x * scale; }
        double Y(const FT_Vector* v) const { return y0 + v->y * scale; }
        void End()
        {
            if (!open)
                return;
            // With `close` the contour ends in `h`, as suits filled letters. Without it the
            // outline counts as a detail and must not contain `h`, so a line back to the start is
            // added unless the last segment already arrived there. Exact comparison works because
            // the same font point always maps to the same doubles.
            if (close)
                ops.Op("h");
            else if (curX != startX || curY != startY)
                ops.L(startX, startY);
            open = false;
        }
        static int Move(const FT_Vector* to, void* user)
        {
            Walker& w = *static_cast<Walker*>(user);
            w.End();
            w.startX = w.curX = w.X(to);
            w.startY = w.curY = w.Y(to);
            w.ops.M(w.curX, w.curY);
            w.open = true;
            return 0;
        }
        static int Line(const FT_Vector* to, void* user)
        {
            Walker& w = *static_cast<Walker*>(user);
            w.curX = w.X(to);
            w.curY = w.Y(to);
            w.ops.L(w.curX, w.curY);
            return 0;
        }
        // The quadratic segment as the cubic that draws the same curve.
        static int Conic(const FT_Vector* control, const FT_Vector* to, void* user)
        {
            Walker& w = *static_cast<Walker*>(user);
            const double cx = w.X(control), cy = w.Y(control), ex = w.X(to), ey = w.Y(to);
            // Each control point lies two thirds of the way from an end point to the quadratic
            // control point. From (0, 0) with control (3, 6) to (6, 0), this gives (2, 4) and (4,
            // 4).
            w.ops.C(w.curX + 2.0 / 3 * (cx - w.curX), w.curY + 2.0 / 3 * (cy - w.curY), ex + 2.0 / 3 * (cx - ex),
                    ey + 2.0 / 3 * (cy - ey), ex, ey);
            // The end point becomes the start of the next segment, which the next conic needs for
            // its first control point and End needs for its comparison.
            w.curX = ex;
            w.curY = ey;
            return 0;
        }
        static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
        {
            Walker& w = *static_cast<Walker*>(user);
            w.ops.C(w.X(c1), w.Y(c1), w.X(c2), w.Y(c2), w.X(to), w.Y(to));
            w.curX = w.X(to);
            w.curY = w.Y(to);
            return 0;
        }
    };

    // Puts the glyph into the face's single slot, overwriting the previous one, so callers must
    // read the outline and advance before loading again. Returns false when the face lacks the
    // character or loading fails; index 0 is the missing-glyph shape, which is never drawn.
    bool Load(char32_t c) const
    {
        const FT_UInt index = FT_Get_Char_Index(m_Face, c);
        // Unscaled loading yields font units, so no character size has to be set and callers scale
        // by size / units_per_EM.
        return index && !FT_Load_Glyph(m_Face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
    }

    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// One page of `width` by `height` whose content is `content`.
bool WritePdf(const std::string& path, double width, double height, const std::string& content)
{
    // The references 2 0 R to 4 0 R depend on the position of each string in this list, so
    // inserting or reordering objects means renumbering them. /Length counts the content's bytes
    // including its last newline.
    const std::string text = Talvorennick::Tools::SimplePdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Num(width) + " " + Num(height) +
             "] /Resources << >> /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"},
        "1.4");
    // Binary mode keeps newlines as single bytes; translating them would make /Length wrong. The
    // folder is not created here: if it is missing, the open fails and the function returns false.
    std::ofstream file(path, std::ios::binary);
    file << text;
    return bool(file);
}

// The start of every icon: white fill for the body, black strokes.
Ops Icon(double width = 1.0)
{
    Ops ops;
    // Caps and joins are round. These settings come before any path, since PDF does not allow them
    // between building a path and painting it.
    ops.Op("g", {1}).Op("G", {0}).Op("w", {width}).Op("J", {1}).Op("j", {1});
    return ops;
}

// Icons in a 20 by 20 box.
std::string NoteIcon(const Face&)
{
    Ops o = Icon();
    // The body is painted before the fold and the text lines, so that a filled body does not cover
    // them. The later icons keep the same order.
    o.Poly({3, 1, 17, 1, 17, 14, 12, 19, 3, 19}).Op("S");
    o.M(12, 19).L(12, 14).L(17, 14).Op("S");
    for (double y : {5.0, 8.0, 11.0})
        o.M(6, y).L(14, y).Op("S");
    o.M(6, 14).L(10, 14).Op("S");
    return o.Text();
}

std::string CommentIcon(const Face&)
{
    Ops o = Icon();
    o.M(4, 6).L(4, 2).L(8, 6).L(16, 6).C(17.7, 6, 19, 7.3, 19, 9).L(19, 15).C(19, 16.7, 17.7, 18, 16, 18);
    // The last curve ends at (4, 6), where the path began, so `h` adds no visible edge but marks
    // the outline as a body.
    o.L(4, 18).C(2.3, 18, 1, 16.7, 1, 15).L(1, 9).C(1, 7.3, 2.3, 6, 4, 6).Op("h").Op("S");
    for (double y : {10.0, 14.0})
        o.M(5, y).L(15, y).Op("S");
    return o.Text();
}

std::string KeyIcon(const Face&)
{
    Ops o = Icon();
    // The bow, the shaft and two teeth as one outline.
    o.M(9, 13).L(18, 13).L(18, 11).L(16, 11).L(16, 9).L(14, 9).L(14, 11).L(9, 11);
    o.C(8.4, 8.4, 6.3, 7, 5, 7).C(2.8, 7, 1, 9.7, 1, 12).C(1, 14.3, 2.8, 17, 5, 17).C(6.3, 17, 8.4, 15.6, 9, 13);
    o.Op("h").Op("S");
    // The hole is left without `h`, which keeps it a dark detail instead of a second body.
    o.Circle(4.5, 12, 1.2).Op("S");
    return o.Text();
}

std::string HelpIcon(const Face& face)
{
    Ops o = Icon();
    o.Circle(10, 10, 9).Op("h").Op("S");
    const double size = 15, width = face.Width(U"?", size);
    o.Op("w", {0.8});
    // Half the advance to the left of 10 centres the letter across, and a baseline half a cap
    // height below 10 centres it upright. With a cap height of 10.5 the baseline is at 4.75.
    // Passing false keeps the letter a stroked detail.
    face.Outline(o, U"?", 10 - width / 2, 10 - face.CapHeight(size) / 2, size, false);
    o.Op("S");
    return o.Text();
}

std::string NewParagraphIcon(const Face& face)
{
    Ops o = Icon();
    o.Poly({10, 19, 1, 9, 19, 9}).Op("S");
    const double size = 8, width = face.Width(U"NP", size);
    o.Op("w", {0.6});
    // The letters stand on a baseline of 1.5, in the space below the triangle, whose base is at 9.
    face.Outline(o, U"NP", 10 - width / 2, 1.5, size, false);
    o.Op("S");
    return o.Text();
}

std::string ParagraphIcon(const Face& face)
{
    Ops o = Icon();
    o.Circle(10, 10, 9).Op("h").Op("S");
    const double size = 14, width = face.Width(U"\u00B6", size);
    o.Op("w", {0.8});
    face.Outline(o, U"\u00B6", 10 - width / 2, 10 - face.CapHeight(size) / 2, size, false);
    o.Op("S");
    return o.Text();
}

std::string InsertIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 2, 10, 18, 19, 2, 10, 8}).Op("S");
    return o.Text();
}

std::string CheckIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 10, 4, 13, 8, 8, 16, 19, 19, 16, 8, 2}).Op("S");
    return o.Text();
}

std::string CheckmarkIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({2, 9, 4, 11, 8, 6, 17, 18, 18, 16, 8, 2}).Op("S");
    return o.Text();
}

std::string CircleIcon(const Face&)
{
    Ops o = Icon();
    o.Circle(10, 10, 9).Op("h").Op("S");
    // Only the outer ring is closed; the inner one stays a detail.
    o.Circle(10, 10, 4).Op("S");
    return o.Text();
}

std::string CrossIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 4, 4, 1, 10, 7, 16, 1, 19, 4, 13, 10, 19, 16, 16, 19, 10, 13, 4, 19, 1, 16, 7, 10}).Op("S");
    return o.Text();
}

std::string CrossHairsIcon(const Face&)
{
    Ops o = Icon();
    o.Circle(10, 10, 7).Op("h").Op("S");
    o.M(10, 1).L(10, 19).Op("S").M(1, 10).L(19, 10).Op("S");
    return o.Text();
}

std::string RightArrowIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 7, 11, 7, 11, 2, 19, 10, 11, 18, 11, 13, 1, 13}).Op("S");
    return o.Text();
}

std::string RightPointerIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({2, 2, 19, 10, 2, 18, 6, 10}).Op("S");
    return o.Text();
}

std::string StarIcon(const Face&)
{
    Ops o = Icon();
    std::vector<double> points;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up, alternate between the tip radius 9.5
        // and the notch radius 3.8. Point 0 is (10, 19) and point 5, straight down, is (10, 5.7).
        const double angle = M_PI / 2 + i * M_PI / 5, r = i % 2 ? 3.8 : 9.5;
        points.push_back(10 + r * std::cos(angle));
        points.push_back(9.5 + r * std::sin(angle));
    }
    o.Poly(points).Op("S");
    return o.Text();
}

std::string UpArrowIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({7, 1, 13, 1, 13, 11, 18, 11, 10, 19, 2, 11, 7, 11}).Op("S");
    return o.Text();
}

std::string UpLeftArrowIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({2, 18, 2, 6, 6, 10, 15, 1, 19, 5, 10, 14, 14, 18}).Op("S");
    return o.Text();
}

// Attachment icons, also 20 by 20.
std::string GraphIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 1, 19, 1, 19, 19, 1, 19}).Op("S");
    o.M(3, 3).L(3, 17).Op("S").M(3, 3).L(17, 3).Op("S");
    o.M(4, 5).L(8, 11).L(11, 8).L(16, 15).Op("S");
    return o.Text();
}

std::string PushPinIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({7, 19, 13, 19, 12, 16, 15, 11, 5, 11, 8, 16}).Op("S");
    o.M(10, 11).L(10, 1).Op("S");
    return o.Text();
}

std::string PaperclipIcon(const Face&)
{
    // The outer loop closed, so that it takes the colour; the inner turn of
    // the wire drawn over it.
    Ops o = Icon(1.2);
    o.M(7, 3).L(7, 14).C(7, 18.5, 14, 18.5, 14, 14).L(14, 3).C(14, -0.5, 7, -0.5, 7, 3).Op("h").Op("S");
    o.M(9, 4).L(9, 13).C(9, 15, 12, 15, 12, 13).L(12, 5).Op("S");
    return o.Text();
}

std::string TagIcon(const Face&)
{
    Ops o = Icon();
    o.Poly({1, 10, 7, 16, 19, 16, 19, 4, 7, 4}).Op("S");
    o.Circle(7, 10, 1.5).Op("S");
    return o.Text();
}

// The caret's paragraph symbol, filled in the colour in force.
std::string CaretParagraph(const Face& face, double& width, double& height)
{
    const double size = 20;
    // Rounded up to a whole unit so the box never cuts the advance: 10.4 gives 11. Width and
    // height are results for the caller, which needs them for the media box.
    width = std::ceil(face.Width(U"\u00B6", size));
    height = 20;
    Ops o;
    // No colour operator is written, unlike in the icons. The baseline at 3 leaves room for parts
    // of the sign that reach below it. All contours go into one path before the single `f`, so
    // inner contours can cut holes.
    face.Outline(o, U"\u00B6", 0, 3, size, true);
    o.Op("f");
    return o.Text();
}

// One row per stamp: `name` goes into the file name, `text` is what gets drawn. `colour` indexes
// the table in StampFace unchecked, so it must be 0, 1 or 2. `pointer` selects the arrow-shaped
// frame.
struct Stamp {
    const char* name;
    const char32_t* text;
    int colour; // 0 red, 1 green, 2 blue
    bool pointer;
};

const Stamp kStamps[] = {
    {"Approved", U"APPROVED", 1, false},
    {"AsIs", U"AS IS", 2, false},
    {"Confidential", U"CONFIDENTIAL", 0, false},
    {"Departmental", U"DEPARTMENTAL", 2, false},
    {"Draft", U"DRAFT", 2, false},
    {"Experimental", U"EXPERIMENTAL", 2, false},
    {"Expired", U"EXPIRED", 0, false},
    {"Final", U"FINAL", 1, false},
    {"ForComment", U"FOR COMMENT", 2, false},
    {"ForPublicRelease", U"FOR PUBLIC RELEASE", 1, false},
    {"NotApproved", U"NOT APPROVED", 0, false},
    {"NotForPublicRelease", U"NOT FOR PUBLIC RELEASE", 0, false},
    {"Sold", U"SOLD", 2, false},
    {"TopSecret", U"TOP SECRET", 0, false},
    {"SBApproved", U"Approved", 1, false},
    {"SBCompleted", U"Completed", 1, false},
    {"SBConfidential", U"Confidential", 0, false},
    {"SBDraft", U"Draft", 2, false},
    {"SBFinal", U"Final", 1, false},
    {"SBForComment", U"For Comment", 2, false},
    {"SBForPublicRelease", U"For Public Release", 1, false},
    {"SBInformationOnly", U"Information Only", 2, false},
    {"SBNotApproved", U"Not Approved", 0, false},
    {"SBNotForPublicRelease", U"Not For Public Release", 0, false},
    {"SBPreliminaryResults", U"Preliminary Results", 2, false},
    {"SBVoid", U"Void", 0, false},
    {"SBRejected", U"Rejected", 0, false},
    {"SHAccepted", U"Accepted", 1, true},
    {"SHInitialHere", U"Initial Here", 0, true},
    {"SHSignHere", U"Sign Here", 0, true},
    {"SHWitness", U"Witness", 2, true},
};

// A stamp face: a frame (or a pointer) around its words in one colour.
std::string StampFace(const Face& face, const Stamp& stamp, double& width, double& height)
{
    static const double colours[3][3] = {{0.75, 0.1, 0.1}, {0.1, 0.5, 0.15}, {0.1, 0.2, 0.65}};
    const double* c = colours[stamp.colour];
    const double size = 24, pad = 10, lead = stamp.pointer ? 18 : 0;
    const double textWidth = face.Width(stamp.text, size);
    // Padding on both sides plus the pointer's tip, rounded up. A text 100.3 wide gives 121 in a
    // frame and 139 with a pointer.
    width = std::ceil(textWidth + 2 * pad + lead);
    height = 44;
    Ops o;
    // Stroke and fill get the same colour, as the frame is stroked and the letters are filled. The
    // line is 3 wide, so the frame is inset by 1.5 to keep its outer edge on the box.
    o.Op("RG", {c[0], c[1], c[2]}).Op("rg", {c[0], c[1], c[2]}).Op("w", {3}).Op("j", {1});
    if (stamp.pointer)
        o.Poly({1.5, height / 2, lead, 1.5, width - 1.5, 1.5, width - 1.5, height - 1.5, lead, height - 1.5})
            .Op("S");
    else
        o.RoundRect(1.5, 1.5, width - 1.5, height - 1.5, 6).Op("S");
    // The words start after the tip and the padding, matching the width computed above. With a cap
    // height of 16.8 the baseline is at (44 - 16.8) / 2 = 13.6.
    face.Outline(o, stamp.text, lead + pad, (height - face.CapHeight(size)) / 2, size, true);
    o.Op("f");
    return o.Text();
}

// Kind and name together form the file name, so each pair must be unique or a later row overwrites
// an earlier file. Every drawing function takes the face, even when it draws no letters, so that
// one pointer type fits all.
struct IconFile {
    const char* kind;
    const char* name;
    std::string (*draw)(const Face&);
};

const IconFile kIcons[] = {
    {"Text", "Comment", CommentIcon},
    {"Text", "Help", HelpIcon},
    {"Text", "Insert", InsertIcon},
    {"Text", "Key", KeyIcon},
    {"Text", "NewParagraph", NewParagraphIcon},
    {"Text", "Note", NoteIcon},
    {"Text", "Paragraph", ParagraphIcon},
    {"Text", "Check", CheckIcon},
    {"Text", "Checkmark", CheckmarkIcon},
    {"Text", "Circle", CircleIcon},
    {"Text", "Cross", CrossIcon},
    {"Text", "CrossHairs", CrossHairsIcon},
    {"Text", "RightArrow", RightArrowIcon},
    {"Text", "RightPointer", RightPointerIcon},
    {"Text", "Star", StarIcon},
    {"Text", "UpArrow", UpArrowIcon},
    {"Text", "UpLeftArrow", UpLeftArrowIcon},
    {"FileAttachment", "Graph", GraphIcon},
    {"FileAttachment", "PushPin", PushPinIcon},
    {"FileAttachment", "Paperclip", PaperclipIcon},
    {"FileAttachment", "Tag", TagIcon},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <face.ttf> <output folder>\n", argv[0]);
        return 2;
    }
    const Face face(argv[1]);
    if (!face.Ok()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string folder = std::string(argv[2]) + "/";
    // `&=` still evaluates its right side after a failure, so the remaining files are attempted
    // and one failure is enough to make the exit code 1. Wrong usage returns 2.
    bool ok = true;
    for (const IconFile& icon : kIcons)
        ok &= WritePdf(folder + icon.kind + "-" + icon.name + "-N.pdf", 20, 20, icon.draw(face));
    double width = 0, height = 0;
    // Drawn in a statement of its own because the call fills in width and height. Inside the
    // WritePdf call, the old values could be passed, as the order of evaluating arguments is
    // unspecified. The stamps below do the same.
    std::string content = CaretParagraph(face, width, height);
    ok &= WritePdf(folder + "Caret-P-N.pdf", width, height, content);
    for (const Stamp& stamp : kStamps) {
        content = StampFace(face, stamp, width, height);
        ok &= WritePdf(folder + "Stamp-" + stamp.name + "-N.pdf", width, height, content);
    }
    return ok ? 0 : 1;
}
