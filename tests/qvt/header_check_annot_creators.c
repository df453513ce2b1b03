/*
 * Compiled as C: the creators of links, popups, watermarks, polygons,
 * polylines, ink, stamps, file attachments and text markups, and the link
 * and watermark functions, are declared with C-compatible signatures. Each
 * is called with a NULL handle and must return an error object with code 2,
 * writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Collects the errors of 30 calls in call order and lets QvtHeaderCheckWrongParam judge them in
   one go, returning its answer if that is not zero. The creators each get an output handle of
   their own type, while the link and watermark getters share a few plain variables. When the
   errors pass, those outputs must still hold their starting values, or the result is 31. */
int QvtAnnotCreatorsHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtAnnotCreatorsHeaderCheckRun(void)
{
    /* Input only, and therefore const: the calls below pass the array with its length, 2. */
    const QVTPoint points[2] = {{0, 0}, {1, 1}};
    /* The outer braces open the structure, the next pair its array of points, and the inner ones
       each a point. The four corners go round a unit square: (0,0), (1,0), (1,1), (0,1). */
    const QVTQuadrilateral quad = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    /* Separate from quad because a getter needs a writable target. It is not initialised, and
       nothing in this function reads it. */
    QVTQuadrilateral quads[1];
    double d = 0;
    int value = 0;
    /* Each creator has a variable of its own handle type, so the address passed is checked against
       the pointer type that the prototype asks for. */
    QVTLinkAnnot link = NULL;
    QVTPopupAnnot popup = NULL;
    QVTWatermarkAnnot watermark = NULL;
    QVTPolygonAnnot polygon = NULL;
    QVTPolyLineAnnot polyline = NULL;
    QVTInkAnnot ink = NULL;
    QVTStampAnnot stamp = NULL;
    QVTFileAttachmentAnnot attachment = NULL;
    QVTHighlightAnnot highlight = NULL;
    QVTUnderlineAnnot underline = NULL;
    QVTSquigglyAnnot squiggly = NULL;
    QVTStrikeOutAnnot strikeOut = NULL;
    QVTAction action = NULL;
    QVTDestination destination = NULL;
    /* Room for 32 errors with 30 in use, so only two more calls fit before the array has to grow. */
    QVTError errors[32];
    int n = 0;
    int i;

    /* The quadrilateral is passed by address with a count of 1, which C treats like an array of
       one element. */
    errors[n++] = QVTPageCreateRootLinkAnnot(NULL, &quad, 1, NULL, NULL, NULL, &link);
    errors[n++] = QVTPageCreateRootPopupAnnot(NULL, 0, 0, 1, 1, NULL, &popup);
    errors[n++] = QVTPageCreateRootWatermarkAnnotFromPDFBitmap(NULL, 0, 0, 1, 1, NULL, 1, 1, 0, 1, NULL, &watermark);
    errors[n++] = QVTPageCreateRootWatermarkAnnotFromText(NULL, 0, 0, 1, 1, L"t", NULL, 9, 0, 0, 0, 0, 1, 0, 1, NULL,
                                                          &watermark);
    errors[n++] = QVTPageCreateRootPolygonAnnot(NULL, points, 2, NULL, &polygon);
    errors[n++] = QVTPageCreateRootPolyLineAnnot(NULL, points, 2, NULL, &polyline);
    errors[n++] = QVTPageCreateRootInkAnnot(NULL, points, 2, L"i", &ink);
    errors[n++] = QVTPageCreateRootStampAnnot(NULL, 0, 0, 1, 1, L"Approved", NULL, &stamp);
    errors[n++] = QVTPageCreateRootFileAttachmentAnnot(NULL, 0, 0, 1, 1, "f", NULL, NULL, &attachment);
    errors[n++] = QVTPageCreateRootHighlightAnnot(NULL, &quad, 1, NULL, &highlight);
    errors[n++] = QVTPageCreateRootUnderlineAnnot(NULL, &quad, 1, NULL, &underline);
    errors[n++] = QVTPageCreateRootSquigglyAnnot(NULL, &quad, 1, NULL, &squiggly);
    errors[n++] = QVTPageCreateRootStrikeOutAnnot(NULL, &quad, 1, NULL, &strikeOut);
    errors[n++] = QVTLinkAnnotGetAction(NULL, &action);
    errors[n++] = QVTLinkAnnotSetAction(NULL, NULL);
    errors[n++] = QVTLinkAnnotGetDestination(NULL, &destination);
    errors[n++] = QVTLinkAnnotSetDestination(NULL, NULL);
    errors[n++] = QVTLinkAnnotGetHighlightMode(NULL, &value);
    errors[n++] = QVTLinkAnnotSetHighlightMode(NULL, 1);
    errors[n++] = QVTLinkAnnotGetNumOfQuadrilaterals(NULL, &value);
    errors[n++] = QVTLinkAnnotGetQuadrilaterals(NULL, quads);
    errors[n++] = QVTLinkAnnotSetQuadrilaterals(NULL, &quad, 1);
    /* The same address is given for all four outputs; whichever of them were written, the change
       would show up in d. */
    errors[n++] = QVTWatermarkAnnotGetNonTransRect(NULL, &d, &d, &d, &d);
    errors[n++] = QVTWatermarkAnnotGetTransformation(NULL, &d, &d, &d, &d, &d, &d);
    errors[n++] = QVTWatermarkAnnotGetRotation(NULL, &d);
    errors[n++] = QVTWatermarkAnnotSetRotation(NULL, 90);
    errors[n++] = QVTWatermarkAnnotGetFixedPrintMatrix(NULL, &d, &d, &d, &d, &d, &d);
    errors[n++] = QVTWatermarkAnnotSetFixedPrintMatrix(NULL, 1, 0, 0, 1, 0, 0);
    errors[n++] = QVTWatermarkAnnotGetFixedPrintTranslation(NULL, &d, &d);
    errors[n++] = QVTWatermarkAnnotSetFixedPrintTranslation(NULL, 1, 1);
    /* The errors are judged before the outputs, so if both went wrong the caller sees the helper's
       step number and not 31. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* Compares the creators' handles and the shared getter variables with their starting values.
       Any difference gives n + 1, which is 30 + 1 = 31 and so lies beyond the slots used. */
    if (link != NULL || popup != NULL || watermark != NULL || polygon != NULL || polyline != NULL || ink != NULL ||
        stamp != NULL || attachment != NULL || highlight != NULL || underline != NULL || squiggly != NULL ||
        strikeOut != NULL || action != NULL || destination != NULL || value != 0 || d != 0)
        return n + 1;
    return 0;
}
