/*
 * Compiled as C: the common field functions and the text box functions are
 * declared with C-compatible signatures and take every typed field name.
 * Each is called with a NULL field (or array) and must return an error object
 * with code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Runs 44 field and text box calls that must be refused, collects their error objects in order and
   lets QvtHeaderCheckWrongParam judge and close them. A second stage then looks at the handle
   outputs, which start as NULL and must still be NULL. The result therefore has three forms: 0 for
   success, 1 to 44 for a call with the wrong outcome, and 45 for an output handle that was
   written. */
int QvtFieldsHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtFieldsHeaderCheckRun(void)
{
    double d = 0;
    int value = 0;
    QVTBool flag = 0;
    QVTPage page = NULL;
    QVTString text = NULL;
    QVTPDFFont font = NULL;
    QVTMemory memory = NULL;
    QVTBitmap bitmap = NULL;
    QVTTextBoxField textBox = NULL;
    QVTCheckBoxField checkBox = NULL;
    QVTSignatureField signature = NULL;
    /* Two entries, to agree with the count of 2 given to QVTFieldSetBorderDashPattern. */
    const double pattern[] = {0, 3};
    QVTError errors[48];
    int n = 0;
    int i;

    errors[n++] = QVTDeleteFields(NULL, 1);
    /* A check box handle is passed here, and a signature handle in the next call, where a field of
       any type is accepted. The point is that C takes them without a cast; at run time they are
       NULL like the literal ones. */
    errors[n++] = QVTFieldGetType(checkBox, &value);
    errors[n++] = QVTFieldGetPage(signature, &page);
    errors[n++] = QVTFieldGetPageNo(NULL, &value);
    errors[n++] = QVTFieldGetName(NULL, &text);
    errors[n++] = QVTFieldGetPartialName(NULL, &text);
    errors[n++] = QVTFieldSetPartialName(NULL, L"a");
    errors[n++] = QVTFieldGetAltName(NULL, &text);
    errors[n++] = QVTFieldSetAltName(NULL, L"a");
    errors[n++] = QVTFieldGetMappingName(NULL, &text);
    errors[n++] = QVTFieldSetMappingName(NULL, L"a");
    errors[n++] = QVTFieldGetRect(NULL, &d, &d, &d, &d);
    errors[n++] = QVTFieldSetRect(NULL, 0, 0, 1, 1);
    errors[n++] = QVTFieldGetRotation(NULL, &value);
    errors[n++] = QVTFieldSetRotation(NULL, 90);
    errors[n++] = QVTFieldGetFlag(NULL, QVT_FIELD_FLAG_READ_ONLY, &flag);
    errors[n++] = QVTFieldSetFlag(NULL, QVT_FIELD_FLAG_COMMIT_ON_SEL_CHANGE, 1);
    errors[n++] = QVTFieldGetTextQuadding(NULL, &value);
    errors[n++] = QVTFieldSetTextQuadding(NULL, 1);
    errors[n++] = QVTFieldGetPDFFont(NULL, &font);
    /* font has not been filled by the call before, so the field and the font are both NULL here. */
    errors[n++] = QVTFieldSetPDFFont(NULL, font);
    errors[n++] = QVTFieldGetFontSize(NULL, &d);
    errors[n++] = QVTFieldSetFontSize(NULL, 12);
    errors[n++] = QVTFieldGetFontColor(NULL, &d, &d, &d);
    errors[n++] = QVTFieldSetFontColor(NULL, 0, 0, 0);
    errors[n++] = QVTFieldGetBorderStyle(NULL, &value);
    errors[n++] = QVTFieldSetBorderStyle(NULL, 1);
    errors[n++] = QVTFieldGetBorderColor(NULL, &d, &d, &d, &flag);
    errors[n++] = QVTFieldSetBorderColor(NULL, 0, 0, 0, 0);
    errors[n++] = QVTFieldGetBorderWidth(NULL, &d);
    errors[n++] = QVTFieldSetBorderWidth(NULL, 1);
    errors[n++] = QVTFieldGetBorderDashPattern(NULL, &memory);
    errors[n++] = QVTFieldSetBorderDashPattern(NULL, pattern, 2);
    errors[n++] = QVTFieldGetBGColor(NULL, &d, &d, &d, &flag);
    errors[n++] = QVTFieldSetBGColor(NULL, 0, 0, 0, 1);
    errors[n++] = QVTFieldHasValue(NULL, &flag);
    errors[n++] = QVTFieldReset(NULL);
    errors[n++] = QVTFieldRender(NULL, 1, 1, 1, 2, NULL, 0, 0, 1, 1, 0, 0, 0, &bitmap);
    errors[n++] = QVTTextBoxFieldGetText(textBox, &text);
    errors[n++] = QVTTextBoxFieldSetText(textBox, L"a");
    errors[n++] = QVTTextBoxFieldGetDefaultText(NULL, &text);
    errors[n++] = QVTTextBoxFieldSetDefaultText(NULL, L"a");
    errors[n++] = QVTTextBoxFieldGetMaxLen(NULL, &value);
    errors[n++] = QVTTextBoxFieldSetMaxLen(NULL, 5);
    /* Must come before the output test below, since n + 1 is to be returned only when the calls
       themselves gave the right codes. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* The handle outputs are shared by several calls, so a changed one shows that something was
       written but not by which call. n is 44 here, and 45 cannot be mistaken for a call's
       position. */
    if (page != NULL || text != NULL || font != NULL || memory != NULL || bitmap != NULL)
        return n + 1;
    return 0;
}
