#include "CEL/ConvertUTF.h"

/* UTF-8 sequences are measured by their lead byte and checked against the
 * well-formedness table of the Unicode standard before they are decoded.
 * Supplementary values travel in UTF-16 as a high surrogate (0xD800..0xDBFF)
 * followed by a low one (0xDC00..0xDFFF).
 *
 * In strict mode surrogate values never pass between UTF-8/UTF-32 and UTF-16,
 * except a high surrogate that ends a UTF-16 source, which passes on as its
 * own value. Lenient mode lets unpaired surrogates through. */

#define HIGH_FIRST 0xD800u
#define HIGH_LAST 0xDBFFu
#define LOW_FIRST 0xDC00u
#define LOW_LAST 0xDFFFu
#define MAX_CODE_POINT 0x10FFFFu
#define REPLACEMENT_CHAR 0xFFFDu

static int isSurrogate(uint32_t v)
{
    return v >= HIGH_FIRST && v <= LOW_LAST;
}

/* Number of bytes that follow the lead byte, as the lead byte announces it. */
static int trailingBytes(uint8_t lead)
{
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

/* Legality of a sequence of the given length, all of whose bytes exist. */
static int isLegalSequence(const uint8_t* s, int length)
{
    const uint8_t lead = s[0];
    int i;

    if (length > 4) return 0;
    if ((lead >= 0x80 && lead <= 0xC1) || lead > 0xF4) return 0;
    for (i = 1; i < length; ++i) {
        if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    }
    /* Overlong three- and four-byte forms and values above 0x10FFFF. */
    if (length >= 2) {
        if (lead == 0xE0 && s[1] < 0xA0) return 0;
        if (lead == 0xF0 && s[1] < 0x90) return 0;
        if (lead == 0xF4 && s[1] > 0x8F) return 0;
    }
    return 1;
}

/* Decodes a legal sequence of 1 to 4 bytes. */
static uint32_t decodeSequence(const uint8_t* s, int length)
{
    static const uint8_t leadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    uint32_t v = s[0] & leadMask[length];
    int i;

    for (i = 1; i < length; ++i) v = (v << 6) | (s[i] & 0x3Fu);
    return v;
}

/* Bytes needed for a value below 0x200000. */
static int encodedLength(uint32_t v)
{
    if (v < 0x80) return 1;
    if (v < 0x800) return 2;
    if (v < 0x10000) return 3;
    return 4;
}

static void encodeSequence(uint8_t* t, uint32_t v, int length)
{
    static const uint8_t leadMark[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
    int i;

    for (i = length - 1; i > 0; --i) {
        t[i] = (uint8_t)(0x80u | (v & 0x3Fu));
        v >>= 6;
    }
    t[0] = (uint8_t)(leadMark[length] | v);
}

/* Reads one value from UTF-16, pairing surrogates; *units receives 1 or 2. */
static int readUTF16(const uint16_t* s, const uint16_t* end, int mode, uint32_t* value, int* units)
{
    const uint32_t u = s[0];

    *units = 1;
    *value = u;
    if (u >= HIGH_FIRST && u <= HIGH_LAST) {
        if (s + 1 < end) {
            const uint32_t next = s[1];
            if (next >= LOW_FIRST && next <= LOW_LAST) {
                *value = ((u - HIGH_FIRST) << 10) + (next - LOW_FIRST) + 0x10000u;
                *units = 2;
            } else if (mode == UTF_CONV_STRICT) {
                return UTF_CONV_SOURCE_ILLEGAL;
            }
        }
    } else if (u >= LOW_FIRST && u <= LOW_LAST && mode == UTF_CONV_STRICT) {
        return UTF_CONV_SOURCE_ILLEGAL;
    }
    return UTF_CONV_OK;
}

/* Writes a value up to 0x10FFFF as one unit or a surrogate pair. */
static int writeUTF16(uint16_t** target, uint16_t* end, uint32_t v)
{
    uint16_t* t = *target;

    if (v <= 0xFFFF) {
        if (t >= end) return UTF_CONV_TARGET_FULL;
        *t++ = (uint16_t)v;
    } else {
        if (end - t < 2) return UTF_CONV_TARGET_FULL;
        v -= 0x10000u;
        *t++ = (uint16_t)(HIGH_FIRST + (v >> 10));
        *t++ = (uint16_t)(LOW_FIRST + (v & 0x3FFu));
    }
    *target = t;
    return UTF_CONV_OK;
}

int ConvertUTF32toUTF16(const uint32_t** sourceStart, const uint32_t* sourceEnd,
                        uint16_t** targetStart, uint16_t* targetEnd, int mode)
{
    const uint32_t* s = *sourceStart;
    uint16_t* t = *targetStart;
    int result = UTF_CONV_OK;

    for (; s < sourceEnd; ++s) {
        uint32_t v = *s;
        int step;

        if (isSurrogate(v) && mode == UTF_CONV_STRICT) {
            result = UTF_CONV_SOURCE_ILLEGAL;
            break;
        }
        if (v > MAX_CODE_POINT) {
            if (mode == UTF_CONV_STRICT) {
                /* Skipped; the conversion goes on and reports it at the end. */
                result = UTF_CONV_SOURCE_ILLEGAL;
                continue;
            }
            v = REPLACEMENT_CHAR;
        }
        step = writeUTF16(&t, targetEnd, v);
        if (step != UTF_CONV_OK) {
            result = step;
            break;
        }
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int ConvertUTF16toUTF32(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                        uint32_t** targetStart, uint32_t* targetEnd, int mode)
{
    const uint16_t* s = *sourceStart;
    uint32_t* t = *targetStart;
    int result = UTF_CONV_OK;

    while (s < sourceEnd) {
        uint32_t v;
        int units;

        result = readUTF16(s, sourceEnd, mode, &v, &units);
        if (result != UTF_CONV_OK) break;
        if (t >= targetEnd) {
            result = UTF_CONV_TARGET_FULL;
            break;
        }
        *t++ = v;
        s += units;
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int ConvertUTF16toUTF8(const uint16_t** sourceStart, const uint16_t* sourceEnd,
                       uint8_t** targetStart, uint8_t* targetEnd, int mode)
{
    const uint16_t* s = *sourceStart;
    uint8_t* t = *targetStart;
    int result = UTF_CONV_OK;

    while (s < sourceEnd) {
        uint32_t v;
        int units;
        int length;

        result = readUTF16(s, sourceEnd, mode, &v, &units);
        if (result != UTF_CONV_OK) break;
        length = encodedLength(v);
        if (targetEnd - t < length) {
            result = UTF_CONV_TARGET_FULL;
            break;
        }
        encodeSequence(t, v, length);
        t += length;
        s += units;
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int ConvertUTF8toUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                       uint16_t** targetStart, uint16_t* targetEnd, int mode)
{
    const uint8_t* s = *sourceStart;
    uint16_t* t = *targetStart;
    int result = UTF_CONV_OK;

    while (s < sourceEnd) {
        const int length = trailingBytes(*s) + 1;
        uint32_t v;

        if (length > sourceEnd - s) {
            result = UTF_CONV_SOURCE_INCOMPLETE;
            break;
        }
        if (!isLegalSequence(s, length)) {
            result = UTF_CONV_SOURCE_ILLEGAL;
            break;
        }
        v = decodeSequence(s, length);
        if (isSurrogate(v) && mode == UTF_CONV_STRICT) {
            result = UTF_CONV_SOURCE_ILLEGAL;
            break;
        }
        if (v > MAX_CODE_POINT) {
            /* Cannot come from a legal sequence; kept for symmetry with UTF-32. */
            if (mode == UTF_CONV_STRICT) {
                result = UTF_CONV_SOURCE_ILLEGAL;
                break;
            }
            v = REPLACEMENT_CHAR;
        }
        result = writeUTF16(&t, targetEnd, v);
        if (result != UTF_CONV_OK) break;
        s += length;
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int ConvertUTF32toUTF8(const uint32_t** sourceStart, const uint32_t* sourceEnd,
                       uint8_t** targetStart, uint8_t* targetEnd, int mode)
{
    const uint32_t* s = *sourceStart;
    uint8_t* t = *targetStart;
    int result = UTF_CONV_OK;

    for (; s < sourceEnd; ++s) {
        uint32_t v = *s;
        int length;

        /* Strict mode refuses what is no Unicode scalar value, so that the
         * output is always well-formed UTF-8. */
        if (mode == UTF_CONV_STRICT && (isSurrogate(v) || v > MAX_CODE_POINT)) {
            result = UTF_CONV_SOURCE_ILLEGAL;
            break;
        }
        if (v >= 0x200000u) v = REPLACEMENT_CHAR;
        length = encodedLength(v);
        if (targetEnd - t < length) {
            result = UTF_CONV_TARGET_FULL;
            break;
        }
        encodeSequence(t, v, length);
        t += length;
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int ConvertUTF8toUTF32(const uint8_t** sourceStart, const uint8_t* sourceEnd,
                       uint32_t** targetStart, uint32_t* targetEnd, int mode)
{
    const uint8_t* s = *sourceStart;
    uint32_t* t = *targetStart;
    int result = UTF_CONV_OK;

    (void)mode;
    while (s < sourceEnd) {
        const int length = trailingBytes(*s) + 1;

        if (length > sourceEnd - s) {
            result = UTF_CONV_SOURCE_INCOMPLETE;
            break;
        }
        if (!isLegalSequence(s, length)) {
            result = UTF_CONV_SOURCE_ILLEGAL;
            break;
        }
        if (t >= targetEnd) {
            result = UTF_CONV_TARGET_FULL;
            break;
        }
        *t++ = decodeSequence(s, length);
        s += length;
    }
    *sourceStart = s;
    *targetStart = t;
    return result;
}

int isLegalUTF8Sequence(const unsigned char* source, const unsigned char* sourceEnd)
{
    int length;

    if (source >= sourceEnd) return 0;
    length = trailingBytes(*source) + 1;
    if (length > sourceEnd - source) return 0;
    return isLegalSequence(source, length);
}
