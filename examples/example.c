/*
 * Opens a PDF, prints its page count and information, and saves a copy.
 *
 *     qvt-example [input.pdf [copy.pdf]]
 *
 * Without an input the example first creates its own sample in a new folder
 * under /tmp: a document with a title and an author whose first page holds a
 * line of text and a text field named "name", followed by an empty page. The
 * copy goes to copy.pdf when given (an existing file is never overwritten),
 * else into that new folder. The other examples take the sample as input.
 *
 * The library's strings are wide (wchar_t); they are printed as UTF-8 by
 * PutUTF8, whatever locale the program runs in.
 */
#define _DEFAULT_SOURCE /* mkdtemp */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "qvt.h"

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

/* Prints every entry of an error object, then releases it. */
static void PrintError(QVTError error)
{
    int count = 0;
    int i;
    QVTString description = NULL;
    const wchar_t* chars = NULL;

    QVTErrGetNumOfEntries(error, &count);
    for (i = 0; i < count; ++i) {
        QVTErrorCode code = 0;
        QVTErrGetCode(error, i, &code);
        printf("error entry %d: public code %d\n", i, code);
    }
    QVTErrGetDesc(error, 0, &description);
    QVTStrGetChars(description, &chars);
    if (chars && !PutUTF8(chars, stdout))
        printf("(the description cannot be printed)\n");
    QVTCloseHandle(description);
    QVTCloseHandle(error);
}

/* Prints one information entry; an empty entry has no string. */
static int PrintEntry(QVTDocument document, const char* name, QVTError (*get)(QVTDocument, QVTString*))
{
    QVTString text = NULL;
    const wchar_t* chars = NULL;
    QVTError error = get(document, &text);
    if (error) {
        PrintError(error);
        return 0;
    }
    QVTStrGetChars(text, &chars);
    printf("  %-9s ", name);
    if (!PutUTF8(chars ? chars : L"(none)", stdout)) {
        printf("\n");
        fprintf(stderr, "the %s entry cannot be printed\n", name);
        QVTCloseHandle(text);
        return 0;
    }
    printf("\n");
    QVTCloseHandle(text);
    return 1;
}

/* Creates the sample document at `path`. */
static QVTError CreateSample(const char* path)
{
    QVTDocument document = NULL;
    QVTPage page = NULL, second = NULL;
    QVTPDFFont font = NULL;
    QVTTextObject text = NULL;
    QVTTextBoxField field = NULL;
    QVTError error = QVTDocCreate(L"qvt-example", 0, 0, &document);
    if (!error)
        error = QVTDocSetTitle(document, L"Caf\u00e9 menu");
    if (!error)
        error = QVTDocSetAuthor(document, L"The qvt library");
    if (!error)
        error = QVTDocGetPages(document, 1, 1, &page);
    /* Helvetica (standard font 4) at 24 points, 72 points in from the top left. */
    if (!error)
        error = QVTDocAddFontStandard(document, 4, &font);
    if (!error)
        error = QVTPageCreateTextObject(page, NULL, 1, 0, 0, 1, 72, 700, L"Soup of the day: caf\u00e9", font, 24,
                                        &text);
    if (!error)
        error = QVTPageCreateTextBoxField(page, L"name", 72, 600, 372, 630, &field);
    if (!error)
        error = QVTDocCreatePage(document, 2, &second);
    QVTCloseHandle(field);
    QVTCloseHandle(text);
    QVTCloseHandle(font);
    QVTCloseHandle(second);
    QVTCloseHandle(page);
    if (!error)
        error = QVTDocSaveToFile(document, path, NULL, NULL);
    QVTCloseHandle(document);
    return error;
}

static int Run(const char* input, const char* copy)
{
    QVTDocument document = NULL;
    QVTError error = QVTDocOpenFromFile(input, 1, 0, 0, NULL, &document, NULL, NULL);
    int pages = 0;
    int ok;

    if (error) {
        printf("%s did not open:\n", input);
        PrintError(error);
        return 0;
    }
    error = QVTDocGetNumOfPages(document, &pages);
    ok = !error;
    if (ok) {
        printf("%s: %d page%s\n", input, pages, pages == 1 ? "" : "s");
        ok = PrintEntry(document, "Title:", QVTDocGetTitle) && PrintEntry(document, "Author:", QVTDocGetAuthor) &&
             PrintEntry(document, "Subject:", QVTDocGetSubject) &&
             PrintEntry(document, "Keywords:", QVTDocGetKeywords) && PrintEntry(document, "Creator:", QVTDocGetCreator);
    } else {
        PrintError(error);
    }
    if (ok) {
        error = QVTDocSaveToFile(document, copy, NULL, NULL);
        if (error) {
            printf("the copy was not saved:\n");
            PrintError(error);
            ok = 0;
        } else {
            printf("saved a copy as %s\n", copy);
        }
    }
    QVTCloseHandle(document);
    return ok;
}

int main(int argc, char** argv)
{
    char folder[] = "/tmp/qvt-example-XXXXXX";
    char sample[sizeof folder + 16];
    char copy[4096];
    const char* input = argc > 1 ? argv[1] : NULL;
    int ok;
    QVTError error;

    error = QVTInitialize();

    if (error) {
        printf("the library did not start:\n");
        PrintError(error);
        return 1;
    }
    if (!input || argc < 3) {
        if (!mkdtemp(folder)) {
            perror("mkdtemp");
            QVTUninitialize();
            return 1;
        }
    }
    if (!input) {
        snprintf(sample, sizeof sample, "%s/sample.pdf", folder);
        error = CreateSample(sample);
        if (error) {
            printf("the sample was not created:\n");
            PrintError(error);
            QVTUninitialize();
            return 1;
        }
        printf("created the sample %s\n", sample);
        input = sample;
    }
    if (argc > 2)
        snprintf(copy, sizeof copy, "%s", argv[2]);
    else
        snprintf(copy, sizeof copy, "%s/copy.pdf", folder);

    ok = Run(input, copy);
    QVTUninitialize();
    return ok ? 0 : 1;
}
