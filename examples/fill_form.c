/*
 * Fills the text fields of a PDF form by name and saves the filled copy.
 *
 *     qvt-fill-form input.pdf output.pdf NAME=VALUE...
 *
 * Names are full field names ("address.city"); the output must not exist.
 * Arguments are UTF-8 and so is what the program prints, whatever the
 * locale. Nothing filled is a failure: no output is saved and the status
 * is 1.
 */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include <qvt/qvt.h>

#include "support.h"

/* The wide text of UTF-8 bytes, whatever the locale, into `out` of `size`
 * characters; 0 for bytes that are not UTF-8 or do not fit. */
static int FromUTF8(const char* bytes, wchar_t* out, size_t size)
{
    const unsigned char* at = (const unsigned char*)bytes;
    size_t n = 0;
    while (*at) {
        unsigned long c = *at++;
        int more = c < 0x80 ? 0 : c < 0xC2 ? -1 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF5 ? 3 : -1;
        /* The least value of each length: longer forms are not UTF-8. */
        const unsigned long least = more == 2 ? 0x800 : more == 3 ? 0x10000 : 0;
        if (more < 0)
            return 0;
        c &= more == 0 ? 0x7F : more == 1 ? 0x1F : more == 2 ? 0x0F : 0x07;
        for (; more > 0; --more) {
            if ((*at & 0xC0) != 0x80)
                return 0;
            c = (c << 6) | (*at++ & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || n + 1 >= size)
            return 0;
        out[n++] = (wchar_t)c;
    }
    out[n] = L'\0';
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
        /* The arguments are UTF-8; the library's text is wide. */
        wchar_t* value;
        if (!FromUTF8(argv[i], argument, 1024) || !(value = wcschr(argument, L'=')))
            continue;
        *value++ = L'\0';
        if (wcscmp(argument, chars) == 0 && !(error = QVTTextBoxFieldSetText(field, value))) {
            PutUTF8(chars, stdout);
            printf(" = ");
            PutUTF8(value, stdout);
            printf("\n");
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

    if (argc < 4) {
        fprintf(stderr, "usage: %s input.pdf output.pdf NAME=VALUE...\n", argv[0]);
        return 2;
    }
    for (i = 3; i < argc; ++i) {
        wchar_t argument[1024];
        if (!FromUTF8(argv[i], argument, 1024) || !wcschr(argument, L'=')) {
            fprintf(stderr, "%s: the argument \"%s\" is not NAME=VALUE in UTF-8\n", argv[0], argv[i]);
            return 2;
        }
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
    if (!status && filled == 0) {
        fprintf(stderr, "no text field of %s has a name given; nothing saved\n", argv[1]);
        status = 1;
    }
    if (!status && (error = QVTDocSaveToFile(document, argv[2], NULL, NULL)))
        status = Fail("QVTDocSaveToFile", error);
    if (!status)
        printf("%d widget%s filled, saved as %s\n", filled, filled == 1 ? "" : "s", argv[2]);
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
