/*
 * Prints the text of every page of a PDF, one text object a line.
 *
 *     qvt-print-text input.pdf
 *
 * The library's strings are wide (wchar_t) text: printing them with %ls needs
 * the user's locale, set once with setlocale.
 */
#include <locale.h>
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
        printf("%ls\n", chars ? chars : L"");
        QVTCloseHandle(text);
    }
    return 0;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTError error;
    int pages = 0, number, status = 0;

    setlocale(LC_ALL, "");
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
