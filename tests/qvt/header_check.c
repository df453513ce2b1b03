/*
 * Compiled as C: the public header must stand alone in C, and every function
 * it declares must exist in the library with a C-compatible signature. Each
 * declared function is called here; ExportsTest checks that the library
 * exports exactly these names.
 */
#include "qvt.h"

#include <wchar.h>

/* Returns 0 when every call behaved as documented, else the number of the
 * first failed step. The library must be stopped on entry; it is stopped on
 * return. */
int QvtHeaderCheckRun(void);

int QvtHeaderCheckRun(void)
{
    QVTError error;
    QVTError second;
    QVTString text = NULL;
    QVTMemory notMemory;
    const wchar_t* chars = NULL;
    const unsigned char* bytes = NULL;
    QVTErrorCode code = -1;
    QVTBool oneLine = 1;
    int count = -1;
    int line = -1;
    int length = -1;

    if (QVTInitialize() != NULL)
        return 1;
    second = QVTInitialize();
    if (second == NULL)
        return 2;

    QVTErrGetNumOfEntries(second, &count);
    if (count != 1)
        return 3;
    QVTErrGetCode(second, 0, &code);
    if (code != 6)
        return 4;
    QVTErrGetLineNo(second, 0, &line);
    if (line <= 0)
        return 5;
    QVTErrGetFunc(second, 0, &text);
    if (text == NULL)
        return 6;
    QVTStrGetChars(text, &chars);
    if (chars == NULL || wcsstr(chars, L"QVTInitialize") == NULL)
        return 7;
    QVTCloseHandle(text);

    text = (QVTString)1; /* an empty data value writes NULL */
    QVTErrGetData(second, 0, 0, &text);
    if (text != NULL)
        return 8;

    QVTErrGetDesc(second, oneLine, &text);
    QVTStrGetLen(text, &length);
    if (length <= 0)
        return 9;

    /* A string handle is not a memory object: an error object comes back. */
    notMemory = text;
    error = QVTMemGetLen(notMemory, &length);
    if (error == NULL)
        return 10;
    QVTCloseHandle(error);
    error = QVTMemGetBytes(notMemory, &bytes);
    if (error == NULL || bytes != NULL)
        return 11;
    QVTCloseHandle(error);

    /* Document bitmaps: NULL arguments give error objects. */
    {
        QVTPDFBitmap bitmap = NULL;
        error = QVTDocAddBitmapFromFile(NULL, NULL, &bitmap);
        if (error == NULL || bitmap != NULL)
            return 12;
        QVTCloseHandle(error);
        error = QVTDocAddBitmapFromMemory(NULL, 1, NULL, 0, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0, NULL, 0, &bitmap);
        if (error == NULL || bitmap != NULL)
            return 13;
        QVTCloseHandle(error);
        error = QVTDocDeletePDFBitmap(NULL, NULL);
        if (error == NULL)
            return 14;
        QVTCloseHandle(error);
    }
    QVTCloseHandle(text);
    QVTCloseHandle(second);

    QVTUninitialize();
    QVTUninitialize();
    QVTCloseHandle(NULL);
    return 0;
}
