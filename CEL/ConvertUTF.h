#pragma once
/* Transcoding between UTF-8 (unsigned bytes), UTF-16 and UTF-32 (unsigned
 * 16-bit and 32-bit units), with C linkage.
 *
 * Each routine takes the address of the source cursor, the source end, the
 * address of the target cursor, the target end and a mode (UTF_CONV_STRICT or
 * any other value for lenient). It returns one of the UTF_CONV_ results and
 * leaves each cursor just past what it consumed or produced; after
 * UTF_CONV_SOURCE_INCOMPLETE, UTF_CONV_TARGET_FULL or a UTF_CONV_SOURCE_ILLEGAL
 * that stops the conversion, the source cursor stands at the start of the
 * element that was not converted. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    UTF_CONV_OK = 0,                /* the whole source was converted */
    UTF_CONV_SOURCE_INCOMPLETE = 1, /* a UTF-8 sequence runs past the source end */
    UTF_CONV_TARGET_FULL = 2,       /* the target has no room for the next element */
    UTF_CONV_SOURCE_ILLEGAL = 3     /* the source holds an illegal element */
};

enum {
    UTF_CONV_STRICT = 0,
    UTF_CONV_LENIENT = 1
};

int ConvertUTF32toUTF16(const uint32_t** sourceStart, const uint32_t* sourceEnd,
                        uint16_t** targetStart, uint16_t* targetEnd, int mode);
int ConvertUTF16toUTF32(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                        uint32_t** targetStart, uint32_t* targetEnd, int mode);
int ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                       uint8_t** targetStart, uint8_t* targetEnd, int mode);
int ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                       uint16_t** targetStart, uint16_t* targetEnd, int mode);
int ConvertUTF32toUTF8(const uint32_t** sourceStart, const uint32_t* sourceEnd,
                       uint8_t** targetStart, uint8_t* targetEnd, int mode);
/* The mode is ignored: every legal sequence is stored as its value,
 * surrogate values included. */
int ConvertUTF8toUTF32(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                       uint32_t** targetStart, uint32_t* targetEnd, int mode);

/* Whether the one sequence at source is complete before sourceEnd and legal. */
int isLegalUTF8Sequence(const unsigned char* source, const unsigned char* sourceEnd);

#ifdef __cplusplus
}
#endif
