/*
 * Draws one page of a PDF to an image file, as a viewer shows it.
 *
 *     qvt-render-page input.pdf page output.png [dpi]
 *
 * The page (from 1) is drawn with its annotations and form fields, in sRGB
 * on white, at 72 dpi unless another resolution is given. What is drawn is
 * what a viewer shows: the crop box (the part of it inside the media box),
 * turned clockwise by the page's rotation. The format is the output's
 * extension (.png, .ppm, .tif, ...); an existing output file is never
 * overwritten.
 */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <qvt/qvt.h>

#include "support.h"

/* Pixels for `points` at `dpi`: a part of a pixel counts as one, as viewers
 * count it; 0 when the size is out of reach. */
static int Pixels(double points, double dpi)
{
    const double pixels = ceil(points * dpi / 72 - 0.001);
    return pixels >= 1 && pixels <= 100000 ? (int)pixels : 0;
}

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTPage page = NULL;
    QVTBitmap bitmap = NULL;
    QVTError error;
    char *end = NULL, *dpiEnd = NULL;
    const long number = argc > 2 ? strtol(argv[2], &end, 10) : 0;
    const double dpi = argc > 4 ? strtod(argv[4], &dpiEnd) : 72;
    double left, bottom, right, top, cropLeft, cropBottom, cropRight, cropTop;
    int status = 1, width, height, rotation = 0;

    if (argc < 4 || argc > 5 || !end || *end || number < 1 || number > 0x7FFFFFFF || (dpiEnd && *dpiEnd) ||
        !(dpi > 0 && dpi <= 10000)) {
        fprintf(stderr, "usage: %s input.pdf page output.png [dpi]\n", argv[0]);
        return 2;
    }
    if ((error = QVTInitialize()))
        return Fail("QVTInitialize", error);
    if ((error = QVTDocOpenFromFile(argv[1], 1, 0, 0, NULL, &document, NULL, NULL)))
        status = Fail("QVTDocOpenFromFile", error);
    else if ((error = QVTDocGetPages(document, (int)number, 1, &page)))
        status = Fail("QVTDocGetPages", error);
    else if ((error = QVTPageGetMediaBox(page, &left, &bottom, &right, &top)))
        status = Fail("QVTPageGetMediaBox", error);
    else if ((error = QVTPageGetCropBox(page, &cropLeft, &cropBottom, &cropRight, &cropTop)))
        status = Fail("QVTPageGetCropBox", error);
    else if ((error = QVTPageGetRotation(page, &rotation)))
        status = Fail("QVTPageGetRotation", error);
    else {
        /* The shown part of the page: the crop box cut to the media box; a
         * crop box that misses the media box shows the media box. */
        if (fmax(left, cropLeft) < fmin(right, cropRight) && fmax(bottom, cropBottom) < fmin(top, cropTop)) {
            left = fmax(left, cropLeft);
            bottom = fmax(bottom, cropBottom);
            right = fmin(right, cropRight);
            top = fmin(top, cropTop);
        }
        /* Points are 1/72 inch; a quarter or three quarters of a turn swap
         * the bitmap's sides. */
        width = Pixels(rotation % 180 ? top - bottom : right - left, dpi);
        height = Pixels(rotation % 180 ? right - left : top - bottom, dpi);
        /* RGB (model 1) in sRGB (space 2), white background (NULL), the box
         * shown and drawn whole, turned by the page's rotation, no edge
         * snapping, annotations and fields on. */
        if (!width || !height) {
            fprintf(stderr, "page %ld at %g dpi is no size a bitmap can have\n", number, dpi);
        } else if ((error = QVTPageRender(page, width, height, 1, 2, NULL, left, bottom, right, top, left, bottom,
                                          right, top, rotation, 0, 1, &bitmap, NULL, NULL))) {
            status = Fail("QVTPageRender", error);
        } else if ((error = QVTBitmapSaveToFile(bitmap, argv[3]))) {
            status = Fail("QVTBitmapSaveToFile", error);
        } else {
            printf("page %ld drawn as %s, %d x %d pixels\n", number, argv[3], width, height);
            status = 0;
        }
    }
    QVTCloseHandle(bitmap);
    QVTCloseHandle(page);
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
