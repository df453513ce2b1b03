/*
 * Prints what the library reads of the pages of each file given: every text
 * object's text and box, and every glyph's text, code bytes, box and
 * baseline, in a form that two runs can be compared by (the figures with
 * four decimals). A call that fails prints its public error codes and data
 * (not the functions and lines, which move with the code) in place of what
 * it would have given, and the rest is read on.
 *
 *     qvt-page-text FILE...
 */
#include <stdio.h>
#include <wchar.h>

#include <qvt/qvt.h>

/* Encodes each wchar_t as UTF-8 by hand, so the bytes don't depend on the locale as they would
   with %ls. U+00E9, for example, takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29
   gives A9. NULL prints nothing. */
static void PutText(const wchar_t* text)
{
    for (; text && *text; ++text) {
        const unsigned long c = (unsigned long)*text;
        if (c < 0x80)
            putchar((int)c);
        else if (c < 0x800)
            printf("%c%c", (int)(0xC0 | c >> 6), (int)(0x80 | (c & 0x3F)));
        else if (c < 0x10000)
            printf("%c%c%c", (int)(0xE0 | c >> 12), (int)(0x80 | (c >> 6 & 0x3F)), (int)(0x80 | (c & 0x3F)));
        else
            printf("%c%c%c%c", (int)(0xF0 | c >> 18), (int)(0x80 | (c >> 12 & 0x3F)),
                   (int)(0x80 | (c >> 6 & 0x3F)), (int)(0x80 | (c & 0x3F)));
    }
}

/* Prints the error's codes and data, closes it; returns 1. */
static int Said(const char* what, QVTError error)
{
    int entries = 0, i, k;
    printf("%s failed:", what);
    QVTErrGetNumOfEntries(error, &entries);
    for (i = 0; i < entries; ++i) {
        QVTErrorCode code = 0;
        QVTErrGetCode(error, i, &code);
        printf(" %d", (int)code);
        for (k = 0; k < 4; ++k) {
            QVTString data = NULL;
            const wchar_t* chars = NULL;
            QVTErrGetData(error, i, k, &data);
            QVTStrGetChars(data, &chars);
            /* Empty data values are skipped without a placeholder, so the output doesn't tell
               which of the four slots a printed value came from. */
            if (chars && *chars) {
                printf(" \"");
                PutText(chars);
                printf("\"");
            }
            QVTCloseHandle(data);
        }
    }
    printf("\n");
    /* The error is used up here, so a caller must not touch it afterwards. The constant 1 lets
       callers either return the result or OR it into their own failed flag. */
    QVTCloseHandle(error);
    return 1;
}

/* A line or glyph that can't be read is reported and passed over, and the loop goes on with the
   next; the result is 1 if any of them failed. */
static int Glyphs(QVTTextObject object, int lines)
{
    int line, index, failed = 0;
    for (line = 0; line < lines; ++line) {
        int count = 0;
        QVTError error = QVTTextObjectGetNumOfGlyphs(object, line, &count);
        if (error) {
            failed |= Said("  glyphs", error);
            continue;
        }
        for (index = 0; index < count; ++index) {
            /* Declared inside the loop, so every glyph starts from zeroed buffers and can't show
               what the one before it left there. */
            wchar_t text[5] = {0};
            unsigned char code[4] = {0};
            int length = 0, k;
            double l = 0, b = 0, r = 0, t = 0, x1 = 0, x2 = 0, y1 = 0;
            error = QVTTextObjectGetGlyph(object, line, index, text, code, &length, &l, &b, &r, &t, &x1, &x2, &y1);
            if (error) {
                failed |= Said("  glyph", error);
                continue;
            }
            printf("  %d.%d ", line, index);
            PutText(text);
            printf(" <");
            /* The second bound keeps the read inside code whatever length says. Two bytes 00 and
               41 print as <0041>. */
            for (k = 0; k < length && k < 4; ++k)
                printf("%02x", code[k]);
            printf("> %.4f %.4f %.4f %.4f | %.4f %.4f %.4f\n", l, b, r, t, x1, x2, y1);
        }
    }
    return failed;
}

/* Without the object count there is nothing to walk, so that failure ends the page. Later failures
   cost only the object, text, box or lines they concern. */
static int Page(QVTPage page)
{
    int count = 0, i, failed = 0;
    QVTError error = QVTPageGetNumOfTextObjects(page, &count);
    if (error)
        return Said(" text objects", error);
    for (i = 0; i < count; ++i) {
        QVTTextObject object = NULL;
        QVTString text = NULL;
        const wchar_t* chars = NULL;
        double l = 0, b = 0, r = 0, t = 0;
        int lines = 0;
        if ((error = QVTPageGetTextObjects(page, i, 1, &object))) {
            failed |= Said(" text object", error);
            continue;
        }
        /* Printed before the text is read, so a failure continues the same line, as in "object 0:
           text failed:" and its codes. */
        printf(" object %d: ", i);
        if ((error = QVTTextObjectGetText(object, &text))) {
            failed |= Said("text", error);
        } else {
            QVTStrGetChars(text, &chars);
            PutText(chars);
            printf("\n");
        }
        /* Closed only after chars, which was got from it, has been printed. */
        QVTCloseHandle(text);
        if ((error = QVTContentObjectGetRect(object, &l, &b, &r, &t)))
            failed |= Said("  box", error);
        else
            printf("  box %.4f %.4f %.4f %.4f\n", l, b, r, t);
        if ((error = QVTTextObjectGetNumOfLines(object, &lines)))
            failed |= Said("  lines", error);
        else
            failed |= Glyphs(object, lines);
        QVTCloseHandle(object);
    }
    return failed;
}

/* Returns 1 if anything failed in any file, else 0, also when no file is named. Only a failed
   start ends the run early. */
int main(int argc, char** argv)
{
    int i, failed = 0;
    QVTError error = QVTInitialize();
    if (error)
        return Said("QVTInitialize", error);
    for (i = 1; i < argc; ++i) {
        QVTDocument document = NULL;
        int pages = 0, p;
        printf("file %s\n", argv[i]);
        error = QVTDocOpenFromFile(argv[i], 1, 0, 0, NULL, &document, NULL, NULL);
        if (!error)
            error = QVTDocGetNumOfPages(document, &pages);
        if (error) {
            failed |= Said("open", error);
            /* The page count may have failed after the document opened, so this path has to close
               it too. */
            QVTCloseHandle(document);
            continue;
        }
        /* Pages are numbered from 1, while objects, lines and glyphs count from 0. */
        for (p = 1; p <= pages; ++p) {
            QVTPage page = NULL;
            printf("page %d\n", p);
            if ((error = QVTDocGetPages(document, p, 1, &page)))
                failed |= Said(" page", error);
            else
                failed |= Page(page);
            QVTCloseHandle(page);
        }
        /* Handles go from the inside out: objects, then their page, then the document, all before
           the library is stopped. */
        QVTCloseHandle(document);
    }
    QVTUninitialize();
    return failed;
}
