/*
 * Compiled as C: the content-object and image functions are declared with
 * C-compatible signatures. Each is called with a NULL first handle and must
 * return an error object with code 2.
 */
#include "qvt.h"

#include "header_check_support.h"

#include <stddef.h>

/* Gathers the results of 58 calls on page, content, path, shape and image handles into one array,
   then passes it to QvtHeaderCheckWrongParam to be judged. Building this as C is half of the
   check, since a declaration that C cannot parse stops the build; running it is the other half. No
   call relies on an earlier one succeeding, and the output variables are there to supply real
   addresses. The result is 0 or the position, counted from 1, of the first call that did not give
   code 2. */
int QvtContentHeaderCheckRun(void);

/* Returns 0 when every call failed as documented, else the step that did not. */
int QvtContentHeaderCheckRun(void)
{
    double v = 0;
    int value = 0;
    QVTBool yes = 0;
    QVTContentObject object = NULL;
    QVTMemory memory = NULL;
    QVTBitmap bitmap = NULL;
    QVTPDFBitmap image = NULL;
    /* One filled-in segment, so that the shape calls get a real address to go with their count of
       1. */
    QVTSegment segment = {{0, 0}, {0, 0}, {1, 1}, {1, 1}};
    /* Room for 80 results, of which 58 are used. Entries from n on stay uninitialised, so nothing
       may read past n, and an added call needs a free slot here. */
    QVTError errors[80];
    int n = 0;
    int i;

    errors[n++] = QVTPageGetNumOfContentObjects(NULL, &value);
    errors[n++] = QVTPageGetContentObjects(NULL, 0, 1, &object);
    errors[n++] = QVTPageGetAllContentObjects(NULL, &memory);
    errors[n++] = QVTPageGetNumOfTextObjects(NULL, &value);
    errors[n++] = QVTPageGetTextObjects(NULL, 0, 1, &object);
    errors[n++] = QVTPageGetAllTextObjects(NULL, &memory);
    errors[n++] = QVTPageGetNumOfShapeObjects(NULL, &value);
    errors[n++] = QVTPageGetShapeObjects(NULL, 0, 1, &object);
    errors[n++] = QVTPageGetAllShapeObjects(NULL, &memory);
    errors[n++] = QVTPageGetNumOfBitmapObjects(NULL, &value);
    errors[n++] = QVTPageGetBitmapObjects(NULL, 0, 1, &object);
    errors[n++] = QVTPageGetAllBitmapObjects(NULL, &memory);
    errors[n++] = QVTPageCreateTextObject(NULL, NULL, 1, 0, 0, 1, 0, 0, L"a", NULL, 12, &object);
    errors[n++] = QVTPageCreateShapeObject(NULL, NULL, 1, 0, 0, 1, 0, 0, &segment, 1, 0, 0, &object);
    errors[n++] = QVTPageCreateBitmapObject(NULL, NULL, 1, 0, 0, 1, 0, 0, NULL, &object);
    errors[n++] = QVTDeleteContentObjects(NULL, 1);
    errors[n++] = QVTContentObjectGetType(NULL, &value);
    /* One variable can stand for the four outputs because a refused call has nothing to store. */
    errors[n++] = QVTContentObjectGetRect(NULL, &v, &v, &v, &v);
    errors[n++] = QVTContentObjectGetTransformation(NULL, &v, &v, &v, &v, &v, &v);
    errors[n++] = QVTContentObjectSetTransformation(NULL, 1, 0, 0, 1, 0, 0);
    errors[n++] = QVTContentObjectTranslate(NULL, 1, 1);
    errors[n++] = QVTContentObjectRotate(NULL, 90, 0, 0);
    errors[n++] = QVTContentObjectScale(NULL, 2, 2, 0, 0);
    errors[n++] = QVTContentObjectSkew(NULL, 10, 10, 0, 0);
    errors[n++] = QVTContentObjectRender(NULL, 1, 1, 1, 2, NULL, 0, 0, 1, 1, 0, &bitmap);
    errors[n++] = QVTPathObjectGetStrokeMode(NULL, &value);
    errors[n++] = QVTPathObjectSetStrokeMode(NULL, 0);
    errors[n++] = QVTPathObjectGetStrokeColorRGB(NULL, &v, &v, &v);
    errors[n++] = QVTPathObjectSetStrokeColorRGB(NULL, 0, 0, 0);
    errors[n++] = QVTPathObjectGetFillMode(NULL, &value);
    errors[n++] = QVTPathObjectSetFillMode(NULL, 0);
    errors[n++] = QVTPathObjectGetFillColorRGB(NULL, &v, &v, &v);
    errors[n++] = QVTPathObjectSetFillColorRGB(NULL, 0, 0, 0);
    errors[n++] = QVTPathObjectGetLineWidth(NULL, &v);
    errors[n++] = QVTPathObjectSetLineWidth(NULL, 1);
    errors[n++] = QVTPathObjectGetLineCap(NULL, &value);
    errors[n++] = QVTPathObjectSetLineCap(NULL, 0);
    errors[n++] = QVTPathObjectGetLineJoin(NULL, &value);
    errors[n++] = QVTPathObjectSetLineJoin(NULL, 0);
    errors[n++] = QVTPathObjectGetMiterLimit(NULL, &v);
    errors[n++] = QVTPathObjectSetMiterLimit(NULL, 10);
    errors[n++] = QVTPathObjectGetLineDashPattern(NULL, &memory);
    /* v is passed as an array of one number, which agrees with the count of 1. */
    errors[n++] = QVTPathObjectSetLineDashPattern(NULL, &v, 1);
    errors[n++] = QVTShapeObjectGetNumOfSegments(NULL, &value);
    errors[n++] = QVTShapeObjectGetSegments(NULL, 0, 1, &segment);
    errors[n++] = QVTShapeObjectSetSegments(NULL, 0, &segment, 1);
    errors[n++] = QVTShapeObjectAddSegments(NULL, 0, &segment, 1);
    errors[n++] = QVTShapeObjectRemoveSegments(NULL, 0, 1);
    errors[n++] = QVTBitmapObjectGetPDFBitmap(NULL, &image);
    /* image is expected to be NULL still, as the call before it had no object to read from. */
    errors[n++] = QVTBitmapObjectSetPDFBitmap(NULL, image);
    errors[n++] = QVTPDFBitmapGetWidth(NULL, &value);
    errors[n++] = QVTPDFBitmapGetHeight(NULL, &value);
    errors[n++] = QVTPDFBitmapGetPDFColorSpaceType(NULL, &value);
    errors[n++] = QVTPDFBitmapGetBPC(NULL, &value);
    errors[n++] = QVTPDFBitmapIsInline(NULL, &yes);
    errors[n++] = QVTPDFBitmapHasMask(NULL, &yes);
    errors[n++] = QVTPDFBitmapIsMask(NULL, &yes);
    errors[n++] = QVTPDFBitmapExtract(NULL, &bitmap);
    /* This also closes the error handles, so errors must not be used afterwards. A result of 16,
       for instance, means QVTDeleteContentObjects, the sixteenth call above; inserting a call
       shifts the numbers of those after it. */
    i = QvtHeaderCheckWrongParam(errors, n);
    if (i != 0)
        return i;
    return 0;
}
