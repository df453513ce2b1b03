/*
 * Compiled as C: the destination and action functions are declared with
 * C-compatible signatures. Each is called with a NULL handle and must return
 * an error object with code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Makes 67 calls in a fixed order, stores each returned error in the next slot of one array and
   hands that array with its count to QvtHeaderCheckWrongParam. A non-zero answer from the helper
   is returned unchanged. Otherwise the shared output variables are compared with their starting
   values, and a change gives 68, one past the last call. There is no QVTInitialize call here, so
   the state of the library is left to the caller. */
int QvtActionsHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtActionsHeaderCheckRun(void)
{
    /* The handles start as NULL because the test at the end takes a non-NULL one as proof that a
       refused call wrote through its output pointer. */
    QVTDestination destination = NULL;
    QVTAction action = NULL;
    QVTMemory memory = NULL;
    QVTString string = NULL;
    QVTPage page = NULL;
    QVTAnnot annot = NULL;
    QVTField field = NULL;
    QVTBool flag = 0;
    int value = 0;
    double d = 0;
    /* One-element inputs for the calls that take arrays. The only entry of names is itself NULL,
       so no string is passed along with it. */
    const int numbers[1] = {0};
    const wchar_t* names[1] = {NULL};
    /* Needs one slot per call; 67 of the 80 are used. Enlarge it before the calls below outnumber
       the slots, since nothing checks n against the size. */
    QVTError errors[80];
    int n = 0;
    int i;

    /* No argument mentions n, so it does not matter whether C performs the n++ before or after the
       call. The slot position is all that ties an error to its function, so inserting a call
       shifts the position of every later one. */
    errors[n++] = QVTDocCreateExplicitRemoteDest(NULL, 1, 1, 0, 0, 0, 0, 1, &destination);
    errors[n++] = QVTDocCreateNamedDest(NULL, L"a", &destination);
    errors[n++] = QVTDocCreateNamedRemoteDest(NULL, L"a", &destination);
    errors[n++] = QVTDocGetAllDestsNames(NULL, &memory);
    errors[n++] = QVTDocGetDest(NULL, L"a", &destination, &action);
    /* A setter has no output pointer, so the returned error is the only thing this call can be
       judged by. */
    errors[n++] = QVTDocSetDest(NULL, L"a", NULL, NULL);
    errors[n++] = QVTDestIsExplicit(NULL, &flag);
    errors[n++] = QVTDestIsNamed(NULL, &flag);
    errors[n++] = QVTDestIsRemote(NULL, &flag);
    /* One variable can serve several outputs, here value twice and d five times, because a refused
       call is expected to write to none of them. */
    errors[n++] = QVTDestGetTarget(NULL, &page, &value, &value, &d, &d, &d, &d, &d);
    errors[n++] = QVTDestGetName(NULL, &string);
    errors[n++] = QVTDocCreateGoToAction(NULL, NULL, &action);
    errors[n++] = QVTDocCreateRemoteGoToAction(NULL, L"a", NULL, 2, &action);
    /* The 1 before the arrays equals their length, so the array arguments agree with the count and
       the NULL document is left as the reason to refuse. */
    errors[n++] = QVTDocCreateEmbeddedGoToAction(NULL, L"a", NULL, 2, 1, numbers, names, numbers, names, numbers,
                                                 names, &action);
    errors[n++] = QVTDocCreateLaunchAction(NULL, L"a", 2, NULL, 0, NULL, &action);
    errors[n++] = QVTDocCreateURIAction(NULL, L"a", 0, &action);
    errors[n++] = QVTDocCreateNamedAction(NULL, L"a", &action);
    errors[n++] = QVTActionGetType(NULL, &value);
    errors[n++] = QVTGoToActionGetDestination(NULL, &destination);
    errors[n++] = QVTRemoteGoToActionGetFilePath(NULL, &string);
    errors[n++] = QVTRemoteGoToActionGetDest(NULL, &destination);
    errors[n++] = QVTRemoteGoToActionGetDestWindow(NULL, &value);
    errors[n++] = QVTLaunchActionGetFilePath(NULL, &string);
    errors[n++] = QVTLaunchActionGetDestWindow(NULL, &value);
    errors[n++] = QVTLaunchActionGetWinDefDir(NULL, &string);
    errors[n++] = QVTLaunchActionGetWinOperation(NULL, &value);
    errors[n++] = QVTLaunchActionGetWinAppParams(NULL, &string);
    errors[n++] = QVTURIActionGetURI(NULL, &string);
    errors[n++] = QVTURIActionIsMap(NULL, &flag);
    errors[n++] = QVTNamedActionGetName(NULL, &string);
    errors[n++] = QVTEmbeddedGoToActionGetFilePath(NULL, &string);
    errors[n++] = QVTEmbeddedGoToActionGetDest(NULL, &destination);
    errors[n++] = QVTEmbeddedGoToActionGetDestWindow(NULL, &value);
    errors[n++] = QVTEmbeddedGoToActionGetNumOfTargets(NULL, &value);
    errors[n++] = QVTEmbeddedGoToActionGetTargetRelationship(NULL, 0, &value);
    errors[n++] = QVTEmbeddedGoToActionGetEmbeddedFileName(NULL, 0, &string);
    errors[n++] = QVTEmbeddedGoToActionGetPageNo(NULL, 0, &value);
    errors[n++] = QVTEmbeddedGoToActionGetDestName(NULL, 0, &string);
    errors[n++] = QVTEmbeddedGoToActionGetAnnotNo(NULL, 0, &value);
    errors[n++] = QVTEmbeddedGoToActionGetAnnotName(NULL, 0, &string);
    errors[n++] = QVTDocCreateHideAction(NULL, 0, NULL, 0, NULL, 1, names, 1, &action);
    errors[n++] = QVTHideActionGetNumOfAnnots(NULL, &value);
    errors[n++] = QVTHideActionGetAnnots(NULL, &annot);
    errors[n++] = QVTHideActionGetNumOfFields(NULL, &value);
    errors[n++] = QVTHideActionGetFields(NULL, &field);
    errors[n++] = QVTHideActionGetNumOfFieldNames(NULL, &value);
    errors[n++] = QVTHideActionGetFieldNames(NULL, &string);
    errors[n++] = QVTHideActionIsHideOperation(NULL, &flag);
    /* With a prototype in scope, a C compiler rejects a wrong number of arguments, so this long
       row of zeros checks the length of the parameter list as well as the call. */
    errors[n++] = QVTDocCreateSubmitFormAction(NULL, L"a", 0, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, &action);
    errors[n++] = QVTDocCreateResetFormAction(NULL, 0, NULL, 0, &action);
    errors[n++] = QVTSubmitFormActionGetURL(NULL, &string);
    errors[n++] = QVTSubmitFormActionGetNumOfFields(NULL, &value);
    errors[n++] = QVTSubmitFormActionGetFields(NULL, &field);
    errors[n++] = QVTSubmitFormActionInclude(NULL, &flag);
    errors[n++] = QVTSubmitFormActionIncludeNoValueFields(NULL, &flag);
    errors[n++] = QVTSubmitFormActionGetFormat(NULL, &value);
    errors[n++] = QVTSubmitFormActionGetHTMLSubmitMethod(NULL, &value);
    errors[n++] = QVTSubmitFormActionHTMLSubmitCoordinates(NULL, &flag);
    errors[n++] = QVTSubmitFormActionFDFIncludeAppendSaves(NULL, &flag);
    errors[n++] = QVTSubmitFormActionFDFIncludeAnnotations(NULL, &flag);
    errors[n++] = QVTSubmitFormActionUseCanonicalDateFormat(NULL, &flag);
    errors[n++] = QVTSubmitFormActionFDFExcludeNonUserAnnots(NULL, &flag);
    errors[n++] = QVTSubmitFormActionFDFExcludeFKey(NULL, &flag);
    errors[n++] = QVTSubmitFormActionFDFEmbedForm(NULL, &flag);
    errors[n++] = QVTResetFormActionGetNumOfFields(NULL, &value);
    errors[n++] = QVTResetFormActionGetFields(NULL, &field);
    errors[n++] = QVTResetFormActionInclude(NULL, &flag);
    /* n now equals the number of calls made, 67, so the unused slots at the end of the array,
       which were never set, stay outside the count. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* Reached only when the helper found nothing wrong. The variables are shared by many calls, so
       a stray write is reported as one common step, 67 + 1 = 68, without telling which call made
       it. */
    if (destination != NULL || action != NULL || memory != NULL || string != NULL || page != NULL || value != 0 ||
        flag != 0 || annot != NULL || field != NULL)
        return n + 1;
    return 0;
}
