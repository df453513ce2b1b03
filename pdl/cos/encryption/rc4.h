#ifndef TALVORENNICK_RC4_H
#define TALVORENNICK_RC4_H
/* RC4 stream cipher (ARCFOUR). The context holds no pointers and may be
   copied; each context belongs to one caller at a time. The keystream carries
   on from one rc4_crypt call to the next. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct rc4_context {
    int32_t i;          /* first keystream index, 0..255 */
    int32_t j;          /* second keystream index, 0..255 */
    int32_t perm[256];  /* permutation of 0..255 */
} rc4_context;

/* Keys the context afresh; length at least 1 (only the first 256 bytes count). */
void rc4_setup(rc4_context* ctx, const unsigned char* key, int32_t length);
/* Transforms length bytes in place (encrypts and decrypts alike); a length of
   0 or less changes nothing. */
void rc4_crypt(rc4_context* ctx, unsigned char* data, int32_t length);

#ifdef __cplusplus
}
#endif

#endif
