/*
 * Prints the text of every page of a PDF in lines, as a reader reads it.
 *
 *     qvt-print-text input.pdf
 *
 * The library gives a page's text as text objects, each one run of text on
 * one baseline, in the order the page draws them. This program places them:
 * objects on one baseline make one line, joined left to right with the
 * spaces their gaps stand for, and the lines go from the top of the page to
 * the bottom. Text set in another direction (turned by a quarter turn or
 * more) makes lines of its own after the upright ones.
 *
 * The library's strings are wide (wchar_t) text; they are printed as UTF-8,
 * whatever locale the program runs in. Text that cannot be printed ends the
 * program with a message and status 1. A text object of a damaged file
 * whose text cannot be read is left out, one whose place cannot be read is
 * printed after the page's lines, each with a message; the rest is printed
 * as usual, and the status is 1.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <qvt/qvt.h>

#include "support.h"

/* One text object, placed in the frame where its text runs left to right. */
typedef struct Piece {
    QVTString text;
    int turn;        /* quarter turns of its direction on the page, 0 to 3,
                      * or kUnplaced */
    double baseline; /* y of the baseline, up the page */
    double start;    /* x of its start and its end along the baseline */
    double end;
    double em;       /* the font size on the page */
    int order;       /* its place in the drawing order */
} Piece;

/* The turn of a piece whose place cannot be read: after all others. */
enum { kUnplaced = 4 };

/* The point (x, y) turned back by `turn` quarter turns (clockwise). */
static void TurnBack(int turn, double* x, double* y)
{
    const double px = *x, py = *y;
    switch (turn) {
    case 1: *x = py; *y = -px; break;
    case 2: *x = -px; *y = -py; break;
    case 3: *x = -py; *y = px; break;
    default: break;
    }
}

/* Whether the glyphs of `object` run down its y axis, as in vertical
 * writing: the last glyph's box lies below the first one's rather than
 * beside it. An object of one glyph, or one whose glyphs cannot be read,
 * counts as horizontal. */
static int RunsDown(QVTTextObject object)
{
    double box[2][4], x1, x2, y1;
    wchar_t text[5];
    unsigned char code[4];
    int glyphs = 0, length = 0, k;
    QVTError error = QVTTextObjectGetNumOfGlyphs(object, 0, &glyphs);
    for (k = 0; k < 2 && !error && glyphs > 1; ++k)
        error = QVTTextObjectGetGlyph(object, 0, k ? glyphs - 1 : 0, text, code, &length, &box[k][0], &box[k][1],
                                      &box[k][2], &box[k][3], &x1, &x2, &y1);
    if (error || glyphs < 2) {
        QVTCloseHandle(error);
        return 0;
    }
    return box[0][1] + box[0][3] - box[1][1] - box[1][3] > fabs(box[1][0] + box[1][2] - box[0][0] - box[0][2]);
}

/* Places `object` in `piece`; `*skip` is 1 for an object without extent or
 * with numbers out of range, which is left out. */
static QVTError Place(QVTTextObject object, Piece* piece, int* skip)
{
    double a, b, c, d, e, f, size, left, bottom, right, top, x, y, ex, ey;
    QVTError error = QVTContentObjectGetTransformation(object, &a, &b, &c, &d, &e, &f);
    if (!error)
        error = QVTTextObjectGetFontSize(object, &size);
    if (!error)
        error = QVTContentObjectGetRect(object, &left, &bottom, &right, &top);
    *skip = 1;
    if (error)
        return error;
    /* In the object's own space its text starts at the origin, on the x
     * axis (a rise raises the glyphs, not the line): the line runs from the
     * left of its box to the right, or, written vertically, down the middle
     * of the box from its top to its bottom. Then onto the page. */
    if (RunsDown(object)) {
        const double middle = (left + right) / 2;
        x = a * middle + c * top + e;
        y = b * middle + d * top + f;
        ex = a * middle + c * bottom + e;
        ey = b * middle + d * bottom + f;
    } else {
        x = a * left + e;
        y = b * left + f;
        ex = a * right + e;
        ey = b * right + f;
    }
    piece->em = fabs(size) * sqrt(fabs(a * d - b * c));
    if (!isfinite(x) || !isfinite(y) || !isfinite(ex) || !isfinite(ey) || !(piece->em > 0) || !isfinite(piece->em) ||
        (x == ex && y == ey))
        return NULL;
    /* The direction of the text, to the nearest quarter turn. */
    piece->turn = ((int)lround(atan2(ey - y, ex - x) / 1.5707963267948966) % 4 + 4) % 4;
    TurnBack(piece->turn, &x, &y);
    TurnBack(piece->turn, &ex, &ey);
    piece->baseline = y;
    piece->start = fmin(x, ex);
    piece->end = fmax(x, ex);
    *skip = 0;
    return NULL;
}

/* Upright text first; then lines from the top down, and along a line from
 * the left; equal places keep the drawing order. */
static int ByLine(const void* first, const void* second)
{
    const Piece* p = (const Piece*)first;
    const Piece* q = (const Piece*)second;
    if (p->turn != q->turn)
        return p->turn - q->turn;
    if (p->baseline != q->baseline)
        return p->baseline > q->baseline ? -1 : 1;
    return p->order - q->order;
}

static int ByStart(const void* first, const void* second)
{
    const Piece* p = (const Piece*)first;
    const Piece* q = (const Piece*)second;
    if (p->start != q->start)
        return p->start < q->start ? -1 : 1;
    return p->order - q->order;
}

/* The spaces a gap stands for: none up to a tenth of the font size (letter
 * spacing and kerning), else one for each quarter of it (about the width of
 * a space), at least one. */
static int Spaces(double gap, double em)
{
    const double spaces = floor(gap / (em / 4));
    if (!(gap > em / 10))
        return 0;
    return spaces < 1 ? 1 : spaces > 200 ? 200 : (int)spaces;
}

/* Prints one line of pieces, sorted by their start; 0 on success. */
static int PrintLine(Piece* line, size_t count)
{
    size_t i;
    const wchar_t* previous = NULL; /* the text printed last, and its piece */
    const Piece* before = NULL;
    qsort(line, count, sizeof *line, ByStart);
    for (i = 0; i < count; ++i) {
        const wchar_t* chars = NULL;
        QVTStrGetChars(line[i].text, &chars);
        if (!chars || !*chars)
            continue;
        if (previous && previous[wcslen(previous) - 1] != L' ' && chars[0] != L' ') {
            int n = Spaces(line[i].start - before->end, fmax(line[i].em, before->em));
            while (n-- > 0)
                putchar(' ');
        }
        if (!PutUTF8(chars, stdout)) {
            fprintf(stderr, "text object %d cannot be printed\n", line[i].order);
            return 1;
        }
        previous = chars;
        before = &line[i];
    }
    if (previous)
        printf("\n");
    return ferror(stdout) ? 1 : 0;
}

/* Prints the text of `page` in lines; 0 on success. An object whose text
 * or place cannot be read is left out, or printed last, with a message, and
 * `*incomplete` is set to 1; the rest of the text is still printed. */
static int PrintPage(QVTPage page, int* incomplete)
{
    Piece* pieces;
    size_t placed = 0, first, i;
    int count = 0, status = 0;
    QVTError error = QVTPageGetNumOfTextObjects(page, &count);
    if (error)
        return Fail("QVTPageGetNumOfTextObjects", error);
    if (count == 0)
        return 0;
    if (!(pieces = (Piece*)calloc((size_t)count, sizeof *pieces))) {
        fprintf(stderr, "out of memory\n");
        return 1;
    }
    for (i = 0; i < (size_t)count; ++i) {
        QVTTextObject object = NULL;
        Piece* piece = &pieces[placed];
        int skip = 1;
        piece->order = (int)i;
        if ((error = QVTPageGetTextObjects(page, (int)i, 1, &object)) ||
            (error = QVTTextObjectGetText(object, &piece->text))) {
            fprintf(stderr, "text object %d left out: ", (int)i);
            *incomplete = Fail("reading it", error);
        } else if ((error = Place(object, piece, &skip))) {
            /* Text whose place cannot be read goes after the page's lines,
             * a line of its own. */
            fprintf(stderr, "text object %d printed last: ", (int)i);
            *incomplete = Fail("placing it", error);
            piece->turn = kUnplaced;
            skip = 0;
        }
        QVTCloseHandle(object);
        if (!skip) {
            ++placed;
        } else {
            QVTCloseHandle(piece->text);
            piece->text = NULL;
        }
    }
    /* A line: the pieces whose baseline is within 0.4 of a font size of the
     * line's first (highest) one. */
    qsort(pieces, placed, sizeof *pieces, ByLine);
    for (first = 0; first < placed && !status; first = i) {
        for (i = first + 1; i < placed && pieces[i].turn == pieces[first].turn && pieces[i].turn != kUnplaced &&
                            pieces[first].baseline - pieces[i].baseline <= 0.4 * fmax(pieces[first].em, pieces[i].em);
             ++i)
            ;
        status = PrintLine(pieces + first, i - first);
    }
    for (i = 0; i < placed; ++i)
        QVTCloseHandle(pieces[i].text);
    free(pieces);
    return status;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTError error;
    int pages = 0, number, status = 0, incomplete = 0;

    if (argc != 2) {
        fprintf(stderr, "usage: %s input.pdf\n", argv[0]);
        return 2;
    }
    if ((error = QVTInitialize()))
        return Fail("QVTInitialize", error);
    if ((error = QVTDocOpenFromFile(argv[1], 1, 0, 0, NULL, &document, NULL, NULL)))
        status = Fail("QVTDocOpenFromFile", error);
    else if ((error = QVTDocGetNumOfPages(document, &pages)))
        status = Fail("QVTDocGetNumOfPages", error);
    for (number = 1; !status && number <= pages; ++number) {
        QVTPage page = NULL;
        if ((error = QVTDocGetPages(document, number, 1, &page))) {
            status = Fail("QVTDocGetPages", error);
            break;
        }
        printf("--- page %d\n", number);
        status = PrintPage(page, &incomplete);
        QVTCloseHandle(page);
    }
    QVTCloseHandle(document);
    QVTUninitialize();
    return status || incomplete;
}
