/*
 * A program built against an installed library: starts it, reads the error
 * of a second start, draws a page with a stamp whose artwork is one of the
 * library's resources, checks that the stamp came out, and stops it. Prints
 * "consumer ok" and returns 0 when all went as documented.
 */
#include <stdio.h>
#include <wchar.h>

#include <qvt/qvt.h>

/* From older_include.c, which includes the header as <qvt.h>. */
int AlreadyInitializedCode(void);

static int Failed(const char* what, QVTError error)
{
    QVTString description = NULL;
    const wchar_t* chars = NULL;
    QVTErrGetDesc(error, 1, &description);
    QVTStrGetChars(description, &chars);
    printf("%s failed: %ls\n", what, chars ? chars : L"");
    QVTCloseHandle(description);
    QVTCloseHandle(error);
    return 1;
}

/* Draws a page with an "Approved" stamp over (100, 600) to (300, 680) and
 * returns the share of dark pixels inside it; -1 on failure. */
static double StampInk(void)
{
    QVTDocument document = NULL;
    QVTPage page = NULL;
    QVTAnnot stamp = NULL;
    QVTBitmap bitmap = NULL;
    const unsigned char* bytes = NULL;
    int stride = 0, x, y, dark = 0;
    double share = -1;
    QVTError error = QVTDocCreate(L"consumer", 0, 0, &document);
    if (!error)
        error = QVTDocGetPages(document, 1, 1, &page);
    /* The stamp's artwork comes from the resource folder (Annots/). */
    if (!error)
        error = QVTPageCreateRootStampAnnot(page, 100, 600, 300, 680, L"Approved", NULL, &stamp);
    if (!error)
        error = QVTPageRender(page, 612, 792, 0, 1, NULL, 0, 0, 612, 792, 0, 0, 612, 792, 0, 0, 1, &bitmap, NULL,
                              NULL);
    if (!error)
        error = QVTBitmapGetBytes(bitmap, &bytes);
    if (!error)
        error = QVTBitmapGetStride(bitmap, &stride);
    if (error) {
        Failed("drawing a stamp", error);
    } else {
        /* Rows from the top: the stamp spans rows 112 to 191. */
        for (y = 112; y < 192; ++y)
            for (x = 100; x < 300; ++x)
                dark += bytes[y * stride + x] < 128;
        share = dark / (200.0 * 80.0);
    }
    QVTCloseHandle(bitmap);
    QVTCloseHandle(stamp);
    QVTCloseHandle(page);
    QVTCloseHandle(document);
    return share;
}

int main(void)
{
    QVTError error = QVTInitialize();
    QVTErrorCode code = 0;
    double ink;

    if (error)
        return Failed("start", error);
    error = QVTInitialize();
    QVTErrGetCode(error, 0, &code);
    QVTCloseHandle(error);
    if (code != AlreadyInitializedCode()) {
        printf("a second start gave code %d\n", code);
        QVTUninitialize();
        return 2;
    }
    ink = StampInk();
    QVTUninitialize();
    if (ink < 0.01) {
        printf("the stamp did not come out (%g of its pixels dark)\n", ink);
        return 3;
    }
    printf("consumer ok\n");
    return 0;
}
