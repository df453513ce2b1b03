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
 * PutUTF8 (support.c), whatever locale the program runs in.
 */
#define _DEFAULT_SOURCE /* mkdtemp */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <qvt/qvt.h>

#include "support.h"

/* Prints one information entry; an empty entry has no string. */
static int PrintEntry(QVTDocument document, const char* name, QVTError (*get)(QVTDocument, QVTString*))
{
    QVTString text = NULL;
    const wchar_t* chars = NULL;
    QVTError error = get(document, &text);
    if (error) {
        Fail("reading the document information", error);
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
        Fail("QVTDocOpenFromFile", error);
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
        Fail("QVTDocGetNumOfPages", error);
    }
    if (ok) {
        error = QVTDocSaveToFile(document, copy, NULL, NULL);
        if (error) {
            Fail("QVTDocSaveToFile", error);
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

    if (error)
        return Fail("QVTInitialize", error);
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
            Fail("creating the sample", error);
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
