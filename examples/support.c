/* What the example programs share; see support.h. */
#include "support.h"

int PutUTF8(const wchar_t* text, FILE* out)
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

/* Writes the text of a string handle to stderr up to its first line end
 * (all of it when `line` is 0), then closes the handle. Data may come from
 * the file: control characters are written as "?", so that none reaches
 * the terminal, and characters that are no Unicode are left out. */
static void PutString(QVTString string, int line)
{
    const wchar_t* chars = NULL;
    QVTStrGetChars(string, &chars);
    for (; chars && *chars && !(line && *chars == L'\n'); ++chars) {
        const unsigned long c = (unsigned long)(unsigned int)*chars;
        const wchar_t one[2] = {c < 0x20 || (c >= 0x7F && c < 0xA0) ? L'?' : *chars, L'\0'};
        PutUTF8(one, stderr);
    }
    QVTCloseHandle(string);
}

int Fail(const char* what, QVTError error)
{
    QVTString description = NULL;
    int count = 0, i;

    /* The multi-line description opens with the plain sentence alone. */
    fprintf(stderr, "%s failed: ", what);
    QVTErrGetDesc(error, 0, &description);
    PutString(description, 1);
    fprintf(stderr, "\n");
    QVTErrGetNumOfEntries(error, &count);
    for (i = 0; i < count; ++i) {
        QVTErrorCode code = 0;
        QVTString data[4] = {NULL, NULL, NULL, NULL};
        int given = 0, k;
        QVTErrGetCode(error, i, &code);
        for (k = 0; k < 4; ++k) {
            QVTErrGetData(error, i, k, &data[k]);
            if (data[k])
                given = k + 1;
        }
        fprintf(stderr, "  error %d", code);
        for (k = 0; k < given; ++k) {
            fprintf(stderr, k == 0 ? ", data \"" : ", \"");
            if (data[k])
                PutString(data[k], 0);
            fprintf(stderr, "\"");
        }
        fprintf(stderr, "\n");
    }
    QVTCloseHandle(error);
    return 1;
}
