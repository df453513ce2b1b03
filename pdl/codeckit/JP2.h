#pragma once
/* JPEG 2000 side of the codec kit: decoding of JPEG 2000 codestreams and JP2
 * files, and encoding into either. A plain C interface; no function throws or
 * prints. Every operation returns 0 on success, else one of the negative
 * JP2_ERROR_ codes or the negative result of a callback that failed.
 *
 * Samples move through the Output and Input callbacks in the layout of PDF
 * image data: rows from the top, each row ceil(width × components × bits / 8)
 * bytes, components interleaved, bits packed from the most significant end.
 * The callbacks address bytes by (row, column, component) over a grid of
 * `width` cells of bytesPerCell = (components × bits + 7) / 8 bytes each; the
 * component argument names the byte inside the cell. The packed bytes of PDF
 * row r start at grid byte r × rowBytes; for 8 and 16 bits a PDF row is a grid
 * row exactly, with 16-bit samples as two bytes, high byte first. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int64_t JP2_Error;

typedef struct JP2_Compress_Struct* JP2_Compress_Handle;
typedef struct JP2_Decompress_Struct* JP2_Decompress_Handle;

typedef void* (*JP2_Callback_Malloc)(int64_t size, int64_t userData);
typedef JP2_Error (*JP2_Callback_Free)(void* block, int64_t userData);
/* Copies up to `length` input bytes from `position`; returns the count
 * copied (0 at the end), negative on failure. */
typedef JP2_Error (*JP2_Callback_Read)(unsigned char* buffer, uint64_t position, uint64_t length, int64_t userData);
/* Sample j belongs to byte `component` of grid cell (row, column + j). */
typedef JP2_Error (*JP2_Callback_Output)(unsigned char* samples, int16_t component, uint64_t row, uint64_t column,
                                         uint64_t count, int64_t userData);
typedef JP2_Error (*JP2_Callback_Input)(unsigned char* samples, int16_t component, uint64_t row, uint64_t column,
                                        uint64_t count, int64_t userData);
/* Stores `length` bytes of the coded data at `position`; 0 on success. */
typedef JP2_Error (*JP2_Callback_Write)(const unsigned char* data, uint64_t position, uint64_t length,
                                        int64_t userData);

enum {
    JP2_ERROR_INVALID_HANDLE = -1,
    JP2_ERROR_INVALID_PARAMETER = -2,
    JP2_ERROR_MEMORY = -3,
    JP2_ERROR_READ = -4,
    JP2_ERROR_FORMAT = -5, /* neither a JP2 file nor a codestream, or a bad header */
    JP2_ERROR_DECODE = -6,
    JP2_ERROR_UNSUPPORTED = -8,
    JP2_ERROR_ENCODE = -9,
    JP2_ERROR_TOO_LARGE = -10, /* beyond the kit's memory bound */
    JP2_ERROR_ORDER = -11
};

/* Image properties, read by JP2_Decompress_GetProp and set by
 * JP2_Compress_SetProp. JP2_Decompress_SetProp takes the width and height as
 * the size the caller expects: an image of another size is then described
 * from its header alone (JP2_Decompress_Image fails with JP2_ERROR_FORMAT),
 * so that a stream cannot make the kit decode more than its caller's image. */
enum {
    JP2_PROP_WIDTH = 1,
    JP2_PROP_HEIGHT = 2,
    JP2_PROP_COMPONENTS = 3,
    /* Decoding: the depth of the delivered samples, 1, 2, 4, 8 or 16 (other
     * depths of the codestream are scaled to the next of these, above 16 to
     * 16; with JP2_PROP_EXPAND_PALETTE 0 they keep their values). Encoding:
     * 1 to 16. */
    JP2_PROP_BITS = 4,
    JP2_PROP_CODED_BITS = 5, /* decoding: the largest depth in the codestream */
    JP2_PROP_COLORSPACE = 20 /* JP2_COLORSPACE_ */
};

/* Encoding only. */
enum {
    JP2_PROP_FILE_FORMAT = 9, /* JP2_FORMAT_ */
    JP2_PROP_INPUT = 40,      /* JP2_Callback_Input */
    JP2_PROP_INPUT_DATA = 41,
    JP2_PROP_WRITE = 42, /* JP2_Callback_Write */
    JP2_PROP_WRITE_DATA = 43,
    JP2_PROP_QUALITY = 64,     /* 100 lossless (reversible 5/3 wavelet), below lossy */
    JP2_PROP_PROGRESSION = 66, /* 0 LRCP, 1 RLCP, 2 RPCL, 3 PCRL, 4 CPRL */
    JP2_PROP_TILING = 71       /* 0: one tile */
};

/* Decoding only; JP2_PROP_REDUCE and JP2_PROP_CONVERT_COLOR offer one value,
 * the one given. */
enum {
    JP2_PROP_REDUCE = 16, /* 0: full resolution */
    /* 1 (the default): palette indices become colours. 0: the samples are
     * delivered as coded, each a palette index of the caller's, unscaled at
     * the depth JP2_PROP_BITS tells; the file's palette is not applied. Set
     * before the first query. */
    JP2_PROP_EXPAND_PALETTE = 21,
    JP2_PROP_CONVERT_COLOR = 25,  /* 1: sYCC becomes RGB, subsampled components are upsampled */
    JP2_PROP_OUTPUT = 50,         /* JP2_Callback_Output */
    JP2_PROP_OUTPUT_DATA = 51,
    /* The bytes the Output callback can store: an image whose samples
     * cannot fit is not decoded (JP2_ERROR_TOO_LARGE when it is queried). */
    JP2_PROP_OUTPUT_CAPACITY = 52
};

enum { JP2_FORMAT_CODESTREAM = 1, JP2_FORMAT_JP2 = 2 };

enum {
    JP2_COLORSPACE_UNKNOWN = 0,
    JP2_COLORSPACE_GRAY = 10,
    JP2_COLORSPACE_RGB = 20,
    JP2_COLORSPACE_ICC = 40,
    JP2_COLORSPACE_CMYK = 50
    /* 11, 21, 31, 41, 51, 61: palette images; the kit expands palettes or
     * leaves them to the caller, and never reports these. */
};

/* One channel definition: type 0 colour, 1 opacity, 2 premultiplied
 * opacity; association 0 for the whole image, else the colour (from 1). */
typedef struct {
    uint16_t channel;
    uint16_t type;
    uint16_t association;
} JP2_Channel_Def;

typedef struct JP2_Palette_Struct JP2_Palette;

JP2_Error JP2_Compress_Start(JP2_Compress_Handle* compressor, JP2_Callback_Malloc mallocCallback, int64_t mallocData,
                             JP2_Callback_Free freeCallback, int64_t freeData, int16_t components);
/* `tile` and `component` must be -1 (the whole image). */
JP2_Error JP2_Compress_SetProp(JP2_Compress_Handle compressor, int64_t property, int64_t value, int64_t tile,
                               int16_t component);
JP2_Error JP2_Compress_Image(JP2_Compress_Handle compressor);
/* Releases the compressor; never fails for a valid handle. */
JP2_Error JP2_Compress_End(JP2_Compress_Handle compressor);

/* Reads the whole input and its header. A header that declares far more
 * tiles or packets than the image has pixels, or an image whose samples pass
 * the kit's bound, fails with JP2_ERROR_TOO_LARGE. */
JP2_Error JP2_Decompress_Start(JP2_Decompress_Handle* decompressor, JP2_Callback_Malloc mallocCallback,
                               int64_t mallocData, JP2_Callback_Free freeCallback, int64_t freeData,
                               JP2_Callback_Read readCallback, int64_t readData);
JP2_Error JP2_Decompress_SetProp(JP2_Decompress_Handle decompressor, int64_t property, int64_t value);
/* The image is decoded at the first query. `tile` must be 0. */
JP2_Error JP2_Decompress_GetProp(JP2_Decompress_Handle decompressor, int64_t property, uint64_t* value, int64_t tile,
                                 int16_t component);
/* The definitions stay owned by the decompressor. */
JP2_Error JP2_Decompress_GetChannelDefs(JP2_Decompress_Handle decompressor, const JP2_Channel_Def** definitions,
                                        uint64_t* count);
/* Always null: palettes are expanded, or left to the caller. */
JP2_Error JP2_Decompress_GetPalette(JP2_Decompress_Handle decompressor, JP2_Palette** palette);
JP2_Error JP2_Decompress_Image(JP2_Decompress_Handle decompressor);
/* Releases the decompressor; never fails for a valid handle. */
JP2_Error JP2_Decompress_End(JP2_Decompress_Handle decompressor);

#ifdef __cplusplus
}
#endif
