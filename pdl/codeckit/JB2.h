#pragma once
/* JBIG2 side of the codec kit: decoding of JBIG2 pages in the embedded
 * organisation (segments without a file header) and encoding of one page as
 * a stream to embed in a PDF. A plain C interface; no function throws or
 * prints. Every operation returns 0 on success, else one of the negative
 * JB2_ERROR_ codes or the negative result of a callback that failed. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t JB2_Error;

typedef struct JB2_Document_Struct* JB2_Handle_Document;
typedef struct JB2_Compress_Struct* JB2_Handle_Compress;

/* Memory for the kit's own use; every block comes from Malloc and goes back
 * through Free. */
typedef void* (*JB2_Callback_Malloc)(size_t size, void* userData);
typedef JB2_Error (*JB2_Callback_Free)(void* block, void* userData);
/* Fills `size` bytes of the input at `offset` into `destination`; returns the
 * count delivered. Past the end of embedded data the kit expects to meet an
 * end-of-file segment header (see JB2_Document_Start). */
typedef size_t (*JB2_Callback_Read)(unsigned char* destination, size_t offset, size_t size, void* userData);
/* Stores `size` exported bytes at `offset`; returns the count stored. */
typedef size_t (*JB2_Callback_Write)(const unsigned char* source, size_t offset, size_t size, void* userData);
/* Takes one decoded row: ceil(width / 8) bytes, 1 bits black, the bits beyond
 * the width 0; the row may be changed in place. Returns 0, or a negative code
 * that ends the decoding with that code. */
typedef JB2_Error (*JB2_Callback_Output)(unsigned char* row, uint64_t rowIndex, uint64_t width,
                                         uint64_t components, void* userData);
/* Diagnostics; the kit never calls it but accepts one. */
typedef void (*JB2_Callback_Message)(const char* message, int64_t severity, void* userData);

enum {
    JB2_ERROR_INVALID_HANDLE = -1,
    JB2_ERROR_INVALID_PARAMETER = -2,
    JB2_ERROR_MEMORY = -3,
    JB2_ERROR_READ = -4,
    JB2_ERROR_FORMAT = -5,      /* malformed segment structure */
    JB2_ERROR_DECODE = -6,      /* the segments do not decode */
    JB2_ERROR_NO_PAGE = -7,     /* no such page, or none selected */
    JB2_ERROR_UNSUPPORTED = -8, /* a value or an operation the kit does not offer */
    JB2_ERROR_WRITE = -9,
    JB2_ERROR_TOO_LARGE = -10, /* beyond the kit's memory bound */
    JB2_ERROR_ORDER = -11      /* a step out of order */
};

/* Document properties (JB2_Document_Get_Property). */
enum {
    JB2_PROP_PAGE_COUNT = 10,
    JB2_PROP_PAGE_WIDTH = 11,
    JB2_PROP_PAGE_HEIGHT = 12,
    JB2_PROP_PAGE_RES_X = 13, /* dots per metre */
    JB2_PROP_PAGE_RES_Y = 14,
    JB2_PROP_PAGE_DECODABLE = 70, /* nonzero when every region of the page can be decoded */
    /* Set only: the bytes of a page the caller can take. A decode then holds
     * memory in proportion to that rather than to the page's declared size,
     * so that a page declared far larger than the caller takes, striped or
     * not, fails early. */
    JB2_PROP_OUTPUT_CAPACITY = 80
};

/* Compression properties (JB2_Compress_Set_Property). */
enum {
    JB2_COMPRESS_WIDTH = 11,
    JB2_COMPRESS_HEIGHT = 12,
    JB2_COMPRESS_RES_X = 13,
    JB2_COMPRESS_RES_Y = 14,
    JB2_COMPRESS_CODER = 30,            /* JB2_CODER_ */
    JB2_COMPRESS_GENERIC_TEMPLATE = 40, /* 0 to 3 */
    JB2_COMPRESS_TEXT_TEMPLATE = 41,    /* 0 to 3 */
    JB2_COMPRESS_MATCHING_MODE = 50,    /* 0 to 2 */
    JB2_COMPRESS_MATCHING_QUALITY = 51, /* 0 to 10 */
    JB2_COMPRESS_ENCODING_MODE = 60     /* 0 lossless, 1 lossy */
};

enum { JB2_CODER_MMR = 10, JB2_CODER_ARITHMETIC = 20 };

/* Export formats. */
enum { JB2_EXPORT_PDF_STREAM = 100 };

/* Opens a document over the input. The input is read as segments up to an
 * end-of-file segment, which embedded data does not carry itself: past the
 * end of the data the Read callback serves every request from the header
 * 7F FF FF FF 33 00 00 00 00 00 00, repeated, and a read that returns it is
 * taken as the end of the data. */
JB2_Error JB2_Document_Start(JB2_Handle_Document* document, JB2_Callback_Malloc mallocCallback, void* mallocData,
                             JB2_Callback_Free freeCallback, void* freeData, JB2_Callback_Read readCallback,
                             void* readData, JB2_Callback_Message messageCallback, void* messageData);
JB2_Error JB2_Document_Get_Property(JB2_Handle_Document document, uint64_t key, uint64_t* value);
JB2_Error JB2_Document_Set_Property(JB2_Handle_Document document, uint64_t key, uint64_t value);
/* Selects a page by 0-based index. Its regions are decoded when first
 * needed: by JB2_Document_Decompress_Page, or by a query of the size of a
 * striped page (one whose height its end-of-stripe segments tell); a page
 * with a region that cannot be decoded is not (JB2_PROP_PAGE_DECODABLE then
 * reads 0). A decode may use memory and work in proportion to the size of
 * the pages and of the input; one that asks for more fails with
 * JB2_ERROR_TOO_LARGE, as do region segments that declare far more area than
 * their pages have. */
JB2_Error JB2_Document_Set_Page(JB2_Handle_Document document, uint64_t index);
/* Hands every row of the selected page to `output`. Only the whole page at
 * its own size is offered: scale factors 1 and 1, rectangle (0, 0, 0, 0). */
JB2_Error JB2_Document_Decompress_Page(JB2_Handle_Document document, uint64_t scaleUp, uint64_t scaleDown,
                                       int64_t left, int64_t top, uint64_t width, uint64_t height,
                                       JB2_Callback_Output output, void* outputData);
/* Writes a compressed document through `write`, in order from offset 0. */
JB2_Error JB2_Document_Export_Document(JB2_Handle_Document document, JB2_Callback_Write write, void* writeData,
                                       uint64_t format);
/* Releases the document and sets the handle to null. */
JB2_Error JB2_Document_End(JB2_Handle_Document* document);

/* Compression of one page: a lossless generic region coded with the
 * arithmetic coder, template 0. */
JB2_Error JB2_Compress_Start(JB2_Handle_Compress* compressor, JB2_Callback_Malloc mallocCallback, void* mallocData,
                             JB2_Callback_Free freeCallback, void* freeData, JB2_Callback_Message messageCallback,
                             void* messageData);
JB2_Error JB2_Compress_Set_Property(JB2_Handle_Compress compressor, uint64_t key, uint64_t value);
/* One row of ceil(width / 8) bytes, 1 bits black, rows from the top. */
JB2_Error JB2_Compress_Line(JB2_Handle_Compress compressor, const unsigned char* row);
/* Releases the compressor and sets the handle to null. With a document slot,
 * a page whose every row was given becomes a document there. */
JB2_Error JB2_Compress_End(JB2_Handle_Compress* compressor, JB2_Handle_Document* document);

#ifdef __cplusplus
}
#endif
