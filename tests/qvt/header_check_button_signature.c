/*
 * Compiled as C: the check-box, radio-button, signature-field and
 * signature-status functions are declared with C-compatible signatures. Each
 * is called with a NULL handle and must return an error object with code 2.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Stores the errors of 30 calls on buttons, signature fields and signature status objects in one
   array and has QvtHeaderCheckWrongParam judge them. The result depends on that helper alone: its
   non-zero answer is returned, otherwise 0. The output variables only supply addresses of the
   right types and are not examined afterwards. */
int QvtButtonSignatureHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtButtonSignatureHeaderCheckRun(void)
{
    QVTBool flag = 0;
    QVTString text = NULL;
    QVTMemory memory = NULL;
    QVTField field = NULL;
    QVTSigStatus status = NULL;
    /* Eight integers, because the signing time call below needs eight separate addresses; the
       other calls use just the first. The array is not initialised, and its contents are never
       read here. */
    int v[8];
    /* Holds up to 40 errors, of which 30 are used. */
    QVTError errors[40];
    int n = 0;
    int i;

    errors[n++] = QVTCheckBoxFieldIsChecked(NULL, &flag);
    errors[n++] = QVTCheckBoxFieldSetChecked(NULL, 1);
    errors[n++] = QVTCheckBoxFieldIsDefaultChecked(NULL, &flag);
    errors[n++] = QVTCheckBoxFieldSetDefaultChecked(NULL, 1);
    errors[n++] = QVTCheckBoxFieldGetExportedValue(NULL, &text);
    errors[n++] = QVTCheckBoxFieldSetExportedValue(NULL, L"Yes");
    /* The array name decays to the address of its first element, so v serves as an ordinary
       pointer to one int. */
    errors[n++] = QVTCheckBoxFieldGetNumOfGroupCheckBoxes(NULL, v);
    errors[n++] = QVTCheckBoxFieldGetGroupCheckBoxes(NULL, 0, 1, &field);
    errors[n++] = QVTCheckBoxFieldGetAllGroupCheckBoxes(NULL, &memory);
    errors[n++] = QVTRadioButtonFieldIsChecked(NULL, &flag);
    errors[n++] = QVTRadioButtonFieldSetChecked(NULL, 1);
    errors[n++] = QVTRadioButtonFieldIsDefaultChecked(NULL, &flag);
    errors[n++] = QVTRadioButtonFieldSetDefaultChecked(NULL, 1);
    errors[n++] = QVTRadioButtonFieldGetExportedValue(NULL, &text);
    errors[n++] = QVTRadioButtonFieldSetExportedValue(NULL, L"1");
    errors[n++] = QVTRadioButtonFieldGetNumOfGroupRadioButtons(NULL, v);
    errors[n++] = QVTRadioButtonFieldGetGroupRadioButtons(NULL, 0, 1, &field);
    errors[n++] = QVTRadioButtonFieldGetAllGroupRadioButtons(NULL, &memory);
    /* The file name is a narrow string, unlike the wide literals passed as exported values. The
       two pointer types are not interchangeable in C, so the call also checks which kind is
       declared. */
    errors[n++] = QVTSignatureFieldSign(NULL, NULL, "id.p12", NULL);
    errors[n++] = QVTSignatureFieldGetStatus(NULL, &status, NULL, NULL);
    errors[n++] = QVTSigStatusIsValid(NULL, &flag);
    errors[n++] = QVTSigStatusHasBeenUpdatedSinceSign(NULL, &flag);
    errors[n++] = QVTSigStatusGetName(NULL, &text);
    /* v to v + 7 are the addresses of all eight elements. v + 7 is the last, so the array must not
       be made shorter. */
    errors[n++] = QVTSigStatusGetSignDateTime(NULL, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6, v + 7, &flag);
    errors[n++] = QVTSigStatusGetNumOfCerts(NULL, v);
    errors[n++] = QVTSigStatusGetCertName(NULL, 0, &text);
    errors[n++] = QVTSigStatusGetCertNumOfErrors(NULL, 0, v);
    errors[n++] = QVTSigStatusGetCertErrors(NULL, 0, 0, v);
    errors[n++] = QVTSigStatusGetCertNumOfInfos(NULL, 0, v);
    errors[n++] = QVTSigStatusGetCertInfos(NULL, 0, 0, v);
    /* Passing n and not the array size keeps the ten unset slots out of the check. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    return 0;
}
