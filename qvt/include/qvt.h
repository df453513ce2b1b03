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

/* ---- Document security: identifiers, encryption and permissions -------- */
/*
 * Permission bits (an int of which the lowest eight bits are used), each a
 * permission of the standard password security handler: 1 print, 2 modify
 * the contents, 4 copy or extract text and graphics, 8 add or modify
 * annotations and fill in form fields, 16 fill in existing form fields, 32
 * extract for accessibility, 64 assemble the document, 128 print at full
 * quality. In the file they are /P bits 3 to 6 (values 1 to 8) and 9 to 12
 * (values 16 to 128).
 *
 * Each function returns NULL on success. Errors common to all: 2 for a NULL
 * argument named below, 4001 for a handle that is not a document.
 */

/*
 * Copies the document's two file identifiers into `firstID` and `secondID`,
 * caller buffers of 16 bytes each. A document without identifiers, or with
 * identifiers of another length, fills both with zero bytes and succeeds.
 * Errors: 2 for a NULL document or buffer; 3025 for a PDF 1.0 document (the
 * buffers are not written).
 */
QVT_API QVTError QVTDocGetID(QVTDocument document, unsigned char* firstID, unsigned char* secondID);

/*
 * *encrypted = 1 when the next save writes the document encrypted, else 0.
 * This follows QVTDocEncrypt and QVTDocDecrypt at once, before any save.
 * Errors: 2 for a NULL document or output.
 */
QVT_API QVTError QVTDocIsEncrypted(QVTDocument document, QVTBool* encrypted);

/*
 * *permissions = the permission bits (above) that the document's security
 * handler grants: 255 for a document that will be saved unencrypted and for
 * one opened with the owner password or encrypted by QVTDocEncrypt; the
 * file's permissions for one opened with the user password.
 * Errors: 2 for a NULL document or output.
 */
QVT_API QVTError QVTDocGetPermissions(QVTDocument document, int* permissions);

/*
 * The next save (a full rewrite) encrypts the document with the standard
 * password security handler; nothing is written now and QVTDocIsModified
 * then reports 1. Passwords are bytes (UTF-8 or Latin-1), at most 32 each,
 * none below 0x20 nor from 0x7F to 0x9F; the user password may be NULL or
 * empty (anyone opens the file), the owner password not NULL but empty (the
 * user password then stands in for it), yet not both empty. `permissions`:
 * the bits above granted to a user; higher bits are ignored. With both
 * switches non-zero, strings and streams are encrypted with RC4 and a 128-bit
 * key; with one of them, AES with a 128-bit key encrypts that class of data
 * and the other stays plain. `encryptStreams` also decides for embedded
 * files. The library copies the passwords and wipes its copies when done.
 * Errors: 2 for a NULL document or owner password; 3008 for a password that
 * is too long (data: its length) or holds a refused byte (data: the byte's
 * position, counted from 0), for two empty passwords and for both switches
 * 0; the document keeps its former choice then.
 */
QVT_API QVTError QVTDocEncrypt(QVTDocument document, const char* ownerPassword, const char* userPassword,
                               int permissions, QVTBool encryptStrings, QVTBool encryptStreams);

/*
 * The next save writes the document unencrypted. For a document that is not
 * encrypted nothing changes and the call succeeds.
 * Errors: 2 for a NULL document.
 */
QVT_API QVTError QVTDocDecrypt(QVTDocument document);

#ifdef __cplusplus
}
#endif

#endif /* QVT_H */
