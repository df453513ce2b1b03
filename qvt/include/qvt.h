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
 * codes (1 unknown, 2 wrong parameter, 3 wrong format, 4 already initialized,
 * 5 item not found, 6 not initialized, 7 inconsistency, 8 operation not
 * available, 9 not implemented);
 * 1001 to 1015 the common-library codes; 3001 to 3045 the PDF-library codes;
 * 4001 any other failure, among them a handle of the wrong family ("std::bad_cast")
 * and out of memory ("std::bad_alloc"). A path where something already exists
 * is never overwritten, and the code that refuses it depends on the call:
 * 2 (wrong parameter) from QVTDocSaveToFile, 3038 from QVTBitmapSaveToFile,
 * 3008 from QVTFileAttachmentAnnotSaveFile.
 *
 * Threads. The library starts no threads and takes no library-wide lock.
 * Different documents may be used from different threads at once; one
 * document, and every handle reached from it (pages, annotations, fields,
 * content objects, fonts, bitmaps of the document), is used by one thread at
 * a time. QVTInitialize and QVTUninitialize are not called while other calls
 * run. A progress callback is called on the thread that started the
 * operation.
 *
 * Text and numbers. Text arguments and results are wide strings (wchar_t,
 * UTF-32); file paths and the other char strings are UTF-8, passwords bytes
 * (UTF-8 or Latin-1, as the open and QVTDocEncrypt say). Text
 * going into a file and read back from it is converted as the file format
 * says (text strings as PDFDocEncoding or UTF-16BE, names and byte strings
 * as UTF-8), never through the process locale; numbers are read and written
 * as in the "C" locale (a decimal point, no grouping), whatever locale the
 * program has set. Printing wide text with printf's %ls does depend on the
 * locale.
 *
 * Units: coordinates and sizes are in points (1/72 inch) of the page's user
 * space times its /UserUnit; page numbers count from 1, indexes from 0.
 *
 * Content is decoded when a call needs it (a page's when the page is drawn
 * or its content objects are listed, a form's when it is drawn) and held
 * decoded once, in memory, while it is used: a content stream that decodes
 * to 1 GiB takes about 1 GiB, and goes when the last handle of its page
 * (the page's or one of its content objects') is closed, unless the content
 * was changed and not yet saved. One stream decodes to at most 2^31 bytes
 * (2 GiB), whatever its filters (LZW, RunLength, ASCII85, ASCIIHex, Flate,
 * one inside another, with a predictor or not): past that, decoding fails
 * with 3003 as soon as it passes the bound, holding none of the decoded
 * bytes, and so do the drawing and the content-object lists of a page whose
 * content stream does. A stream that decodes far holds no lock or buffer
 * that another document's thread waits for.
 *
 * Function families (each section of this file begins with a "----" title
 * line; QVTDelete... functions sit with the family they delete from):
 *   QVTInitialize, QVTUninitialize, QVTCloseHandle   start-up, shut-down, handles
 *   QVTErr..., QVTStr..., QVTMem...     error, string and memory objects
 *   QVTDoc...                           documents: creating, opening, saving, pages,
 *                                       snapshots, information, security, signing,
 *                                       field lists, images, fonts, open action
 *   QVTDest..., QVT...Action...         destinations and actions
 *   QVTPage...                          pages: boxes, rotation, scaling, redaction,
 *                                       rendering, form fields, annotations, content
 *   QVTField..., QVT<Kind>Field...      form fields, then each kind; QVTSigStatus...
 *   QVTAnnot..., QVT<Kind>Annot...      annotations, then each kind
 *   QVTBitmap...                        rendered and extracted bitmaps
 *   QVTContentObject..., QVTPathObject..., QVTTextObject..., QVTShapeObject...,
 *   QVTBitmapObject...                  content objects of a page
 *   QVTPDFFont..., QVTPDFBitmap...      fonts and images of a document
 * Names for the numbers of the interface (#define QVT_...): error codes at the
 * top; field types and flags before the field functions; colour models, colour
 * spaces and edge adjustments before the rendering functions; annotation types,
 * appearances and image formats beside the functions that take them.
 */
#ifndef QVT_H
#define QVT_H

#include <stddef.h> /* wchar_t */

/* Names of the public error codes (QVTErrGetCode). */
#define QVT_ERR_NONE 0
/* The C layer's own codes. */
#define QVT_ERR_UNKNOWN 1
#define QVT_ERR_WRONG_PARAM 2
#define QVT_ERR_WRONG_FORMAT 3
#define QVT_ERR_ALREADY_INITIALIZED 4
#define QVT_ERR_ITEM_NOT_FOUND 5
#define QVT_ERR_NOT_INITIALIZED 6
#define QVT_ERR_INCONSISTENCY 7
#define QVT_ERR_OPERATION_NOT_AVAILABLE 8
#define QVT_ERR_NOT_IMPLEMENTED 9
/* The common-library codes. */
#define QVT_ERR_COMMON_WRONG_PARAM 1001
#define QVT_ERR_COMMON_SYSTEM 1002
#define QVT_ERR_COMMON_NOT_ENOUGH_RESOURCES 1003
#define QVT_ERR_COMMON_FILE_SYSTEM 1004
#define QVT_ERR_COMMON_NOT_ENOUGH_MEMORY 1005
#define QVT_ERR_COMMON_WRONG_FORMAT 1006
#define QVT_ERR_COMMON_ITEM_NOT_FOUND 1007
#define QVT_ERR_COMMON_ITEM_ALREADY_EXISTS 1008
#define QVT_ERR_COMMON_EXTERNAL_RESOURCE_NOT_FOUND 1009
#define QVT_ERR_COMMON_INCONSISTENCY 1010
#define QVT_ERR_COMMON_UNKNOWN 1011
#define QVT_ERR_COMMON_NOT_INITIALIZED 1012
#define QVT_ERR_COMMON_OPERATION_NOT_AVAILABLE 1013
#define QVT_ERR_COMMON_ABORTED 1014
#define QVT_ERR_COMMON_JAVASCRIPT_ENGINE_FAILURE 1015
/* The PDF-library codes. */
#define QVT_ERR_PDL_UNKNOWN 3001
#define QVT_ERR_PDL_NOT_IMPLEMENTED 3002
#define QVT_ERR_PDL_NOT_ENOUGH_MEMORY 3003
#define QVT_ERR_PDL_OUT_OF_RANGE 3004
#define QVT_ERR_PDL_INCONSISTENCY 3005
#define QVT_ERR_PDL_OBJECT_NOT_FOUND 3006
#define QVT_ERR_PDL_OBJECT_ALREADY_EXISTS 3007
#define QVT_ERR_PDL_WRONG_PARAM 3008
#define QVT_ERR_PDL_SMALL_BUFFER 3009
#define QVT_ERR_PDL_OBJ_NOT_SUPPORTED_OPERATION 3010
#define QVT_ERR_PDL_CANNOT_MAP_CHARACTER 3011
#define QVT_ERR_PDL_NOT_INITIALIZED 3012
#define QVT_ERR_PDL_NOT_ENOUGH_RESOURCES 3013
#define QVT_ERR_PDL_OBJECT_BUSY 3014
#define QVT_ERR_PDL_WRONG_FORMAT 3015
#define QVT_ERR_PDL_MISSING_RESOURCE 3016
#define QVT_ERR_PDL_RESOURCE_DAMAGED 3017
#define QVT_ERR_PDL_PDF_STRUCTURE 3018
#define QVT_ERR_PDL_PDF_SYNTAX 3019
#define QVT_ERR_PDL_PDF_OBJECT_DAMAGED 3020
#define QVT_ERR_PDL_PDF_RESOURCE_DAMAGED 3021
#define QVT_ERR_PDL_PDF_STREAM_CORRUPTED 3022
#define QVT_ERR_PDL_PDF_UNSUPPORTED_FEATURE 3023
#define QVT_ERR_PDL_PDF_CRT_TABLE_FULL 3024
#define QVT_ERR_PDL_PDF_INCOMPATIBLE_VERSION 3025
#define QVT_ERR_PDL_PDF_WRONG_PASSWORD 3026
#define QVT_ERR_PDL_PDF_NO_SEC_HANDLER 3027
#define QVT_ERR_PDL_PDF_INCOMPATIBLE_SEC_HANDLER 3028
#define QVT_ERR_PDL_PS_STRUCTURE 3029
#define QVT_ERR_PDL_PS_SYNTAX 3030
#define QVT_ERR_PDL_PS_STACK_UNDERFLOW 3031
#define QVT_ERR_PDL_PS_STACK_OVERFLOW 3032
#define QVT_ERR_PDL_PS_TYPE_CHECK 3033
#define QVT_ERR_PDL_PS_RANGE_CHECK 3034
#define QVT_ERR_PDL_PS_UNDEFINED_RESULT 3035
#define QVT_ERR_PDL_IMG_UNRECOGNIZED_FORMAT 3036
#define QVT_ERR_PDL_FILE_OPEN 3037
#define QVT_ERR_PDL_FILE_SAVE 3038
#define QVT_ERR_PDL_FILE_CREATE 3039
#define QVT_ERR_PDL_FILE_IO 3040
#define QVT_ERR_PDL_FILE_READ_ONLY 3041
#define QVT_ERR_PDL_FILE_NOT_OPEN 3042
#define QVT_ERR_PDL_MM_GENERAL_FAILURE 3043
#define QVT_ERR_PDL_MM_INCONSISTENCY 3044
#define QVT_ERR_PDL_FORM_NO_DATA 3045
/* Any other failure: a handle of the wrong family, out of memory. */
#define QVT_ERR_OTHER 4001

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
 * resources (fonts, CMaps, the CMYK profile, annotation artwork) are looked
 * up in one folder: the one named by the environment variable
 * QVT_RESOURCE_DIR when it is set and not empty (an absolute path; not read
 * by a set-user-ID program), else the one the build was configured with
 * (-DQVT_RESOURCE_DIR), else the installed one, <datadir>/qvt beside the
 * <libdir> that holds the library (/usr/share/qvt for
 * /usr/lib/x86_64-linux-gnu/libqvt.so), else "res/" beside the folder that
 * holds the library (the build tree; a copy moved as a whole). The current
 * folder is never searched.
 * DeviceGray colours of a document are gray of gamma 2.2 (colour space 1 of
 * the bitmaps), DeviceRGB colours sRGB (colour space 2), DeviceCMYK colours
 * the CMYK profile "ICCs/ISOcoated_v2_bas.ICC" of the resource folder.
 * Form submissions over HTTPS trust the certificates of its "rootcert.pem",
 * when that file is present, besides the system's default ones; the current
 * directory is never searched for it.
 * Returns NULL on success. Errors: 4 (QVT_ERR_ALREADY_INITIALIZED) when the
 * library is already started (it stays started); 1001 (data:
 * "QVT_RESOURCE_DIR" and its value) when that variable holds a relative
 * path, 3016 (the same data) when it names no folder; otherwise the failure
 * of a lower layer. After a failure the library
 * is stopped and a later call starts it from the beginning.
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
 * indexed from 0; the last entry says what failed, earlier ones its causes.
 *
 * A failed argument check (code 2: a NULL handle or output, a value outside
 * its range) names the argument by its position among the function's
 * parameters, counted from 1, as Data4, after the data values the function
 * lists. A check of several arguments at once (the outputs of a rectangle,
 * a matrix or a date, colour components, a width and a height) lists a
 * value or flag per argument instead.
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
 * *description = a new string handle (owned by the caller): one plain
 * sentence of what failed ("the file cannot be opened: No such file or
 * directory", "argument 2 of the call is NULL or out of its range") and a
 * full stop, then every entry with its code, function, line and data: on
 * one line, entries joined by "; ", when `singleLine` is non-zero;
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

/* ---- Documents: creating, opening and saving --------------------------- */
/*
 * Document handles belong to the caller, who closes each with QVTCloseHandle.
 * Closing a document handle releases only its share: pages and other objects
 * taken from the document stay usable, also for a document held in memory.
 * The undo depth is the number of snapshots kept (0 switches them off).
 * Progress callbacks may be NULL; they are called only during the call they
 * are given to. Every function returns NULL on success; on failure nothing is
 * written through its out parameters. Errors common to all: 2 for a NULL
 * handle or out pointer (checked in parameter order), 4001 ("std::bad_cast")
 * for a handle that is not a document.
 */

/*
 * *document = a new document with one empty page of 612 by 792 points. A
 * non-NULL creator is recorded as the document's creator. The document has
 * no file until it is saved with QVTDocSaveToFile or QVTDocSaveToMemory.
 * Errors: 2 for an undo depth below 0 (data: the depth); 3012 before
 * QVTInitialize.
 */
QVT_API QVTError QVTDocCreate(const wchar_t* creator, int undoDepth, QVTBool textAsBlocks, QVTDocument* document);

/*
 * *document = the PDF file at `path` (UTF-8), opened for reading only when
 * readOnly is non-zero, else for reading and writing. `password` (NULL for
 * the empty one) opens an encrypted file, as its user or owner password.
 * A password of other characters than ASCII is tried as its bytes, then as
 * the same characters in the other encoding: a UTF-8 password's Latin-1
 * bytes (where each of its characters is in Latin-1), Latin-1 bytes (that
 * are no UTF-8) as UTF-8; so it opens a file whether its writer stored the
 * password as UTF-8 or as Latin-1, as qpdf reads passwords (pdfinfo tries
 * the bytes as given only). A password of more than 32 bytes, or with a
 * byte below 0x20 or from 0x7F to 0x9F, fails with 3008 (data: its length,
 * or the byte's position counted from 0).
 * Cancelling through the callback fails with 1014. Errors: 2 for a NULL
 * path or an undo depth below 0 (data: the depth); 1006 for a path that is
 * not UTF-8; 3037 for a file that cannot be opened in that mode (data: the
 * path, the system's reason, its code text such as "STD::2:ENOENT"); 3008
 * for an empty file (data: the path); 3026 for a wrong password; another
 * 3xxx code for a damaged file (a page tree only as the pages section below
 * says); 3012 before QVTInitialize.
 */
QVT_API QVTError QVTDocOpenFromFile(const QVTPathChar* path, QVTBool readOnly, int undoDepth, QVTBool textAsBlocks,
                                    const char* password, QVTDocument* document, QVTMonitor callback,
                                    void* userData);

/*
 * As QVTDocOpenFromFile, for `size` bytes at `data`. The bytes are copied:
 * the caller may free them when the call returns. The document lives in
 * memory: QVTDocSave refuses it until it is saved to a file. Errors as
 * QVTDocOpenFromFile, and 2 for NULL data or a size below 1 (data: the size).
 */
QVT_API QVTError QVTDocOpenFromMemory(const unsigned char* data, int size, QVTBool readOnly, int undoDepth,
                                      QVTBool textAsBlocks, const char* password, QVTDocument* document,
                                      QVTMonitor callback, void* userData);

/* *modified = 1 when the document has unsaved changes, else 0. */
QVT_API QVTError QVTDocIsModified(QVTDocument document, QVTBool* modified);

/*
 * Saves the changes into the file the document lives on; drops every undo
 * and redo step. Saving cannot be cancelled. The changes are appended to the
 * file as an incremental update in the file's own form: after a classic
 * cross-reference table another table, every object written on its own;
 * after a cross-reference stream (a file of PDF 1.5 or later that has one,
 * or any file that keeps objects in object streams) another stream, the
 * objects that are no streams (but the catalog and objects of a generation
 * other than 0) packed into object streams. The version stays the file's
 * (raised to 1.5 where a 16-bit image is added); the header is not
 * rewritten. A file that had to be repaired when read counts as changed and
 * is written anew as a whole, like a file whose encryption changed and one
 * whose pages QVTDocDeletePages deleted deep: the new file is PDF 1.7 with a
 * cross-reference stream and object streams, never a classic table, and is
 * completed beside the old one and then takes its place. A file written anew
 * leaves out what the edits since the last such save left unreachable
 * (deleted pages and what only they reached, removed outline items,
 * annotations and their actions); objects the file itself held that nothing
 * reaches stay. Encrypted files
 * take the same forms: object streams are encrypted as streams are (with
 * only strings encrypted, objects that hold strings stay out of them), the
 * cross-reference stream never is. A reference of the file to an object it
 * lacks keeps naming nothing: no new object takes that number, and where the
 * number reserved for the information dictionary of a file that has none is
 * one of them, the objects that name it are written anew without the
 * reference. A changed object's reference to a deleted object is written
 * as null; a file written anew keeps the numbers of deleted objects free,
 * its object streams and cross-reference stream and the objects made after
 * it taking numbers past the file's own. A save that fails leaves the file as it was and the document
 * ready to be saved again. A save that succeeds is on the disk when it
 * returns, so that a crash or a power loss after it keeps
 * the file as saved: an update is synced once it is complete (its bytes and
 * the file's length, one fdatasync), and a file written anew beside the old
 * one is synced before a rename puts it in the old one's place and the
 * folder is synced after it (so that the name leads to the new file). A
 * save without changes writes and syncs nothing. A sync costs wall time,
 * not CPU: from well under a millisecond on a local SSD to tens of
 * milliseconds on a disk that must write the blocks. Errors: 8 for a
 * document that lives in memory (opened from memory or last saved to
 * memory); 3041 for a document opened read-only; 3012 for one created and
 * never saved to a file (its sentence says that QVTDocSaveToFile gives it
 * one).
 */
QVT_API QVTError QVTDocSave(QVTDocument document, QVTMonitor callback, void* userData);

/*
 * Writes the complete document into a new file at `path` (UTF-8), on which
 * the document then continues (QVTDocSave writes there from now on); drops
 * every undo and redo step. The new file is the document's file as it is,
 * followed by the changes as QVTDocSave appends them, in the file's form and
 * version; it is written anew as a whole, as PDF 1.7 with a cross-reference
 * stream and object streams, where QVTDocSave would write anew and also
 * where objects read from the file were deleted (unless the form's
 * /SigFlags says it holds signatures or is only to be appended to). A
 * created document is written as PDF 1.7 with a cross-reference stream and
 * object streams. Errors: 2 when anything already exists at the
 * path (data: the path), which is never overwritten, also when it appears
 * while the call runs; 1006 for a path that is not UTF-8; 3038 when the file
 * cannot be created (data as for 3037 of QVTDocOpenFromFile). A failed save removes the file it created.
 * The new file is on the disk when the call returns: its bytes and length
 * are synced once, when it is complete, and its folder once after that, so
 * that its name survives a crash too (two syncs a file; see QVTDocSave for
 * what they cost).
 */
QVT_API QVTError QVTDocSaveToFile(QVTDocument document, const QVTPathChar* path, QVTMonitor callback,
                                  void* userData);

/*
 * *memory = a new memory object (owned by the caller) holding the complete
 * document as a PDF file, in the form and version QVTDocSaveToFile writes.
 * The document then lives in memory on its own copy of these bytes:
 * QVTDocSave refuses it. Drops every undo and redo step. Nothing is synced.
 */
QVT_API QVTError QVTDocSaveToMemory(QVTDocument document, QVTMemory* memory, QVTMonitor callback, void* userData);

/* ---- Documents: pages -------------------------------------------------- */
/*
 * Page numbers are 1-based. A page handle belongs to the caller (close it
 * with QVTCloseHandle); it denotes the page itself, not its position, and
 * stays usable after the document handle is closed. Every call returns new
 * handles, also for pages returned before.
 * A damaged page tree is read as other readers read it: a kid that is
 * neither node nor page, a node met a second time and a node that cannot be
 * read are left out, a node without kids of its own (no /Kids, or one that
 * is no array) is an empty page, and a wrong /Count gives way to the pages
 * counted; the document then counts as changed, and a save writes the tree
 * so read. Without a progress callback the open reads the tree only as far
 * as calls need its pages, and none of these repairs fails a later call.
 * A catalog without /Pages, or whose /Pages names no object, opens with 0
 * pages (a save writes an empty tree; a new page goes into it). Only the
 * open fails on a damaged tree, with or without a callback, when the
 * catalog's /Pages leads to an object that is no node of a tree: 3020
 * (data: "Kids") or 3019 for a node without kids of its own, 3005 or 3019
 * for another object (a page that no node up its /Parent chain holds, or no
 * dictionary).
 */

/* *count = the number of pages. */
QVT_API QVTError QVTDocGetNumOfPages(QVTDocument document, int* count);

/*
 * pages[0 .. count-1] = new handles for pages first to first+count-1. The
 * array is filled completely or left as it was. Errors: 2 for first or
 * count below 1 (data: that value), a NULL array, or a run past the last
 * page (data: first-1, count, the number of pages).
 */
QVT_API QVTError QVTDocGetPages(QVTDocument document, int first, int count, QVTPage* pages);

/*
 * *memory = a new memory object whose bytes are one new page handle per
 * page, in page order, each as wide as a pointer; NULL for a document
 * without pages. The caller closes the memory object and every handle in it.
 */
QVT_API QVTError QVTDocGetAllPages(QVTDocument document, QVTMemory* memory);

/*
 * Inserts an empty page of 612 by 792 points that becomes page `position`
 * (1 to the page count + 1); *page = a new handle for it. Errors: 2 for a
 * position below 1 (data: the position); 3004 above the count + 1; 3018
 * when neither page beside the position has a place of its own in the page
 * tree (a page the tree lists twice, or under a node its walk does not
 * reach), except first and last, which go first and last in the root node.
 */
QVT_API QVTError QVTDocCreatePage(QVTDocument document, int position, QVTPage* page);

/*
 * Deletes pages first to first+count-1 with their annotations and the
 * outline items that lead to them; a non-zero `deep` also removes their
 * contents and the images and forms that only they use. What the rest of
 * the document still reaches stays: an annotation another page also lists
 * (it stays there), the popup of an annotation that stays, a field that a
 * kept page shows (whole, its widgets on the deleted pages too), what a name
 * tree names; what only the deleted pages shared goes with them. A field
 * whose every widget was on the deleted pages leaves the form, with the
 * parents it leaves without kids. A document keeps at least one page. Errors: 2 for first or count below 1 (data: that value), a
 * run past the last page (data: first, count) or a count equal to the number
 * of pages (data: count); 3018 for a page that the page tree lists twice,
 * or whose place in it cannot be told (data: its number). Pages are deleted
 * one by one: after a failure in the document layer the ones already
 * deleted stay deleted.
 */
QVT_API QVTError QVTDocDeletePages(QVTDocument document, int first, int count, QVTBool deep);

/*
 * Moves `count` pages starting at `first` so that, in their order, they
 * start at `target` when it lies before `first`, and end at `target` when it
 * lies after the run. Errors: 2 for first, count or target below 1 (data:
 * that value); 3004 for a number past the last page (data: that number);
 * 3018 as QVTDocCreatePage says, and for a page without a place of its own
 * in the page tree. Pages are moved one by one: after a failure the ones
 * already moved stay.
 */
QVT_API QVTError QVTDocMovePages(QVTDocument document, int first, int count, int target);

/*
 * Copies pages firstPage to firstPage+pageCount-1 of `source` into `target`
 * (which may be the same document) so that the first copy becomes page
 * `position` (the target's page count + 1 appends). Each copy takes along
 * everything its page uses: its content, resources and annotations (the
 * widgets of fields among them). Not copied: what belongs to the source
 * document rather than to a page: its interactive form (the copied widgets
 * are no fields of the target's form, and are drawn as the fields they
 * copy), its named destinations and its outline items; a link to a named
 * destination leads nowhere unless the target has a destination of that
 * name. Optional-content groups keep their states: into another document
 * they are listed in its /OCProperties (a target /OCGs that is no array of
 * group dictionaries is made one, its other entries left out with a
 * warning). The callback reports 14, 29, 43, 57, 71, 86 and
 * 100; cancelling at the first report fails with 1014 and changes nothing,
 * later the copy completes. Errors: 2 for a NULL document or a number below
 * 1 (data: that number); 3008 for a position past the target's count + 1
 * (data: the position) or a run past the source's last page (data: the last
 * page number of the run, the first, the source's page count); 3018 as
 * QVTDocCreatePage says, before anything is copied.
 */
QVT_API QVTError QVTDocCopyPages(QVTDocument source, int firstPage, int pageCount, QVTDocument target, int position,
                                 QVTMonitor monitor, void* userData);

/* ---- Documents: snapshots, undo and redo ------------------------------- */
/*
 * A snapshot records the document's state; at most the undo depth given
 * when the document was created or opened are kept (the oldest is dropped),
 * and a depth of 0 records nothing. Every save drops all steps.
 */

/* Records the current state as an undo step; empties the redo steps. */
QVT_API QVTError QVTDocTakeSnapshot(QVTDocument document);

/*
 * Returns the document to its last snapshot; with a non-zero keepForRedo the
 * state left becomes a redo step. Errors: 3005 without an undo step.
 */
QVT_API QVTError QVTDocUndo(QVTDocument document, QVTBool keepForRedo);

/* *count = the number of undo steps. */
QVT_API QVTError QVTDocGetNumOfUndoSteps(QVTDocument document, int* count);

/* Returns to the state the last undo kept. Errors: 3005 without a redo step. */
QVT_API QVTError QVTDocRedo(QVTDocument document);

/* *count = the number of redo steps. */
QVT_API QVTError QVTDocGetNumOfRedoSteps(QVTDocument document, int* count);

/* ---- Documents: information -------------------------------------------- */
/*
 * Readers: *text = a new string handle (owned by the caller), or NULL when
 * the entry is empty or missing. Errors: 1006 for stored text that is not
 * valid UTF-16; 3xxx for a damaged information dictionary.
 * Writers: `text` is NUL-terminated wide text; NULL or "" clears the entry.
 * Errors: 1006 for a surrogate code or a value above 0x10FFFF, and nothing
 * changes.
 */
QVT_API QVTError QVTDocGetTitle(QVTDocument document, QVTString* title);
QVT_API QVTError QVTDocSetTitle(QVTDocument document, const wchar_t* title);
QVT_API QVTError QVTDocGetAuthor(QVTDocument document, QVTString* author);
QVT_API QVTError QVTDocSetAuthor(QVTDocument document, const wchar_t* author);
QVT_API QVTError QVTDocGetSubject(QVTDocument document, QVTString* subject);
QVT_API QVTError QVTDocSetSubject(QVTDocument document, const wchar_t* subject);
QVT_API QVTError QVTDocGetKeywords(QVTDocument document, QVTString* keywords);
QVT_API QVTError QVTDocSetKeywords(QVTDocument document, const wchar_t* keywords);
/* The creator is recorded by QVTDocCreate; it has no writer. */
QVT_API QVTError QVTDocGetCreator(QVTDocument document, QVTString* creator);

/* ---- Documents: identifiers, encryption and permissions ---------------- */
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
 * none below 0x20 nor from 0x7F to 0x9F, stored as given: a UTF-8 password
 * opens the file typed as UTF-8 in pdfinfo, as UTF-8 or Latin-1 in qpdf and
 * in this library's open; the user password may be NULL or
 * empty (anyone opens the file), the owner password not NULL but empty (the
 * user password then stands in for it), yet not both empty. `permissions`:
 * the bits above granted to a user; higher bits are ignored. AES with a
 * 128-bit key encrypts what the switches ask for: with both non-zero strings
 * and streams, with one of them that class of data while the other stays
 * plain (poppler-based readers open only files with both). `encryptStreams`
 * also decides for embedded files. A file opened encrypted and saved without
 * this call keeps its own encryption. The library copies the passwords and
 * wipes its copies when done.
 * Errors: 2 for a NULL document or owner password; 3008 for a password that
 * is too long (data: its length) or holds a refused byte (data: the byte's
 * position, counted from 0), for two empty passwords and for both switches
 * 0 (no data), the description's sentence naming which; the document
 * keeps its former choice then.
 */
QVT_API QVTError QVTDocEncrypt(QVTDocument document, const char* ownerPassword, const char* userPassword,
                               int permissions, QVTBool encryptStrings, QVTBool encryptStreams);

/*
 * The next save writes the document unencrypted. For a document that is not
 * encrypted nothing changes and the call succeeds.
 * Errors: 2 for a NULL document.
 */
QVT_API QVTError QVTDocDecrypt(QVTDocument document);

/* ---- Documents: signing ------------------------------------------------ */

/* A signature field; every handle of this family is a field handle. */
typedef QVTHandle QVTSignatureField;

/*
 * *count = the number of signed signature fields, one per widget, over every
 * page. `callback` (may be NULL) reports progress for documents of more than
 * one page; cancelling fails with 1014.
 */
QVT_API QVTError QVTDocGetNumOfSignatures(QVTDocument document, int* count, QVTMonitor callback, void* userData);

/*
 * signatures[i] = a new handle for each signed signature field, in the order
 * counted by QVTDocGetNumOfSignatures; the array must hold that many. None:
 * error 2 with data 0, the array untouched.
 */
QVT_API QVTError QVTDocGetSignatures(QVTDocument document, QVTSignatureField* signatures, QVTMonitor callback,
                                     void* userData);

/*
 * *valid = 1 when the PKCS#12 file at `path` (UTF-8) opens with `password`
 * (UTF-8, NULL for none). A file that cannot be opened (3037, data: the
 * path, the system's reason), a password it does not decrypt with (3026,
 * data: a text saying so, the path) or a file that is no PKCS#12 identity
 * (an "OpenSSL::" entry) fails instead; so does a path or a password that is
 * not UTF-8 (1006).
 */
QVT_API QVTError QVTDocCheckCertificate(QVTDocument document, const char* path, const char* password,
                                        QVTBool* valid);

/*
 * Adds a signature field "Signature<n>" (n the first number no field of the
 * form uses) to page `pageNo` (from 1) at the rectangle with corners (x1, y1)
 * and (x2, y2) in any order, and has the next save sign it with the PKCS#12
 * file at `path` and `password`. `bitmap` may be NULL; *signature, when the
 * pointer is not NULL, = a new handle for the field. The certificate and a
 * signature already waiting for a save (3007) are checked before the field is
 * made.
 */
QVT_API QVTError QVTDocSign(QVTDocument document, QVTPDFBitmap bitmap, int pageNo, double x1, double y1, double x2,
                            double y2, const char* path, const char* password, QVTSignatureField* signature);

/* ---- Documents: form-field lists --------------------------------------- */
/*
 * An entry is one widget of a terminal field, page by page from page 1 and in
 * each page's annotation order. Indexes are 0-based. The count, range and all
 * functions of one kind also take a page handle (its fields alone); any other
 * handle is error 2. A range beyond the list is error 2 with the first index,
 * the count and the number of entries; the array is then untouched. An empty
 * list gives a NULL memory object.
 */
QVT_API QVTError QVTDocGetNumOfFields(QVTDocument document, int* count);
QVT_API QVTError QVTDocGetFields(QVTDocument document, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllFields(QVTDocument document, QVTMemory* memory);

QVT_API QVTError QVTDocGetNumOfTextBoxFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetTextBoxFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllTextBoxFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfComboBoxFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetComboBoxFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllComboBoxFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfListBoxFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetListBoxFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllListBoxFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfCheckBoxFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetCheckBoxFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllCheckBoxFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfRadioButtonFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetRadioButtonFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllRadioButtonFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfPushButtonFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetPushButtonFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllPushButtonFields(QVTHandle documentOrPage, QVTMemory* memory);
QVT_API QVTError QVTDocGetNumOfSignatureFields(QVTHandle documentOrPage, int* count);
QVT_API QVTError QVTDocGetSignatureFields(QVTHandle documentOrPage, int first, int count, QVTField* fields);
QVT_API QVTError QVTDocGetAllSignatureFields(QVTHandle documentOrPage, QVTMemory* memory);

/* ---- Documents: bitmaps ------------------------------------------------ */

/*
 * *bitmap = a new handle for an image read from the image file at `path`
 * (UTF-8; BMP, GIF, JPEG, PNG, PNM, WebP or TIFF), added to the document as
 * a new image XObject that no page uses yet. The caller closes the handle;
 * closing it leaves the image in the document. Errors: 2 for a NULL path or
 * bitmap, 3008 for an empty path and for an image of more than 2^28 pixels
 * or more than its file could plausibly hold (checked before decoding), 3037
 * for nothing at the path or a file the system does not let us read (data:
 * the path, the system's reason), 3015 for a file the image library cannot
 * read (a folder too, and other formats), 3002 for an
 * image kind it does not convert, 1006 for a path that is not UTF-8, 4001 for
 * a handle that is not a document (also a NULL document).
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
 * library cannot read; image bytes otherwise as QVTDocAddBitmapFromFile; 4001
 * for a handle that is not a document.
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

/* ---- Documents: fonts -------------------------------------------------- */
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
 * 13 ZapfDingbats. The same number twice names the same font. Text is set
 * in it, and read, where no resource place holds its face (its metrics are
 * the library's own); drawing it needs the face (QVTPageRender). Errors: 2
 * with the number outside 0 to 13.
 */
QVT_API QVTError QVTDocAddFontStandard(QVTDocument document, int number, QVTPDFFont* font);

/*
 * *font = a font made from the font file at `path` (UTF-8), its program
 * embedded whole when `embed` is non-zero. The same path text with the same
 * flag names the same font. Errors: 2 for a NULL path; 1006 (CEL::wrongFormat)
 * for a path that is not UTF-8; 3037 for a file that cannot be opened (data:
 * the path, the system's reason, its code text, as QVTDocOpenFromFile); 3008
 * for a folder (data: the path); 3001 for a file that is no font (the data
 * of the last entry: the path); 3017 for a font without a PostScript name or
 * without glyphs for 'X' and 'l'.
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

/* ---- Documents: open action -------------------------------------------- */

/*
 * Reads what a viewer shows when the document opens: *destination or *action
 * receives a new handle (owned by the caller), the other NULL; both are NULL
 * when the document has no open action. Errors: 2 for a NULL argument, 4001
 * for a handle that is not a document.
 */
QVT_API QVTError QVTDocGetOpenAction(QVTDocument document, QVTDestination* destination, QVTAction* action);

/*
 * Sets the open action to the destination or to the action (at most one of
 * them); both NULL removes it. Errors: 2 for a NULL document or for both
 * given, 4001 for a handle of another kind, 3008 for a destination or an
 * action of another document (also one already closed).
 */
QVT_API QVTError QVTDocSetOpenAction(QVTDocument document, QVTDestination destination, QVTAction action);

/* ---- Destinations ------------------------------------------------------ */
/*
 * A destination is explicit (a page, a fit type and its numbers) or named (a
 * name the document's named destinations map to an explicit destination),
 * local (in the document that holds it) or remote (in another file, its page
 * given by number). Making one changes nothing in the document. Fit types:
 * 0 XYZ (left, top, zoom), 1 Fit, 2 FitH (top), 3 FitV (left), 4 FitR
 * (left, bottom, right, top), 5 FitB, 6 FitBH (top), 7 FitBV (left). The
 * numbers of a destination are default user-space units of its target page,
 * never scaled by a user unit; NaN stands for an absent number.
 */

/*
 * *destination = a new explicit destination to page `pageNo` (1 for the first
 * page) of another file; the other numbers of the fit type are ignored.
 * Errors: 2 for a NULL argument, a page number below 1 (data: it), a zoom of
 * 0 or less whatever the fit type (data: the zoom; NaN leaves it absent),
 * and a fit type outside 0 to 7 (data: it); 3008 for FitR with a NaN
 * coordinate.
 */
QVT_API QVTError QVTDocCreateExplicitRemoteDest(QVTDocument document, int pageNo, int fitType, double left,
                                                double bottom, double right, double top, double zoom,
                                                QVTDestination* destination);

/*
 * *destination = a new destination named `name`, in this document or
 * (Remote) in another file; the name is not looked up. Errors: 2 for a NULL
 * argument; 1006 for a character that is not Unicode text (a surrogate, a
 * value above 0x10FFFF); 3008 for an empty name.
 */
QVT_API QVTError QVTDocCreateNamedDest(QVTDocument document, const wchar_t* name, QVTDestination* destination);
QVT_API QVTError QVTDocCreateNamedRemoteDest(QVTDocument document, const wchar_t* name,
                                             QVTDestination* destination);

/*
 * *memory = a new memory object holding one new QVTString per named
 * destination of the document (the catalog's /Dests and the name tree) that
 * QVTDocGetDest finds and that leads to a page of this document, each name
 * once, ascending by character code; NULL when there is none. Damaged
 * entries are left out. Errors: 2 for a NULL argument; 1006 for a name that
 * is not UTF-8.
 */
QVT_API QVTError QVTDocGetAllDestsNames(QVTDocument document, QVTMemory* memory);

/*
 * The named destination `name`: *destination (an explicit destination of
 * this document) or *action (a go-to action) receives a new handle, the
 * other NULL. Errors: 2 for a NULL argument; 3008 for an empty name; 3006
 * for a name the document does not define or whose entry is damaged (data:
 * it); 3018 for an action other than go-to. The outputs are untouched on
 * failure.
 */
QVT_API QVTError QVTDocGetDest(QVTDocument document, const wchar_t* name, QVTDestination* destination,
                               QVTAction* action);

/*
 * Stores `destination` or `action` (at most one) under `name`; both NULL
 * removes the name. Errors: 2 for a NULL document or name, for both given,
 * and for a destination of another document; 4001 for handles of another
 * family; 3008 for an empty name, for a named or remote destination (data:
 * the name) and for an action of another document.
 */
QVT_API QVTError QVTDocSetDest(QVTDocument document, const wchar_t* name, QVTDestination destination,
                               QVTAction action);

/* *result = 1 or 0. Errors: 2 for a NULL argument, 4001 for another family. */
QVT_API QVTError QVTDestIsExplicit(QVTDestination destination, QVTBool* isExplicit);
QVT_API QVTError QVTDestIsNamed(QVTDestination destination, QVTBool* isNamed);
QVT_API QVTError QVTDestIsRemote(QVTDestination destination, QVTBool* isRemote);

/*
 * The target of an explicit destination. Every output is cleared first. A
 * local destination gives a new page handle and page number 0; a remote one
 * a NULL page and its 1-based page number. Then the fit type and the five
 * numbers: those the fit type does not use are 0, the zoom is 1 for every
 * fit type but XYZ, whose unchanged zoom (absent or 0) reads NaN. Errors: 2
 * for a NULL argument (nothing written); 3010 for a named destination (no
 * page handle is left); 3006 for a local page number beyond the document.
 */
QVT_API QVTError QVTDestGetTarget(QVTDestination destination, QVTPage* page, int* pageNo, int* fitType,
                                  double* left, double* bottom, double* right, double* top, double* zoom);

/*
 * *name = a new string with the name of a named destination, as held.
 * Errors: 2 for a NULL argument; 3010 for an explicit destination; 1006 for
 * a name that is not UTF-8.
 */
QVT_API QVTError QVTDestGetName(QVTDestination destination, QVTString* name);

/* ---- Actions ----------------------------------------------------------- */
/*
 * Every action kind is one handle type; QVTActionGetType tells the kind: 0
 * GoTo, 1 GoToR, 2 GoToE, 3 Launch, 4 Thread, 5 URI, 6 Sound, 7 Movie, 8
 * Hide, 9 Named, 10 SubmitForm, 11 ResetForm, 12 ImportData, 13 JavaScript,
 * 14 SetOCGState, 15 Rendition, 16 Trans, 17 GoTo3DView. A getter of one
 * kind fails with 4001 on an action of another. Making an action changes
 * nothing in the document: it is stored where the caller attaches it.
 * Windows: 0 a new window (/NewWindow true), 1 the current one (false), 2
 * the viewer decides (no /NewWindow); any other value is error 2 with it.
 */
typedef QVTHandle QVTGoToAction;
typedef QVTHandle QVTRemoteGoToAction;
typedef QVTHandle QVTEmbeddedGoToAction;
typedef QVTHandle QVTLaunchAction;
typedef QVTHandle QVTURIAction;
typedef QVTHandle QVTNamedAction;

/*
 * *action = a new go-to action to a destination of this document (explicit
 * and local, or named). Errors: 2 for a NULL argument or a destination of
 * another document; 3008 for a remote explicit destination.
 */
QVT_API QVTError QVTDocCreateGoToAction(QVTDocument document, QVTDestination destination, QVTGoToAction* action);

/*
 * *action = a new action opening the PDF file `filePath` at a remote
 * destination. Errors: 2 for a NULL argument, a destination of another
 * document or a window outside 0 to 2; 3008 for an empty path, a path ending
 * in a separator and a local explicit destination.
 */
QVT_API QVTError QVTDocCreateRemoteGoToAction(QVTDocument document, const wchar_t* filePath,
                                              QVTDestination destination, int window, QVTRemoteGoToAction* action);

/*
 * *action = a new action opening an embedded (or embedding) PDF file at a
 * remote destination, through `numOfTargets` steps given by six parallel
 * arrays, the first step being the action's own /T. Step j: relationship 0
 * the parent (the other entries unread), 1 a child: by embedded file name
 * when embeddedFileNames[j] is not NULL; else in a file attachment
 * annotation on page pageNumbers[j] (1-based) when it is above 0, or on the
 * page of named destination destNames[j]; the annotation by index
 * annotNumbers[j] (0-based) when it is 0 or more, else by name
 * annotNames[j]. Errors: 2 for a NULL document, path, destination, array or
 * output, a count below 1, a window outside 0 to 2, a NULL name a step
 * needs (data: j), a relationship other than 0 or 1 (data: j, it); 3008 for
 * a local destination and for an empty name.
 */
QVT_API QVTError QVTDocCreateEmbeddedGoToAction(QVTDocument document, const wchar_t* filePath,
                                                QVTDestination destination, int window, int numOfTargets,
                                                const int* relationships, const wchar_t** embeddedFileNames,
                                                const int* pageNumbers, const wchar_t** destNames,
                                                const int* annotNumbers, const wchar_t** annotNames,
                                                QVTEmbeddedGoToAction* action);

/*
 * *action = a new action launching `filePath`, with the Windows default
 * directory, operation (0 open, 1 print) and application parameters
 * (NULL for none). /F holds the path in file-specification form, /Win /F
 * the whole path as given. Errors: 2 for a NULL argument, a window outside
 * 0 to 2 (checked first) or an operation other than 0 or 1 (data: the
 * value); 3008 for an empty path.
 */
QVT_API QVTError QVTDocCreateLaunchAction(QVTDocument document, const wchar_t* filePath, int window,
                                          const wchar_t* winDefDir, int winOperation, const wchar_t* winAppParams,
                                          QVTLaunchAction* action);

/*
 * *action = a new URI action, taken as given (nothing escaped or checked).
 * Errors: 2 for a NULL argument; 1006 for a character that is not Unicode
 * text; 3008 for a character beyond 7-bit ASCII (data: the first byte of its
 * UTF-8 form) and for an empty URI.
 */
QVT_API QVTError QVTDocCreateURIAction(QVTDocument document, const wchar_t* uri, QVTBool isMap,
                                       QVTURIAction* action);

/*
 * *action = a new named action (/N), any name. Errors: 2 for a NULL
 * argument; 1006 for a character that is not Unicode text; 3008 for an
 * empty name.
 */
QVT_API QVTError QVTDocCreateNamedAction(QVTDocument document, const wchar_t* name, QVTNamedAction* action);

/*
 * The getters below write their output only on success; a destination or a
 * string comes back as a new handle (a text getter marked "or NULL" writes
 * NULL for empty text). Errors: 2 for a NULL argument, 4001 for a handle of
 * another family or an action of another kind, 1006 for a name or byte
 * string that is not UTF-8.
 */
QVT_API QVTError QVTActionGetType(QVTAction action, int* type);
QVT_API QVTError QVTGoToActionGetDestination(QVTGoToAction action, QVTDestination* destination);
QVT_API QVTError QVTRemoteGoToActionGetFilePath(QVTRemoteGoToAction action, QVTString* filePath);
QVT_API QVTError QVTRemoteGoToActionGetDest(QVTRemoteGoToAction action, QVTDestination* destination);
QVT_API QVTError QVTRemoteGoToActionGetDestWindow(QVTRemoteGoToAction action, int* window);
QVT_API QVTError QVTLaunchActionGetFilePath(QVTLaunchAction action, QVTString* filePath);
QVT_API QVTError QVTLaunchActionGetDestWindow(QVTLaunchAction action, int* window);
/* Or NULL. */
QVT_API QVTError QVTLaunchActionGetWinDefDir(QVTLaunchAction action, QVTString* winDefDir);
/* 0 open, 1 print. */
QVT_API QVTError QVTLaunchActionGetWinOperation(QVTLaunchAction action, int* winOperation);
/* Or NULL. */
QVT_API QVTError QVTLaunchActionGetWinAppParams(QVTLaunchAction action, QVTString* winAppParams);
QVT_API QVTError QVTURIActionGetURI(QVTURIAction action, QVTString* uri);
QVT_API QVTError QVTURIActionIsMap(QVTURIAction action, QVTBool* isMap);
QVT_API QVTError QVTNamedActionGetName(QVTNamedAction action, QVTString* name);

QVT_API QVTError QVTEmbeddedGoToActionGetFilePath(QVTEmbeddedGoToAction action, QVTString* filePath);
QVT_API QVTError QVTEmbeddedGoToActionGetDest(QVTEmbeddedGoToAction action, QVTDestination* destination);
QVT_API QVTError QVTEmbeddedGoToActionGetDestWindow(QVTEmbeddedGoToAction action, int* window);
QVT_API QVTError QVTEmbeddedGoToActionGetNumOfTargets(QVTEmbeddedGoToAction action, int* numOfTargets);
/*
 * Step `index` (0-based) of the chain, as QVTDocCreateEmbeddedGoToAction
 * takes it: relationship 0 parent, 1 child; the page number is -1 when the
 * step names a destination, the annotation number -1 when it names the
 * annotation; the three names are "or NULL". Errors also: 2 for a negative
 * index (data: it) and for an index not below the number of steps (data:
 * the index, the number).
 */
QVT_API QVTError QVTEmbeddedGoToActionGetTargetRelationship(QVTEmbeddedGoToAction action, int index,
                                                            int* relationship);
QVT_API QVTError QVTEmbeddedGoToActionGetEmbeddedFileName(QVTEmbeddedGoToAction action, int index,
                                                          QVTString* fileName);
QVT_API QVTError QVTEmbeddedGoToActionGetPageNo(QVTEmbeddedGoToAction action, int index, int* pageNo);
QVT_API QVTError QVTEmbeddedGoToActionGetDestName(QVTEmbeddedGoToAction action, int index, QVTString* destName);
QVT_API QVTError QVTEmbeddedGoToActionGetAnnotNo(QVTEmbeddedGoToAction action, int index, int* annotNo);
QVT_API QVTError QVTEmbeddedGoToActionGetAnnotName(QVTEmbeddedGoToAction action, int index,
                                                   QVTString* annotName);

/* ---- Hide actions ------------------------------------------------------ */
typedef QVTHandle QVTHideAction;

/*
 * *action = a new hide action over numOfAnnots annotations, numOfFields
 * fields and numOfFieldNames full field names (each list a count and an
 * array, in that order: a count of 0 with a NULL array for none), hiding the
 * targets when hide is non-zero, showing them otherwise. Lists keep the
 * caller's order and duplicates. Errors: 2 for a NULL document or output,
 * a negative count (data: the count), a count and array that disagree
 * (data: whether the count is 0, whether the array is NULL), all three lists
 * empty, a NULL element (data: its index) and a target of another document
 * (data: its index); 4001 for a handle of another family; 3008 for an
 * empty name.
 */
QVT_API QVTError QVTDocCreateHideAction(QVTDocument document, int numOfAnnots, const QVTAnnot* annots,
                                        int numOfFields, const QVTField* fields, int numOfFieldNames,
                                        const wchar_t** fieldNames, QVTBool hide, QVTHideAction* action);

/*
 * The targets of a hide action. A count function writes the length of its
 * list; the matching get function writes one new handle per element, in
 * order, from the array's first element (the caller gives room for the
 * whole list and closes every handle). Errors: 2 for a NULL argument and for
 * a get function over an empty list (data: "0"), nothing written then; 4001
 * for a handle that is not a hide action.
 */
QVT_API QVTError QVTHideActionGetNumOfAnnots(QVTHideAction action, int* count);
QVT_API QVTError QVTHideActionGetAnnots(QVTHideAction action, QVTAnnot* annots);
QVT_API QVTError QVTHideActionGetNumOfFields(QVTHideAction action, int* count);
QVT_API QVTError QVTHideActionGetFields(QVTHideAction action, QVTField* fields);
QVT_API QVTError QVTHideActionGetNumOfFieldNames(QVTHideAction action, int* count);
QVT_API QVTError QVTHideActionGetFieldNames(QVTHideAction action, QVTString* fieldNames);
/* *isHide = 1 when the action hides its targets, 0 when it shows them. */
QVT_API QVTError QVTHideActionIsHideOperation(QVTHideAction action, QVTBool* isHide);

/* ---- Submit-form and reset-form actions -------------------------------- */
typedef QVTHandle QVTSubmitFormAction;
typedef QVTHandle QVTResetFormAction;

/*
 * *action = a new submit-form action sending form data to `url` (taken as
 * given). The numOfFields fields (a count of 0 with a NULL array for none)
 * are the fields to submit when include is non-zero, the fields to leave out
 * otherwise. format: 0 FDF, 1 HTML, 2 XFDF, 3 PDF; method: 0 POST, 1 GET;
 * the flags after it are written as /Flags bits in their order: 0x10
 * (coordinates), 0x40, 0x80, 0x200, 0x400, 0x800, 0x2000; include zero
 * sets 1, includeNoValueFields 2. Errors: 2 for a NULL document, URL or
 * output, a negative count, a count and array that disagree (data: whether
 * the count is 0, whether the array is NULL), a NULL element or a field of
 * another document (data: its index), a format outside 0 to 3 or a method
 * other than 0 or 1 (data: the value); 4001 for a handle of another family;
 * 3008 for an empty URL and for no fields with include non-zero.
 */
QVT_API QVTError QVTDocCreateSubmitFormAction(QVTDocument document, const wchar_t* url, int numOfFields,
                                              const QVTField* fields, QVTBool include, QVTBool includeNoValueFields,
                                              int format, int method, QVTBool submitCoordinates,
                                              QVTBool includeAppendSaves, QVTBool includeAnnotations,
                                              QVTBool canonicalFormat, QVTBool excludeNonUserAnnots,
                                              QVTBool excludeFKey, QVTBool embedForm, QVTSubmitFormAction* action);

/*
 * *action = a new reset-form action resetting the listed fields when include
 * is non-zero, every other field otherwise (no fields with include zero:
 * every field). Errors as for QVTDocCreateSubmitFormAction.
 */
QVT_API QVTError QVTDocCreateResetFormAction(QVTDocument document, int numOfFields, const QVTField* fields,
                                             QVTBool include, QVTResetFormAction* action);

/*
 * The values of a form action. A field list is read as for hide actions:
 * the count function first, then the get function with room for that many
 * new handles (an empty list is error 2 with data "0"). Of an action read
 * from a file: each /Fields entry stands for every terminal field at and
 * below it; include is 1 when /Fields is present and /Flags bit 1 is clear
 * (no /Fields: 0 fields, include 0, every field); the format is 3 for
 * /Flags 0x100, else 1 for 0x4, else 2 for 0x20, else 0. Flags are 1 or 0.
 * Errors: 2 for a NULL argument, nothing written; 4001 for a handle that is
 * not an action of the function's kind.
 */
QVT_API QVTError QVTSubmitFormActionGetURL(QVTSubmitFormAction action, QVTString* url);
QVT_API QVTError QVTSubmitFormActionGetNumOfFields(QVTSubmitFormAction action, int* count);
QVT_API QVTError QVTSubmitFormActionGetFields(QVTSubmitFormAction action, QVTField* fields);
QVT_API QVTError QVTSubmitFormActionInclude(QVTSubmitFormAction action, QVTBool* include);
QVT_API QVTError QVTSubmitFormActionIncludeNoValueFields(QVTSubmitFormAction action, QVTBool* include);
QVT_API QVTError QVTSubmitFormActionGetFormat(QVTSubmitFormAction action, int* format);
QVT_API QVTError QVTSubmitFormActionGetHTMLSubmitMethod(QVTSubmitFormAction action, int* method);
QVT_API QVTError QVTSubmitFormActionHTMLSubmitCoordinates(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionFDFIncludeAppendSaves(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionFDFIncludeAnnotations(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionUseCanonicalDateFormat(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionFDFExcludeNonUserAnnots(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionFDFExcludeFKey(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTSubmitFormActionFDFEmbedForm(QVTSubmitFormAction action, QVTBool* flag);
QVT_API QVTError QVTResetFormActionGetNumOfFields(QVTResetFormAction action, int* count);
QVT_API QVTError QVTResetFormActionGetFields(QVTResetFormAction action, QVTField* fields);
QVT_API QVTError QVTResetFormActionInclude(QVTResetFormAction action, QVTBool* include);

/* ---- Pages: boxes and rotation ----------------------------------------- */
/*
 * Page coordinates here and in every page function below are user-space
 * units multiplied by the page's user unit (1 when the page has none, and
 * for a stored value that is not a finite number above 0); values read are
 * multiplied by it, values written divided by it. A rectangle passed in is
 * two opposite corners in either order; one handed out is left, bottom,
 * right, top. Errors common to all: 2 for a NULL page and for a coordinate
 * passed in that is not a finite number (data: the four values), 4001 for a
 * handle that is not a page.
 */

/*
 * The effective boxes: the media box of the page or its nearest ancestor in
 * the page tree, else 0 0 612 792; the crop box likewise, else the media box;
 * the bleed, trim and art box of the page alone, else the crop box. Errors: 2
 * with the data "1" for each NULL output and "0" for each set one, in order;
 * nothing is written then.
 */
QVT_API QVTError QVTPageGetMediaBox(QVTPage page, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTPageGetCropBox(QVTPage page, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTPageGetBleedBox(QVTPage page, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTPageGetTrimBox(QVTPage page, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTPageGetArtBox(QVTPage page, double* left, double* bottom, double* right, double* top);

/*
 * Sets the page's own box; ancestors and other pages keep theirs. A box equal
 * to the effective one changes nothing. Before the media box changes, a page
 * without any crop box gets the old media box as its crop box; before the
 * crop box changes, the page's missing bleed, trim and art boxes get the old
 * crop box. A box of zero width or height is refused with 2 (data: the four
 * values) and changes nothing.
 */
QVT_API QVTError QVTPageSetMediaBox(QVTPage page, double x1, double y1, double x2, double y2);
QVT_API QVTError QVTPageSetCropBox(QVTPage page, double x1, double y1, double x2, double y2);
QVT_API QVTError QVTPageSetBleedBox(QVTPage page, double x1, double y1, double x2, double y2);
QVT_API QVTError QVTPageSetTrimBox(QVTPage page, double x1, double y1, double x2, double y2);
QVT_API QVTError QVTPageSetArtBox(QVTPage page, double x1, double y1, double x2, double y2);

/*
 * *rotation = 0, 90, 180 or 270: the page's /Rotate, else its nearest
 * ancestor's, else 0, reduced by whole turns. Errors: 2 for a NULL output;
 * 1001 for a stored angle that is no multiple of 90 (data: the reduced angle).
 */
QVT_API QVTError QVTPageGetRotation(QVTPage page, int* rotation);

/*
 * Sets the page's own rotation, clockwise degrees reduced by whole turns
 * (-90 is 270, 450 is 90). Errors: 1001 for an angle that is no multiple of
 * 90 (data: the reduced angle, so -45 reports 315), also for such an angle
 * stored in the page.
 */
QVT_API QVTError QVTPageSetRotation(QVTPage page, int rotation);

/* ---- Pages: scaling and redaction -------------------------------------- */

/*
 * Scales the page about the origin of its user space by sx horizontally and
 * sy vertically; the factors are ratios, not converted by the user unit.
 * (1, 1) changes nothing. Equal factors that leave the user unit at 1 or
 * above change only the page's user unit: content, boxes, annotations and
 * fields keep their numbers, and every coordinate read through this
 * interface afterwards is scaled. Otherwise the user unit goes back to 1 and
 * the content, the boxes, the annotations (with their replies and popups)
 * and the widgets of the page's fields are scaled in their numbers; a widget
 * with an empty rectangle keeps it. Everything is checked before the first
 * change. Errors: 3008 for a factor that is not a finite number above 0
 * (data: both factors).
 */
QVT_API QVTError QVTPageScale(QVTPage page, double sx, double sy);

/*
 * Removes the text of the page's content under the rectangle of two opposite
 * corners: every character set upright or turned by quarter turns whose box
 * overlaps it (touching edges do not count). The characters left keep their
 * places, and boxes in the removed text's colour cover the gaps. Only text is
 * removed: paths and images under the rectangle stay, and so does text drawn
 * through a form XObject (the call then fails, below). When something was
 * removed, the next save rewrites the whole file without the objects no
 * longer used, so the removed text leaves the file. On failure the page is as
 * it was. Errors: 3008 for a rectangle of zero width or height (data: its
 * left, bottom, right and top in user space, the corners given divided by
 * the page's user unit); 3010 when text under the rectangle cannot be
 * removed (drawn through a form XObject, or set skewed or turned otherwise;
 * data: its count), and then nothing is removed.
 */
QVT_API QVTError QVTPageRedactContent(QVTPage page, double x1, double y1, double x2, double y2);

/* ---- Pages: rendering -------------------------------------------------- */

/* Colour models and spaces of bitmaps (see "Bitmaps" below). */
#define QVT_COLOR_MODEL_GRAY 0
#define QVT_COLOR_MODEL_RGB 1
#define QVT_COLOR_MODEL_RGBA 4
#define QVT_COLOR_SPACE_GRAY_GAMMA_18 0
#define QVT_COLOR_SPACE_GRAY_GAMMA_22 1
#define QVT_COLOR_SPACE_SRGB 2
#define QVT_COLOR_SPACE_ADOBE_RGB 3
#define QVT_COLOR_SPACE_APPLE_RGB 4
/* How a render snaps the drawn area's edges to pixels. */
#define QVT_ADJUST_NONE 0
#define QVT_ADJUST_INWARD 1
#define QVT_ADJUST_OUTWARD 2
#define QVT_ADJUST_NEAREST 3

/*
 * *bitmap = a new bitmap of width x height pixels (both at least 1) showing
 * the page area of the first rectangle stretched over the whole bitmap, each
 * axis on its own; only the area of the second rectangle is drawn, the rest
 * keeps the background. Both are two opposite corners in either order. The
 * page's own rotation and boxes are not applied: `rotation` (clockwise, any
 * multiple of 90, reduced by whole turns) turns the image. `colorModel` 0
 * gray (colour space 0 or 1), 1 RGB or 4 RGB with alpha (colour space 2, 3
 * or 4); 8 bits per component, rows packed, top row first. `background`:
 * NULL for white, else 1 value (gray) or 3 (RGB), each 0 to 1; a bitmap with
 * alpha starts with alpha 0. `adjustment` snaps the drawn area's edges to
 * pixels: 0 (the usual) and 2 outward, as viewers draw a page, so that a
 * page ending inside a pixel covers it; 1 inward, 3 nearest. With `annotations`
 * non-zero the page's annotations (replies and popups with a parent aside)
 * and then its form fields are drawn over the content, from their normal
 * appearance streams; hidden ones, those not to be viewed and those whose
 * optional content is off are left out. A widget of a field (its own
 * field entries, or a parent field) that the form's /Fields do not reach, or
 * that a document without a form holds (a copied page's), is drawn with the
 * fields, as the field it copies; where it has normal appearance streams,
 * only the one its state names. A widget of no field is drawn among the
 * annotations. `callback` (may be NULL) sees the
 * content run, then one run over the annotations and one over the fields;
 * cancelling fails with 1014. A bitmap 1 pixel wide or high holds only the
 * background.
 * Errors: 2 for a NULL page or bitmap, a size below 1 or of 2^31 bytes per
 * row or 2^32 bytes in all (data: width, height), a colour space that does
 * not go with the model (data: it), another model (data: it) and an
 * adjustment outside 0 to 3 (data: it); 1001 for a rotation that is no
 * multiple of 90 (data: the reduced angle); 3008 for a background value
 * outside 0 to 1, an empty first rectangle or a second one that does not
 * overlap it; 1014 when cancelled (no bitmap is made); 3016 for a face or
 * CMap of the resources that the page needs and no resource place holds
 * (data: its file, the places searched, the Debian package that ships it):
 * no other face or CMap takes its place. With `annotations` the page needs
 * what the appearances of its annotations and fields show, as
 * QVTAnnotRender and QVTFieldRender need it: a field filled in a font that
 * is not embedded, or a check mark in ZapfDingbats, fails the page so
 * instead of leaving it out (an annotation or field that cannot be drawn
 * for another reason is left out). Drawing a font that is not
 * embedded needs its face (fonts-urw-base35 for the standard fonts and
 * Nimbus Sans Narrow, fonts-liberation2 for Arial, Times New Roman, Courier
 * New and the other names that no installed face answers to,
 * fonts-droid-fallback for the glyphs of Japanese, Chinese and Korean text).
 */
QVT_API QVTError QVTPageRender(QVTPage page, int width, int height, int colorModel, int colorSpace,
                               const double* background, double shownX1, double shownY1, double shownX2,
                               double shownY2, double drawnX1, double drawnY1, double drawnX2, double drawnY2,
                               int rotation, int adjustment, QVTBool annotations, QVTBitmap* bitmap,
                               QVTMonitor callback, void* userData);

/* ---- Pages: form fields ------------------------------------------------ */

/* Field handles by kind; every handle of these families is a field handle. */
typedef QVTHandle QVTTextBoxField;
typedef QVTHandle QVTComboBoxField;
typedef QVTHandle QVTListBoxField;
typedef QVTHandle QVTCheckBoxField;
typedef QVTHandle QVTRadioButtonField;
typedef QVTHandle QVTPushButtonField;

/*
 * The fields of a page: one entry per widget on the page, in the order of
 * the page's annotations. Lists and ranges behave as the document's
 * (QVTDocGetFields): indexes are 0-based, a range beyond the list is error 2
 * with the first index, the count and the number of entries, and an empty
 * list gives a NULL memory object. Every call makes new handles, which the
 * caller closes. Errors: 4001 for a handle that is not a page.
 */
QVT_API QVTError QVTPageGetNumOfFields(QVTPage page, int* count);
QVT_API QVTError QVTPageGetFields(QVTPage page, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllFields(QVTPage page, QVTMemory* memory);

/*
 * The fields of one kind on a page, or on every page of a document in page
 * order: the same as the document's functions of that kind. Any other handle
 * is error 2.
 */
QVT_API QVTError QVTPageGetNumOfTextBoxFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetTextBoxFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllTextBoxFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfComboBoxFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetComboBoxFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllComboBoxFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfListBoxFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetListBoxFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllListBoxFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfCheckBoxFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetCheckBoxFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllCheckBoxFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfRadioButtonFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetRadioButtonFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllRadioButtonFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfPushButtonFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetPushButtonFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllPushButtonFields(QVTHandle pageOrDocument, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfSignatureFields(QVTHandle pageOrDocument, int* count);
QVT_API QVTError QVTPageGetSignatureFields(QVTHandle pageOrDocument, int first, int count, QVTField* fields);
QVT_API QVTError QVTPageGetAllSignatureFields(QVTHandle pageOrDocument, QVTMemory* memory);

/*
 * *field = a new handle for a new field named `name` (UTF-32, not NULL, no
 * ".") at the rectangle of two opposite corners, with one widget on the page
 * that is printed. The form is made when the document has none. Errors: 2
 * for a NULL name or output; 1006 for a name that is not Unicode text; 3008
 * for a name holding "." or one that a field of the document already has
 * (field names must stay unique).
 */
QVT_API QVTError QVTPageCreateTextBoxField(QVTPage page, const wchar_t* name, double x1, double y1, double x2,
                                           double y2, QVTTextBoxField* field);
QVT_API QVTError QVTPageCreateComboBoxField(QVTPage page, const wchar_t* name, double x1, double y1, double x2,
                                            double y2, QVTComboBoxField* field);
QVT_API QVTError QVTPageCreateListBoxField(QVTPage page, const wchar_t* name, double x1, double y1, double x2,
                                           double y2, QVTListBoxField* field);
QVT_API QVTError QVTPageCreatePushButtonField(QVTPage page, const wchar_t* name, double x1, double y1, double x2,
                                              double y2, QVTPushButtonField* field);
QVT_API QVTError QVTPageCreateSignatureField(QVTPage page, const wchar_t* name, double x1, double y1, double x2,
                                             double y2, QVTSignatureField* field);

/*
 * The same for check boxes and radio-button groups, or, with `existing`
 * given instead of a name, a further widget of that field on this page (the
 * new handle stands for the new widget). Exactly one of name and existing is
 * given, else error 2 with the data "name missing", "field missing" as 1 or
 * 0. Errors also: 3008 for an existing field of another kind or of another
 * document, 4001 for `existing` not a field handle.
 */
QVT_API QVTError QVTPageCreateCheckBoxField(QVTPage page, const wchar_t* name, QVTCheckBoxField existing, double x1,
                                            double y1, double x2, double y2, QVTCheckBoxField* field);
QVT_API QVTError QVTPageCreateRadioButtonField(QVTPage page, const wchar_t* name, QVTRadioButtonField existing,
                                               double x1, double y1, double x2, double y2,
                                               QVTRadioButtonField* field);

/* ---- Form fields: common functions ------------------------------------ */
/*
 * Every function below takes any field handle (QVTField and the typed names
 * QVTTextBoxField ... QVTSignatureField are the same handles). Unless said
 * otherwise: error 2 (no data) for a NULL handle or pointer, tested first in
 * parameter order; 4001 for a handle of another family; 3006 or 3005 for a
 * field whose objects are gone or no longer form a field with its widget.
 * Outputs are written only on success. Coordinates and lengths are in page
 * units (user space times the page's /UserUnit); the font size is not
 * scaled. Numbers that are not finite are refused with error 2.
 */

/* Public field types (QVTFieldGetType). */
#define QVT_FIELD_TEXT_BOX 0
#define QVT_FIELD_COMBO_BOX 1
#define QVT_FIELD_LIST_BOX 2
#define QVT_FIELD_CHECK_BOX 3
#define QVT_FIELD_RADIO_BUTTON 4
#define QVT_FIELD_PUSH_BUTTON 5
#define QVT_FIELD_SIGNATURE 6

/*
 * Removes the fields of `count` handles from their pages and from the field
 * tree; a parent left without kids goes too, a field with other widgets
 * keeps them. A widget that several pages list leaves all of them, and the
 * handles that name it (one for each such page) are one element. Every
 * element is checked before the first removal, so a bad one removes
 * nothing. The handles stay open. Errors: 2 for a NULL array, a count below
 * 1 (data: it) or a NULL element (data: its index); 4001 for an element of
 * another family; 3018 for a handle whose field an earlier call deleted;
 * 3006 for a widget its page no longer lists; 3005 for a field tree whose
 * /Kids lack a node that names it as its /Parent.
 */
QVT_API QVTError QVTDeleteFields(const QVTField* fields, int count);
/* One of QVT_FIELD_TEXT_BOX ... QVT_FIELD_SIGNATURE. */
QVT_API QVTError QVTFieldGetType(QVTField field, int* type);
/* A new page handle (every call a new one) and the page's number from 1. */
QVT_API QVTError QVTFieldGetPage(QVTField field, QVTPage* page);
QVT_API QVTError QVTFieldGetPageNo(QVTField field, int* pageNo);

/*
 * Names: the full name (partial names of the field and its ancestors joined
 * by "."), the partial name /T (empty when absent), the alternate name /TU
 * (a NULL string handle when absent or empty) and the mapping name /TM (the
 * full name when absent). Setting a mapping name equal to the current one
 * writes nothing. Errors: 1006 for text that is not Unicode; 3008 for an
 * empty partial name or one holding ".".
 */
QVT_API QVTError QVTFieldGetName(QVTField field, QVTString* name);
QVT_API QVTError QVTFieldGetPartialName(QVTField field, QVTString* name);
QVT_API QVTError QVTFieldSetPartialName(QVTField field, const wchar_t* name);
QVT_API QVTError QVTFieldGetAltName(QVTField field, QVTString* name);
QVT_API QVTError QVTFieldSetAltName(QVTField field, const wchar_t* name);
QVT_API QVTError QVTFieldGetMappingName(QVTField field, QVTString* name);
QVT_API QVTError QVTFieldSetMappingName(QVTField field, const wchar_t* name);

/*
 * The widget rectangle; SetRect takes two opposite corners in either order
 * (3008 when they share an x or a y). A NULL output of GetRect is error 2
 * with four data values, "1" where that pointer is NULL. The rotation in
 * clockwise degrees; a set value is reduced into 0 to 359 and must then be a
 * multiple of 90 (else 1001, data: the reduced value); the appearance
 * streams are not rebuilt.
 */
QVT_API QVTError QVTFieldGetRect(QVTField field, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTFieldSetRect(QVTField field, double x1, double y1, double x2, double y2);
QVT_API QVTError QVTFieldGetRotation(QVTField field, int* rotation);
QVT_API QVTError QVTFieldSetRotation(QVTField field, int rotation);

/*
 * Field flags, one at a time. Every kind: read-only, required, no export;
 * the others only by the kinds named (3008 for another kind, data: the
 * flag's bit number 0 to 15). Any other value is error 2 after the cast
 * (data: it). Setting gives the field its own whole flag word.
 */
#define QVT_FIELD_FLAG_READ_ONLY 0x0001
#define QVT_FIELD_FLAG_REQUIRED 0x0002
#define QVT_FIELD_FLAG_NO_EXPORT 0x0004
#define QVT_FIELD_FLAG_NO_TOGGLE_TO_OFF 0x0008    /* radio buttons */
#define QVT_FIELD_FLAG_RADIOS_IN_UNISON 0x0010    /* radio buttons */
#define QVT_FIELD_FLAG_MULTILINE 0x0020           /* text boxes */
#define QVT_FIELD_FLAG_PASSWORD 0x0040            /* text boxes */
#define QVT_FIELD_FLAG_FILE_SELECT 0x0080         /* text boxes */
#define QVT_FIELD_FLAG_DO_NOT_SPELL_CHECK 0x0100  /* text, combo and list boxes */
#define QVT_FIELD_FLAG_DO_NOT_SCROLL 0x0200       /* text boxes */
#define QVT_FIELD_FLAG_COMB 0x0400                /* text boxes */
#define QVT_FIELD_FLAG_RICH_TEXT 0x0800           /* text boxes */
#define QVT_FIELD_FLAG_EDIT 0x1000                /* combo boxes */
#define QVT_FIELD_FLAG_SORT 0x2000                /* combo and list boxes */
#define QVT_FIELD_FLAG_MULTI_SELECT 0x4000        /* list boxes */
#define QVT_FIELD_FLAG_COMMIT_ON_SEL_CHANGE 0x8000 /* combo and list boxes */
QVT_API QVTError QVTFieldGetFlag(QVTField field, int flag, QVTBool* isSet);
QVT_API QVTError QVTFieldSetFlag(QVTField field, int flag, QVTBool value);

/*
 * Text appearance: quadding 0 left, 1 centred, 2 right (another value:
 * error 2 after the cast, data: it); the font, size and colour of the
 * default appearance. Automatic size reads 10 (check boxes and radio
 * buttons: the size of their mark). The size must be above 0 (3008, data:
 * it). Colour components are sRGB, clamped to 0 to 1 when set; a NULL
 * output of GetFontColor is error 2 with three data values. A font other
 * than a standard one gets the first free resource name "F1", "F2", ...
 * The named font is the form's /DR's, else that of a /DR the widget or its
 * fields carry (as a widget copied into another document does), else the
 * standard font of that short name; fields without an appearance stream
 * are drawn with it. GetPDFFont makes a new font handle each call; 3006
 * when the named font exists nowhere. SetPDFFont: 2 for a font of another document (a standard
 * font not yet in a document excepted).
 */
QVT_API QVTError QVTFieldGetTextQuadding(QVTField field, int* quadding);
QVT_API QVTError QVTFieldSetTextQuadding(QVTField field, int quadding);
QVT_API QVTError QVTFieldGetPDFFont(QVTField field, QVTPDFFont* font);
QVT_API QVTError QVTFieldSetPDFFont(QVTField field, QVTPDFFont font);
QVT_API QVTError QVTFieldGetFontSize(QVTField field, double* size);
QVT_API QVTError QVTFieldSetFontSize(QVTField field, double size);
QVT_API QVTError QVTFieldGetFontColor(QVTField field, double* red, double* green, double* blue);
QVT_API QVTError QVTFieldSetFontColor(QVTField field, double red, double green, double blue);

/*
 * Border and background of the widget. Styles 0 solid, 1 dashed, 2 beveled,
 * 3 inset, 4 underline (another: error 2 after the cast, data: it). Colours
 * are sRGB with a flag for no colour (then the components read 0 and are
 * ignored when set); a NULL output of the colour getters is error 2 with
 * four data values. A width below 0 is error 2 before the cast (data: it).
 * Dash patterns are `count` doubles, the phase (always 0) first, then the
 * dash lengths; GetBorderDashPattern gives them in a new memory object.
 * Errors for patterns: 2 for a NULL array or a count below 1 (data: NULL as
 * "1" or "0", the count), a value that is not finite or a negative length
 * (data: its position) and lengths that are all 0 (data: the count); 3010
 * for a phase other than 0. Without a border style the widget reads solid,
 * width 1, dashes [3].
 */
QVT_API QVTError QVTFieldGetBorderStyle(QVTField field, int* style);
QVT_API QVTError QVTFieldSetBorderStyle(QVTField field, int style);
QVT_API QVTError QVTFieldGetBorderColor(QVTField field, double* red, double* green, double* blue,
                                        QVTBool* transparent);
QVT_API QVTError QVTFieldSetBorderColor(QVTField field, double red, double green, double blue, QVTBool transparent);
QVT_API QVTError QVTFieldGetBorderWidth(QVTField field, double* width);
QVT_API QVTError QVTFieldSetBorderWidth(QVTField field, double width);
QVT_API QVTError QVTFieldGetBorderDashPattern(QVTField field, QVTMemory* pattern);
QVT_API QVTError QVTFieldSetBorderDashPattern(QVTField field, const double* pattern, int count);
QVT_API QVTError QVTFieldGetBGColor(QVTField field, double* red, double* green, double* blue, QVTBool* transparent);
QVT_API QVTError QVTFieldSetBGColor(QVTField field, double red, double green, double blue, QVTBool transparent);

/*
 * Whether the field or an ancestor holds a value (text and choice fields:
 * or a default value; push buttons never); Reset puts the field back to its
 * default value, keeping the values of other fields under a shared parent.
 */
QVT_API QVTError QVTFieldHasValue(QVTField field, QVTBool* hasValue);
QVT_API QVTError QVTFieldReset(QVTField field);
/*
 * *bitmap = a new bitmap of the widget alone, drawn over the page area of two
 * opposite corners, as QVTAnnotRender: colour models 0, 1 and 4, background
 * NULL (white) or 1 or 3 values, rotation any multiple of 90, appearance 0
 * normal, 1 rollover, 2 down. `asDefault` non-zero draws the field as its
 * default value would look. Errors: 2 for a size below 1 (data: width,
 * height, tested before the cast), a colour model or space that does not fit
 * (data: it), 2^31 bytes or more per row or in all (data: width, height), an
 * appearance outside 0 to 2 (data: it, tested after the field's page is
 * found), a background value that is not finite (data: its position) or a
 * coordinate that is not finite; 1001 for a rotation that is no multiple of
 * 90; 3008 for a background value outside 0 to 1 or an area without width
 * or height; 3016 for a face or CMap that the look needs and no resource
 * place holds, as QVTPageRender says (a look made from the value needs the
 * face of the field's font once it shows text).
 */
QVT_API QVTError QVTFieldRender(QVTField field, int width, int height, int colorModel, int colorSpace,
                                const double* background, double x1, double y1, double x2, double y2, int rotation,
                                int appearance, QVTBool asDefault, QVTBitmap* bitmap);

/* ---- Form fields: text boxes ------------------------------------------- */
/*
 * A handle of another kind of field is error 4001. The text is the value
 * /V, else the default text /DV, else empty. SetText cuts the text to the
 * maximum length in UTF-16 units (0: no limit) and fails with 3010 on a
 * read-only field (data: its full name); SetDefaultText stores /DV (an
 * empty text removes it) and resets the field. A new maximum length
 * applies from the next SetText; a negative one is error 2 before the
 * cast. Characters the field's font cannot encode are shown in an embedded
 * font of a face that has them; 3011 (data: the character, its "U+XXXX")
 * when no available face has one, before anything changes. A /DA naming a
 * font that /DR lacks shows the text in Helvetica (with a warning). Errors
 * also: 1006 for text that is not Unicode.
 */
QVT_API QVTError QVTTextBoxFieldGetText(QVTTextBoxField field, QVTString* text);
QVT_API QVTError QVTTextBoxFieldSetText(QVTTextBoxField field, const wchar_t* text);
QVT_API QVTError QVTTextBoxFieldGetDefaultText(QVTTextBoxField field, QVTString* text);
QVT_API QVTError QVTTextBoxFieldSetDefaultText(QVTTextBoxField field, const wchar_t* text);
QVT_API QVTError QVTTextBoxFieldGetMaxLen(QVTTextBoxField field, int* maxLen);
QVT_API QVTError QVTTextBoxFieldSetMaxLen(QVTTextBoxField field, int maxLen);

/* ---- Check boxes and radio buttons ------------------------------------- */
/*
 * A handle stands for one widget: one check box of a check-box field (whose
 * widgets share the field's value) or one button of a radio group. The
 * check-box functions refuse a radio-button handle and the reverse (4001), as
 * any other handle. QVTBool inputs: 0 is false, anything else true; outputs
 * are 0 or 1.
 *
 * IsChecked: the field's value (/V) names the widget's on state; without a
 * value, the default value (/DV) equals its exported value; without either,
 * the widget shows its on state (/AS).
 * SetChecked: checking a check box checks every widget of its field;
 * checking a radio button turns the group's other buttons off (those of the
 * same exported value on under "radios in unison"). A read-only field is
 * refused even when nothing would change (3010); so is unchecking a checked
 * radio button whose group may not be turned off (3010).
 * SetDefaultChecked: sets /DV and resets the field to it; read-only fields
 * are not refused.
 * Exported values: state names are read as UTF-8 when they decode as such,
 * else as PDFDocEncoding, and written as UTF-8, whatever the locale. A new
 * value applies to every widget of a check-box field and to this radio
 * button alone; the checked and default states stay. An empty value or "Off"
 * is refused (3008); text that is not Unicode gives 1006.
 * Errors: 2 for NULL arguments; 4001 for a handle of another family or kind.
 */
QVT_API QVTError QVTCheckBoxFieldIsChecked(QVTCheckBoxField field, QVTBool* checked);
QVT_API QVTError QVTCheckBoxFieldSetChecked(QVTCheckBoxField field, QVTBool checked);
QVT_API QVTError QVTCheckBoxFieldIsDefaultChecked(QVTCheckBoxField field, QVTBool* checked);
QVT_API QVTError QVTCheckBoxFieldSetDefaultChecked(QVTCheckBoxField field, QVTBool checked);
QVT_API QVTError QVTCheckBoxFieldGetExportedValue(QVTCheckBoxField field, QVTString* value);
QVT_API QVTError QVTCheckBoxFieldSetExportedValue(QVTCheckBoxField field, const wchar_t* value);
QVT_API QVTError QVTRadioButtonFieldIsChecked(QVTRadioButtonField field, QVTBool* checked);
QVT_API QVTError QVTRadioButtonFieldSetChecked(QVTRadioButtonField field, QVTBool checked);
QVT_API QVTError QVTRadioButtonFieldIsDefaultChecked(QVTRadioButtonField field, QVTBool* checked);
QVT_API QVTError QVTRadioButtonFieldSetDefaultChecked(QVTRadioButtonField field, QVTBool checked);
QVT_API QVTError QVTRadioButtonFieldGetExportedValue(QVTRadioButtonField field, QVTString* value);
QVT_API QVTError QVTRadioButtonFieldSetExportedValue(QVTRadioButtonField field, const wchar_t* value);

/*
 * The other widgets of the same field (check boxes) or the other buttons of
 * the group (radio buttons), in the order of the field's /Kids, as new
 * handles of the same kind, each on the page that lists its widget. Every
 * call makes new handles, which the caller closes; closing the memory object
 * leaves them open. A widget alone in its field has none: the count is 0 and
 * the "All" function gives a NULL memory object. Errors: 2 for NULL
 * arguments, a first index below 0 or a count below 1 (data: the value), and
 * a range beyond the list (data: first, count, the list's length; the array
 * is then untouched); 3005 for a widget that no page lists (data: its object
 * number and generation); 4001 for a handle of another family or kind.
 */
QVT_API QVTError QVTCheckBoxFieldGetNumOfGroupCheckBoxes(QVTCheckBoxField field, int* count);
QVT_API QVTError QVTCheckBoxFieldGetGroupCheckBoxes(QVTCheckBoxField field, int first, int count,
                                                    QVTCheckBoxField* fields);
QVT_API QVTError QVTCheckBoxFieldGetAllGroupCheckBoxes(QVTCheckBoxField field, QVTMemory* memory);
QVT_API QVTError QVTRadioButtonFieldGetNumOfGroupRadioButtons(QVTRadioButtonField field, int* count);
QVT_API QVTError QVTRadioButtonFieldGetGroupRadioButtons(QVTRadioButtonField field, int first, int count,
                                                         QVTRadioButtonField* fields);
QVT_API QVTError QVTRadioButtonFieldGetAllGroupRadioButtons(QVTRadioButtonField field, QVTMemory* memory);

/* ---- Signature fields --------------------------------------------------- */
/*
 * Gives the unsigned field a new signature value and an appearance showing
 * `bitmap` (an image of this document, or NULL), and has the next save of
 * the document sign it with the PKCS#12 file at `path` (UTF-8) and its
 * `password` (UTF-8; NULL for none): a detached PKCS#7 signature with the
 * certificate's subject as signer name and the save's time. The file is
 * opened only by that save, which fails for an empty path (1001), a file that
 * cannot be opened (3037) or a wrong password. One field per document can
 * wait for a save. Errors: 2 for a NULL field or path; 4001 for a field
 * handle of another kind or a bitmap of another family; 1006 for text that
 * is not UTF-8; 3010 for a field that is signed or waiting for a save; 3007
 * while another field waits; 3008 for an inline image. A refused call
 * changes nothing.
 */
QVT_API QVTError QVTSignatureFieldSign(QVTSignatureField field, QVTPDFBitmap bitmap, const char* path,
                                       const char* password);

/*
 * *status = a new status handle holding the validation of the signature the
 * field holds (its own or inherited). The status is a copy: it stays as it
 * is after the document changes or closes. The callback (may be NULL) is not
 * called. Errors: 2 for NULL arguments; 4001 for a handle of another kind;
 * 3010 for an unsigned field; 3002 for a signature still waiting for the
 * save that makes it.
 */
QVT_API QVTError QVTSignatureFieldGetStatus(QVTSignatureField field, QVTSigStatus* status, QVTMonitor callback,
                                            void* userData);

/* ---- Signature status --------------------------------------------------- */
/*
 * *valid = 1 when the signature value matches the signed bytes and its
 * PKCS#7 check succeeded. It covers the signature value only: what the check
 * of the certificate chain found (an untrusted or expired certificate, ...)
 * comes out through the certificate codes below.
 */
QVT_API QVTError QVTSigStatusIsValid(QVTSigStatus status, QVTBool* valid);
/*
 * *updated = 1 when the signature does not end where the document's stored
 * bytes end (a later update was appended), when the document had unsaved
 * changes at the validation, or when the signature has no byte ranges.
 */
QVT_API QVTError QVTSigStatusHasBeenUpdatedSinceSign(QVTSigStatus status, QVTBool* updated);
/* The signer name (/Name); empty when there is none. */
QVT_API QVTError QVTSigStatusGetName(QVTSigStatus status, QVTString* name);
/*
 * The signing time (/M) as written, with the offset from UTC (hours signed,
 * negative west of UTC; minutes unsigned); *flag is 1. Errors: 2 for a NULL
 * status or flag, and one error per group of NULL outputs (year, month, day;
 * hour, minute, second; the two offsets) whose data tell, per pointer, "1"
 * for NULL and "0" for given; 5 for a signature without a readable time
 * (nothing is written).
 */
QVT_API QVTError QVTSigStatusGetSignDateTime(QVTSigStatus status, int* year, int* month, int* day, int* hour,
                                             int* minute, int* second, int* offsetHours, int* offsetMinutes,
                                             QVTBool* flag);
/*
 * The certificates the chain check met, in the order it met them; the name
 * is the certificate's subject on one line ("C = DE, O = ..., CN = ...").
 * Errors: 2 for a negative index (data: the index) or one not below the
 * count (data: the index, the count).
 */
QVT_API QVTError QVTSigStatusGetNumOfCerts(QVTSigStatus status, int* count);
QVT_API QVTError QVTSigStatusGetCertName(QVTSigStatus status, int index, QVTString* name);
/*
 * The findings of certificate `index`, one code per call: the count, then
 * the code at each position from 0, in ascending order. Error codes: 0 other
 * or unspecified, 1 issuer certificate not found, 2 CRL not found, 3 a
 * certificate or CRL signature that cannot be decrypted, 4 issuer public key
 * unreadable, 5 certificate signature wrong, 6 CRL signature wrong, 7 not yet
 * valid, 8 expired, 9 CRL not yet valid, 10 CRL expired, 11 to 14 bad time
 * fields (certificate not-before, not-after, CRL last, next update), 15 out
 * of memory, 16 self-signed certificate, 17 self-signed certificate in the
 * chain, 18 issuer not found among the trusted certificates, 19 the first
 * certificate cannot be verified, 20 revoked, 21 invalid CA, 22 path length
 * exceeded, 23 invalid purpose, 24 untrusted, 25 rejected, 26 CRL issuer not
 * found, 27 unhandled critical extension, 28 key usage without CRL signing,
 * 29 unhandled critical CRL extension, 30 invalid non-CA, 31 proxy path
 * length exceeded, 32 key usage without digital signature, 33 proxy
 * certificates not allowed, 34 invalid extension, 35 invalid policy
 * extension, 36 no explicit policy, 37 different CRL scope, 38 unnested
 * resource, 39 permitted-subtree violation, 40 excluded-subtree violation,
 * 41 subtree minimum or maximum, 42 application verification, 43 and 44
 * unsupported name-constraint type or syntax, 45 unsupported name syntax, 46
 * CRL path validation, 47 to 52 Suite B (version, algorithm, curve,
 * signature algorithm, level of security, P-384 with P-256), 53 to 55
 * reserved (never given), 56 invalid call, 57 store lookup, 58 proxy subject
 * name violation. Info codes: 0 subject and issuer mismatch, 1 authority and
 * subject key identifier mismatch, 2 authority key issuer and serial
 * mismatch, 3 key usage without certificate signing. Errors: 2 for a NULL
 * status or output, a negative index or position (data: the value), an index
 * not below the certificate count (data: the index, the count) and a
 * position not below the code count (data: the position, the count); 4001
 * for a handle of another family.
 */
QVT_API QVTError QVTSigStatusGetCertNumOfErrors(QVTSigStatus status, int index, int* count);
QVT_API QVTError QVTSigStatusGetCertErrors(QVTSigStatus status, int index, int position, int* code);
QVT_API QVTError QVTSigStatusGetCertNumOfInfos(QVTSigStatus status, int index, int* count);
QVT_API QVTError QVTSigStatusGetCertInfos(QVTSigStatus status, int index, int position, int* code);

/* ---- Pages: destinations ----------------------------------------------- */

/*
 * *destination = a new handle for an explicit destination to the page; the
 * document is not changed. Fit types: 0 XYZ (left, top, zoom), 1 Fit, 2 FitH
 * (top), 3 FitV (left), 4 FitR (left, bottom, right, top), 5 FitB, 6 FitBH
 * (top), 7 FitBV (left); the other numbers are ignored. Coordinates are used
 * as given, not converted by the user unit; NaN stands for an absent left or
 * top (the viewer keeps its own), and for XYZ an absent zoom. Errors: 2 for
 * a zoom of 0 or less, whatever the fit type (data: the zoom), for a NULL
 * output, and for a fit type outside 0 to 7 (data: the fit type); 3008 for
 * FitR with a NaN coordinate.
 */
QVT_API QVTError QVTPageCreateExplicitDest(QVTPage page, int fitType, double left, double bottom, double right,
                                           double top, double zoom, QVTDestination* destination);

/* ---- Combo boxes and list boxes: options ------------------------------ */
/*
 * Each ComboBox function has a ListBox twin of the same shape; a field of the
 * other kind (or any other kind) is error 4001, as is a handle that is not a
 * field. Option i is the i-th entry of the field's /Opt, or of that list
 * sorted by export value while the field's Sort flag is set; every index of
 * these functions counts in that order.
 *
 * GetOptions: *exportValues and *displayTexts = two new memory objects of
 * n string handles each (8 bytes a handle), slot i of both for option i; an
 * option without a display text of its own shows its export value in both.
 * Unlike other lists, no options give two memory objects of length 0, not
 * NULL. The caller closes both memory objects and every string in them.
 * Errors: 2 for a NULL argument.
 *
 * SetOptions: replaces the options by `count` pairs from the two arrays
 * (equal texts make an option of one text); both arrays NULL with count 0
 * remove every option. Sorted first under Sort; a list equal to the present
 * one changes nothing, else the field's value is reset as its own reset
 * does. The default value stays. Errors: 2 for a NULL field, exactly one
 * array NULL (data: whether each is NULL), a negative count, arrays that do
 * not match the count (data: whether the export values are NULL, the count)
 * and a NULL entry among the first `count` (data: its index, the count);
 * 1006 for a text that is not Unicode; 3011 (data: the character) for a text
 * with a character that neither the field's font nor any available face
 * shows, before anything changes.
 */
QVT_API QVTError QVTComboBoxFieldGetOptions(QVTComboBoxField field, QVTMemory* exportValues, QVTMemory* displayTexts);
QVT_API QVTError QVTComboBoxFieldSetOptions(QVTComboBoxField field, const wchar_t** exportValues,
                                            const wchar_t** displayTexts, int count);
QVT_API QVTError QVTComboBoxFieldGetNumOfOptions(QVTComboBoxField field, int* count);
QVT_API QVTError QVTListBoxFieldGetOptions(QVTListBoxField field, QVTMemory* exportValues, QVTMemory* displayTexts);
QVT_API QVTError QVTListBoxFieldSetOptions(QVTListBoxField field, const wchar_t** exportValues,
                                           const wchar_t** displayTexts, int count);
QVT_API QVTError QVTListBoxFieldGetNumOfOptions(QVTListBoxField field, int* count);

/*
 * One option by index: Get writes two new strings (the display text is the
 * export value for an option of one text); Set replaces option `index`, Add
 * inserts before it (index n appends), Remove drops it. Set and Add always
 * store both texts. A change stores the whole list as SetOptions does, so
 * it resets the field's value. Errors: 2 for a NULL argument, a negative
 * index (data: it) and an index out of range (data: the index, the number
 * of options).
 */
QVT_API QVTError QVTComboBoxFieldGetOption(QVTComboBoxField field, int index, QVTString* exportValue,
                                           QVTString* displayText);
QVT_API QVTError QVTComboBoxFieldSetOption(QVTComboBoxField field, int index, const wchar_t* exportValue,
                                           const wchar_t* displayText);
QVT_API QVTError QVTComboBoxFieldAddOption(QVTComboBoxField field, int index, const wchar_t* exportValue,
                                           const wchar_t* displayText);
QVT_API QVTError QVTComboBoxFieldRemoveOption(QVTComboBoxField field, int index);
QVT_API QVTError QVTListBoxFieldGetOption(QVTListBoxField field, int index, QVTString* exportValue,
                                          QVTString* displayText);
QVT_API QVTError QVTListBoxFieldSetOption(QVTListBoxField field, int index, const wchar_t* exportValue,
                                          const wchar_t* displayText);
QVT_API QVTError QVTListBoxFieldAddOption(QVTListBoxField field, int index, const wchar_t* exportValue,
                                          const wchar_t* displayText);
QVT_API QVTError QVTListBoxFieldRemoveOption(QVTListBoxField field, int index);

/* ---- Combo boxes and list boxes: selections ---------------------------- */
/*
 * A combo box selects option *index with *text NULL, or free text (a new
 * string the caller closes) with *index -1, or nothing: -1 and NULL. Without
 * a value of its own or inherited it reads its default option. Set takes
 * the same forms: an index of 0 or more with a NULL text, or -1 with a text
 * (free text, needs the Edit flag) or NULL (nothing). The default is an
 * index or -1 for none; setting it makes it the current selection too.
 * Errors: 2 for a NULL argument, an index below -1 and an index of 0 or
 * more with a text; 3010 for a read-only field (not for the default) and
 * free text without Edit; 3008 for an index not below the number of
 * options (data: the index, the number).
 */
QVT_API QVTError QVTComboBoxFieldGetSelection(QVTComboBoxField field, int* index, QVTString* text);
QVT_API QVTError QVTComboBoxFieldSetSelection(QVTComboBoxField field, int index, const wchar_t* text);
QVT_API QVTError QVTComboBoxFieldGetDefaultSelection(QVTComboBoxField field, int* index);
QVT_API QVTError QVTComboBoxFieldSetDefaultSelection(QVTComboBoxField field, int index);

/*
 * A list box's selected (or default) options: *indices = a new memory object
 * of ints (4 bytes each) in ascending order, or NULL when none. Set takes
 * `count` indices in any order, NULL with 0 for none; a new default becomes
 * the current selection too. Errors: 2 for a NULL field or output, a
 * negative count, an array that does not match the count and a negative
 * index (data: its position, the count, the index); 3010 for a read-only
 * field (not for the default) and several indices without MultiSelect;
 * 3008 for an index not below the number of options (data: its position,
 * the index, the number) and an index given twice (data: both positions,
 * the index); 3018 when the stored value names several options without
 * MultiSelect.
 */
QVT_API QVTError QVTListBoxFieldGetSelection(QVTListBoxField field, QVTMemory* indices);
QVT_API QVTError QVTListBoxFieldSetSelection(QVTListBoxField field, const int* indices, int count);
QVT_API QVTError QVTListBoxFieldGetDefaultSelection(QVTListBoxField field, QVTMemory* indices);
QVT_API QVTError QVTListBoxFieldSetDefaultSelection(QVTListBoxField field, const int* indices, int count);

/*
 * *bitmap = a new bitmap of option `index` drawn as one row of the field:
 * the field's background, a highlight (RGB 0.6 0.85 0.91) when `highlight`
 * is set and the option is selected (never for free text), and its shown
 * text in the field's font. The rectangle (two opposite corners, page units)
 * is mapped onto the whole bitmap; the field's rectangle fills it. Colour
 * models, spaces and the background as for QVTPageRender; rotation a
 * multiple of 90. Errors: 2 for a NULL argument, a negative index, a size
 * below 1 (data: width, height), a bitmap above 2^31 - 1 bytes (data: width,
 * height), a model or space that do not match (data: it), a background or
 * rectangle value that is not finite; 1001 for a rotation that is not a
 * multiple of 90; 3008 for a background value outside 0 to 1 and an index
 * not below the number of options (data: the index).
 */
QVT_API QVTError QVTComboBoxFieldRenderOption(QVTComboBoxField field, int index, QVTBool highlight, int width,
                                              int height, int colorModel, int colorSpace, const double* background,
                                              double x1, double y1, double x2, double y2, int rotation,
                                              QVTBitmap* bitmap);
QVT_API QVTError QVTListBoxFieldRenderOption(QVTListBoxField field, int index, QVTBool highlight, int width,
                                             int height, int colorModel, int colorSpace, const double* background,
                                             double x1, double y1, double x2, double y2, int rotation,
                                             QVTBitmap* bitmap);

/* ---- Push buttons ------------------------------------------------------ */
/*
 * The action the button runs (/A): *action = a new handle, or NULL when it
 * has none. SetAction stores a copy of any action (NULL removes /A); the
 * handle stays the caller's. Errors: 2 for a NULL field or output; 4001 for
 * a handle that is not a push button, or an action argument that is not an
 * action; 3008 for an action of another document.
 */
QVT_API QVTError QVTPushButtonFieldGetAction(QVTPushButtonField field, QVTAction* action);
QVT_API QVTError QVTPushButtonFieldSetAction(QVTPushButtonField field, QVTAction action);

/*
 * Captions by appearance: 0 normal (/CA), 1 rollover (/RC), 2 down (/AC);
 * rollover and down read the normal caption when they have none. Get writes
 * a new string (empty, not NULL, for no caption). Setting the normal caption
 * first gives a missing rollover and down caption the old normal one; the
 * appearance's stream is rebuilt. Errors: 2 for a NULL argument and an
 * appearance outside 0 to 2 (data: it); 4001 for a handle that is not a push
 * button.
 */
QVT_API QVTError QVTPushButtonFieldGetCaption(QVTPushButtonField field, int appearance, QVTString* caption);
QVT_API QVTError QVTPushButtonFieldSetCaption(QVTPushButtonField field, int appearance, const wchar_t* caption);

/* ---- Annotations: handles and kinds ------------------------------------ */

/*
 * Every annotation handle is a QVTAnnot and is accepted wherever a QVTAnnot
 * is. A typed name says which functions take the handle: they fail with
 * 4001 ("std::bad_cast") for an annotation of another kind, as every
 * annotation function does for a handle of another family.
 *   QVTMarkupAnnot     public types 8 to 23
 *   QVTLinkAnnot 0, QVTPopupAnnot 1, QVTWatermarkAnnot 6,
 *   QVTStickyNoteAnnot 8, QVTLineAnnot 10, QVTSquareAnnot 11,
 *   QVTCircleAnnot 12, QVTPolygonAnnot 13, QVTPolyLineAnnot 14,
 *   QVTStampAnnot 15, QVTInkAnnot 17, QVTFileAttachmentAnnot 18,
 *   QVTTextMarkupAnnot 20 to 23 (QVTHighlightAnnot, QVTUnderlineAnnot,
 *   QVTSquigglyAnnot and QVTStrikeOutAnnot name the created ones).
 * Closing an annotation handle never changes the document; an open handle
 * keeps its document alive. Coordinates and lengths are user space times the
 * user unit of the annotation's page.
 */
typedef QVTHandle QVTMarkupAnnot;
typedef QVTHandle QVTLinkAnnot;
typedef QVTHandle QVTPopupAnnot;
typedef QVTHandle QVTWatermarkAnnot;
typedef QVTHandle QVTStickyNoteAnnot;
typedef QVTHandle QVTLineAnnot;
typedef QVTHandle QVTSquareAnnot;
typedef QVTHandle QVTCircleAnnot;
typedef QVTHandle QVTPolygonAnnot;
typedef QVTHandle QVTPolyLineAnnot;
typedef QVTHandle QVTStampAnnot;
typedef QVTHandle QVTInkAnnot;
typedef QVTHandle QVTFileAttachmentAnnot;
typedef QVTHandle QVTTextMarkupAnnot;
typedef QVTHandle QVTHighlightAnnot;
typedef QVTHandle QVTUnderlineAnnot;
typedef QVTHandle QVTSquigglyAnnot;
typedef QVTHandle QVTStrikeOutAnnot;

/* Public annotation types (QVTAnnotGetType). */
#define QVT_ANNOT_LINK 0
#define QVT_ANNOT_POPUP 1
#define QVT_ANNOT_MOVIE 2
#define QVT_ANNOT_SCREEN 3
#define QVT_ANNOT_PRINTER_MARK 4
#define QVT_ANNOT_TRAP_NET 5
#define QVT_ANNOT_WATERMARK 6
#define QVT_ANNOT_3D 7
#define QVT_ANNOT_TEXT 8
#define QVT_ANNOT_FREE_TEXT 9
#define QVT_ANNOT_LINE 10
#define QVT_ANNOT_SQUARE 11
#define QVT_ANNOT_CIRCLE 12
#define QVT_ANNOT_POLYGON 13
#define QVT_ANNOT_POLYLINE 14
#define QVT_ANNOT_STAMP 15
#define QVT_ANNOT_CARET 16
#define QVT_ANNOT_INK 17
#define QVT_ANNOT_FILE_ATTACHMENT 18
#define QVT_ANNOT_SOUND 19
#define QVT_ANNOT_HIGHLIGHT 20
#define QVT_ANNOT_UNDERLINE 21
#define QVT_ANNOT_SQUIGGLY 22
#define QVT_ANNOT_STRIKE_OUT 23

/*
 * *type = the public type: 0 Link, 1 Popup, 2 Movie, 3 Screen, 4 PrinterMark,
 * 5 TrapNet, 6 Watermark, 7 3D, 8 Text (sticky note), 9 FreeText, 10 Line,
 * 11 Square, 12 Circle, 13 Polygon, 14 PolyLine, 15 Stamp, 16 Caret, 17 Ink,
 * 18 FileAttachment, 19 Sound, 20 Highlight, 21 Underline, 22 Squiggly,
 * 23 StrikeOut. *isMarkup = 1 for types 8 to 23, else 0. *isRoot = 0 for a
 * reply, a state reply or a popup with a parent, else 1 (group members
 * included). Errors: 2 for a NULL argument; 4001 for a handle that is not an
 * annotation; 3018 for an annotation deleted from its document.
 */
QVT_API QVTError QVTAnnotGetType(QVTAnnot annot, int* type);
QVT_API QVTError QVTAnnotIsMarkup(QVTAnnot annot, QVTBool* isMarkup);
QVT_API QVTError QVTAnnotIsRoot(QVTAnnot annot, QVTBool* isRoot);

/* ---- Annotations: page lists and deletion ------------------------------ */

/*
 * The root annotations of a page in the order of its /Annots: no widgets,
 * replies, state replies or popups with a parent. A dictionary that cannot be
 * read as an annotation is left out (with a warning). The list is built on
 * every call. QVTPageGetAnnots writes `count` new handles for entries first
 * to first + count - 1 into `annots`, which the caller sizes from
 * QVTPageGetNumOfAnnots; all or none are written. QVTPageGetAllAnnots writes
 * a new memory object holding one new QVTAnnot per root (8 bytes each), or
 * NULL for none; closing it closes none of the handles. Errors: 2 for a NULL
 * argument, a negative first (data: it), a count below 1 (data: it) and a
 * range beyond the list (data: first, count, the number of roots); 4001 for
 * a handle that is not a page.
 */
QVT_API QVTError QVTPageGetNumOfAnnots(QVTPage page, int* count);
QVT_API QVTError QVTPageGetAnnots(QVTPage page, int first, int count, QVTAnnot* annots);
QVT_API QVTError QVTPageGetAllAnnots(QVTPage page, QVTMemory* memory);

/*
 * Deletes annotations of any pages and documents, each with its popup, its
 * replies and its state replies; a popup is detached from its parent, group
 * members are released, appearance streams stay. An annotation that another
 * page lists too only leaves the page of its handle, and stays on the
 * other, with its popup. Every element is checked
 * before the first deletion: a NULL one (2, data: its index) or one that is
 * not an annotation (4001) deletes nothing. Then they are deleted in order;
 * an annotation already gone (deleted with an earlier element, or given
 * twice) fails with 3018 (3044 with undo snapshots) and ends the call, the
 * earlier deletions standing. The handles stay open; close them as usual.
 * Errors also: 2 for a NULL array or a count below 1 (data: the count).
 */
QVT_API QVTError QVTDeleteAnnots(const QVTAnnot* annots, int count);

/* ---- Annotations: creation --------------------------------------------- */

/*
 * *annot = a new handle of a new root annotation at the end of the page's
 * annotations: a sticky note, square or circle in the rectangle of two
 * opposite corners (either order), or a line from (x1, y1) to (x2, y2).
 * `name` (NULL for "") is the unique name; empty gives a generated one.
 * Nothing is written on failure. Errors: 2 for a NULL page or output, or a
 * coordinate that is not finite (data: the four values); 4001 for a handle
 * that is not a page; 3008 for a name an annotation of the page already has
 * (data: it), a rectangle without area or a line of no length.
 */
QVT_API QVTError QVTPageCreateRootStickyNoteAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                                  const wchar_t* name, QVTStickyNoteAnnot* annot);
QVT_API QVTError QVTPageCreateRootLineAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                            const wchar_t* name, QVTLineAnnot* annot);
QVT_API QVTError QVTPageCreateRootSquareAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                              const wchar_t* name, QVTSquareAnnot* annot);
QVT_API QVTError QVTPageCreateRootCircleAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                              const wchar_t* name, QVTCircleAnnot* annot);

/*
 * More creators of root annotations, with the conventions above. A popup in
 * the rectangle has no parent. A polygon or polyline takes its vertices, an
 * ink annotation its one stroke, from `count` points (at least 1); the
 * rectangle is their box. A stamp shows the template of `icon` (such as
 * L"Approved") in the rectangle; a file attachment embeds the file at
 * `path` (UTF-8), described by `description` (NULL for ""). Errors: 2 for a
 * NULL page, array, icon, path or output, a count below 1 and a coordinate
 * that is not finite; 4001 for a handle that is not a page; 3008 for a name
 * in use (data: it), a rectangle without area, an empty icon or path; 1009
 * for an icon without template (data: its file); 1006 for an icon that is
 * not Unicode text or a path that is not UTF-8; 3037 for a file that cannot
 * be opened (data: the path, the system's reason, its code text), 1004 for
 * one that cannot be read.
 */
QVT_API QVTError QVTPageCreateRootPopupAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                             const wchar_t* name, QVTPopupAnnot* annot);
QVT_API QVTError QVTPageCreateRootPolygonAnnot(QVTPage page, const QVTPoint* points, int count, const wchar_t* name,
                                               QVTPolygonAnnot* annot);
QVT_API QVTError QVTPageCreateRootPolyLineAnnot(QVTPage page, const QVTPoint* points, int count,
                                                const wchar_t* name, QVTPolyLineAnnot* annot);
QVT_API QVTError QVTPageCreateRootInkAnnot(QVTPage page, const QVTPoint* points, int count, const wchar_t* name,
                                           QVTInkAnnot* annot);
QVT_API QVTError QVTPageCreateRootStampAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                             const wchar_t* icon, const wchar_t* name, QVTStampAnnot* annot);
QVT_API QVTError QVTPageCreateRootFileAttachmentAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                                      const QVTPathChar* path, const wchar_t* description,
                                                      const wchar_t* name, QVTFileAttachmentAnnot* annot);

/*
 * Text markup over `count` quadrilaterals (at least 1), each lower-left,
 * lower-right, upper-right, upper-left of upright text; the rectangle is
 * their box and the appearance is made at once (highlight opacity 0.2, the
 * others 0.8). Errors: 2 for a NULL page, array or output, a count below 1
 * (data: it) and a coordinate that is not finite; 4001 for a handle that is
 * not a page; 3008 for a name in use (data: it).
 */
QVT_API QVTError QVTPageCreateRootHighlightAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                                 const wchar_t* name, QVTHighlightAnnot* annot);
QVT_API QVTError QVTPageCreateRootUnderlineAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                                 const wchar_t* name, QVTUnderlineAnnot* annot);
QVT_API QVTError QVTPageCreateRootSquigglyAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                                const wchar_t* name, QVTSquigglyAnnot* annot);
QVT_API QVTError QVTPageCreateRootStrikeOutAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                                 const wchar_t* name, QVTStrikeOutAnnot* annot);

/*
 * A link over `count` quadrilaterals (kept in their order; the rectangle is
 * their box) that goes to `destination` or runs `action`: exactly one of
 * them, of the page's document. The link draws no border. Errors: 2 for a
 * NULL page, array or output, a count below 1 (data: it), both or neither
 * target (data: 1 or 0 for a NULL destination, then for a NULL action), a
 * target of another document and a coordinate that is not finite; 4001 for
 * a handle of another family; 3008 for a name in use (data: it) or a remote
 * explicit destination.
 */
QVT_API QVTError QVTPageCreateRootLinkAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                            QVTDestination destination, QVTAction action, const wchar_t* name,
                                            QVTLinkAnnot* annot);

/*
 * Watermarks in the rectangle of two opposite corners, turned clockwise by
 * `rotation` degrees (any finite value) and drawn at `opacity` (above 0, at
 * most 1). From an image of the document: drawn `width` by `height` (above
 * 0; appearance units, not scaled by the user unit). From text: lines split
 * at L'\n' in a font of the document at `fontSize` (above 0), in the colour
 * red, green, blue (0 to 1 each), aligned 0 left, 1 centre or 2 right, the
 * baselines `lineSpacing` times the size times the font's box height
 * apart. Errors: 2 for a NULL page, image, text, font or output, a colour
 * component outside 0 to 1 (data: the three), an alignment outside 0 to 2
 * (data: it, tested after the handles' families), an image or font of
 * another document, a size, spacing, rotation, opacity or coordinate that is
 * not finite; 4001 for a handle of another family; 1001 for a negative width
 * or height; 3008 for a name in use (data: it), a rectangle without area, a
 * width, height or size of 0, an empty text or an opacity out of range
 * (data: it); 3006 for an image without samples.
 */
QVT_API QVTError QVTPageCreateRootWatermarkAnnotFromPDFBitmap(QVTPage page, double x1, double y1, double x2,
                                                              double y2, QVTPDFBitmap bitmap, double width,
                                                              double height, double rotation, double opacity,
                                                              const wchar_t* name, QVTWatermarkAnnot* annot);
QVT_API QVTError QVTPageCreateRootWatermarkAnnotFromText(QVTPage page, double x1, double y1, double x2, double y2,
                                                         const wchar_t* text, QVTPDFFont font, double fontSize,
                                                         double red, double green, double blue, int alignment,
                                                         double lineSpacing, double rotation, double opacity,
                                                         const wchar_t* name, QVTWatermarkAnnot* annot);

/* ---- Annotations: links ------------------------------------------------ */

/*
 * What a link does: an action (/A) or a destination (/Dest). A link with
 * both reports its action and no destination. The getters write a new
 * handle, or NULL for none. Setting an action removes every destination,
 * setting a destination removes the action; each call with a target
 * rewrites it. NULL removes the action (or the destination) when there is
 * one. Errors: 2 for a NULL link or output and a target of another
 * document; 4001 for a handle of another family or an annotation that is not
 * a link; 3008 for a remote explicit destination.
 */
QVT_API QVTError QVTLinkAnnotGetAction(QVTLinkAnnot link, QVTAction* action);
QVT_API QVTError QVTLinkAnnotSetAction(QVTLinkAnnot link, QVTAction action);
QVT_API QVTError QVTLinkAnnotGetDestination(QVTLinkAnnot link, QVTDestination* destination);
QVT_API QVTError QVTLinkAnnotSetDestination(QVTLinkAnnot link, QVTDestination destination);

/*
 * Highlighting: 0 none, 1 invert (the default), 2 outline, 3 push. Errors:
 * 2 for a NULL link or output, and for a mode outside 0 to 3 (data: it),
 * tested before the annotation's kind; 4001 as above.
 */
QVT_API QVTError QVTLinkAnnotGetHighlightMode(QVTLinkAnnot link, int* mode);
QVT_API QVTError QVTLinkAnnotSetHighlightMode(QVTLinkAnnot link, int mode);

/*
 * The active quadrilaterals, in stored point order. A link whose points do
 * not all lie in its rectangle reports the one quadrilateral of the
 * rectangle: (x1, y1), (x2, y1), (x2, y2), (x1, y2). The getter fills an
 * array of the size the count gives. The setter removes the appearance and,
 * when a point lies outside the rectangle, makes the rectangle the points'
 * box; unchanged points change nothing. Errors: 2 for a NULL link, array or
 * output, a count below 1 (data: it) and a coordinate that is not finite;
 * 4001 as above.
 */
QVT_API QVTError QVTLinkAnnotGetNumOfQuadrilaterals(QVTLinkAnnot link, int* count);
QVT_API QVTError QVTLinkAnnotGetQuadrilaterals(QVTLinkAnnot link, QVTQuadrilateral* quads);
QVT_API QVTError QVTLinkAnnotSetQuadrilaterals(QVTLinkAnnot link, const QVTQuadrilateral* quads, int count);

/* ---- Annotations: watermarks ------------------------------------------- */

/*
 * The placement of a watermark's appearance. The untransformed rectangle is
 * the appearance box (the annotation rectangle without appearance), in
 * appearance units; the transformation maps the appearance onto the page,
 * times the user unit (the identity without appearance). The rotation is
 * clockwise, 0 to below 360; setting it takes any finite angle, turns every
 * appearance and refits the rectangle about its centre. Errors: 2 for a
 * NULL watermark or output (the rectangle's outputs: data 1 or 0 each), a
 * rotation that is not finite; 4001 for a handle of another family or an
 * annotation that is not a watermark; 1013 for an appearance box that
 * collapses under its matrix.
 */
QVT_API QVTError QVTWatermarkAnnotGetNonTransRect(QVTWatermarkAnnot watermark, double* x1, double* y1, double* x2,
                                                  double* y2);
QVT_API QVTError QVTWatermarkAnnotGetTransformation(QVTWatermarkAnnot watermark, double* a, double* b, double* c,
                                                    double* d, double* e, double* f);
QVT_API QVTError QVTWatermarkAnnotGetRotation(QVTWatermarkAnnot watermark, double* rotation);
QVT_API QVTError QVTWatermarkAnnotSetRotation(QVTWatermarkAnnot watermark, double rotation);

/*
 * The fixed-print entry: a matrix and a horizontal and vertical
 * translation, unscaled; without one the identity and 0, 0. Setting a
 * matrix other than the present one makes the entry; setting the
 * translation 0, 0 removes the whole entry. Errors: 2 for a NULL watermark
 * or output (the translation's outputs: data 1 or 0 each) and a value that
 * is not finite; 4001 as above.
 */
QVT_API QVTError QVTWatermarkAnnotGetFixedPrintMatrix(QVTWatermarkAnnot watermark, double* a, double* b, double* c,
                                                      double* d, double* e, double* f);
QVT_API QVTError QVTWatermarkAnnotSetFixedPrintMatrix(QVTWatermarkAnnot watermark, double a, double b, double c,
                                                      double d, double e, double f);
QVT_API QVTError QVTWatermarkAnnotGetFixedPrintTranslation(QVTWatermarkAnnot watermark, double* horizontal,
                                                           double* vertical);
QVT_API QVTError QVTWatermarkAnnotSetFixedPrintTranslation(QVTWatermarkAnnot watermark, double horizontal,
                                                           double vertical);

/* ---- Annotations: rendering -------------------------------------------- */

/* Appearances of annotations and fields (the render functions). */
#define QVT_APPEARANCE_NORMAL 0
#define QVT_APPEARANCE_ROLLOVER 1
#define QVT_APPEARANCE_DOWN 2

/*
 * *bitmap = a new bitmap of width x height pixels showing the annotation
 * alone over the page area of two opposite corners (either order), stretched
 * over the whole bitmap; rows packed, top row first, as QVTPageRender.
 * `colorModel` 0 gray (colour space 0 or 1), 1 RGB or 4 RGB with alpha
 * (colour space 2, 3 or 4). `background`: NULL for white, else 1 value (gray)
 * or 3 (RGB), each 0 to 1; with alpha every pixel starts at alpha 0.
 * `rotation`: any multiple of 90, as QVTPageRender. `appearance`: 0 normal,
 * 1 rollover, 2 down (the normal one when the annotation has no such
 * appearance). A kind without appearance stream and without a drawing of its
 * own (a link, a popup) leaves the bitmap white (alpha 0). Highlights,
 * underlines and squiggles draw the page's text again over their mark.
 * Errors: 2 for a NULL annotation or output, a size below 1 (data: width,
 * height), another colour model (data: it), a colour space that does not go
 * with it (data: it), 2^31 bytes per row or 2^32 bytes in all (data: width,
 * height), an appearance outside 0 to 2 (data: it) and a coordinate that is
 * not finite; 4001 for a handle that is not an annotation; 1001 for a
 * rotation that is no multiple of 90; 3008 for a background value outside 0
 * to 1 or an area without width or height; 3016 for a face or CMap that its
 * appearance needs and no resource place holds, as QVTPageRender says.
 * Nothing stays allocated on failure.
 */
QVT_API QVTError QVTAnnotRender(QVTAnnot annot, int width, int height, int colorModel, int colorSpace,
                                const double* background, double x1, double y1, double x2, double y2, int rotation,
                                int appearance, QVTBitmap* bitmap);

/* ---- Annotations: common properties ------------------------------------ */

/*
 * The rectangle: left, bottom, right, top as the kind reports it (shapes with
 * a cloudy border or line endings include their margin). The setter takes
 * two opposite corners in either order and stores them as the kind does;
 * it checks no extent. Errors: 2 for a NULL annotation, for NULL outputs (one
 * entry, data: 1 or 0 for each of the four outputs) and a coordinate that is
 * not finite (data: the four values); 4001 for another family.
 */
QVT_API QVTError QVTAnnotGetRect(QVTAnnot annot, double* left, double* bottom, double* right, double* top);
QVT_API QVTError QVTAnnotSetRect(QVTAnnot annot, double x1, double y1, double x2, double y2);

/*
 * The text (/Contents) and the unique name (/NM). The getters write a new
 * string, or NULL for an empty or absent text. The setters take NULL as ""
 * (which removes the entry). A popup of a markup annotation reads and writes
 * its parent's contents. Errors: 2 for a NULL annotation or output; 4001 for
 * another family; 1006 for text that is not Unicode; for the name, 3008 for
 * a non-empty name an annotation of the page has (this one included) and
 * 3006 for a page without annotation list.
 */
QVT_API QVTError QVTAnnotGetContents(QVTAnnot annot, QVTString* contents);
QVT_API QVTError QVTAnnotSetContents(QVTAnnot annot, const wchar_t* contents);
QVT_API QVTError QVTAnnotGetName(QVTAnnot annot, QVTString* name);
QVT_API QVTError QVTAnnotSetName(QVTAnnot annot, const wchar_t* name);

/*
 * *page = a new handle of the annotation's page; *pageNo = its number from 1.
 * Errors: 2 for a NULL argument; 4001 for another family; 3005 for a page
 * that is no longer in the document (data: its object and generation number).
 */
QVT_API QVTError QVTAnnotGetPage(QVTAnnot annot, QVTPage* page);
QVT_API QVTError QVTAnnotGetPageNo(QVTAnnot annot, int* pageNo);

/*
 * The modification date (/M): year, month, day, hour, minute, second, offset
 * hours (negative west of UTC) and offset minutes, with *text NULL; a /M that
 * is not a date gives eight zeros and its text in a new string (NULL when
 * empty). Errors: 2 for a NULL annotation or output, the outputs tested in
 * groups (year, month, day; hour, minute, second; the two offsets) with 1 or
 * 0 per pointer as data; 4001 for another family; 3006 for no /M.
 */
QVT_API QVTError QVTAnnotGetModificationDateTime(QVTAnnot annot, int* year, int* month, int* day, int* hour,
                                                 int* minute, int* second, int* offsetHours, int* offsetMinutes,
                                                 QVTString* text);

/*
 * One flag of /F: 1 Invisible, 2 Hidden, 4 Print, 8 NoZoom, 16 NoRotate,
 * 32 NoView, 64 ReadOnly, 128 Locked, 256 ToggleNoView, 512 LockedContents.
 * *isSet = 1 or 0; `value` non-zero sets the flag. Sticky notes always keep
 * 8 and 16 (not an annotation of an unknown subtype, which the library
 * lists as a sticky note and which keeps its own flags). Errors: 2 for a NULL annotation or output, and, after the family
 * check (4001), for any other flag value (data: it).
 */
QVT_API QVTError QVTAnnotGetFlag(QVTAnnot annot, int flag, QVTBool* isSet);
QVT_API QVTError QVTAnnotSetFlag(QVTAnnot annot, int flag, QVTBool value);

/* ---- Annotations: border and colour ------------------------------------ */

/*
 * Corner radii and width of the border. Without /BS they are /Border's;
 * with /BS the radii read 0 and only 0 can be set (else 3010), the width is
 * /BS /W. No border entry: radii 0, width 1. Errors: 2 for a NULL annotation
 * or output; 4001 for another family; 3008 for a negative value (data: it in
 * user space). Borders already drawn in an appearance stream are not redrawn.
 */
QVT_API QVTError QVTAnnotGetBorderHorizontalCornerRadius(QVTAnnot annot, double* radius);
QVT_API QVTError QVTAnnotSetBorderHorizontalCornerRadius(QVTAnnot annot, double radius);
QVT_API QVTError QVTAnnotGetBorderVerticalCornerRadius(QVTAnnot annot, double* radius);
QVT_API QVTError QVTAnnotSetBorderVerticalCornerRadius(QVTAnnot annot, double radius);
QVT_API QVTError QVTAnnotGetBorderLineWidth(QVTAnnot annot, double* width);
QVT_API QVTError QVTAnnotSetBorderLineWidth(QVTAnnot annot, double width);

/*
 * The dash pattern as doubles: the phase (always 0), then the dash lengths.
 * The getter writes a new memory object of 8 * (n + 1) bytes, never NULL (8
 * bytes holding 0.0 for a solid border). The setter reads `count` values
 * (at least 1: the phase alone makes the border solid); more than 10 dash
 * lengths move the border into a /BS. Errors: 2 for a NULL annotation or
 * output, and for a NULL array or a count below 1 (data: 1 or 0 for the
 * array, the count); 4001 for another family; 3008 for a negative dash, all
 * dashes 0, or a phase other than 0 (data: it).
 */
QVT_API QVTError QVTAnnotGetBorderDashPattern(QVTAnnot annot, QVTMemory* pattern);
QVT_API QVTError QVTAnnotSetBorderDashPattern(QVTAnnot annot, const double* pattern, int count);

/*
 * The border style: 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline.
 * Styles 2 to 4 move the border into a /BS. Errors: 2 for a NULL annotation
 * or output, and, after the family check (4001), for a style outside 0 to 4
 * (data: it).
 */
QVT_API QVTError QVTAnnotGetBorderStyle(QVTAnnot annot, int* style);
QVT_API QVTError QVTAnnotSetBorderStyle(QVTAnnot annot, int style);

/*
 * The colour (/C) as red, green and blue from 0 to 1, each stored as a byte
 * (round(c * 255)) and read back as byte / 255; equal components are stored
 * as one gray value, a CMYK /C is read as RGB. *noColor = 1 when there is
 * none (components 0); `noColor` non-zero removes /C (the components are
 * still checked). A popup with a parent has its parent's colour; sticky
 * notes and file attachments redraw their icon, text markups their mark.
 * Errors: 2 for a NULL annotation, for NULL outputs (one entry, data: 1 or 0
 * for each of the four), for a component outside 0 to 1 (data: red, green,
 * blue); 4001 for another family; 3008 for no colour on a text markup and
 * for a stored component outside 0 to 1 (data: the first four).
 */
QVT_API QVTError QVTAnnotGetColor(QVTAnnot annot, double* red, double* green, double* blue, QVTBool* noColor);
QVT_API QVTError QVTAnnotSetColor(QVTAnnot annot, double red, double green, double blue, QVTBool noColor);

/* ---- Annotations: line geometry, caption and measure ------------------- */

/*
 * The segment of a line (/L): start x1, y1 and end x2, y2 in page units
 * (0, 0, 0, 0 without /L). Setting another segment drops the appearance
 * stream (readers draw the line from its entries), grows /Rect to cover the
 * new line when it does not, and stamps /M; the same segment changes
 * nothing. Errors: 2 for a NULL annotation, for NULL outputs (one entry,
 * data: 1 or 0 for each of the four) and a coordinate that is not finite
 * (data: the four values); 4001 for another family or kind.
 */
QVT_API QVTError QVTLineAnnotGetCoordinates(QVTLineAnnot annot, double* x1, double* y1, double* x2, double* y2);
QVT_API QVTError QVTLineAnnotSetCoordinates(QVTLineAnnot annot, double x1, double y1, double x2, double y2);

/*
 * The leader-line length (/LL, any sign), its extension (/LLE) and its
 * offset (/LLO) in page units, 0 when absent. Every set stamps /M and keeps
 * the appearance stream. Errors: 2 for a NULL annotation or output; 4001 for
 * another family or kind; 3008 for a value that is not finite (data: it in
 * user space) and for a negative extension or offset (-0 is accepted).
 */
QVT_API QVTError QVTLineAnnotGetLeaderLineLen(QVTLineAnnot annot, double* length);
QVT_API QVTError QVTLineAnnotSetLeaderLineLen(QVTLineAnnot annot, double length);
QVT_API QVTError QVTLineAnnotGetLeaderLineExtensionLen(QVTLineAnnot annot, double* length);
QVT_API QVTError QVTLineAnnotSetLeaderLineExtensionLen(QVTLineAnnot annot, double length);
QVT_API QVTError QVTLineAnnotGetLeaderLineOffsetLen(QVTLineAnnot annot, double* length);
QVT_API QVTError QVTLineAnnotSetLeaderLineOffsetLen(QVTLineAnnot annot, double length);

/*
 * The caption: shown (/Cap, 1 or 0; `display` non-zero shows it), its
 * position (/CP: 0 inline, 1 on top) and its offset (/CO: horizontal, then
 * vertical, in page units; 0 and 0 without /CO). Showing and the offset
 * stamp /M on every call; a position already stored changes nothing. None
 * of them touches the appearance stream. Errors: 2 for a NULL annotation or
 * output (the two offsets in one entry, data: 1 or 0 for each), an offset
 * that is not finite (data: the two values) and, after the family check
 * (4001), a position other than 0 and 1 (data: it); 4001 for another kind;
 * 3005 for a /CO that does not hold 0 or 2 numbers.
 */
QVT_API QVTError QVTLineAnnotGetDisplayCaption(QVTLineAnnot annot, QVTBool* display);
QVT_API QVTError QVTLineAnnotSetDisplayCaption(QVTLineAnnot annot, QVTBool display);
QVT_API QVTError QVTLineAnnotGetCaptionPos(QVTLineAnnot annot, int* position);
QVT_API QVTError QVTLineAnnotSetCaptionPos(QVTLineAnnot annot, int position);
QVT_API QVTError QVTLineAnnotGetCaptionOffset(QVTLineAnnot annot, double* horizontal, double* vertical);
QVT_API QVTError QVTLineAnnotSetCaptionOffset(QVTLineAnnot annot, double horizontal, double vertical);

/*
 * The subtype of the line's measure dictionary, "RL" for a line without
 * one; a name in UTF-8, whatever the locale. The getter always writes a new
 * string, the caller's to close. Setting "RL" removes the measure
 * dictionary, another name becomes its subtype; the name already held
 * changes nothing; /M is never stamped. Errors: 2 for a NULL annotation,
 * output or text; 4001 for another family or kind; 1006 for a text that is
 * not Unicode or a name that is not UTF-8; 3006 for an empty text.
 */
QVT_API QVTError QVTLineAnnotGetMeasure(QVTLineAnnot annot, QVTString* measure);
QVT_API QVTError QVTLineAnnotSetMeasure(QVTLineAnnot annot, const wchar_t* measure);

/* ---- Annotations: line endings, interior colour, border effect --------- */

/*
 * The ending styles at the start and at the end of a line or polyline:
 * 0 Square, 1 Circle, 2 Diamond, 3 OpenArrow, 4 ClosedArrow, 5 None,
 * 6 Butt, 7 ROpenArrow, 8 RClosedArrow, 9 Slash (5 and 5 without /LE).
 * The setter always drops the appearance stream; styles already stored
 * change nothing else, others are stored and stamp /M. Errors: 2 for a NULL
 * annotation or output (each output its own entry) and, after the family
 * check (4001), for a style outside 0 to 9 (data: it, the start first);
 * 4001 for another kind.
 */
QVT_API QVTError QVTLineAnnotGetLineEnding(QVTLineAnnot annot, int* start, int* end);
QVT_API QVTError QVTLineAnnotSetLineEnding(QVTLineAnnot annot, int start, int end);
QVT_API QVTError QVTPolyLineAnnotGetLineEnding(QVTPolyLineAnnot annot, int* start, int* end);
QVT_API QVTError QVTPolyLineAnnotSetLineEnding(QVTPolyLineAnnot annot, int start, int end);

/*
 * The interior colour (/IC) as QVTAnnotGetColor and QVTAnnotSetColor have
 * the colour: red, green and blue from 0 to 1 stored as bytes (one gray
 * value when equal), *noColor = 1 without one; `noColor` non-zero removes
 * /IC. A colour already stored changes nothing; another stamps /M. The
 * appearance stream stays. Errors: 2 for a NULL annotation, for NULL outputs
 * (one entry, data: 1 or 0 for each of the four) and, before the handle is
 * looked at, for a component outside 0 to 1 or NaN (data: red, green,
 * blue); 4001 for another family or kind; 3008 for a stored component
 * outside 0 to 1 (data: the first four).
 */
QVT_API QVTError QVTLineAnnotGetInteriorColor(QVTLineAnnot annot, double* red, double* green, double* blue,
                                              QVTBool* noColor);
QVT_API QVTError QVTLineAnnotSetInteriorColor(QVTLineAnnot annot, double red, double green, double blue,
                                              QVTBool noColor);
QVT_API QVTError QVTSquareAnnotGetInteriorColor(QVTSquareAnnot annot, double* red, double* green, double* blue,
                                                QVTBool* noColor);
QVT_API QVTError QVTSquareAnnotSetInteriorColor(QVTSquareAnnot annot, double red, double green, double blue,
                                                QVTBool noColor);
QVT_API QVTError QVTCircleAnnotGetInteriorColor(QVTCircleAnnot annot, double* red, double* green, double* blue,
                                                QVTBool* noColor);
QVT_API QVTError QVTCircleAnnotSetInteriorColor(QVTCircleAnnot annot, double red, double green, double blue,
                                                QVTBool noColor);
QVT_API QVTError QVTPolygonAnnotGetInteriorColor(QVTPolygonAnnot annot, double* red, double* green, double* blue,
                                                 QVTBool* noColor);
QVT_API QVTError QVTPolygonAnnotSetInteriorColor(QVTPolygonAnnot annot, double red, double green, double blue,
                                                 QVTBool noColor);
QVT_API QVTError QVTPolyLineAnnotGetInteriorColor(QVTPolyLineAnnot annot, double* red, double* green,
                                                  double* blue, QVTBool* noColor);
QVT_API QVTError QVTPolyLineAnnotSetInteriorColor(QVTPolyLineAnnot annot, double red, double green, double blue,
                                                  QVTBool noColor);

/*
 * The border effect (/BE) of squares, circles and polygons: the style, 0 none
 * or 1 cloudy, and the intensity, a plain number from 0 to 2 (not scaled by
 * the user unit); 0 and 0 without /BE. A set adds /BE when there is none,
 * changes only the value given and stamps /M, also for the stored value;
 * /Rect and the appearance stream stay (QVTAnnotGetRect of a cloudy border
 * includes its margin of 7 times the intensity times the border width).
 * Errors: 2 for a NULL annotation or output and, after the family check
 * (4001), a style other than 0 and 1 (data: it); 4001 for another kind;
 * 3008 for an intensity outside 0 to 2 or NaN (data: it); 3019 for a /BE
 * that cannot be read.
 */
QVT_API QVTError QVTSquareAnnotGetBorderEffect(QVTSquareAnnot annot, int* style);
QVT_API QVTError QVTSquareAnnotSetBorderEffect(QVTSquareAnnot annot, int style);
QVT_API QVTError QVTSquareAnnotGetBorderEffectIntensity(QVTSquareAnnot annot, double* intensity);
QVT_API QVTError QVTSquareAnnotSetBorderEffectIntensity(QVTSquareAnnot annot, double intensity);
QVT_API QVTError QVTCircleAnnotGetBorderEffect(QVTCircleAnnot annot, int* style);
QVT_API QVTError QVTCircleAnnotSetBorderEffect(QVTCircleAnnot annot, int style);
QVT_API QVTError QVTCircleAnnotGetBorderEffectIntensity(QVTCircleAnnot annot, double* intensity);
QVT_API QVTError QVTCircleAnnotSetBorderEffectIntensity(QVTCircleAnnot annot, double intensity);
QVT_API QVTError QVTPolygonAnnotGetBorderEffect(QVTPolygonAnnot annot, int* style);
QVT_API QVTError QVTPolygonAnnotSetBorderEffect(QVTPolygonAnnot annot, int style);
QVT_API QVTError QVTPolygonAnnotGetBorderEffectIntensity(QVTPolygonAnnot annot, double* intensity);
QVT_API QVTError QVTPolygonAnnotSetBorderEffectIntensity(QVTPolygonAnnot annot, double intensity);

/* ---- Annotations: point lists and icons --------------------------------- */

/*
 * Points and quadrilaterals are user space times the user unit of the
 * annotation's page; counts and indexes carry no unit. A getter's array has
 * no capacity argument: the caller sizes it from the matching count
 * function, and exactly that many elements are written. A setter checks
 * every argument before it changes anything; a coordinate that is not
 * finite (also after the division by the user unit) is error 2 with the
 * index of its point or quadrilateral. Every setter that moves points drops
 * the appearance stream (/AP), stamps /M and grows /Rect when a point lies
 * outside it. Common errors: 2 for a NULL handle, output or array; 4001 for
 * a handle that is not an annotation of the function's kind.
 */

/*
 * Vertices of polygons and polylines, in order. GetNumOfPoints gives 0 for
 * an annotation without /Vertices. SetPoints takes the first `count`
 * points; errors: 2 for a count below 1 (data: it), checked before the
 * handle's kind.
 */
QVT_API QVTError QVTPolygonAnnotGetNumOfPoints(QVTPolygonAnnot annot, int* count);
QVT_API QVTError QVTPolygonAnnotGetPoints(QVTPolygonAnnot annot, QVTPoint* points);
QVT_API QVTError QVTPolygonAnnotSetPoints(QVTPolygonAnnot annot, const QVTPoint* points, int count);
QVT_API QVTError QVTPolyLineAnnotGetNumOfPoints(QVTPolyLineAnnot annot, int* count);
QVT_API QVTError QVTPolyLineAnnotGetPoints(QVTPolyLineAnnot annot, QVTPoint* points);
QVT_API QVTError QVTPolyLineAnnotSetPoints(QVTPolyLineAnnot annot, const QVTPoint* points, int count);

/*
 * The paths of an ink annotation (/InkList), each a list of points,
 * addressed from 0. AddPath inserts a path before the one at `position`
 * (the number of paths appends); RemovePaths removes `count` paths from
 * `first`; SetPathPoints replaces the points of one path. Errors: 2 for a
 * negative index, position or first (data: it), a count of points or paths
 * below 1 (data: it), both before the handle's kind; 2 for an index not
 * below the number of paths, a position above it (data: the value, the
 * number of paths) and first + count above it (data: first, count, the
 * number of paths); 3008 when no path would be left, the paths unchanged.
 */
QVT_API QVTError QVTInkAnnotGetNumOfPaths(QVTInkAnnot annot, int* count);
QVT_API QVTError QVTInkAnnotGetNumOfPoints(QVTInkAnnot annot, int index, int* count);
QVT_API QVTError QVTInkAnnotGetPoints(QVTInkAnnot annot, int index, QVTPoint* points);
QVT_API QVTError QVTInkAnnotAddPath(QVTInkAnnot annot, int position, const QVTPoint* points, int count);
QVT_API QVTError QVTInkAnnotRemovePaths(QVTInkAnnot annot, int first, int count);
QVT_API QVTError QVTInkAnnotSetPathPoints(QVTInkAnnot annot, int index, const QVTPoint* points, int count);

/*
 * The quadrilaterals of a highlight, underline, squiggly or strike-out, each
 * counter-clockwise from the lower left corner of its text: /QuadPoints
 * [10 20 30 20 10 5 30 5] reads (10, 5), (30, 5), (30, 20), (10, 20), and
 * is written back the same way. Setting the quadrilaterals the annotation
 * has changes nothing. Errors: 2 for a count below 1 (data: it); 3018 for
 * an annotation without /QuadPoints (also when setting).
 */
QVT_API QVTError QVTTextMarkupAnnotGetNumOfQuadrilaterals(QVTTextMarkupAnnot annot, int* count);
QVT_API QVTError QVTTextMarkupAnnotGetQuadrilaterals(QVTTextMarkupAnnot annot, QVTQuadrilateral* quadrilaterals);
QVT_API QVTError QVTTextMarkupAnnotSetQuadrilaterals(QVTTextMarkupAnnot annot,
                                                     const QVTQuadrilateral* quadrilaterals, int count);

/*
 * Stamps. NonTransRect: the box of the artwork in its own space (the /BBox
 * of its normal appearance, else its icon's template, else /Rect), times the
 * user unit; errors: 2 with one "1" or "0" per output for NULL outputs.
 * Transformation: the matrix a to f that places that box on the page, all
 * six numbers times the user unit. Rotation: clockwise degrees in [0, 360),
 * 360 - /Rotate; SetRotation reduces any finite angle by whole turns (-90 is
 * 270), turns every appearance stream and gives /Rect the turned artwork's
 * box about the same centre; the rotation it has changes nothing; error 2
 * for an angle that is not finite (data: it). Icon: /Name, "Draft" when
 * absent; the returned string handle is the caller's. SetIcon stores any
 * non-empty name and drops /AP (the stamp is then drawn from the template of
 * its icon); the icon it has changes nothing. Errors: 1006 for a name that
 * is not Unicode text, or read, not UTF-8; 3008 for an empty name.
 */
QVT_API QVTError QVTStampAnnotGetNonTransRect(QVTStampAnnot annot, double* x1, double* y1, double* x2, double* y2);
QVT_API QVTError QVTStampAnnotGetTransformation(QVTStampAnnot annot, double* a, double* b, double* c, double* d,
                                                double* e, double* f);
QVT_API QVTError QVTStampAnnotGetRotation(QVTStampAnnot annot, double* degrees);
QVT_API QVTError QVTStampAnnotSetRotation(QVTStampAnnot annot, double degrees);
QVT_API QVTError QVTStampAnnotGetIcon(QVTStampAnnot annot, QVTString* icon);
QVT_API QVTError QVTStampAnnotSetIcon(QVTStampAnnot annot, const wchar_t* icon);

/*
 * File attachments. Icon: /Name, "PushPin" when absent, always a new string
 * handle; SetIcon makes the normal appearance anew from the icon's template
 * (colour and opacity kept) and drops the rollover and down appearances;
 * the icon it has changes nothing; errors: 3008 for an empty name, 1009 for
 * a name without a template ("PushPin", "Graph", "Paperclip", "Tag").
 * FileName (/UF, else /F, /Mac, /Unix) and FileDescription (/Desc) write a
 * new string handle, or NULL for empty text. FileSize, FileModificationDate
 * Time, SaveFile and File read the embedded file: 3006 without one. FileSize:
 * the decoded length; error 8 (data: the size) from 2^31 bytes on. The date
 * is /ModDate of the file's /Params: 3006 without /Params, 3008 without
 * /ModDate; errors: 2 with one "1" or "0" per output of the first group of
 * NULL outputs (year to day, hour to second, the two offsets). SaveFile
 * writes the decoded bytes to a new file at `path` (UTF-8), created
 * exclusively and removed again when writing fails; errors: 1006 for a path
 * that is not UTF-8; 3008 (data: the path) when a file or folder exists
 * there, left untouched. File writes a new memory object holding the
 * decoded bytes (length 0 for an empty file).
 */
QVT_API QVTError QVTFileAttachmentAnnotGetIcon(QVTFileAttachmentAnnot annot, QVTString* icon);
QVT_API QVTError QVTFileAttachmentAnnotSetIcon(QVTFileAttachmentAnnot annot, const wchar_t* icon);
QVT_API QVTError QVTFileAttachmentAnnotGetFileName(QVTFileAttachmentAnnot annot, QVTString* name);
QVT_API QVTError QVTFileAttachmentAnnotGetFileDescription(QVTFileAttachmentAnnot annot, QVTString* description);
QVT_API QVTError QVTFileAttachmentAnnotGetFileSize(QVTFileAttachmentAnnot annot, int* size);
QVT_API QVTError QVTFileAttachmentAnnotGetFileModificationDateTime(QVTFileAttachmentAnnot annot, int* year,
                                                                   int* month, int* day, int* hour, int* minute,
                                                                   int* second, int* offsetHours,
                                                                   int* offsetMinutes);
QVT_API QVTError QVTFileAttachmentAnnotSaveFile(QVTFileAttachmentAnnot annot, const QVTPathChar* path);
QVT_API QVTError QVTFileAttachmentAnnotGetFile(QVTFileAttachmentAnnot annot, QVTMemory* file);

/* ---- Annotations: replies ---------------------------------------------- */

/*
 * The direct replies of an annotation, in the order of its page's /Annots:
 * markup annotations on the same page whose /IRT names it with reply type R
 * (state replies and group members are not replies). Only roots and replies
 * have replies. QVTAnnotGetReplies writes one new handle per reply from
 * index 0 into `replies`, which has no size parameter: size it with
 * QVTAnnotGetNumOfReplies just before, and call it only when that is
 * positive (no replies: 8, nothing written). All or none are written.
 * Errors: 2 for a NULL argument; 4001 for a handle that is not an
 * annotation; 3010 for a state reply or a popup with a parent; 3006 for a
 * page without /Annots.
 */
QVT_API QVTError QVTAnnotGetNumOfReplies(QVTAnnot annot, int* count);
QVT_API QVTError QVTAnnotGetReplies(QVTAnnot annot, QVTMarkupAnnot* replies);

/*
 * *reply = a new handle of a new annotation at the end of the answered
 * annotation's page, made as its page creator makes it from the same
 * arguments (same conversions and refusals), then pointed at the annotation
 * through /IRT. A sticky note, square, circle, stamp or file attachment in
 * the rectangle of two opposite corners (either order); a line from (x1, y1)
 * to (x2, y2); a polygon, polyline or single ink stroke through `count`
 * points; a text markup over `count` quadrilaterals. `name` (NULL for "") is
 * the unique name, empty for a generated one; `icon` is the stamp's icon
 * name; `path` is the UTF-8 path of the file to embed, `description` (NULL
 * for "") its description. Only roots and replies can be answered. A
 * refused reply leaves nothing on the page. Errors: 2 for a NULL annotation
 * or output, a NULL point or quadrilateral array, a count below 1 (data: it,
 * for quadrilaterals), a NULL icon or path, or a coordinate that is not
 * finite; 4001 for a handle that is not an annotation; 1006 for an icon
 * that is not Unicode text or a path that is not UTF-8; 3010 for a state
 * reply or a popup with a parent; 3008 for a name an annotation of the
 * page has (data: it), a rectangle without area, a line of no length, an
 * empty icon or path; 1009 for an icon without appearance template; the
 * errors of opening and reading the file to embed.
 */
QVT_API QVTError QVTAnnotReplyWithStickyNote(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                             const wchar_t* name, QVTStickyNoteAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithLine(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                       const wchar_t* name, QVTLineAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithSquare(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                         const wchar_t* name, QVTSquareAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithCircle(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                         const wchar_t* name, QVTCircleAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithPolygon(QVTAnnot annot, const QVTPoint* points, int count, const wchar_t* name,
                                          QVTPolygonAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithPolyLine(QVTAnnot annot, const QVTPoint* points, int count, const wchar_t* name,
                                           QVTPolyLineAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithStamp(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                        const wchar_t* icon, const wchar_t* name, QVTStampAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithInk(QVTAnnot annot, const QVTPoint* points, int count, const wchar_t* name,
                                      QVTInkAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithFileAttachment(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                                 const QVTPathChar* path, const wchar_t* description,
                                                 const wchar_t* name, QVTFileAttachmentAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithHighlight(QVTAnnot annot, const QVTQuadrilateral* quads, int count,
                                            const wchar_t* name, QVTHighlightAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithUnderline(QVTAnnot annot, const QVTQuadrilateral* quads, int count,
                                            const wchar_t* name, QVTUnderlineAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithSquiggly(QVTAnnot annot, const QVTQuadrilateral* quads, int count,
                                           const wchar_t* name, QVTSquigglyAnnot* reply);
QVT_API QVTError QVTAnnotReplyWithStrikeOut(QVTAnnot annot, const QVTQuadrilateral* quads, int count,
                                            const wchar_t* name, QVTStrikeOutAnnot* reply);

/* ---- Annotations: groups ----------------------------------------------- */

/*
 * The group members (subordinates) of an annotation: markup annotations of
 * its page whose /IRT names it with reply type Group, in /Annots order. They
 * stay roots. QVTAnnotGetGroupSubordinates writes one new handle per member
 * from index 0 into `subordinates`, which has no size parameter: size it
 * with QVTAnnotGetNumOfGroupSubordinates just before (no members: 8,
 * nothing written). QVTAnnotAddGroupSubordinate makes a markup annotation of
 * the same page without /IRT a member; /M of neither changes. Errors: 2 for
 * a NULL argument; 4001 for a handle that is not an annotation; 3006 for a
 * page without /Annots; 3008 when `subordinate` is not a markup annotation;
 * 3010 when it has /IRT already, the primary is a member itself, the pages
 * differ, or both are the same annotation.
 */
QVT_API QVTError QVTAnnotGetNumOfGroupSubordinates(QVTAnnot annot, int* count);
QVT_API QVTError QVTAnnotGetGroupSubordinates(QVTAnnot annot, QVTMarkupAnnot* subordinates);
QVT_API QVTError QVTAnnotAddGroupSubordinate(QVTAnnot annot, QVTMarkupAnnot subordinate);

/* ---- Annotations: marked and review states ----------------------------- */

/*
 * States are kept in state replies: hidden sticky notes on the same page
 * that answer the annotation with a /StateModel (Marked or Review) and a
 * /State. The state replies of an annotation (a root, reply or state reply)
 * are listed as the replies are: QVTAnnotGetStateReplies writes one new
 * handle each from index 0 into `replies`, sized with
 * QVTAnnotGetNumOfStateReplies just before (none: 8, nothing written). The
 * reply getters write the latest marked or review state reply (the latest
 * /M; undated ones count as the oldest, equal dates go to the later one in
 * /Annots), or NULL. *isMarked = 1 when the latest marked reply says
 * Marked. Review states: 0 Accepted, 1 Rejected, 2 Cancelled, 3 Completed,
 * 4 None (also without a review reply). QVTAnnotSetMarked (any non-zero
 * value marks) rewrites the latest marked reply, or adds one; each change
 * of the review state adds a reply "<State> set by <author>" to the latest
 * state reply of either model, or to the annotation. Setting the current
 * state changes nothing. Errors: 2 for a NULL annotation, output or author,
 * and, after the family check (4001), a review state outside 0 to 4 (data:
 * it); 3008 for an empty author of the marked state; 3010 for an annotation
 * that is no root or reply (the list functions also take a state reply);
 * 3019 for a /State its model does not know (data: it).
 */
QVT_API QVTError QVTAnnotGetNumOfStateReplies(QVTAnnot annot, int* count);
QVT_API QVTError QVTAnnotGetStateReplies(QVTAnnot annot, QVTStickyNoteAnnot* replies);
QVT_API QVTError QVTAnnotGetMarkedStateReply(QVTAnnot annot, QVTStickyNoteAnnot* reply);
QVT_API QVTError QVTAnnotGetReviewStateReply(QVTAnnot annot, QVTStickyNoteAnnot* reply);
QVT_API QVTError QVTAnnotIsMarked(QVTAnnot annot, QVTBool* isMarked);
QVT_API QVTError QVTAnnotSetMarked(QVTAnnot annot, QVTBool marked, const wchar_t* author);
QVT_API QVTError QVTAnnotGetReviewState(QVTAnnot annot, int* state);
QVT_API QVTError QVTAnnotSetReviewState(QVTAnnot annot, int state, const wchar_t* author);

/* ---- Markup annotations ------------------------------------------------ */

/*
 * Kinds and relations: a reply (/IRT with reply type R), a state reply, a
 * text markup (types 20 to 23), a group member (/IRT with reply type
 * Group). The getters of the annotation replied to and of the group's
 * primary write a new handle or fail with 3010 when the annotation is no
 * reply or no member. QVTMarkupAnnotGetMarkupPopup writes a
 * new handle of /Popup or NULL. QVTMarkupAnnotAddMarkupPopup makes a popup
 * (/F 28, /Parent) of 100 x 100 beside the right edge of the page, centred
 * vertically, and stamps /M; one already there: 3010.
 * QVTMarkupAnnotJoinGroup makes the annotation a member of `primary`'s group
 * (any kind, same page, not a member itself, not the annotation itself:
 * else 3010); QVTMarkupAnnotQuitGroup leaves it (no member: 3010); neither
 * stamps /M. Errors also: 2 for a NULL handle or output; 4001 for a handle
 * that is not a markup annotation (the primary: not an annotation).
 */
QVT_API QVTError QVTMarkupAnnotIsReply(QVTMarkupAnnot annot, QVTBool* isReply);
QVT_API QVTError QVTMarkupAnnotIsStateReply(QVTMarkupAnnot annot, QVTBool* isStateReply);
QVT_API QVTError QVTMarkupAnnotIsTextMarkup(QVTMarkupAnnot annot, QVTBool* isTextMarkup);
QVT_API QVTError QVTMarkupAnnotGetRepliedTo(QVTMarkupAnnot annot, QVTAnnot* repliedTo);
QVT_API QVTError QVTMarkupAnnotGetMarkupPopup(QVTMarkupAnnot annot, QVTPopupAnnot* popup);
QVT_API QVTError QVTMarkupAnnotAddMarkupPopup(QVTMarkupAnnot annot, QVTPopupAnnot* popup);
QVT_API QVTError QVTMarkupAnnotIsGroupSubordinate(QVTMarkupAnnot annot, QVTBool* isSubordinate);
QVT_API QVTError QVTMarkupAnnotGetGroupPrimary(QVTMarkupAnnot annot, QVTAnnot* primary);
QVT_API QVTError QVTMarkupAnnotJoinGroup(QVTMarkupAnnot annot, QVTAnnot primary);
QVT_API QVTError QVTMarkupAnnotQuitGroup(QVTMarkupAnnot annot);

/*
 * Title (/T), rich text (/RC), subject (/Subj) and opacity (/CA, 1 when
 * absent). The text getters write a new string, or NULL for an empty or
 * absent text; the setters take NULL as "" (which removes the entry) and
 * stamp /M when the value changes. A rich text of 1024 characters or more
 * goes into a stream of its own in a document saved with cross-reference
 * tables. Errors: 2 for a NULL annotation or output; 4001 for a handle that
 * is not a markup annotation; 3008 for an opacity outside 0 to 1 or NaN
 * (data: it).
 */
QVT_API QVTError QVTMarkupAnnotGetTitle(QVTMarkupAnnot annot, QVTString* title);
QVT_API QVTError QVTMarkupAnnotSetTitle(QVTMarkupAnnot annot, const wchar_t* title);
QVT_API QVTError QVTMarkupAnnotGetOpacity(QVTMarkupAnnot annot, double* opacity);
QVT_API QVTError QVTMarkupAnnotSetOpacity(QVTMarkupAnnot annot, double opacity);
QVT_API QVTError QVTMarkupAnnotGetText(QVTMarkupAnnot annot, QVTString* text);
QVT_API QVTError QVTMarkupAnnotSetText(QVTMarkupAnnot annot, const wchar_t* text);
QVT_API QVTError QVTMarkupAnnotGetSubject(QVTMarkupAnnot annot, QVTString* subject);
QVT_API QVTError QVTMarkupAnnotSetSubject(QVTMarkupAnnot annot, const wchar_t* subject);

/*
 * The creation date: year, month, day, hour, minute, second, offset hours
 * (negative west of UTC) and offset minutes. Errors: 2 for a NULL
 * annotation, the outputs tested in groups (year, month, day; hour, minute,
 * second; the two offsets) with 1 or 0 per pointer as data; 4001 for a
 * handle that is not a markup annotation; 3006 for no /CreationDate; 3010
 * for one that is no date. Nothing is written on failure.
 */
QVT_API QVTError QVTMarkupAnnotGetCreationDateTime(QVTMarkupAnnot annot, int* year, int* month, int* day, int* hour,
                                                   int* minute, int* second, int* offsetHours, int* offsetMinutes);

/*
 * The intent (/IT) as a name without its slash; NULL reads and writes no
 * intent. Free texts take only FreeTextCallout and FreeTextTypeWriter, lines
 * LineArrow and LineDimension, polygons PolygonCloud and PolygonDimension,
 * polylines PolyLineDimension; other kinds any name. /M is not stamped.
 * Errors: 2 for a NULL annotation or output; 4001 for a handle that is not a
 * markup annotation; 3008 for an intent the kind does not take (data: it);
 * 1006 for a name that is not Unicode text, or read, not UTF-8.
 */
QVT_API QVTError QVTMarkupAnnotGetIntent(QVTMarkupAnnot annot, QVTString* intent);
QVT_API QVTError QVTMarkupAnnotSetIntent(QVTMarkupAnnot annot, const wchar_t* intent);

/* ---- Sticky-note and popup annotations --------------------------------- */

/*
 * Sticky notes. *repliedTo = a new handle of the annotation a state reply
 * answers (any kind; not a state reply: 3010). The icon is /Name without its
 * slash, "Note" when absent; the getter never writes NULL. The setter makes
 * the normal appearance anew from the icon's template in the note's colour
 * and opacity and drops the rollover and down appearances. The open flag is
 * /Open. Setters that change something stamp /M. Errors: 2 for a NULL
 * handle, output or icon; 4001 for a handle that is not a sticky note; 3008
 * for an empty icon; 1009 for an icon without template (data: its path
 * under the resource folder); 1006 for a name that is not Unicode text, or
 * read, not UTF-8.
 */
QVT_API QVTError QVTStickyNoteAnnotGetStateRepliedTo(QVTStickyNoteAnnot annot, QVTAnnot* repliedTo);
QVT_API QVTError QVTStickyNoteAnnotGetIcon(QVTStickyNoteAnnot annot, QVTString* icon);
QVT_API QVTError QVTStickyNoteAnnotSetIcon(QVTStickyNoteAnnot annot, const wchar_t* icon);
QVT_API QVTError QVTStickyNoteAnnotIsOpen(QVTStickyNoteAnnot annot, QVTBool* isOpen);
QVT_API QVTError QVTStickyNoteAnnotSetOpen(QVTStickyNoteAnnot annot, QVTBool open);

/*
 * Popups. A markup popup has a /Parent; *parent = a new handle of it (no
 * /Parent: 3010; a parent that is no markup annotation: 3018, data: its
 * subtype number). The open flag is /Open; a change stamps the popup's /M.
 * Errors: 2 for a NULL handle or output; 4001 for a handle that is not a
 * popup.
 */
QVT_API QVTError QVTPopupAnnotIsMarkupPopup(QVTPopupAnnot annot, QVTBool* isMarkupPopup);
QVT_API QVTError QVTPopupAnnotIsOpen(QVTPopupAnnot annot, QVTBool* isOpen);
QVT_API QVTError QVTPopupAnnotSetOpen(QVTPopupAnnot annot, QVTBool open);
QVT_API QVTError QVTPopupAnnotGetParent(QVTPopupAnnot annot, QVTMarkupAnnot* parent);

/* ---- Bitmaps ----------------------------------------------------------- */
/*
 * A bitmap is a pixel buffer made by a render or extract function, owned by
 * its handle; rows are stored top row first, pixels interleaved. Colour
 * models: 0 gray (1 component), 1 RGB (3), 4 RGB with alpha (4). Colour
 * spaces: 0 gray gamma 1.8, 1 gray gamma 2.2, 2 sRGB, 3 Adobe RGB (1998),
 * 4 Apple RGB. The getters store one property; errors: 2 with the data
 * "handle NULL", "output NULL" as 1 or 0; 4001 for a handle that is not a
 * bitmap.
 */
QVT_API QVTError QVTBitmapGetLen(QVTBitmap bitmap, int* length);
/* The handle's own buffer, valid until the handle is closed; never free it. */
QVT_API QVTError QVTBitmapGetBytes(QVTBitmap bitmap, const unsigned char** bytes);
QVT_API QVTError QVTBitmapGetWidth(QVTBitmap bitmap, int* width);
QVT_API QVTError QVTBitmapGetStride(QVTBitmap bitmap, int* stride);
QVT_API QVTError QVTBitmapGetHeight(QVTBitmap bitmap, int* height);
QVT_API QVTError QVTBitmapGetColorModel(QVTBitmap bitmap, int* colorModel);
QVT_API QVTError QVTBitmapGetColorSpace(QVTBitmap bitmap, int* colorSpace);
QVT_API QVTError QVTBitmapGetBPC(QVTBitmap bitmap, int* bitsPerComponent);

/*
 * Writes the bitmap as a new image file at `path` (UTF-8) in the format of
 * its extension (".png", ".tif", ".jpg", ...), with no colour profile; an
 * existing file or folder is never overwritten. Only bitmaps of 8 bits per
 * component are written: one extracted from a 16-bit image
 * (QVTPDFBitmapExtract) is refused. A gray bitmap goes to a
 * format without gray images (WebP) as RGB. Errors: 2 with "handle NULL",
 * "path NULL" as 1 or 0; 7 for a colour model and space that do not go
 * together (data: the colour space, or the model) or bits per component
 * other than 8 (data: them); 1006 for a path that is not UTF-8; 3008 for an
 * empty path; 3038 when something exists at the path or the file cannot be
 * created (data: the path, the system's reason, its code text); 3001 for an
 * extension of no format the image library writes (data: the path, the
 * extensions it writes by, such as "bmp, ico, jpg, ..."), for a format that
 * cannot hold the bitmap (GIF takes no RGB) and for a failed write.
 */
QVT_API QVTError QVTBitmapSaveToFile(QVTBitmap bitmap, const QVTPathChar* path);

/* Image file formats (QVTBitmapSaveToMemory). */
#define QVT_BITMAP_FORMAT_BMP 0
#define QVT_BITMAP_FORMAT_ICO 1
#define QVT_BITMAP_FORMAT_JPEG 2
#define QVT_BITMAP_FORMAT_PBM 3
#define QVT_BITMAP_FORMAT_PBM_RAW 4
#define QVT_BITMAP_FORMAT_PGM 5
#define QVT_BITMAP_FORMAT_PGM_RAW 6
#define QVT_BITMAP_FORMAT_PNG 7
#define QVT_BITMAP_FORMAT_PPM 8
#define QVT_BITMAP_FORMAT_PPM_RAW 9
#define QVT_BITMAP_FORMAT_TARGA 10
#define QVT_BITMAP_FORMAT_TIFF 11
#define QVT_BITMAP_FORMAT_WBMP 12
#define QVT_BITMAP_FORMAT_XPM 13
#define QVT_BITMAP_FORMAT_GIF 14
#define QVT_BITMAP_FORMAT_J2K 15
#define QVT_BITMAP_FORMAT_JP2 16
#define QVT_BITMAP_FORMAT_WEBP 17
#define QVT_BITMAP_FORMAT_JXR 18

/*
 * *memory = a new memory object holding an image file of the bitmap in
 * `format`: 0 BMP, 1 ICO, 2 JPEG, 3 PBM, 4 raw PBM, 5 PGM, 6 raw PGM, 7 PNG,
 * 8 PPM, 9 raw PPM, 10 Targa, 11 TIFF, 12 WBMP, 13 XPM, 14 GIF, 15 JPEG 2000
 * codestream, 16 JP2, 17 WebP, 18 JPEG XR. Errors as QVTBitmapSaveToFile,
 * and 2 for a format outside 0 to 18 (data: the format), checked after the
 * colours.
 */
QVT_API QVTError QVTBitmapSaveToMemory(QVTBitmap bitmap, int format, QVTMemory* memory);

/* ---- Content objects --------------------------------------------------- */
/*
 * A content object is one object of a page's content: a text object (0), a
 * shape object (a painted path, 1) or a bitmap object (an image, 2). The five
 * names below are one handle family; a path object is a shape or a text
 * object. A handle keeps its page and object alive; after the object is
 * deleted the handle stays valid and its functions fail with 3006.
 *
 * A page whose content breaks off part way (damaged data the read cannot go
 * past: a stream whose compressed data is damaged, an inline image without
 * its end) is drawn and listed as far as it goes, and kept in the file as it
 * is, since other readers may show more of it: every call that would change
 * that content (creating, changing or deleting its objects, and the calls
 * that write into a page's content) fails with 3020 (data: the page's object
 * number) and changes nothing; other pages' changes save as usual. Only
 * the three creators below add to a content whose last operator is an
 * inline image that no "EI" ends: they first end the image at the end of
 * the content, as other readers read it (its data running to there, its
 * bytes kept as they are).
 *
 * Units: a matrix (a, b, c, d, e, f as the operands of "cm") maps the
 * object's own space onto the page in page units (user space times the
 * page's user unit); offsets and centres are in page units; rectangles of an
 * object, line widths, dash patterns and segments are in the object's own or
 * the content's units and not converted. Numbers that are not finite and
 * negative counts are refused with 2.
 */
typedef QVTHandle QVTTextObject;
typedef QVTHandle QVTPathObject;
typedef QVTHandle QVTShapeObject;
typedef QVTHandle QVTBitmapObject;

/* One piece of a shape: a cubic curve; straight when control1 equals start
 * and control2 equals end. */
typedef struct QVTSegment {
    QVTPoint start;
    QVTPoint control1;
    QVTPoint control2;
    QVTPoint end;
} QVTSegment;

/*
 * The content objects of a page, in drawing order: all of them, the text
 * objects (text runs, or text blocks when the document was opened with text
 * as blocks), the shape objects and the bitmap objects. Only the page's own
 * content stream is listed: what a form XObject draws (a "Do" of a form, an
 * annotation's appearance) is not among them. GetNumOf writes the
 * count; Get writes `count` new handles for the objects first to
 * first + count - 1 (all or none; errors: 2 for first < 0 (data: first),
 * count < 1 (data: count), a NULL array, and a window past the end (data:
 * first, count, the number of objects)); GetAll writes a memory object of
 * 8-byte handles, NULL for none. Every call makes new handles; the caller
 * closes each, and closing the memory object closes none of them.
 */
QVT_API QVTError QVTPageGetNumOfContentObjects(QVTPage page, int* count);
QVT_API QVTError QVTPageGetContentObjects(QVTPage page, int first, int count, QVTContentObject* objects);
QVT_API QVTError QVTPageGetAllContentObjects(QVTPage page, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfTextObjects(QVTPage page, int* count);
QVT_API QVTError QVTPageGetTextObjects(QVTPage page, int first, int count, QVTTextObject* objects);
QVT_API QVTError QVTPageGetAllTextObjects(QVTPage page, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfShapeObjects(QVTPage page, int* count);
QVT_API QVTError QVTPageGetShapeObjects(QVTPage page, int first, int count, QVTShapeObject* objects);
QVT_API QVTError QVTPageGetAllShapeObjects(QVTPage page, QVTMemory* memory);
QVT_API QVTError QVTPageGetNumOfBitmapObjects(QVTPage page, int* count);
QVT_API QVTError QVTPageGetBitmapObjects(QVTPage page, int first, int count, QVTBitmapObject* objects);
QVT_API QVTError QVTPageGetAllBitmapObjects(QVTPage page, QVTMemory* memory);

/*
 * New objects, drawn before `reference` (any content object; NULL, or one of
 * another page, draws it after everything else) with the matrix a to f.
 * After everything else, an object is drawn as asked by every reader
 * whatever the content leaves in force: a Q of the content that restores
 * nothing is dropped (poppler stops the content at one); a text object and
 * marked content it leaves open (a hidden layer) are ended; content that
 * leaves a clip (also of text shown in a clipping mode, whatever the mode
 * at ET), a graphics state dictionary or a matrix that flattens everything
 * (which no new object's matrix could undo) set is first closed in q ... Q.
 * Text: `text` in `font` (of the same document) at `size`; a failure to set
 * the text leaves nothing behind. Shape: the segments in order; a segment
 * whose start is its end is skipped, a start away from the current point
 * begins a new subpath, a straight segment back to the subpath's start
 * closes it; stroke mode 0 stroked, 1 not; fill mode 0 none, 1 non-zero,
 * 2 even-odd. Bitmap: `bitmap` (of the same document) over the unit square.
 * Errors: 2 for NULL arguments, an empty text (data: whether it is NULL), no
 * segments or a negative count (data: whether the array is NULL, the count),
 * a fill or stroke mode out of range (data: it) and numbers that are not
 * finite; 4001 for handles of other families; 3008 for a singular matrix, a
 * size not above 0 or a reference of another document, and for a number a
 * content cannot hold (2^63 and above in content units, a size below 1e-10;
 * data: the number); 3010 for a font or bitmap of another document; 3011
 * for a character the font's encoding does not hold (data: the first such
 * character, its "U+XXXX"; see the text objects below); 3020 for a page
 * whose content breaks off part way otherwise than in an inline image
 * without its end (above; data: the page's object number).
 */
QVT_API QVTError QVTPageCreateTextObject(QVTPage page, QVTContentObject reference, double a, double b, double c,
                                         double d, double e, double f, const wchar_t* text, QVTPDFFont font,
                                         double size, QVTTextObject* object);
QVT_API QVTError QVTPageCreateShapeObject(QVTPage page, QVTContentObject reference, double a, double b, double c,
                                          double d, double e, double f, const QVTSegment* segments, int count,
                                          int strokeMode, int fillMode, QVTShapeObject* object);
QVT_API QVTError QVTPageCreateBitmapObject(QVTPage page, QVTContentObject reference, double a, double b, double c,
                                           double d, double e, double f, QVTPDFBitmap bitmap,
                                           QVTBitmapObject* object);

/*
 * Deletes the objects; every handle is checked first, so a NULL element
 * (error 2, data: its index) or a handle of another family (4001) deletes
 * nothing; one already deleted, or one object given twice, gives 3006 and
 * deletes nothing. The handles stay open.
 */
QVT_API QVTError QVTDeleteContentObjects(const QVTContentObject* objects, int count);
/* 0 text, 1 shape, 2 bitmap; also for a deleted object. */
QVT_API QVTError QVTContentObjectGetType(QVTContentObject object, int* type);
/* The box in the object's own space (an image: 0, 0, 1, 1). Error 2 with one
 * "1" or "0" per output for NULL outputs. */
QVT_API QVTError QVTContentObjectGetRect(QVTContentObject object, double* left, double* bottom, double* right,
                                         double* top);
QVT_API QVTError QVTContentObjectGetTransformation(QVTContentObject object, double* a, double* b, double* c,
                                                   double* d, double* e, double* f);
/* Error 3008 for a singular matrix or a number of 2^63 and above. */
QVT_API QVTError QVTContentObjectSetTransformation(QVTContentObject object, double a, double b, double c, double d,
                                                   double e, double f);
/*
 * Moves along the page's axes; (0, 0) succeeds at once. 3008 for a move that
 * takes the object to 2^63 or beyond in content units (data: dx, dy).
 */
QVT_API QVTError QVTContentObjectTranslate(QVTContentObject object, double dx, double dy);
/* Turns counter-clockwise by `degrees` about (x, y); whole turns succeed at
 * once. */
QVT_API QVTError QVTContentObjectRotate(QVTContentObject object, double degrees, double x, double y);
/* Scales about (x, y); a factor of 0 is error 2, (1, 1) succeeds at once. */
QVT_API QVTError QVTContentObjectScale(QVTContentObject object, double sx, double sy, double x, double y);
/* Skews the x axis by alpha and the y axis by beta degrees about (x, y). */
QVT_API QVTError QVTContentObjectSkew(QVTContentObject object, double alpha, double beta, double x, double y);
/*
 * The object alone, drawn into a new bitmap of width x height pixels showing
 * the page rectangle of two opposite corners, turned by a multiple of 90
 * degrees. Colour model 0 (space 0 or 1), 1 or 4 (space 2, 3 or 4);
 * `background` NULL or 1 (gray) or 3 values in 0..1. Errors: 2 for a size
 * below 1 or too large (data: width, height), a model or space that does not
 * fit (data: it), numbers that are not finite; 1001 for another rotation.
 */
QVT_API QVTError QVTContentObjectRender(QVTContentObject object, int width, int height, int colorModel,
                                        int colorSpace, const double* background, double x1, double y1, double x2,
                                        double y2, int rotation, QVTBitmap* bitmap);

/* ---- Path objects (shape and text objects) ------------------------------ */
/*
 * The line and colour state of a shape or text object. Stroke mode: 0
 * stroked, 1 not. Fill mode: 0 none, 1 non-zero, 2 even-odd (not for text:
 * 3010). Colours are sRGB components in 0..1. Line cap and join 0 to 2.
 * The dash pattern in memory is the phase, then the dash lengths, as
 * doubles. Errors: 2 for NULL outputs, values out of range (data: them) and
 * numbers that are not finite; 4001 for a bitmap object or another family;
 * 3004 for a negative miter limit; 3008 for a dash length of 0 or less.
 */
QVT_API QVTError QVTPathObjectGetStrokeMode(QVTPathObject object, int* mode);
QVT_API QVTError QVTPathObjectSetStrokeMode(QVTPathObject object, int mode);
QVT_API QVTError QVTPathObjectGetStrokeColorRGB(QVTPathObject object, double* red, double* green, double* blue);
QVT_API QVTError QVTPathObjectSetStrokeColorRGB(QVTPathObject object, double red, double green, double blue);
QVT_API QVTError QVTPathObjectGetFillMode(QVTPathObject object, int* mode);
QVT_API QVTError QVTPathObjectSetFillMode(QVTPathObject object, int mode);
QVT_API QVTError QVTPathObjectGetFillColorRGB(QVTPathObject object, double* red, double* green, double* blue);
QVT_API QVTError QVTPathObjectSetFillColorRGB(QVTPathObject object, double red, double green, double blue);
QVT_API QVTError QVTPathObjectGetLineWidth(QVTPathObject object, double* width);
QVT_API QVTError QVTPathObjectSetLineWidth(QVTPathObject object, double width);
QVT_API QVTError QVTPathObjectGetLineCap(QVTPathObject object, int* cap);
QVT_API QVTError QVTPathObjectSetLineCap(QVTPathObject object, int cap);
QVT_API QVTError QVTPathObjectGetLineJoin(QVTPathObject object, int* join);
QVT_API QVTError QVTPathObjectSetLineJoin(QVTPathObject object, int join);
QVT_API QVTError QVTPathObjectGetMiterLimit(QVTPathObject object, double* limit);
QVT_API QVTError QVTPathObjectSetMiterLimit(QVTPathObject object, double limit);
QVT_API QVTError QVTPathObjectGetLineDashPattern(QVTPathObject object, QVTMemory* pattern);
/* `count` values: the phase, then the dash lengths; 1 gives a solid line. */
QVT_API QVTError QVTPathObjectSetLineDashPattern(QVTPathObject object, const double* pattern, int count);

/* ---- Text objects ------------------------------------------------------- */
/*
 * The text of a text object. A document opened or created with text as
 * blocks has text blocks of numbered lines (from 0); otherwise every text
 * object is a text run of one line, line 0. Sizes, offsets and glyph
 * geometry are in the object's own text space and never scaled by the
 * page's user unit. Errors: 2 for NULL arguments, negative line or glyph
 * numbers (data: the number), numbers that are not finite, and a line other
 * than 0 of a text run (data: the line); 4001 for a handle of another
 * family or an object that is not text; 3006 for a deleted object; 3008 for
 * lines or glyphs the block does not have.
 *
 * New text holds only what the font's single-byte encoding holds, whatever
 * glyphs its face has: WinAnsi (Western European) for the standard fonts
 * but Symbol and ZapfDingbats (their own sets) and for the fonts made from
 * a file or from memory; a font the document brought keeps its own
 * encoding. Text beyond it ("\u2713", Polish, Greek or Cyrillic letters in
 * WinAnsi) fails with 3011 and changes nothing; the error's data are the
 * first character the font cannot show and its name "U+XXXX".
 */
/*
 * The text; the lines of a block are joined by line feeds. It is the texts
 * of the object's glyphs (QVTTextObjectGetGlyph) in their order, but for
 * two things:
 * - Spaces (U+0020) that stand for a gap between glyphs have no glyph: in
 *   a text run, for a gap that reads as a word gap, as many as the font's
 *   space fits in it (at least 1, at most 256), also before the first
 *   glyph and after the last for the adjustments of the TJ there; in a
 *   block, one for such a gap between two glyphs of a line where neither
 *   side is a space already. The line feeds between a block's lines have
 *   no glyph either.
 * - The Latin ligatures U+FB00 to U+FB04 and U+FB06 are spelt out: a glyph
 *   whose text is U+FB01 stands for the two characters "fi" of the text
 *   (U+FB00 "ff", U+FB02 "fl", U+FB03 "ffi", U+FB04 "ffl", U+FB06 "st").
 * A glyph whose code the font maps to no text stands for no character. So
 * the characters of a word are found among the glyphs by walking the text
 * and the glyphs together: each glyph's text, its ligatures spelt out, is
 * the next piece of the text once the spaces and line feeds before it are
 * passed over where the text there does not go on with the glyph's text.
 * QVTTextObjectGetLineText is a line's piece of the text.
 * 3016 when the text needs a predefined CMap that no resource place holds
 * (data as for QVTPageRender; poppler-data ships them). The text of a font
 * that is not embedded needs no face file: with the font packages missing,
 * it, the object's box and its glyphs' boxes and places read as with them
 * (the widths from /Widths, /W, /DW, /MissingWidth, else from the metrics
 * the library keeps of the face that shows the font).
 */
QVT_API QVTError QVTTextObjectGetText(QVTTextObject object, QVTString* text);
/* A block takes one line per carriage return and per line feed; 3011 for a
 * character the font cannot show (data: it and its "U+XXXX"). */
QVT_API QVTError QVTTextObjectSetText(QVTTextObject object, const wchar_t* text);
QVT_API QVTError QVTTextObjectGetPDFFont(QVTTextObject object, QVTPDFFont* font);
/* The size stays; 3010 for a font of another document. */
QVT_API QVTError QVTTextObjectSetPDFFont(QVTTextObject object, QVTPDFFont font);
QVT_API QVTError QVTTextObjectGetFontSize(QVTTextObject object, double* size);
/*
 * 3008 for a size of 0 or below, or one a content cannot hold (below 1e-10,
 * which would be written as 0, or 2^63 and above; data: the size).
 */
QVT_API QVTError QVTTextObjectSetFontSize(QVTTextObject object, double size);

/*
 * Lines. A text run has one line; adding, removing and line offsets need a
 * block (else 8; for the offsets, data: the line). A line offset is the move
 * from the start of the line before (the Td operands); line 0 has (0, 0) and
 * setting it to anything else is 2 (data: x, y). AddLine inserts an empty
 * line before `line` (the number of lines: after the last). A line text
 * holding a carriage return or line feed is 2.
 */
QVT_API QVTError QVTTextObjectGetNumOfLines(QVTTextObject object, int* count);
QVT_API QVTError QVTTextObjectAddLine(QVTTextObject object, int line);
QVT_API QVTError QVTTextObjectRemoveLine(QVTTextObject object, int line);
QVT_API QVTError QVTTextObjectGetLineText(QVTTextObject object, int line, QVTString* text);
QVT_API QVTError QVTTextObjectSetLineText(QVTTextObject object, int line, const wchar_t* text);
QVT_API QVTError QVTTextObjectGetLineOffset(QVTTextObject object, int line, double* x, double* y);
QVT_API QVTError QVTTextObjectSetLineOffset(QVTTextObject object, int line, double x, double y);

/*
 * Glyphs of a line, in drawing order. GetGlyph writes the glyph's text with
 * a terminating 0 (the buffer holds 5 wide characters): the characters the
 * font maps its code to (none for a code mapped to no text), a ligature as
 * its one character (U+FB01), and no space for the gap before the glyph
 * (QVTTextObjectGetText says how the glyphs' texts make the object's); its
 * code bytes (the buffer holds 4) and their number, its box and its
 * baseline's x1, x2 and y1; 2 for an index not below the number of glyphs
 * (data: it) and for NULL box or baseline outputs (data: "1" or "0" per
 * output); 8 for a glyph of more than 4 characters or code bytes (data: both
 * lengths). AddGlyph inserts before the glyph at `index` (the number of
 * glyphs: at the end) the code bytes as one glyph when `code` and
 * `codeLength` give any, else the whole text in the line's font; 2 when
 * neither is given; 3011 when the font gives no codes for the text. The
 * glyph offset of a block is the distance from the line's start to the
 * glyph's origin; of a text run, the gap between the glyph's box and the
 * previous glyph's (glyph 0: from the line's start). SetGlyphOffset moves
 * the glyph; with `moveFollowing` 0 the glyphs after it keep their places;
 * 3008 for a move the content cannot hold (2^63 thousandths of the size and
 * beyond; data: the move).
 */
QVT_API QVTError QVTTextObjectGetNumOfGlyphs(QVTTextObject object, int line, int* count);
QVT_API QVTError QVTTextObjectGetGlyph(QVTTextObject object, int line, int index, wchar_t* text,
                                       unsigned char* code, int* codeLength, double* left, double* bottom,
                                       double* right, double* top, double* x1, double* x2, double* y1);
QVT_API QVTError QVTTextObjectAddGlyph(QVTTextObject object, int line, int index, const wchar_t* text,
                                       const unsigned char* code, int codeLength);
QVT_API QVTError QVTTextObjectRemoveGlyph(QVTTextObject object, int line, int index);
QVT_API QVTError QVTTextObjectGetGlyphOffset(QVTTextObject object, int line, int index, double* offset);
QVT_API QVTError QVTTextObjectSetGlyphOffset(QVTTextObject object, int line, int index, double offset,
                                             QVTBool moveFollowing);

/*
 * Layout of a block (a text run: 8, checked first). Align: 0 left, 1 right,
 * 2 centred, 3 justified between the block's edges (another value: 2, data:
 * it). SetLineSpacing: the lines one font size times `spacing` apart.
 */
QVT_API QVTError QVTTextObjectAlign(QVTTextObject object, int alignment);
QVT_API QVTError QVTTextObjectSetLineSpacing(QVTTextObject object, double spacing);

/* ---- Fonts of a document ------------------------------------------------ */
/*
 * Format: 0 Type 1 (every standard font), 1 multiple master, 2 TrueType,
 * 3 Type 3, 4 Type 0. The base name (of a Type 0 font: its descendant's)
 * and the installed font's name read as UTF-8 where valid, else Latin-1.
 * The bounding box is in text space for a size of 1: from the font program
 * (or the installed font standing in for it), else /FontBBox / 1000; 3010
 * when neither has an area. SysMatch writes the name and the file path of
 * the installed font that stands in for the font; 3016 (data as for
 * QVTPageRender) when that is a face of the resources that no resource place
 * holds, whose box the bounding box still gives. A standard font is not
 * embedded, nor is a Type 3 font. Errors: 2 for NULL arguments (for
 * several outputs, data: "1" or "0" per output); 4001 for another family.
 */
QVT_API QVTError QVTPDFFontGetFormat(QVTPDFFont font, int* format);
QVT_API QVTError QVTPDFFontGetBaseName(QVTPDFFont font, QVTString* name);
QVT_API QVTError QVTPDFFontGetBoundingBox(QVTPDFFont font, double* left, double* bottom, double* right,
                                          double* top);
QVT_API QVTError QVTPDFFontGetSysMatch(QVTPDFFont font, QVTString* name, QVTString* path);
QVT_API QVTError QVTPDFFontIsEmbedded(QVTPDFFont font, QVTBool* embedded);

/* ---- Shape objects ------------------------------------------------------ */
/*
 * The segments of a shape, numbered across its subpaths (the closing piece of
 * a closed subpath is not one), in the object's own space. A straight
 * segment reads with its control points at its start and end; a record
 * written that way stays straight. Every number is checked before anything
 * changes. Errors: 2 for first < 0, count < 1 (data: it), NULL arrays,
 * numbers that are not finite and segment numbers that do not exist (data:
 * the number); 4001 for a text or bitmap object; 3004 for removing the last
 * segment of the shape.
 */
QVT_API QVTError QVTShapeObjectGetNumOfSegments(QVTShapeObject object, int* count);
QVT_API QVTError QVTShapeObjectGetSegments(QVTShapeObject object, int first, int count, QVTSegment* segments);
QVT_API QVTError QVTShapeObjectSetSegments(QVTShapeObject object, int first, const QVTSegment* segments, int count);
/* Inserts the records in order before segment `first`. */
QVT_API QVTError QVTShapeObjectAddSegments(QVTShapeObject object, int first, const QVTSegment* segments, int count);
/* Removes segments first to first + count - 1. */
QVT_API QVTError QVTShapeObjectRemoveSegments(QVTShapeObject object, int first, int count);

/* ---- Bitmap objects ----------------------------------------------------- */
/* The image the object draws, as a new handle. */
QVT_API QVTError QVTBitmapObjectGetPDFBitmap(QVTBitmapObject object, QVTPDFBitmap* bitmap);
/* Draws `bitmap` (of the same document: else 3010) in the object's place. */
QVT_API QVTError QVTBitmapObjectSetPDFBitmap(QVTBitmapObject object, QVTPDFBitmap bitmap);

/* ---- Images of a document ----------------------------------------------- */
/*
 * Sizes in samples; the colour-space family: 0 DeviceGray, 1 DeviceRGB,
 * 2 DeviceCMYK, 3 CalGray, 4 CalRGB, 5 Lab, 6 ICCBased, 7 Indexed,
 * 8 Pattern, 9 Separation, 10 DeviceN (0 for a stencil mask); bits per
 * component as stored. Errors: 2 for NULL arguments; 4001 for another family.
 */
QVT_API QVTError QVTPDFBitmapGetWidth(QVTPDFBitmap bitmap, int* width);
QVT_API QVTError QVTPDFBitmapGetHeight(QVTPDFBitmap bitmap, int* height);
QVT_API QVTError QVTPDFBitmapGetPDFColorSpaceType(QVTPDFBitmap bitmap, int* type);
QVT_API QVTError QVTPDFBitmapGetBPC(QVTPDFBitmap bitmap, int* bitsPerComponent);
QVT_API QVTError QVTPDFBitmapIsInline(QVTPDFBitmap bitmap, QVTBool* isInline);
/* An image XObject with /Mask or /SMask. */
QVT_API QVTError QVTPDFBitmapHasMask(QVTPDFBitmap bitmap, QVTBool* hasMask);
/* A stencil mask. */
QVT_API QVTError QVTPDFBitmapIsMask(QVTPDFBitmap bitmap, QVTBool* isMask);
/*
 * The pixels in a new bitmap, top row first, rows packed: gray images as
 * model 0 (DeviceGray ones in space 1, gamma 2.2), colour images (CMYK ones included) as model 1 in sRGB (space 2),
 * images with a mask as model 4 in sRGB with the mask as alpha; 16-bit
 * images stay 16-bit.
 */
QVT_API QVTError QVTPDFBitmapExtract(QVTPDFBitmap bitmap, QVTBitmap* extracted);

#ifdef __cplusplus
}
#endif

#endif /* QVT_H */
