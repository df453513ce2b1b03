/*
 * Compiled as C: the reply, group, state, markup, sticky-note and popup
 * functions are declared with C-compatible signatures. Each is called with a
 * NULL handle and must return an error object with code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Makes 56 calls on annotation, markup, sticky note and popup handles that are NULL, and keeps
   each error object in call order. QvtHeaderCheckWrongParam then reads and closes them, and its
   answer is returned if it is not 0. Only after that are the outputs compared with their starting
   values, so a wrong code is reported ahead of a stray write. Positions 1 to 56 name a call and 57
   stands for a changed output. */
int QvtMarkupHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtMarkupHeaderCheckRun(void)
{
    double d = 0;
    int value = 0;
    QVTBool flag = 0;
    /* Each reply function has its own handle type for the result, so each gets a variable of
       exactly that type; a mismatch with the declared parameter would then show when this is
       compiled. */
    QVTAnnot annot = NULL;
    QVTMarkupAnnot markup = NULL;
    QVTStickyNoteAnnot note = NULL;
    QVTLineAnnot line = NULL;
    QVTSquareAnnot square = NULL;
    QVTCircleAnnot circle = NULL;
    QVTPolygonAnnot polygon = NULL;
    QVTPolyLineAnnot polyline = NULL;
    QVTStampAnnot stamp = NULL;
    QVTInkAnnot ink = NULL;
    QVTFileAttachmentAnnot attachment = NULL;
    QVTHighlightAnnot highlight = NULL;
    QVTUnderlineAnnot underline = NULL;
    QVTSquigglyAnnot squiggly = NULL;
    QVTStrikeOutAnnot strikeOut = NULL;
    QVTPopupAnnot popup = NULL;
    QVTString text = NULL;
    const QVTPoint points[1] = {{1, 2}};
    /* The braces nest as array, quadrilateral, its group of four points, and point. One element is
       enough, as the calls below pass a count of 1. */
    const QVTQuadrilateral quads[1] = {{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}};
    /* Holds 64 results and 56 are stored. An added call uses up one of the spare slots, and the
       array has to grow before they run out. */
    QVTError errors[64];
    int n = 0;
    int i;

    errors[n++] = QVTAnnotGetNumOfReplies(NULL, &value);
    errors[n++] = QVTAnnotGetReplies(NULL, &markup);
    errors[n++] = QVTAnnotReplyWithStickyNote(NULL, 0, 0, 1, 1, L"n", &note);
    errors[n++] = QVTAnnotReplyWithLine(NULL, 0, 0, 1, 1, NULL, &line);
    errors[n++] = QVTAnnotReplyWithSquare(NULL, 0, 0, 1, 1, NULL, &square);
    errors[n++] = QVTAnnotReplyWithCircle(NULL, 0, 0, 1, 1, NULL, &circle);
    errors[n++] = QVTAnnotReplyWithPolygon(NULL, points, 1, NULL, &polygon);
    errors[n++] = QVTAnnotReplyWithPolyLine(NULL, points, 1, NULL, &polyline);
    errors[n++] = QVTAnnotReplyWithStamp(NULL, 0, 0, 1, 1, L"Approved", NULL, &stamp);
    errors[n++] = QVTAnnotReplyWithInk(NULL, points, 1, NULL, &ink);
    errors[n++] = QVTAnnotReplyWithFileAttachment(NULL, 0, 0, 1, 1, "a.txt", NULL, NULL, &attachment);
    errors[n++] = QVTAnnotReplyWithHighlight(NULL, quads, 1, NULL, &highlight);
    errors[n++] = QVTAnnotReplyWithUnderline(NULL, quads, 1, NULL, &underline);
    errors[n++] = QVTAnnotReplyWithSquiggly(NULL, quads, 1, NULL, &squiggly);
    errors[n++] = QVTAnnotReplyWithStrikeOut(NULL, quads, 1, NULL, &strikeOut);
    errors[n++] = QVTAnnotGetNumOfGroupSubordinates(NULL, &value);
    errors[n++] = QVTAnnotGetGroupSubordinates(NULL, &markup);
    /* markup is still NULL if the earlier calls left it alone, so the primary and the subordinate
       are both null here. */
    errors[n++] = QVTAnnotAddGroupSubordinate(NULL, markup);
    errors[n++] = QVTAnnotGetNumOfStateReplies(NULL, &value);
    errors[n++] = QVTAnnotGetStateReplies(NULL, &note);
    errors[n++] = QVTAnnotGetMarkedStateReply(NULL, &note);
    errors[n++] = QVTAnnotGetReviewStateReply(NULL, &note);
    errors[n++] = QVTAnnotIsMarked(NULL, &flag);
    errors[n++] = QVTAnnotSetMarked(NULL, 1, L"a");
    errors[n++] = QVTAnnotGetReviewState(NULL, &value);
    errors[n++] = QVTAnnotSetReviewState(NULL, 1, L"a");
    errors[n++] = QVTMarkupAnnotIsReply(NULL, &flag);
    errors[n++] = QVTMarkupAnnotIsStateReply(NULL, &flag);
    errors[n++] = QVTMarkupAnnotIsTextMarkup(NULL, &flag);
    errors[n++] = QVTMarkupAnnotGetRepliedTo(NULL, &annot);
    errors[n++] = QVTMarkupAnnotGetMarkupPopup(NULL, &popup);
    errors[n++] = QVTMarkupAnnotAddMarkupPopup(NULL, &popup);
    errors[n++] = QVTMarkupAnnotIsGroupSubordinate(NULL, &flag);
    errors[n++] = QVTMarkupAnnotGetGroupPrimary(NULL, &annot);
    /* annot was offered as an output just before and should not have been set, which makes this a
       call with two null handles. */
    errors[n++] = QVTMarkupAnnotJoinGroup(NULL, annot);
    errors[n++] = QVTMarkupAnnotQuitGroup(NULL);
    errors[n++] = QVTMarkupAnnotGetTitle(NULL, &text);
    errors[n++] = QVTMarkupAnnotSetTitle(NULL, L"t");
    errors[n++] = QVTMarkupAnnotGetOpacity(NULL, &d);
    errors[n++] = QVTMarkupAnnotSetOpacity(NULL, 0.5);
    errors[n++] = QVTMarkupAnnotGetText(NULL, &text);
    errors[n++] = QVTMarkupAnnotSetText(NULL, L"t");
    /* The eight outputs share one variable, which is enough because none of them may be written.
       The call takes two lines but one slot: it is number 43, and QVTMarkupAnnotGetSubject after
       it is number 44. */
    errors[n++] = QVTMarkupAnnotGetCreationDateTime(NULL, &value, &value, &value, &value, &value, &value, &value,
                                                    &value);
    errors[n++] = QVTMarkupAnnotGetSubject(NULL, &text);
    errors[n++] = QVTMarkupAnnotSetSubject(NULL, L"s");
    errors[n++] = QVTMarkupAnnotGetIntent(NULL, &text);
    errors[n++] = QVTMarkupAnnotSetIntent(NULL, L"LineArrow");
    errors[n++] = QVTStickyNoteAnnotGetStateRepliedTo(NULL, &annot);
    errors[n++] = QVTStickyNoteAnnotGetIcon(NULL, &text);
    errors[n++] = QVTStickyNoteAnnotSetIcon(NULL, L"Key");
    errors[n++] = QVTStickyNoteAnnotIsOpen(NULL, &flag);
    errors[n++] = QVTStickyNoteAnnotSetOpen(NULL, 1);
    errors[n++] = QVTPopupAnnotIsMarkupPopup(NULL, &flag);
    errors[n++] = QVTPopupAnnotIsOpen(NULL, &flag);
    errors[n++] = QVTPopupAnnotSetOpen(NULL, 1);
    errors[n++] = QVTPopupAnnotGetParent(NULL, &markup);
    /* The error objects are closed in here, whatever the outcome, so the array is finished with
       after this line. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* Each variable whose address was handed out above is compared with its initial NULL or 0,
       numbers and flags included. A new output variable has to be initialised and added to this
       condition, or a write to it goes unnoticed. */
    if (annot != NULL || markup != NULL || note != NULL || line != NULL || square != NULL || circle != NULL ||
        polygon != NULL || polyline != NULL || stamp != NULL || ink != NULL || attachment != NULL ||
        highlight != NULL || underline != NULL || squiggly != NULL || strikeOut != NULL || popup != NULL ||
        text != NULL || value != 0 || flag != 0 || d != 0)
        return n + 1;
    return 0;
}
