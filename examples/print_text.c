/*
 * Prints the text of every page of a PDF, one text object a line.
 *
 *     qvt-print-text input.pdf
 *
 * The library's strings are wide (wchar_t) text; they are printed as UTF-8,
 * whatever locale the program runs in. Text that cannot be printed ends the
 * program with a message and status 1.
 */
#include <stdio.h>

#include "qvt.h"

static int Fail(const char* what, QVTError error)
{
    int code = 0;
    QVTErrGetCode(error, 0, &code);
    fprintf(stderr, "%s failed with error %d\n", what, code);
    QVTCloseHandle(error);
    return 1;
}

/* Writes wide text as UTF-8, whatever the locale; 0 when a character is no
 * Unicode scalar value or the write fails. */
static int PutUTF8(const wchar_t* text, FILE* out)
{
    for (; *text; ++text) {
        const unsigned long c = (unsigned long)(unsigned int)*text;
        unsigned char bytes[4];
        size_t n = 0;
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return 0;
        if (c < 0x80) {
            bytes[n++] = (unsigned char)c;
        } else if (c < 0x800) {
            bytes[n++] = (unsigned char)(0xC0 | (c >> 6));
            bytes[n++] = (unsigned char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[n++] = (unsigned char)(0xE0 | (c >> 12));
            bytes[n++] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = (unsigned char)(0x80 | (c & 0x3F));
        } else {
            bytes[n++] = (unsigned char)(0xF0 | (c >> 18));
            bytes[n++] = (unsigned char)(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = (unsigned char)(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = (unsigned char)(0x80 | (c & 0x3F));
        }
        if (fwrite(bytes, 1, n, out) != n)
            return 0;
    }
    return 1;
}

/* Prints each text object of `page`; 0 on success. */
static int PrintPage(QVTPage page)
{
    int count = 0, i;
    QVTError error = QVTPageGetNumOfTextObjects(page, &count);
    if (error)
        return Fail("QVTPageGetNumOfTextObjects", error);
    for (i = 0; i < count; ++i) {
        QVTTextObject object = NULL;
        QVTString text = NULL;
        const wchar_t* chars = NULL;
        if ((error = QVTPageGetTextObjects(page, i, 1, &object)))
            return Fail("QVTPageGetTextObjects", error);
        error = QVTTextObjectGetText(object, &text);
        QVTCloseHandle(object);
        if (error)
            return Fail("QVTTextObjectGetText", error);
        QVTStrGetChars(text, &chars);
        if (!PutUTF8(chars ? chars : L"", stdout)) {
            fprintf(stderr, "text object %d cannot be printed\n", i);
            QVTCloseHandle(text);
            return 1;
        }
        printf("\n");
        QVTCloseHandle(text);
    }
    return 0;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTError error;
    int pages = 0, number, status = 0;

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
        status = PrintPage(page);
        QVTCloseHandle(page);
    }
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
