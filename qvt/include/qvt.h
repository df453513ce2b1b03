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

/* ---- Document bitmaps ---------------------------------------------------- */

/*
 * *bitmap = a new handle for an image read from the image file at `path`
 * (UTF-8, any format the image library reads), added to the document as a
 * new image XObject that no page uses yet. The caller closes the handle;
 * closing it leaves the image in the document. Errors: 2 for a NULL path or
 * bitmap, 3008 for an empty path or nothing at the path, 3015 for a file the
 * image library cannot read (a folder too), 3002 for an image kind it does
 * not convert, 1006 for a path that is not UTF-8, 4001 for a handle that is
 * not a document (also a NULL document).
 */
QVT_API QVTError QVTDocAddBitmapFromFile(QVTDocument document, const QVTPathChar* path, QVTPDFBitmap* bitmap);

/*
 * *bitmap = a new handle for an image added to the document. With
 * isImageFile non-zero `data` holds the dataLength bytes of an image file and
 * the other parameters are ignored. Otherwise `data` holds height rows of
 * packed samples, `stride` bytes apart (never read beyond dataLength), of
 * colorModel 0 (gray; colorSpace 0 gamma 1.8, 1 gamma 2.2) or 1 (RGB;
 * colorSpace 2 sRGB, 3 Adobe RGB (1998), 4 Apple RGB) at bitsPerComponent 1,
 * 2, 4, 8 or 16; `alpha`, when not NULL, holds an alpha plane of its own
 * size and depth (alphaLength bytes) that becomes the image's soft mask.
 * `reserved` is not used. The caller owns `data` and `alpha`; they are copied.
 * Errors: 2 for a NULL document, data or bitmap and for sizes below 1 or
 * depths above 16 (data: the value), also for a colour pair not listed;
 * 3008 for depths other than 1, 2, 4, 8, 16 or a stride shorter than a row;
 * 3009 for buffers shorter than their rows; 3015 for image bytes the image
 * library cannot read; 4001 for a handle that is not a document.
 */
QVT_API QVTError QVTDocAddBitmapFromMemory(QVTDocument document, QVTBool isImageFile, const unsigned char* data,
                                           int dataLength, int width, int stride, int height, int colorModel,
                                           int colorSpace, int bitsPerComponent, const unsigned char* alpha,
                                           int alphaLength, int alphaWidth, int alphaStride, int alphaHeight,
                                           int alphaBitsPerComponent, const unsigned char* reserved,
                                           int reservedLength, QVTPDFBitmap* bitmap);

/*
 * Deletes the bitmap's image XObject from the document; pages that draw it
 * keep their reference. The bitmap handle stays open: the caller still closes
 * it. Errors: 2 for a NULL argument, 3008 for an image of another document,
 * 3010 for an inline image, 4001 for handles of other families.
 */
QVT_API QVTError QVTDocDeletePDFBitmap(QVTDocument document, QVTPDFBitmap bitmap);

#ifdef __cplusplus
}
#endif

#endif /* QVT_H */
