/*
 * The C interface of the Talvorennick PDF library.
 *
 * Every object handed to the caller is an opaque handle. The caller owns each
 * handle it receives and releases it exactly once with QVTCloseHandle; closing
 * a handle never invalidates another handle.
 *
 * Functions that can fail return a QVTError: NULL means success, anything else
 * is a new error object that the caller reads with the QVTErr... accessors and
 * closes with QVTCloseHandle. Results go out through pointer parameters and are
 * written only when the function succeeds.
 *
 * Public error codes (QVTErrGetCode): 0 no entry; 1 to 9 the C layer's own
 * codes (1 unknown, 2 wrong parameter, 3 wrong format, 5 item not found, 6 not
 * initialized, 7 inconsistency, 8 operation not available, 9 not implemented);
 * 1001 to 1015 the common-library codes; 3001 to 3045 the PDF-library codes;
 * 4001 any other failure, among them a handle of the wrong family ("std::bad_cast")
 * and out of memory ("std::bad_alloc").
 */
#ifndef QVT_H
#define QVT_H

#include <stddef.h> /* wchar_t */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define QVT_API __attribute__((visibility("default")))
#else
#define QVT_API
#endif

/* A handle of any family. */
typedef struct QVTOpaqueObject* QVTHandle;

/* Handles by family; the family is checked at run time. */
typedef QVTHandle QVTError;
typedef QVTHandle QVTString;
typedef QVTHandle QVTMemory;
typedef QVTHandle QVTDocument;
typedef QVTHandle QVTPage;
typedef QVTHandle QVTAnnot;
typedef QVTHandle QVTField;
typedef QVTHandle QVTContentObject;
typedef QVTHandle QVTAction;
typedef QVTHandle QVTDestination;
typedef QVTHandle QVTPDFFont;
typedef QVTHandle QVTPDFBitmap;
typedef QVTHandle QVTBitmap;
typedef QVTHandle QVTSigStatus;

/* 0 is false, anything else true. */
typedef int QVTBool;
/* File paths are narrow text. */
typedef char QVTPathChar;
/* A public error code, see above. */
typedef int QVTErrorCode;

/*
 * Progress callback: receives the user data given with it, 0 and the
 * percentage done (0 to 100). Returning non-zero cancels the operation, which
 * then fails with code 1014; the callback is not called again. It is called
 * only on the thread that started the operation.
 */
typedef int (*QVTMonitor)(void* userData, int reserved, int percent);

typedef struct QVTPoint {
    double x;
    double y;
} QVTPoint;

/* Four points; an array of quadrilaterals is contiguous. */
typedef struct QVTQuadrilateral {
    QVTPoint points[4];
} QVTQuadrilateral;

/* ---- Start-up and shut-down -------------------------------------------- */

/*
 * Starts the library; call it before creating or opening any document. The
 * resources are looked up in "res/" beside the folder that holds the library.
 * Returns NULL on success. Errors: 6 when the library is already started (it
 * stays started); otherwise the failure of a lower layer, after which the
 * library is stopped and a later call starts it from the beginning.
 */
QVT_API QVTError QVTInitialize(void);

/*
 * Stops the library; does nothing when it is not started and never reports
 * anything. Close every document handle first: with documents still open the
 * document layer stays started (they remain usable) and only the rest stops.
 */
QVT_API void QVTUninitialize(void);

/* ---- Handles ------------------------------------------------------------ */

/*
 * Releases a handle of any family. NULL is ignored. Closing a handle that is
 * not live is undefined. Works whether or not the library is started.
 */
QVT_API void QVTCloseHandle(QVTHandle handle);

/* ---- Error objects ------------------------------------------------------ */
/*
 * The error accessors work whether or not the library is started. They
 * report nothing: on any failure (a NULL or negative argument, an index out of
 * range, a handle that is not an error object) they write nothing. Entries are
 * indexed from 0.
 */

/* *count = the number of entries. */
QVT_API void QVTErrGetNumOfEntries(QVTError error, int* count);

/* *code = the public code of entry `index` (see the top of this file). */
QVT_API void QVTErrGetCode(QVTError error, int index, QVTErrorCode* code);

/*
 * *function = a new string handle (owned by the caller) with the signature
 * text of the function that raised entry `index`; empty when it has none.
 */
QVT_API void QVTErrGetFunc(QVTError error, int index, QVTString* function);

/* *line = the source line that raised entry `index`; 0 when unknown. */
QVT_API void QVTErrGetLineNo(QVTError error, int index, int* line);

/*
 * Data value `dataIndex` (0 to 3) of entry `index`: *data = a new string
 * handle (owned by the caller), or NULL when that value is empty.
 */
QVT_API void QVTErrGetData(QVTError error, int index, int dataIndex, QVTString* data);

/*
 * *description = a new string handle (owned by the caller) describing every
 * entry: on one line, entries joined by "; ", when `singleLine` is non-zero;
 * otherwise one line per item.
 */
QVT_API void QVTErrGetDesc(QVTError error, QVTBool singleLine, QVTString* description);

/* ---- String objects ----------------------------------------------------- */
/* Like the error accessors, these report nothing and write nothing on failure. */

/* *length = the number of wide characters, without the terminator. */
QVT_API void QVTStrGetLen(QVTString string, int* length);

/*
 * *chars = the string's own characters, terminated by a null character. They
 * belong to the string handle: valid until it is closed, not to be changed.
 */
QVT_API void QVTStrGetChars(QVTString string, const wchar_t** chars);

/* ---- Memory objects ----------------------------------------------------- */

/*
 * *length = the number of bytes. Errors: 2 for a NULL argument, 4001 for a
 * handle that is not a memory object, 8 when the length exceeds the int range.
 */
QVT_API QVTError QVTMemGetLen(QVTMemory memory, int* length);

/*
 * *bytes = the memory object's own bytes (NULL when it holds none). They
 * belong to the memory handle: valid until it is closed, not to be changed.
 * A memory object that lists handles owns only the list: close each listed
 * handle as well. Errors: 2 for a NULL argument, 4001 for a handle that is not
 * a memory object.
 */
QVT_API QVTError QVTMemGetBytes(QVTMemory memory, const unsigned char** bytes);

/* ---- Document fonts ------------------------------------------------------ */
/*
 * The font list of a document, built anew on each call: for each page in
 * page order the fonts its own resources name (in resource-name order, then,
 * depth first, those of the forms they name), then the standard fonts added
 * with QVTDocAddFontStandard in standard-font order, then the fonts added from
 * files in the order added; each font once. A font added from memory joins the
 * list only once page content uses it. Indexes are 0-based.
 *
 * Every font handle returned is new and owned by the caller, who closes it
 * with QVTCloseHandle; closing it never removes the font from the document,
 * and it stays usable after the document handle is closed. On failure no
 * handle is returned and the output is left as it was. Errors common to all:
 * 2 (wrongParam) for a NULL document or output pointer, 4001 (std::bad_cast)
 * for a handle of another family.
 */

/* *count = the number of fonts in the document's font list. */
QVT_API QVTError QVTDocGetNumOfFonts(QVTDocument document, int* count);

/* *font = the font at `index`. Errors: 2 with the index and the count for an
 * index below 0 or not below the count. */
QVT_API QVTError QVTDocGetPDFFont(QVTDocument document, int index, QVTPDFFont* font);

/*
 * *font = the document's font for the standard font `number`: 0 Times-Roman,
 * 1 Times-Bold, 2 Times-Italic, 3 Times-BoldItalic, 4 Helvetica,
 * 5 Helvetica-Bold, 6 Helvetica-Oblique, 7 Helvetica-BoldOblique, 8 Courier,
 * 9 Courier-Bold, 10 Courier-Oblique, 11 Courier-BoldOblique, 12 Symbol,
 * 13 ZapfDingbats. The same number twice names the same font. Errors: 2 with
 * the number outside 0 to 13.
 */
QVT_API QVTError QVTDocAddFontStandard(QVTDocument document, int number, QVTPDFFont* font);

/*
 * *font = a font made from the font file at `path` (UTF-8), its program
 * embedded whole when `embed` is non-zero. The same path text with the same
 * flag names the same font. Errors: 2 for a NULL path; 1006 (CEL::wrongFormat)
 * for a path that is not UTF-8; 3008 for a path where no file is; 3001 for a
 * file that is no font; 3017 for a font without a PostScript name or without
 * glyphs for 'X' and 'l'.
 */
QVT_API QVTError QVTDocAddFontFromFile(QVTDocument document, const QVTPathChar* path, QVTBool embed,
                                       QVTPDFFont* font);

/*
 * *font = a new font made from the `size` bytes of a font file at `data`,
 * read during the call only; every call makes a new font. Errors: 2 for NULL
 * data and, with the size, for a size below 1; 3001 and 3017 as above.
 */
QVT_API QVTError QVTDocAddFontFromMemory(QVTDocument document, const unsigned char* data, int size, QVTBool embed,
                                         QVTPDFFont* font);

/*
 * Deletes `font` from the document; the handle stays the caller's to close.
 * Only fonts added through the library (a standard font, a font file, font
 * bytes, a copied font) that no page uses can be deleted. Errors: 2 for a
 * NULL font; 3008 for a standard font named only by its number or a font of
 * another document; 3014 (ERR_OBJECT_BUSY) for a font a page still uses;
 * 3010 for a font the file itself brought.
 */
QVT_API QVTError QVTDocDeletePDFFont(QVTDocument document, QVTPDFFont font);

#ifdef __cplusplus
}
#endif

#endif /* QVT_H */
