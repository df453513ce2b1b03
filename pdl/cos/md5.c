/* MD5 (RFC 1321). Whole blocks are compressed straight from the caller's data;
   only pieces that do not fill a block are copied into the context. */
#include "pdl/cos/md5.h"

#include <string.h>

/* One 0x80 byte, then zeros. Padding takes between 1 and 64 bytes of it, so the array is just long
   enough. */
static const unsigned char pad[64] = { 0x80 };

/* Holds for n from 1 to 31 on a 32-bit unsigned x; the steps below use 4 to 23. */
#define ROTL(x, n) (((x) << (n)) | ((x) >> (32 - (n))))

/* Bitwise choice: where x has a 1 bit the result takes y's bit, elsewhere z's. G chooses the same
   way with z as the selector. */
#define F(x, y, z) (((x) & (y)) | (~(x) & (z)))
#define G(x, y, z) (((x) & (z)) | ((y) & ~(z)))
#define H(x, y, z) ((x) ^ (y) ^ (z))
#define I(x, y, z) ((y) ^ ((x) | ~(z)))

/* Uses the array x of the function around it. Only the first variable changes, so the calls rotate
   the order of a, b, c, d instead of moving values between them. */
#define STEP(f, a, b, c, d, k, s, t) \
    (a) += f((b), (c), (d)) + x[k] + (uint32_t)(t); \
    (a) = ROTL((a), (s)) + (b)

/* Folds one 64-byte block into the chaining words. The order of the steps matters, as each one
   reads what the previous one wrote. */
static void md5_process(md5_context* ctx, const unsigned char* data)
{
    uint32_t x[16];
    uint32_t a = ctx->chain[0], b = ctx->chain[1], c = ctx->chain[2], d = ctx->chain[3];
    int i;

    /* Little-endian words, read byte by byte so any alignment works. */
    for (i = 0; i < 16; ++i) {
        const unsigned char* p = data + 4 * i;
        /* The casts come before the shifts so that a high byte never shifts into the sign of an
           int. Bytes 01 02 03 04 give 0x04030201. */
        x[i] = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
    }

    STEP(F, a, b, c, d,  0,  7, 0xd76aa478);
    STEP(F, d, a, b, c,  1, 12, 0xe8c7b756);
    STEP(F, c, d, a, b,  2, 17, 0x242070db);
    STEP(F, b, c, d, a,  3, 22, 0xc1bdceee);
    STEP(F, a, b, c, d,  4,  7, 0xf57c0faf);
    STEP(F, d, a, b, c,  5, 12, 0x4787c62a);
    STEP(F, c, d, a, b,  6, 17, 0xa8304613);
    STEP(F, b, c, d, a,  7, 22, 0xfd469501);
    STEP(F, a, b, c, d,  8,  7, 0x698098d8);
    STEP(F, d, a, b, c,  9, 12, 0x8b44f7af);
    STEP(F, c, d, a, b, 10, 17, 0xffff5bb1);
    STEP(F, b, c, d, a, 11, 22, 0x895cd7be);
    STEP(F, a, b, c, d, 12,  7, 0x6b901122);
    STEP(F, d, a, b, c, 13, 12, 0xfd987193);
    STEP(F, c, d, a, b, 14, 17, 0xa679438e);
    STEP(F, b, c, d, a, 15, 22, 0x49b40821);

    /* Each round uses all sixteen words once in its own order: here the word index advances by 5
       modulo 16, in the next round by 3, in the last by 7. */
    STEP(G, a, b, c, d,  1,  5, 0xf61e2562);
    STEP(G, d, a, b, c,  6,  9, 0xc040b340);
    STEP(G, c, d, a, b, 11, 14, 0x265e5a51);
    STEP(G, b, c, d, a,  0, 20, 0xe9b6c7aa);
    STEP(G, a, b, c, d,  5,  5, 0xd62f105d);
    STEP(G, d, a, b, c, 10,  9, 0x02441453);
    STEP(G, c, d, a, b, 15, 14, 0xd8a1e681);
    STEP(G, b, c, d, a,  4, 20, 0xe7d3fbc8);
    STEP(G, a, b, c, d,  9,  5, 0x21e1cde6);
    STEP(G, d, a, b, c, 14,  9, 0xc33707d6);
    STEP(G, c, d, a, b,  3, 14, 0xf4d50d87);
    STEP(G, b, c, d, a,  8, 20, 0x455a14ed);
    STEP(G, a, b, c, d, 13,  5, 0xa9e3e905);
    STEP(G, d, a, b, c,  2,  9, 0xfcefa3f8);
    STEP(G, c, d, a, b,  7, 14, 0x676f02d9);
    STEP(G, b, c, d, a, 12, 20, 0x8d2a4c8a);

    STEP(H, a, b, c, d,  5,  4, 0xfffa3942);
    STEP(H, d, a, b, c,  8, 11, 0x8771f681);
    STEP(H, c, d, a, b, 11, 16, 0x6d9d6122);
    STEP(H, b, c, d, a, 14, 23, 0xfde5380c);
    STEP(H, a, b, c, d,  1,  4, 0xa4beea44);
    STEP(H, d, a, b, c,  4, 11, 0x4bdecfa9);
    STEP(H, c, d, a, b,  7, 16, 0xf6bb4b60);
    STEP(H, b, c, d, a, 10, 23, 0xbebfbc70);
    STEP(H, a, b, c, d, 13,  4, 0x289b7ec6);
    STEP(H, d, a, b, c,  0, 11, 0xeaa127fa);
    STEP(H, c, d, a, b,  3, 16, 0xd4ef3085);
    STEP(H, b, c, d, a,  6, 23, 0x04881d05);
    STEP(H, a, b, c, d,  9,  4, 0xd9d4d039);
    STEP(H, d, a, b, c, 12, 11, 0xe6db99e5);
    STEP(H, c, d, a, b, 15, 16, 0x1fa27cf8);
    STEP(H, b, c, d, a,  2, 23, 0xc4ac5665);

    STEP(I, a, b, c, d,  0,  6, 0xf4292244);
    STEP(I, d, a, b, c,  7, 10, 0x432aff97);
    STEP(I, c, d, a, b, 14, 15, 0xab9423a7);
    STEP(I, b, c, d, a,  5, 21, 0xfc93a039);
    STEP(I, a, b, c, d, 12,  6, 0x655b59c3);
    STEP(I, d, a, b, c,  3, 10, 0x8f0ccc92);
    STEP(I, c, d, a, b, 10, 15, 0xffeff47d);
    STEP(I, b, c, d, a,  1, 21, 0x85845dd1);
    STEP(I, a, b, c, d,  8,  6, 0x6fa87e4f);
    STEP(I, d, a, b, c, 15, 10, 0xfe2ce6e0);
    STEP(I, c, d, a, b,  6, 15, 0xa3014314);
    STEP(I, b, c, d, a, 13, 21, 0x4e0811a1);
    STEP(I, a, b, c, d,  4,  6, 0xf7537e82);
    STEP(I, d, a, b, c, 11, 10, 0xbd3af235);
    STEP(I, c, d, a, b,  2, 15, 0x2ad7d2bb);
    STEP(I, b, c, d, a,  9, 21, 0xeb86d391);

    /* The block's result is added to the old chaining values, wrapping modulo 2^32, rather than
       replacing them. */
    ctx->chain[0] += a;
    ctx->chain[1] += b;
    ctx->chain[2] += c;
    ctx->chain[3] += d;
}

void md5_init(md5_context* ctx)
{
    /* With a count of zero no pending bytes are expected, so the block itself needs no clearing. */
    ctx->bit_count[0] = 0;
    ctx->bit_count[1] = 0;
    ctx->chain[0] = 0x67452301;
    ctx->chain[1] = 0xefcdab89;
    ctx->chain[2] = 0x98badcfe;
    ctx->chain[3] = 0x10325476;
}

void md5_append(md5_context* ctx, const unsigned char* data, int32_t count)
{
    const unsigned char* p = data;
    uint32_t left;
    uint32_t offset;
    uint32_t added;

    if (count <= 0)
        return;
    left = (uint32_t)count;
    /* Bytes already waiting in the block, taken before the count below moves on. */
    offset = (ctx->bit_count[0] >> 3) & 63;
    added = left << 3;

    /* These are the bits that the shift by 3 pushes out of the low word: 2^29 bytes add 0 to the
       low word and 1 to the high one. */
    ctx->bit_count[1] += left >> 29;
    ctx->bit_count[0] += added;
    /* An unsigned sum smaller than what was added has wrapped, so a carry is due. */
    if (ctx->bit_count[0] < added)
        ctx->bit_count[1]++;

    if (offset != 0) {
        uint32_t copy = 64 - offset;
        if (copy > left)
            copy = left;
        memcpy(ctx->block + offset, p, copy);
        /* Still not full: the bytes wait for the next call. With 60 waiting and 10 new, 4 complete
           the block and the other 6 go on below. */
        if (offset + copy < 64)
            return;
        p += copy;
        left -= copy;
        md5_process(ctx, ctx->block);
    }

    for (; left >= 64; p += 64, left -= 64)
        md5_process(ctx, p);

    /* Fewer than 64 bytes are left and any earlier partial block has been processed, so they start
       at the front of the block. */
    if (left > 0)
        memcpy(ctx->block, p, left);
}

void md5_finish(md5_context* ctx, unsigned char digest[16])
{
    unsigned char length[8];
    int i;

    /* The length is saved first, because appending the padding also advances bit_count. A 3-byte
       message then gets 53 bytes of padding, reaching 56; a 56-byte one gets 64, reaching 120,
       which spills into a further block. */
    for (i = 0; i < 8; ++i)
        length[i] = (unsigned char)(ctx->bit_count[i >> 2] >> ((i & 3) * 8));

    /* Pad to 56 bytes mod 64, then the length completes the last block. */
    md5_append(ctx, pad, (int32_t)(((55 - (ctx->bit_count[0] >> 3)) & 63) + 1));
    /* These 8 bytes fill the block exactly, so it is processed at once and the chaining words are
       final before the digest is read. */
    md5_append(ctx, length, 8);

    /* Each word goes out low byte first: digest[5] is bits 8 to 15 of chain[1]. */
    for (i = 0; i < 16; ++i)
        digest[i] = (unsigned char)(ctx->chain[i >> 2] >> ((i & 3) * 8));
}
