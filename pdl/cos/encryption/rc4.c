/* RC4 as published: key scheduling, then one keystream byte per data byte. */
#include "pdl/cos/encryption/rc4.h"

void rc4_setup(rc4_context* ctx, const unsigned char* key, int32_t length)
{
    int32_t k;
    int32_t jj = 0;
    int32_t p = 0;

    ctx->i = 0;
    ctx->j = 0;
    for (k = 0; k < 256; ++k)
        ctx->perm[k] = k;
    for (k = 0; k < 256; ++k) {
        const int32_t a = ctx->perm[k];
        jj = (jj + a + key[p]) & 0xFF;
        ctx->perm[k] = ctx->perm[jj];
        ctx->perm[jj] = a;
        /* The key repeats until all 256 places are mixed: with 5 bytes, k = 5 takes key[0] again.
           key[0] is read whatever length says, so the key cannot be empty. */
        if (++p >= length)
            p = 0;
    }
}

void rc4_crypt(rc4_context* ctx, unsigned char* data, int32_t length)
{
    int32_t i = ctx->i;
    int32_t j = ctx->j;
    int32_t* perm = ctx->perm;
    int32_t n;

    for (n = 0; n < length; ++n) {
        int32_t a, b;
        i = (i + 1) & 0xFF;
        a = perm[i];
        j = (j + a) & 0xFF;
        b = perm[j];
        perm[i] = b;
        perm[j] = a;
        data[n] ^= (unsigned char)perm[(a + b) & 0xFF];
    }
    /* Kept for the next call: data passed in two pieces meets the same keystream as in one. */
    ctx->i = i;
    ctx->j = j;
}
