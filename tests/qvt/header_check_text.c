/*
 * Compiled as C: the text-object and document-font functions are declared
 * with C-compatible signatures. Each is called with a NULL first handle and
 * must return an error object with code 2.
 */
#include "qvt.h"

#include <stddef.h>

/* Makes 26 calls on text objects and document fonts that are NULL, then examines the results in
   its own loop instead of the shared check. The loop reads each error's code, closes the error and
   stops at the first result that is missing or has another code. The position returned counts from
   1, so 22 means QVTPDFFontGetFormat, the first of the font calls. */
int QvtTextHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtTextHeaderCheckRun(void)
{
    double v = 0;
    int value = 0;
    QVTBool yes = 0;
    QVTString string = NULL;
    QVTPDFFont font = NULL;
    /* Zeroed buffers for the character and code outputs of QVTTextObjectGetGlyph; the other calls
       do not use them. */
    wchar_t text[5] = {0};
    unsigned char code[4] = {0};
    QVTError errors[40];
    int n = 0;
    int i;

    errors[n++] = QVTTextObjectGetText(NULL, &string);
    errors[n++] = QVTTextObjectSetText(NULL, L"a");
    errors[n++] = QVTTextObjectGetPDFFont(NULL, &font);
    /* font is expected to be NULL still, since the getter before it had no text object to ask. */
    errors[n++] = QVTTextObjectSetPDFFont(NULL, font);
    errors[n++] = QVTTextObjectGetFontSize(NULL, &v);
    errors[n++] = QVTTextObjectSetFontSize(NULL, 12);
    errors[n++] = QVTTextObjectGetNumOfLines(NULL, &value);
    errors[n++] = QVTTextObjectAddLine(NULL, 0);
    errors[n++] = QVTTextObjectRemoveLine(NULL, 0);
    errors[n++] = QVTTextObjectGetLineText(NULL, 0, &string);
    errors[n++] = QVTTextObjectSetLineText(NULL, 0, L"a");
    errors[n++] = QVTTextObjectGetLineOffset(NULL, 0, &v, &v);
    errors[n++] = QVTTextObjectSetLineOffset(NULL, 1, 0, -12);
    errors[n++] = QVTTextObjectGetNumOfGlyphs(NULL, 0, &value);
    errors[n++] = QVTTextObjectGetGlyph(NULL, 0, 0, text, code, &value, &v, &v, &v, &v, &v, &v, &v);
    errors[n++] = QVTTextObjectAddGlyph(NULL, 0, 0, L"a", NULL, 0);
    errors[n++] = QVTTextObjectRemoveGlyph(NULL, 0, 0);
    errors[n++] = QVTTextObjectGetGlyphOffset(NULL, 0, 0, &v);
    errors[n++] = QVTTextObjectSetGlyphOffset(NULL, 0, 0, 1, 0);
    errors[n++] = QVTTextObjectAlign(NULL, 0);
    errors[n++] = QVTTextObjectSetLineSpacing(NULL, 1);
    errors[n++] = QVTPDFFontGetFormat(NULL, &value);
    errors[n++] = QVTPDFFontGetBaseName(NULL, &string);
    errors[n++] = QVTPDFFontGetBoundingBox(NULL, &v, &v, &v, &v);
    errors[n++] = QVTPDFFontGetSysMatch(NULL, &string, &string);
    errors[n++] = QVTPDFFontIsEmbedded(NULL, &yes);
    for (i = 0; i < n; ++i) {
        /* Starting from 0 makes a code that could not be read count as a mismatch. The name
           differs from the byte buffer code declared above. */
        QVTErrorCode code2 = 0;
        if (errors[i] == NULL)
            return i + 1;
        /* The code has to be read before the handle is closed on the next line. */
        QVTErrGetCode(errors[i], 0, &code2);
        QVTCloseHandle(errors[i]);
        if (code2 != 2)
            return i + 1;
    }
    return 0;
}
