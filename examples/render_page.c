/*
 * Draws one page of a PDF to a PNG file.
 *
 *     qvt-render-page input.pdf page output.png [dpi]
 *
 * The page (from 1) is drawn with its annotations and form fields, in sRGB
 * on white, at 72 dpi unless another resolution is given. The media box is
 * drawn whole; an existing output file is never overwritten.
 */
#include <stdio.h>
#include <stdlib.h>

#include "qvt.h"

static int Fail(const char* what, QVTError error)
{
    int code = 0;
    QVTErrGetCode(error, 0, &code);
    fprintf(stderr, "%s failed with error %d\n", what, code);
    QVTCloseHandle(error);
    return 1;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTPage page = NULL;
    QVTBitmap bitmap = NULL;
    QVTError error;
    double left, bottom, right, top, dpi = argc > 4 ? atof(argv[4]) : 72;
    int status = 1, width, height;

    if (argc < 4 || dpi <= 0) {
        fprintf(stderr, "usage: %s input.pdf page output.png [dpi]\n", argv[0]);
        return 2;
    }
    if ((error = QVTInitialize()))
        return Fail("QVTInitialize", error);
    if ((error = QVTDocOpenFromFile(argv[1], 1, 0, 0, NULL, &document, NULL, NULL)))
        status = Fail("QVTDocOpenFromFile", error);
    else if ((error = QVTDocGetPages(document, atoi(argv[2]), 1, &page)))
        status = Fail("QVTDocGetPages", error);
    else if ((error = QVTPageGetMediaBox(page, &left, &bottom, &right, &top)))
        status = Fail("QVTPageGetMediaBox", error);
    else {
        /* Points are 1/72 inch: the bitmap covers the box at `dpi`. */
        width = (int)((right - left) * dpi / 72 + 0.5);
        height = (int)((top - bottom) * dpi / 72 + 0.5);
        /* RGB (model 1) in sRGB (space 2), white background (NULL), whole
         * box shown and drawn, no turn, no edge snapping, annotations on. */
        error = QVTPageRender(page, width, height, 1, 2, NULL, left, bottom, right, top, left, bottom, right, top, 0,
                              0, 1, &bitmap, NULL, NULL);
        if (error)
            status = Fail("QVTPageRender", error);
        else if ((error = QVTBitmapSaveToFile(bitmap, argv[3])))
            status = Fail("QVTBitmapSaveToFile", error);
        else {
            printf("page %s drawn as %s, %d x %d pixels\n", argv[2], argv[3], width, height);
            status = 0;
        }
    }
    QVTCloseHandle(bitmap);
    QVTCloseHandle(page);
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
