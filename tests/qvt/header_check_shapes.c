/*
 * Compiled as C: the functions over line, square, circle, polygon and
 * polyline handles are declared with C-compatible signatures. Each is called
 * with a NULL handle and must return an error object with code 2, writing
 * nothing.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Tries 42 getters and setters of the drawing annotations on null handles and collects what they
   return. Unlike a bare NULL, the handles are typed variables, so the compiler compares each with
   the parameter type in the declaration. QvtHeaderCheckWrongParam judges the codes and closes the
   errors; the shared outputs are tested after that. The result is 0, a call's position from 1 to
   42, or 43 for a changed output. */
int QvtShapesHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtShapesHeaderCheckRun(void)
{
    double d = 0;
    int value = 0;
    QVTBool flag = 0;
    QVTString text = NULL;
    /* These five stay NULL throughout, as no call below takes their address. */
    QVTLineAnnot line = NULL;
    QVTSquareAnnot square = NULL;
    QVTCircleAnnot circle = NULL;
    QVTPolygonAnnot polygon = NULL;
    QVTPolyLineAnnot polyline = NULL;
    /* Six slots remain beyond the 42 in use; adding more calls than that needs a larger array. */
    QVTError errors[48];
    int n = 0;
    int i;

    errors[n++] = QVTLineAnnotGetCoordinates(line, &d, &d, &d, &d);
    errors[n++] = QVTLineAnnotSetCoordinates(line, 0, 0, 1, 1);
    errors[n++] = QVTLineAnnotGetLeaderLineLen(line, &d);
    errors[n++] = QVTLineAnnotSetLeaderLineLen(line, 1);
    errors[n++] = QVTLineAnnotGetLeaderLineExtensionLen(line, &d);
    errors[n++] = QVTLineAnnotSetLeaderLineExtensionLen(line, 1);
    errors[n++] = QVTLineAnnotGetLeaderLineOffsetLen(line, &d);
    errors[n++] = QVTLineAnnotSetLeaderLineOffsetLen(line, 1);
    errors[n++] = QVTLineAnnotGetDisplayCaption(line, &flag);
    errors[n++] = QVTLineAnnotSetDisplayCaption(line, 1);
    errors[n++] = QVTLineAnnotGetCaptionPos(line, &value);
    errors[n++] = QVTLineAnnotSetCaptionPos(line, 1);
    errors[n++] = QVTLineAnnotGetCaptionOffset(line, &d, &d);
    errors[n++] = QVTLineAnnotSetCaptionOffset(line, 1, 1);
    errors[n++] = QVTLineAnnotGetMeasure(line, &text);
    errors[n++] = QVTLineAnnotSetMeasure(line, L"RL");
    /* Both endings are directed to the same variable, which works because a refused call writes
       neither. */
    errors[n++] = QVTLineAnnotGetLineEnding(line, &value, &value);
    errors[n++] = QVTLineAnnotSetLineEnding(line, 0, 9);
    errors[n++] = QVTPolyLineAnnotGetLineEnding(polyline, &value, &value);
    errors[n++] = QVTPolyLineAnnotSetLineEnding(polyline, 0, 9);
    /* Positions 21 to 30 cover the interior colour of the five annotation types in get and set
       pairs. The getters take three numbers and a flag, and the setters take the same four by
       value. */
    errors[n++] = QVTLineAnnotGetInteriorColor(line, &d, &d, &d, &flag);
    errors[n++] = QVTLineAnnotSetInteriorColor(line, 1, 0, 0, 0);
    errors[n++] = QVTSquareAnnotGetInteriorColor(square, &d, &d, &d, &flag);
    errors[n++] = QVTSquareAnnotSetInteriorColor(square, 1, 0, 0, 0);
    errors[n++] = QVTCircleAnnotGetInteriorColor(circle, &d, &d, &d, &flag);
    errors[n++] = QVTCircleAnnotSetInteriorColor(circle, 1, 0, 0, 0);
    errors[n++] = QVTPolygonAnnotGetInteriorColor(polygon, &d, &d, &d, &flag);
    errors[n++] = QVTPolygonAnnotSetInteriorColor(polygon, 1, 0, 0, 0);
    errors[n++] = QVTPolyLineAnnotGetInteriorColor(polyline, &d, &d, &d, &flag);
    errors[n++] = QVTPolyLineAnnotSetInteriorColor(polyline, 1, 0, 0, 0);
    /* Positions 31 to 42 repeat the same four calls for square, circle and polygon, so position 35
       is QVTCircleAnnotGetBorderEffect. */
    errors[n++] = QVTSquareAnnotGetBorderEffect(square, &value);
    errors[n++] = QVTSquareAnnotSetBorderEffect(square, 1);
    errors[n++] = QVTSquareAnnotGetBorderEffectIntensity(square, &d);
    errors[n++] = QVTSquareAnnotSetBorderEffectIntensity(square, 1);
    errors[n++] = QVTCircleAnnotGetBorderEffect(circle, &value);
    errors[n++] = QVTCircleAnnotSetBorderEffect(circle, 1);
    errors[n++] = QVTCircleAnnotGetBorderEffectIntensity(circle, &d);
    errors[n++] = QVTCircleAnnotSetBorderEffectIntensity(circle, 1);
    errors[n++] = QVTPolygonAnnotGetBorderEffect(polygon, &value);
    errors[n++] = QVTPolygonAnnotSetBorderEffect(polygon, 1);
    errors[n++] = QVTPolygonAnnotGetBorderEffectIntensity(polygon, &d);
    errors[n++] = QVTPolygonAnnotSetBorderEffectIntensity(polygon, 1);
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    /* The four output variables still have their initial NULL or 0 if nothing was written. They
       are shared between calls, so 43 tells that a write happened, not where. */
    if (text != NULL || value != 0 || flag != 0 || d != 0)
        return n + 1;
    return 0;
}
