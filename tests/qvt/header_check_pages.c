/*
 * Compiled as C: the page and bitmap functions are declared with
 * C-compatible signatures. Each is called with a NULL page or bitmap and
 * must return an error object with code 2.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Calls 57 page and bitmap functions without a page or bitmap, storing the error objects in call
   order. QvtHeaderCheckWrongParam turns them into 0 or the position of the first wrong one and
   closes them. If the codes are right, the pointer outputs are examined as well, and 58 is
   returned when one is no longer NULL. The page calls come first, and the bitmap calls start at
   position 48. */
int QvtPagesHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtPagesHeaderCheckRun(void)
{
    double l = 0, b = 0, r = 0, t = 0;
    int value = 0;
    const unsigned char* bytes = NULL;
    QVTField field = NULL;
    QVTMemory memory = NULL;
    QVTDestination destination = NULL;
    QVTBitmap bitmap = NULL;
    /* 57 of the 64 slots are filled. The unused ones are never set, which is why n and not the
       array size is handed on. */
    QVTError errors[64];
    int n = 0;
    int i;

    /* Four separate variables keep the left, bottom, right and top addresses distinct; the five
       box getters reuse them, since none should store a value. */
    errors[n++] = QVTPageGetMediaBox(NULL, &l, &b, &r, &t);
    errors[n++] = QVTPageGetCropBox(NULL, &l, &b, &r, &t);
    errors[n++] = QVTPageGetBleedBox(NULL, &l, &b, &r, &t);
    errors[n++] = QVTPageGetTrimBox(NULL, &l, &b, &r, &t);
    errors[n++] = QVTPageGetArtBox(NULL, &l, &b, &r, &t);
    errors[n++] = QVTPageSetMediaBox(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageSetCropBox(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageSetBleedBox(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageSetTrimBox(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageSetArtBox(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageGetRotation(NULL, &value);
    errors[n++] = QVTPageSetRotation(NULL, 90);
    errors[n++] = QVTPageScale(NULL, 2, 2);
    errors[n++] = QVTPageRedactContent(NULL, 0, 0, 1, 1);
    errors[n++] = QVTPageRender(NULL, 1, 1, 1, 2, NULL, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, &bitmap, NULL, NULL);
    /* From here the calls form eight groups of three, positions 16 to 39: the count, a range and
       the whole list, for fields in general and then for seven field types. Position 22, for
       example, is QVTPageGetNumOfComboBoxFields. */
    errors[n++] = QVTPageGetNumOfFields(NULL, &value);
    errors[n++] = QVTPageGetFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfTextBoxFields(NULL, &value);
    /* The variable for a general field is used for the typed getters and creators too, so this
       also shows that C accepts its address there. */
    errors[n++] = QVTPageGetTextBoxFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllTextBoxFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfComboBoxFields(NULL, &value);
    errors[n++] = QVTPageGetComboBoxFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllComboBoxFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfListBoxFields(NULL, &value);
    errors[n++] = QVTPageGetListBoxFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllListBoxFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfCheckBoxFields(NULL, &value);
    errors[n++] = QVTPageGetCheckBoxFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllCheckBoxFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfRadioButtonFields(NULL, &value);
    errors[n++] = QVTPageGetRadioButtonFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllRadioButtonFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfPushButtonFields(NULL, &value);
    errors[n++] = QVTPageGetPushButtonFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllPushButtonFields(NULL, &memory);
    errors[n++] = QVTPageGetNumOfSignatureFields(NULL, &value);
    errors[n++] = QVTPageGetSignatureFields(NULL, 0, 1, &field);
    errors[n++] = QVTPageGetAllSignatureFields(NULL, &memory);
    errors[n++] = QVTPageCreateTextBoxField(NULL, L"a", 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateComboBoxField(NULL, L"a", 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateListBoxField(NULL, L"a", 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreatePushButtonField(NULL, L"a", 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateSignatureField(NULL, L"a", 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateCheckBoxField(NULL, L"a", NULL, 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateRadioButtonField(NULL, L"a", NULL, 0, 0, 1, 1, &field);
    errors[n++] = QVTPageCreateExplicitDest(NULL, 1, 0, 0, 0, 0, 1, &destination);
    errors[n++] = QVTBitmapGetLen(NULL, &value);
    errors[n++] = QVTBitmapGetBytes(NULL, &bytes);
    errors[n++] = QVTBitmapGetWidth(NULL, &value);
    errors[n++] = QVTBitmapGetStride(NULL, &value);
    errors[n++] = QVTBitmapGetHeight(NULL, &value);
    errors[n++] = QVTBitmapGetColorModel(NULL, &value);
    errors[n++] = QVTBitmapGetColorSpace(NULL, &value);
    errors[n++] = QVTBitmapGetBPC(NULL, &value);
    /* The missing bitmap must be refused before the name matters; the test does not look for a
       file afterwards. */
    errors[n++] = QVTBitmapSaveToFile(NULL, "x.png");
    errors[n++] = QVTBitmapSaveToMemory(NULL, 7, &memory);
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* Reached only when the 57 codes were right. The pointers started as NULL, so any other value
       means that a refused call stored a result. */
    if (field != NULL || memory != NULL || destination != NULL || bitmap != NULL || bytes != NULL)
        return n + 1;
    return 0;
}
