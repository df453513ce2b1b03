/*
 * Compiled as C: the annotation functions are declared with C-compatible
 * signatures and the typed handle names are annotation handles. Each is
 * called with a NULL handle (or array) and must return an error object with
 * code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Sends 35 calls through one error array, covering annotation queries, page-level creators,
   rendering and the paired getters and setters for appearance. QvtHeaderCheckWrongParam judges the
   errors first and its non-zero answer is passed on. After that, every output variable must still
   be NULL or zero, otherwise the result is 36. */
int QvtAnnotsHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtAnnotsHeaderCheckRun(void)
{
    double d = 0;
    int value = 0;
    QVTBool flag = 0;
    QVTAnnot annot = NULL;
    /* The typed variables receive the results of the four creators, so each creator's output
       parameter is checked against its own handle type. */
    QVTStickyNoteAnnot note = NULL;
    QVTLineAnnot line = NULL;
    QVTSquareAnnot square = NULL;
    QVTCircleAnnot circle = NULL;
    QVTMemory memory = NULL;
    QVTString text = NULL;
    QVTPage page = NULL;
    QVTBitmap bitmap = NULL;
    /* Two entries, matching the count of 2 given to the dash pattern setter; keep the two in step
       if the pattern changes. */
    const double pattern[] = {0, 3};
    /* 35 of the 48 slots are filled. Those beyond n are never set and must not be read. */
    QVTError errors[48];
    int n = 0;
    int i;

    errors[n++] = QVTAnnotGetType(NULL, &value);
    errors[n++] = QVTAnnotIsMarkup(NULL, &flag);
    errors[n++] = QVTAnnotIsRoot(NULL, &flag);
    errors[n++] = QVTPageGetNumOfAnnots(NULL, &value);
    errors[n++] = QVTPageGetAnnots(NULL, 0, 1, &annot);
    errors[n++] = QVTPageGetAllAnnots(NULL, &memory);
    /* Here the NULL is the array and not a handle. The count of 1 claims an element in it, so the
       call cannot pass as a request to delete nothing. */
    errors[n++] = QVTDeleteAnnots(NULL, 1);
    errors[n++] = QVTPageCreateRootStickyNoteAnnot(NULL, 0, 0, 1, 1, L"n", &note);
    errors[n++] = QVTPageCreateRootLineAnnot(NULL, 0, 0, 1, 1, NULL, &line);
    errors[n++] = QVTPageCreateRootSquareAnnot(NULL, 0, 0, 1, 1, NULL, &square);
    errors[n++] = QVTPageCreateRootCircleAnnot(NULL, 0, 0, 1, 1, NULL, &circle);
    errors[n++] = QVTAnnotRender(NULL, 1, 1, 1, 2, NULL, 0, 0, 1, 1, 0, 0, &bitmap);
    errors[n++] = QVTAnnotGetRect(NULL, &d, &d, &d, &d);
    errors[n++] = QVTAnnotSetRect(NULL, 0, 0, 1, 1);
    errors[n++] = QVTAnnotGetContents(NULL, &text);
    errors[n++] = QVTAnnotSetContents(NULL, L"c");
    errors[n++] = QVTAnnotGetName(NULL, &text);
    errors[n++] = QVTAnnotSetName(NULL, NULL);
    errors[n++] = QVTAnnotGetPage(NULL, &page);
    errors[n++] = QVTAnnotGetPageNo(NULL, &value);
    /* The eight numbers share value, while the last output is a string handle and goes to text. */
    errors[n++] = QVTAnnotGetModificationDateTime(NULL, &value, &value, &value, &value, &value, &value, &value,
                                                  &value, &text);
    errors[n++] = QVTAnnotGetFlag(NULL, 4, &flag);
    errors[n++] = QVTAnnotSetFlag(NULL, 4, 1);
    errors[n++] = QVTAnnotGetBorderHorizontalCornerRadius(NULL, &d);
    errors[n++] = QVTAnnotSetBorderHorizontalCornerRadius(NULL, 1);
    errors[n++] = QVTAnnotGetBorderVerticalCornerRadius(NULL, &d);
    errors[n++] = QVTAnnotSetBorderVerticalCornerRadius(NULL, 1);
    errors[n++] = QVTAnnotGetBorderLineWidth(NULL, &d);
    errors[n++] = QVTAnnotSetBorderLineWidth(NULL, 1);
    errors[n++] = QVTAnnotGetBorderDashPattern(NULL, &memory);
    errors[n++] = QVTAnnotSetBorderDashPattern(NULL, pattern, 2);
    errors[n++] = QVTAnnotGetBorderStyle(NULL, &value);
    errors[n++] = QVTAnnotSetBorderStyle(NULL, 1);
    /* The getter takes four addresses, and the setter after it takes the same kinds of item by
       value, which makes a mix-up of the two signatures show at compile time. */
    errors[n++] = QVTAnnotGetColor(NULL, &d, &d, &d, &flag);
    errors[n++] = QVTAnnotSetColor(NULL, 1, 0, 0, 0);
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* A single test covers all calls, so its step number, 35 + 1 = 36, says that something was
       written but not by which call. */
    if (annot != NULL || note != NULL || line != NULL || square != NULL || circle != NULL || memory != NULL ||
        text != NULL || page != NULL || bitmap != NULL || value != 0 || flag != 0 || d != 0)
        return n + 1;
    return 0;
}
