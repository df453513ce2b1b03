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

/* The signing and form-field-list functions refuse a null document. */
static int SigningAndFieldListsRefuseNull(void)
{
    QVTError errors[28];
    QVTMemory memory = NULL;
    QVTField field = NULL;
    QVTBool flag = 0;
    int count = 0;
    int i;

    errors[0] = QVTDocGetNumOfSignatures(NULL, &count, NULL, NULL);
    errors[1] = QVTDocGetSignatures(NULL, &field, NULL, NULL);
    errors[2] = QVTDocCheckCertificate(NULL, "x.p12", NULL, &flag);
    errors[3] = QVTDocSign(NULL, NULL, 1, 0, 0, 1, 1, "x.p12", NULL, NULL);
    errors[4] = QVTDocGetNumOfFields(NULL, &count);
    errors[5] = QVTDocGetFields(NULL, 0, 1, &field);
    errors[6] = QVTDocGetAllFields(NULL, &memory);
    errors[7] = QVTDocGetNumOfTextBoxFields(NULL, &count);
    errors[8] = QVTDocGetTextBoxFields(NULL, 0, 1, &field);
    errors[9] = QVTDocGetAllTextBoxFields(NULL, &memory);
    errors[10] = QVTDocGetNumOfComboBoxFields(NULL, &count);
    errors[11] = QVTDocGetComboBoxFields(NULL, 0, 1, &field);
    errors[12] = QVTDocGetAllComboBoxFields(NULL, &memory);
    errors[13] = QVTDocGetNumOfListBoxFields(NULL, &count);
    errors[14] = QVTDocGetListBoxFields(NULL, 0, 1, &field);
    errors[15] = QVTDocGetAllListBoxFields(NULL, &memory);
    errors[16] = QVTDocGetNumOfCheckBoxFields(NULL, &count);
    errors[17] = QVTDocGetCheckBoxFields(NULL, 0, 1, &field);
    errors[18] = QVTDocGetAllCheckBoxFields(NULL, &memory);
    errors[19] = QVTDocGetNumOfRadioButtonFields(NULL, &count);
    errors[20] = QVTDocGetRadioButtonFields(NULL, 0, 1, &field);
    errors[21] = QVTDocGetAllRadioButtonFields(NULL, &memory);
    errors[22] = QVTDocGetNumOfPushButtonFields(NULL, &count);
    errors[23] = QVTDocGetPushButtonFields(NULL, 0, 1, &field);
    errors[24] = QVTDocGetAllPushButtonFields(NULL, &memory);
    errors[25] = QVTDocGetNumOfSignatureFields(NULL, &count);
    errors[26] = QVTDocGetSignatureFields(NULL, 0, 1, &field);
    errors[27] = QVTDocGetAllSignatureFields(NULL, &memory);
    for (i = 0; i < 28; ++i) {
        QVTErrorCode code = -1;
        QVTErrGetCode(errors[i], 0, &code);
        QVTCloseHandle(errors[i]);
        if (code != 2)
            return i + 1;
    }
    return 0;
}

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
    QVTDestination destination = NULL;
    QVTAction action = NULL;

    if (QVTInitialize() != NULL)
        return 1;
    second = QVTInitialize();
    if (second == NULL)
        return 2;

    QVTErrGetNumOfEntries(second, &count);
    if (count != 1)
        return 3;
    QVTErrGetCode(second, 0, &code);
    if (code != QVT_ERR_ALREADY_INITIALIZED)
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

    if (SigningAndFieldListsRefuseNull() != 0)
        return 15;
    /* The open action refuses a NULL document. */
    error = QVTDocGetOpenAction(NULL, &destination, &action);
    if (error == NULL || destination != NULL || action != NULL)
        return 16;
    QVTCloseHandle(error);
    error = QVTDocSetOpenAction(NULL, NULL, NULL);
    if (error == NULL)
        return 17;
    QVTCloseHandle(error);

    QVTUninitialize();
    QVTUninitialize();
    QVTCloseHandle(NULL);
    return 0;
}
