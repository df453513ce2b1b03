/*
 * Compiled as C: the document functions of the public header, called the way
 * an application calls them, from creating a document to saving it, reopening
 * it from memory and undoing a change. DocCheckTest runs it and judges the
 * files it leaves with qpdf.
 */
#include "qvt.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* Returns 0 when every step succeeded, else the number of the first failed
 * one. The library must be started. Writes `dir`/made.pdf and `dir`/copied.pdf. */
int QvtDocCheckRun(const char* dir, const char* sourcePdf);

static int Ok(QVTError error)
{
    if (error == NULL)
        return 1;
    QVTCloseHandle(error);
    return 0;
}

static int SameText(QVTString string, const wchar_t* expected)
{
    const wchar_t* chars = NULL;
    int same;
    QVTStrGetChars(string, &chars);
    same = chars != NULL && wcscmp(chars, expected) == 0;
    QVTCloseHandle(string);
    return same;
}

int QvtDocCheckRun(const char* dir, const char* sourcePdf)
{
    char made[4096];
    char copied[4096];
    QVTDocument document = NULL;
    QVTDocument source = NULL;
    QVTDocument reopened = NULL;
    QVTPage page = NULL;
    QVTPage pages[2] = {NULL, NULL};
    QVTMemory memory = NULL;
    QVTString text = NULL;
    QVTBool modified = -1;
    const unsigned char* bytes = NULL;
    int length = 0;
    int count = 0;
    int i;

    snprintf(made, sizeof made, "%s/made.pdf", dir);
    snprintf(copied, sizeof copied, "%s/copied.pdf", dir);

    if (!Ok(QVTDocCreate(L"doc_check", 2, 0, &document)))
        return 1;
    if (!Ok(QVTDocSetTitle(document, L"Made in C")) || !Ok(QVTDocSetAuthor(document, L"an author")) ||
        !Ok(QVTDocSetSubject(document, L"a subject")) || !Ok(QVTDocSetKeywords(document, L"c, pdf")))
        return 2;
    if (!Ok(QVTDocCreatePage(document, 2, &page)))
        return 3;
    QVTCloseHandle(page);
    if (!Ok(QVTDocSaveToFile(document, made, NULL, NULL)))
        return 4;
    if (!Ok(QVTDocGetNumOfUndoSteps(document, &count)) || count != 0)
        return 5;
    if (!Ok(QVTDocGetNumOfRedoSteps(document, &count)) || count != 0)
        return 6;

    /* Copy three pages of another file in, move and delete some, save in place. */
    if (!Ok(QVTDocOpenFromFile(sourcePdf, 1, 0, 0, NULL, &source, NULL, NULL)))
        return 7;
    if (!Ok(QVTDocCopyPages(source, 1, 3, document, 3, NULL, NULL)))
        return 8;
    QVTCloseHandle(source);
    if (!Ok(QVTDocMovePages(document, 5, 1, 1)) || !Ok(QVTDocDeletePages(document, 2, 2, 1)))
        return 9;
    if (!Ok(QVTDocGetNumOfPages(document, &count)) || count != 3)
        return 10;
    if (!Ok(QVTDocIsModified(document, &modified)) || modified != 1)
        return 11;
    if (!Ok(QVTDocSave(document, NULL, NULL)))
        return 12;
    if (!Ok(QVTDocGetPages(document, 2, 2, pages)))
        return 13;
    QVTCloseHandle(pages[0]);
    QVTCloseHandle(pages[1]);
    if (!Ok(QVTDocGetAllPages(document, &memory)) || !Ok(QVTMemGetLen(memory, &length)) ||
        !Ok(QVTMemGetBytes(memory, &bytes)) || length != 3 * (int)sizeof(QVTPage))
        return 14;
    for (i = 0; i < 3; ++i) {
        QVTPage listed;
        memcpy(&listed, bytes + i * sizeof(QVTPage), sizeof listed);
        QVTCloseHandle(listed);
    }
    QVTCloseHandle(memory);

    /* Snapshots: a page added and taken back. */
    if (!Ok(QVTDocTakeSnapshot(document)) || !Ok(QVTDocCreatePage(document, 1, &page)))
        return 15;
    QVTCloseHandle(page);
    if (!Ok(QVTDocUndo(document, 1)) || !Ok(QVTDocGetNumOfPages(document, &count)) || count != 3)
        return 16;
    if (!Ok(QVTDocRedo(document)) || !Ok(QVTDocGetNumOfPages(document, &count)) || count != 4)
        return 17;
    if (!Ok(QVTDocUndo(document, 0)))
        return 18;

    /* Round trip through memory, then to a new file. */
    if (!Ok(QVTDocSaveToMemory(document, &memory, NULL, NULL)) || !Ok(QVTMemGetLen(memory, &length)) ||
        !Ok(QVTMemGetBytes(memory, &bytes)))
        return 19;
    if (!Ok(QVTDocOpenFromMemory(bytes, length, 0, 1, 0, NULL, &reopened, NULL, NULL)))
        return 20;
    QVTCloseHandle(memory);
    if (Ok(QVTDocSave(reopened, NULL, NULL)))
        return 21; /* a memory document is refused */
    if (!Ok(QVTDocGetTitle(reopened, &text)) || !SameText(text, L"Made in C"))
        return 22;
    if (!Ok(QVTDocGetAuthor(reopened, &text)) || !SameText(text, L"an author"))
        return 23;
    if (!Ok(QVTDocGetSubject(reopened, &text)) || !SameText(text, L"a subject"))
        return 24;
    if (!Ok(QVTDocGetKeywords(reopened, &text)) || !SameText(text, L"c, pdf"))
        return 25;
    if (!Ok(QVTDocGetCreator(reopened, &text)) || !SameText(text, L"doc_check"))
        return 26;
    if (!Ok(QVTDocSaveToFile(reopened, copied, NULL, NULL)))
        return 27;
    QVTCloseHandle(reopened);
    QVTCloseHandle(document);
    return 0;
}
