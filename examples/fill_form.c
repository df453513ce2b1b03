/*
 * Fills the text fields of a PDF form by name and saves the filled copy.
 *
 *     qvt-fill-form input.pdf output.pdf NAME=VALUE...
 *
 * Names are full field names ("address.city"); the output must not exist.
 */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "qvt.h"

static int Fail(const char* what, QVTError error)
{
    int code = 0;
    QVTErrGetCode(error, 0, &code);
    fprintf(stderr, "%s failed with error %d\n", what, code);
    QVTCloseHandle(error);
    return 1;
}

/* Sets the text of `field` from the argument that names it. */
static QVTError Fill(QVTField field, int argc, char** argv, int* filled)
{
    QVTString name = NULL;
    const wchar_t* chars = NULL;
    wchar_t argument[1024];
    int type = -1, i;
    QVTError error = QVTFieldGetType(field, &type);
    if (error || type != QVT_FIELD_TEXT_BOX || (error = QVTFieldGetName(field, &name)))
        return error;
    QVTStrGetChars(name, &chars);
    for (i = 3; i < argc && chars && !error; ++i) {
        /* The arguments are in the locale's encoding; the library's text is wide. */
        wchar_t* value;
        if (mbstowcs(argument, argv[i], 1024) >= 1024 || !(value = wcschr(argument, L'=')))
            continue;
        *value++ = L'\0';
        if (wcscmp(argument, chars) == 0 && !(error = QVTTextBoxFieldSetText(field, value))) {
            printf("%ls = %ls\n", chars, value);
            ++*filled;
        }
    }
    QVTCloseHandle(name);
    return error;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTError error;
    int count = 0, i, filled = 0, status = 0;

    setlocale(LC_ALL, "");
    if (argc < 4) {
        fprintf(stderr, "usage: %s input.pdf output.pdf NAME=VALUE...\n", argv[0]);
        return 2;
    }
    if ((error = QVTInitialize()))
        return Fail("QVTInitialize", error);
    if ((error = QVTDocOpenFromFile(argv[1], 1, 0, 0, NULL, &document, NULL, NULL)))
        status = Fail("QVTDocOpenFromFile", error);
    else if ((error = QVTDocGetNumOfFields(document, &count)))
        status = Fail("QVTDocGetNumOfFields", error);
    /* One entry per widget: a field with two widgets is met, and set, twice. */
    for (i = 0; !status && i < count; ++i) {
        QVTField field = NULL;
        if ((error = QVTDocGetFields(document, i, 1, &field)) || (error = Fill(field, argc, argv, &filled)))
            status = Fail("filling the fields", error);
        QVTCloseHandle(field);
    }
    if (!status && (error = QVTDocSaveToFile(document, argv[2], NULL, NULL)))
        status = Fail("QVTDocSaveToFile", error);
    if (!status)
        printf("%d widget%s filled, saved as %s\n", filled, filled == 1 ? "" : "s", argv[2]);
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
