#ifndef TALVORENNICK_MD5_H
#define TALVORENNICK_MD5_H
/* MD5 message digest (RFC 1321), incremental. The context holds no pointers
   and may be copied; each context belongs to one caller at a time. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct md5_context {
    uint32_t bit_count[2];  /* message length in bits, low word first */
    uint32_t chain[4];      /* chaining words A, B, C, D */
    unsigned char block[64];/* pending partial block */
} md5_context;

/* Starts an empty message. */
void md5_init(md5_context* ctx);
/* Adds count bytes; a count of 0 or less adds nothing. */
void md5_append(md5_context* ctx, const unsigned char* data, int32_t count);
/* Pads, writes the 16-byte digest. The context needs md5_init before reuse. */
void md5_finish(md5_context* ctx, unsigned char digest[16]);

#ifdef __cplusplus
}
#endif

#endif
