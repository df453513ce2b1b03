/*
 * Compiled as C: the point-list and icon functions of polygons, polylines,
 * ink, text markup, stamps and file attachments. Each is called with a NULL
 * handle and must return an error object with code 2, writing nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Passes NULL handles held in typed variables to 29 getters and setters, gathers the errors in
   order and leaves the verdict on them to QvtHeaderCheckWrongParam. If that finds nothing, the
   variables used as outputs are examined for changes, and a change returns 30. Some of them double
   as input for the setters, so their starting values matter to both uses. */
int QvtAnnotPointsHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtAnnotPointsHeaderCheckRun(void)
{
    double d = 0;
    int value = 0;
    /* Not const, since the getters take it as a target and the setters as a one-point array. */
    QVTPoint point = {0, 0};
    /* Filled with known corners so that a write can be noticed: points[2] is (1,1), and its y is
       looked at again at the end. */
    QVTQuadrilateral quad = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    /* These stay NULL throughout. A literal NULL converts to any pointer parameter, whereas a
       variable must have a type the parameter accepts, so the handle types get checked too. */
    QVTPolygonAnnot polygon = NULL;
    QVTPolyLineAnnot polyline = NULL;
    QVTInkAnnot ink = NULL;
    QVTTextMarkupAnnot markup = NULL;
    QVTStampAnnot stamp = NULL;
    QVTFileAttachmentAnnot attachment = NULL;
    QVTString text = NULL;
    QVTMemory memory = NULL;
    QVTError errors[32];
    int n = 0;
    int i;

    errors[n++] = QVTPolygonAnnotGetNumOfPoints(polygon, &value);
    errors[n++] = QVTPolygonAnnotGetPoints(polygon, &point);
    errors[n++] = QVTPolygonAnnotSetPoints(polygon, &point, 1);
    errors[n++] = QVTPolyLineAnnotGetNumOfPoints(polyline, &value);
    errors[n++] = QVTPolyLineAnnotGetPoints(polyline, &point);
    errors[n++] = QVTPolyLineAnnotSetPoints(polyline, &point, 1);
    errors[n++] = QVTInkAnnotGetNumOfPaths(ink, &value);
    errors[n++] = QVTInkAnnotGetNumOfPoints(ink, 0, &value);
    errors[n++] = QVTInkAnnotGetPoints(ink, 0, &point);
    errors[n++] = QVTInkAnnotAddPath(ink, 0, &point, 1);
    errors[n++] = QVTInkAnnotRemovePaths(ink, 0, 1);
    errors[n++] = QVTInkAnnotSetPathPoints(ink, 0, &point, 1);
    errors[n++] = QVTTextMarkupAnnotGetNumOfQuadrilaterals(markup, &value);
    errors[n++] = QVTTextMarkupAnnotGetQuadrilaterals(markup, &quad);
    errors[n++] = QVTTextMarkupAnnotSetQuadrilaterals(markup, &quad, 1);
    errors[n++] = QVTStampAnnotGetNonTransRect(stamp, &d, &d, &d, &d);
    errors[n++] = QVTStampAnnotGetTransformation(stamp, &d, &d, &d, &d, &d, &d);
    errors[n++] = QVTStampAnnotGetRotation(stamp, &d);
    errors[n++] = QVTStampAnnotSetRotation(stamp, 90);
    errors[n++] = QVTStampAnnotGetIcon(stamp, &text);
    errors[n++] = QVTStampAnnotSetIcon(stamp, L"Draft");
    errors[n++] = QVTFileAttachmentAnnotGetIcon(attachment, &text);
    errors[n++] = QVTFileAttachmentAnnotSetIcon(attachment, L"Tag");
    errors[n++] = QVTFileAttachmentAnnotGetFileName(attachment, &text);
    errors[n++] = QVTFileAttachmentAnnotGetFileDescription(attachment, &text);
    errors[n++] = QVTFileAttachmentAnnotGetFileSize(attachment, &value);
    /* All eight numeric outputs point to value, which the final test expects to be 0 still. */
    errors[n++] = QVTFileAttachmentAnnotGetFileModificationDateTime(attachment, &value, &value, &value, &value,
                                                                    &value, &value, &value, &value);
    /* This call has no output variable. Its path lies in a directory that is not expected to
       exist, so no file should appear even if the handle were let through. */
    errors[n++] = QVTFileAttachmentAnnotSaveFile(attachment, "/nonexistent/x");
    errors[n++] = QVTFileAttachmentAnnotGetFile(attachment, &memory);
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* The quadrilateral is tested against 1, not 0, because that is what its third corner was
       given at the start. The typed handles are left out, as they were passed by value and cannot
       have changed. */
    if (text != NULL || memory != NULL || value != 0 || d != 0 || point.x != 0 || quad.points[2].y != 1)
        return n + 1;
    return 0;
}
