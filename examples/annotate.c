/*
 * Adds a highlight and a sticky note to a page of a PDF and saves a copy.
 *
 *     qvt-annotate input.pdf page output.pdf
 *
 * The highlight covers a band across the top of the page (coordinates are in
 * points from the media box's lower-left corner); the note beside it holds a
 * short text. The output must not exist.
 */
#include <stdio.h>
#include <stdlib.h>

#include <qvt/qvt.h>

#include "support.h"

int main(int argc, char** argv)
{
    QVTDocument document = NULL;
    QVTPage page = NULL;
    QVTAnnot highlight = NULL, note = NULL;
    QVTError error;
    double left, bottom, right, top;
    int status = 1;

    if (argc != 4) {
        fprintf(stderr, "usage: %s input.pdf page output.pdf\n", argv[0]);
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
        /* Lower-left, lower-right, upper-right, upper-left. */
        QVTQuadrilateral band = {{{left + 64, top - 100}, {right - 64, top - 100}, {right - 64, top - 64},
                                  {left + 64, top - 64}}};
        if ((error = QVTPageCreateRootHighlightAnnot(page, &band, 1, NULL, &highlight)))
            status = Fail("QVTPageCreateRootHighlightAnnot", error);
        else if ((error = QVTPageCreateRootStickyNoteAnnot(page, left + 36, top - 100, left + 60, top - 76, NULL,
                                                           &note)))
            status = Fail("QVTPageCreateRootStickyNoteAnnot", error);
        else if ((error = QVTAnnotSetContents(note, L"Checked by qvt-annotate")))
            status = Fail("QVTAnnotSetContents", error);
        else if ((error = QVTDocSaveToFile(document, argv[3], NULL, NULL)))
            status = Fail("QVTDocSaveToFile", error);
        else {
            printf("a highlight and a note added to page %s, saved as %s\n", argv[2], argv[3]);
            status = 0;
        }
    }
    QVTCloseHandle(note);
    QVTCloseHandle(highlight);
    QVTCloseHandle(page);
    QVTCloseHandle(document);
    QVTUninitialize();
    return status;
}
