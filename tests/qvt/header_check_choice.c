/*
 * Compiled as C: the combo-box, list-box and push-button functions are
 * declared with C-compatible signatures. Each is called with a NULL field
 * and must return an error object with code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Gathers the errors of 28 calls on combo boxes, list boxes and push buttons and passes them to
   QvtHeaderCheckWrongParam, whose non-zero answer becomes the result. The two kinds of choice
   field are called with matching arguments where their functions run in parallel. Finally the
   shared outputs must be NULL or zero still, or 29 is returned. */
int QvtChoiceHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtChoiceHeaderCheckRun(void)
{
    /* Two variables of each type, since the option getters return a pair of results. */
    QVTMemory first = NULL, second = NULL;
    QVTString string = NULL, other = NULL;
    QVTAction action = NULL;
    QVTBitmap bitmap = NULL;
    /* One array fills both text parameters of the option setters, with the count of 1 that fits
       its length. */
    const wchar_t* texts[1] = {L"a"};
    const int indices[1] = {0};
    /* Three doubles passed through a pointer to the render calls; C does not check the length of
       such an array. */
    const double white[3] = {1, 1, 1};
    int value = 0;
    /* 28 of 32 slots are in use, so four more calls fit. */
    QVTError errors[32];
    int n = 0;
    int i;

    errors[n++] = QVTComboBoxFieldGetOptions(NULL, &first, &second);
    errors[n++] = QVTComboBoxFieldSetOptions(NULL, texts, texts, 1);
    errors[n++] = QVTComboBoxFieldGetNumOfOptions(NULL, &value);
    errors[n++] = QVTListBoxFieldGetOptions(NULL, &first, &second);
    errors[n++] = QVTListBoxFieldSetOptions(NULL, texts, texts, 1);
    errors[n++] = QVTListBoxFieldGetNumOfOptions(NULL, &value);
    errors[n++] = QVTComboBoxFieldGetOption(NULL, 0, &string, &other);
    errors[n++] = QVTComboBoxFieldSetOption(NULL, 0, L"a", L"b");
    errors[n++] = QVTComboBoxFieldAddOption(NULL, 0, L"a", L"b");
    errors[n++] = QVTComboBoxFieldRemoveOption(NULL, 0);
    errors[n++] = QVTListBoxFieldGetOption(NULL, 0, &string, &other);
    errors[n++] = QVTListBoxFieldSetOption(NULL, 0, L"a", L"b");
    errors[n++] = QVTListBoxFieldAddOption(NULL, 0, L"a", L"b");
    errors[n++] = QVTListBoxFieldRemoveOption(NULL, 0);
    errors[n++] = QVTComboBoxFieldGetSelection(NULL, &value, &string);
    /* A combo box takes a single index here, whereas the list box setter further down takes an
       array of indices and a count. */
    errors[n++] = QVTComboBoxFieldSetSelection(NULL, 0, NULL);
    errors[n++] = QVTComboBoxFieldGetDefaultSelection(NULL, &value);
    errors[n++] = QVTComboBoxFieldSetDefaultSelection(NULL, 0);
    /* The selection comes back as a memory object and not as an int, so first is reused as the
       target. */
    errors[n++] = QVTListBoxFieldGetSelection(NULL, &first);
    errors[n++] = QVTListBoxFieldSetSelection(NULL, indices, 1);
    errors[n++] = QVTListBoxFieldGetDefaultSelection(NULL, &first);
    errors[n++] = QVTListBoxFieldSetDefaultSelection(NULL, indices, 1);
    errors[n++] = QVTComboBoxFieldRenderOption(NULL, 0, 1, 10, 10, 1, 2, white, 0, 0, 10, 10, 0, &bitmap);
    errors[n++] = QVTListBoxFieldRenderOption(NULL, 0, 1, 10, 10, 1, 2, white, 0, 0, 10, 10, 0, &bitmap);
    errors[n++] = QVTPushButtonFieldGetAction(NULL, &action);
    errors[n++] = QVTPushButtonFieldSetAction(NULL, NULL);
    errors[n++] = QVTPushButtonFieldGetCaption(NULL, 0, &string);
    errors[n++] = QVTPushButtonFieldSetCaption(NULL, 0, L"a");
    /* After this call the errors array is not touched again in this function. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* Any handle or number that changed leads to 28 + 1 = 29, a value kept apart from the 28 call
       positions. */
    if (first != NULL || second != NULL || string != NULL || other != NULL || action != NULL || bitmap != NULL ||
        value != 0)
        return n + 1;
    return 0;
}
