/*
 * Encrypts and decrypts whole Rijndael blocks in ECB or CBC mode. The first AES object fills
 * lookup tables that the whole process shares and that are only read afterwards. SetParameters
 * fixes the sizes, StartEncryption or StartDecryption then turns the key into round keys in W, and
 * the block calls only read W, so they must come last and match the direction of the schedule.
 * Encrypt and Decrypt walk the buffer and pass each block to a routine instantiated for its Nb and
 * Nr.
 */
#include "CEL/3rd/AES/AES.h"

// Table-driven Rijndael. Each inner round is one lookup per state byte in
// tables that fold SubBytes, ShiftRows and MixColumns together (T0..T3), the
// last round uses plain S-box tables placed at each byte position (T4..T7).
// Decryption runs the equivalent inverse cipher (FIPS-197 5.3.5) with the
// tables I0..I7, so both directions have the same shape. A column is a
// little-endian word: byte 0 of the column is the low byte.
//
// The rounds are unrolled at compile time for each (Nb, Nr) pair, so a block
// runs without a loop over rounds and without per-byte branches.

#include <atomic>
#include <cassert>
#include <cstring>
#include <mutex>
#include <utility>

#include "CEL/Error.h"

namespace Talvorennick {
namespace CEL {

namespace {

std::atomic<bool> tablesInitialized(false);
std::once_flag tablesOnce;

std::uint8_t gf2_8_inv[256];
std::uint8_t byte_sub[256];
std::uint8_t inv_byte_sub[256];
std::uint32_t Rcon[60];
std::uint32_t T0[256], T1[256], T2[256], T3[256], T4[256], T5[256], T6[256], T7[256];
std::uint32_t I0[256], I1[256], I2[256], I3[256], I4[256], I5[256], I6[256], I7[256];

// Round counts by Nb (rows) and Nk (columns): max(Nk, Nb) + 6.
const std::int32_t parameters[3][3] = {{10, 12, 14}, {12, 12, 14}, {14, 14, 14}};

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
std::uint8_t Mul(std::uint8_t a, std::uint8_t b)
{
    std::uint8_t product = 0;
    while (b) {
        if (b & 1)
            product ^= a;
        // The top bit must be read before the shift drops it; 0x1B is the modulus without its x^8
        // term. Mul(0x80, 2) shifts a to 0, folds in 0x1B and returns 0x1B.
        const bool high = (a & 0x80) != 0;
        a = static_cast<std::uint8_t>(a << 1);
        if (high)
            a ^= 0x1B;
        b >>= 1;
    }
    return product;
}

std::uint32_t Rotl(std::uint32_t value, unsigned count)
{
    count &= 31;
    // A count of 0 is handled apart because shifting a 32-bit value by 32 is undefined.
    return count ? (value << count) | (value >> (32 - count)) : value;
}

std::uint8_t Rotl8(std::uint8_t value, unsigned count)
{
    return static_cast<std::uint8_t>((value << count) | (value >> (8 - count)));
}

std::uint32_t Word(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3)
{
    // Each byte is widened before its shift; b3 << 24 on a promoted int could run into the sign
    // bit.
    return std::uint32_t(b0) | (std::uint32_t(b1) << 8) | (std::uint32_t(b2) << 16) | (std::uint32_t(b3) << 24);
}

// Fills gf2_8_inv by trying every y until the product is 1; 2 pairs with 0x8D, for instance. Zero
// has no inverse and maps to itself, as the S-box needs.
void CheckInverses()
{
    gf2_8_inv[0] = 0;
    for (unsigned x = 1; x < 256; ++x) {
        for (unsigned y = 1; y < 256; ++y) {
            if (Mul(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)) == 1) {
                gf2_8_inv[x] = static_cast<std::uint8_t>(y);
                break;
            }
        }
    }
}

// The affine transformation of FIPS-197 5.1.1 applied to the inverse.
void CheckByteSub()
{
    CheckInverses();
    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t b = gf2_8_inv[x];
        // Input 0 gives 0x63; input 1 has inverse 1, and 0x01 ^ 0x02 ^ 0x04 ^ 0x08 ^ 0x10 ^ 0x63
        // gives 0x7C.
        byte_sub[x] = static_cast<std::uint8_t>(b ^ Rotl8(b, 1) ^ Rotl8(b, 2) ^ Rotl8(b, 3) ^ Rotl8(b, 4) ^ 0x63);
    }
}

// Runs once, under tablesOnce. The order matters: the inverse S-box is searched in the finished
// S-box, and the round tables are built from both.
void BuildTables()
{
    CheckByteSub();
    for (unsigned v = 0; v < 256; ++v) {
        for (unsigned x = 0; x < 256; ++x) {
            if (byte_sub[x] == v) {
                inv_byte_sub[v] = static_cast<std::uint8_t>(x);
                break;
            }
        }
    }

    // Round constants are successive doublings in the field: 1, 2, 4 up to 0x80 at index 8, then
    // 0x1B at index 9. KeyExpansion starts at i = Nk, so it never reads index 0; the longest
    // schedule, 120 words with Nk = 4, reaches index 29.
    Rcon[0] = 0;
    std::uint8_t r = 1;
    for (unsigned i = 1; i < 59; ++i) {
        Rcon[i] = r;
        r = Mul(r, 2);
    }
    Rcon[59] = 0;

    for (unsigned x = 0; x < 256; ++x) {
        const std::uint8_t s = byte_sub[x];
        // One column of the MixColumns matrix (2, 1, 1, 3) times the substituted byte. The other
        // columns are the same bytes rotated by one row each, hence the rotations for T1 to T3.
        T0[x] = Word(Mul(s, 2), s, s, Mul(s, 3));
        T1[x] = Rotl(T0[x], 8);
        T2[x] = Rotl(T0[x], 16);
        T3[x] = Rotl(T0[x], 24);
        T4[x] = s;
        T5[x] = std::uint32_t(s) << 8;
        T6[x] = std::uint32_t(s) << 16;
        T7[x] = std::uint32_t(s) << 24;

        const std::uint8_t si = inv_byte_sub[x];
        I0[x] = Word(Mul(si, 0x0E), Mul(si, 0x09), Mul(si, 0x0D), Mul(si, 0x0B));
        I1[x] = Rotl(I0[x], 8);
        I2[x] = Rotl(I0[x], 16);
        I3[x] = Rotl(I0[x], 24);
        I4[x] = si;
        I5[x] = std::uint32_t(si) << 8;
        I6[x] = std::uint32_t(si) << 16;
        I7[x] = std::uint32_t(si) << 24;
    }
    // Stored last and with release order, so a constructor that reads true with acquire order also
    // sees every table entry written above.
    tablesInitialized.store(true, std::memory_order_release);
}

inline unsigned B0(std::uint32_t w) { return w & 0xFF; }
inline unsigned B1(std::uint32_t w) { return (w >> 8) & 0xFF; }
inline unsigned B2(std::uint32_t w) { return (w >> 16) & 0xFF; }
inline unsigned B3(std::uint32_t w) { return w >> 24; }

// Reads the block byte by byte, so the input needs no alignment and the result does not depend on
// the host's byte order. The XOR is the key addition that precedes round 1.
template <int Nb>
inline void Load(const std::uint8_t* in, std::uint32_t* state, const std::uint32_t* roundKey)
{
    for (int j = 0; j < Nb; ++j)
        state[j] = Word(in[4 * j], in[4 * j + 1], in[4 * j + 2], in[4 * j + 3]) ^ roundKey[j];
}

template <int Nb>
inline void Store(const std::uint32_t* state, std::uint8_t* out)
{
    for (int j = 0; j < Nb; ++j) {
        out[4 * j] = static_cast<std::uint8_t>(state[j]);
        out[4 * j + 1] = static_cast<std::uint8_t>(state[j] >> 8);
        out[4 * j + 2] = static_cast<std::uint8_t>(state[j] >> 16);
        out[4 * j + 3] = static_cast<std::uint8_t>(state[j] >> 24);
    }
}

// Row-shift offsets C1, C2, C3.
template <int Nb> struct Shifts { enum { C1 = 1, C2 = 2, C3 = 3 }; };
template <> struct Shifts<8> { enum { C1 = 1, C2 = 3, C3 = 4 }; };

template <int Nb>
inline void EncRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk)
{
    typedef Shifts<Nb> S;
    // Output column j takes byte r from the column that ShiftRows moves there: with Nb = 4 and j =
    // 3, the bytes come from columns 3, 0, 1 and 2. The buffers s and t must differ, since later
    // columns still read the old state.
    for (int j = 0; j < Nb; ++j)
        t[j] = T0[B0(s[j])] ^ T1[B1(s[(j + S::C1) % Nb])] ^ T2[B2(s[(j + S::C2) % Nb])] ^
               T3[B3(s[(j + S::C3) % Nb])] ^ rk[j];
}

template <int Nb>
inline void EncLastRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk)
{
    typedef Shifts<Nb> S;
    for (int j = 0; j < Nb; ++j)
        t[j] = T4[B0(s[j])] ^ T5[B1(s[(j + S::C1) % Nb])] ^ T6[B2(s[(j + S::C2) % Nb])] ^
               T7[B3(s[(j + S::C3) % Nb])] ^ rk[j];
}

template <int Nb>
inline void DecRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk)
{
    typedef Shifts<Nb> S;
    // Inverse ShiftRows looks the other way. Adding Nb first keeps the index from going negative:
    // with Nb = 4, j = 0 and C1 = 1 it is column 3.
    for (int j = 0; j < Nb; ++j)
        t[j] = I0[B0(s[j])] ^ I1[B1(s[(j + Nb - S::C1) % Nb])] ^ I2[B2(s[(j + Nb - S::C2) % Nb])] ^
               I3[B3(s[(j + Nb - S::C3) % Nb])] ^ rk[j];
}

template <int Nb>
inline void DecLastRound(const std::uint32_t* s, std::uint32_t* t, const std::uint32_t* rk)
{
    typedef Shifts<Nb> S;
    for (int j = 0; j < Nb; ++j)
        t[j] = I4[B0(s[j])] ^ I5[B1(s[(j + Nb - S::C1) % Nb])] ^ I6[B2(s[(j + Nb - S::C2) % Nb])] ^
               I7[B3(s[(j + Nb - S::C3) % Nb])] ^ rk[j];
}

// Inner rounds 1 .. Nr-1, alternating between the two state buffers; the
// fold expands to one call per round.
template <int Nb, int... R>
inline void EncInner(std::uint32_t* a, std::uint32_t* b, const std::uint32_t* W, std::integer_sequence<int, R...>)
{
    ((R % 2 == 0 ? EncRound<Nb>(a, b, W + (R + 1) * Nb) : EncRound<Nb>(b, a, W + (R + 1) * Nb)), ...);
}

template <int Nb, int... R>
inline void DecInner(std::uint32_t* a, std::uint32_t* b, const std::uint32_t* W, std::integer_sequence<int, R...>)
{
    ((R % 2 == 0 ? DecRound<Nb>(a, b, W + (R + 1) * Nb) : DecRound<Nb>(b, a, W + (R + 1) * Nb)), ...);
}

template <int Nb, int Nr>
void EncryptBlockImpl(const std::uint32_t* W, const std::uint8_t* in, std::uint8_t* out)
{
    std::uint32_t a[Nb], b[Nb];
    Load<Nb>(in, a, W);
    // R runs from 0 to Nr - 2 and uses round key R + 1, as Load has used key 0 and the last round
    // takes key Nr.
    EncInner<Nb>(a, b, W, std::make_integer_sequence<int, Nr - 1>());
    // After an odd number of inner rounds the state is in b.
    if constexpr ((Nr - 1) % 2 == 1) {
        // With Nr = 10 there are nine inner rounds, so the state ends in b and a is free for the
        // result. The output is written only after all input was read, which lets in and out be
        // the same block.
        EncLastRound<Nb>(b, a, W + Nr * Nb);
        Store<Nb>(a, out);
    }
    else {
        EncLastRound<Nb>(a, b, W + Nr * Nb);
        Store<Nb>(b, out);
    }
}

template <int Nb, int Nr>
void DecryptBlockImpl(const std::uint32_t* W, const std::uint8_t* in, std::uint8_t* out)
{
    std::uint32_t a[Nb], b[Nb];
    Load<Nb>(in, a, W);
    DecInner<Nb>(a, b, W, std::make_integer_sequence<int, Nr - 1>());
    if constexpr ((Nr - 1) % 2 == 1) {
        DecLastRound<Nb>(b, a, W + Nr * Nb);
        Store<Nb>(a, out);
    }
    else {
        DecLastRound<Nb>(a, b, W + Nr * Nb);
        Store<Nb>(b, out);
    }
}

std::uint32_t SubWord(std::uint32_t w)
{
    return Word(byte_sub[B0(w)], byte_sub[B1(w)], byte_sub[B2(w)], byte_sub[B3(w)]);
}

// Inverse MixColumns on one key word, without the inverse S-box that I0 to I3 would also apply.
std::uint32_t InvMixColumn(std::uint32_t w)
{
    const std::uint8_t a0 = static_cast<std::uint8_t>(B0(w)), a1 = static_cast<std::uint8_t>(B1(w)),
                       a2 = static_cast<std::uint8_t>(B2(w)), a3 = static_cast<std::uint8_t>(B3(w));
    return Word(Mul(a0, 0x0E) ^ Mul(a1, 0x0B) ^ Mul(a2, 0x0D) ^ Mul(a3, 0x09),
                Mul(a0, 0x09) ^ Mul(a1, 0x0E) ^ Mul(a2, 0x0B) ^ Mul(a3, 0x0D),
                Mul(a0, 0x0D) ^ Mul(a1, 0x09) ^ Mul(a2, 0x0E) ^ Mul(a3, 0x0B),
                Mul(a0, 0x0B) ^ Mul(a1, 0x0D) ^ Mul(a2, 0x09) ^ Mul(a3, 0x0E));
}

} // namespace

AES::AES() : Nb(0), Nk(0), Nr(0), W()
{
    if (!tablesInitialized.load(std::memory_order_acquire))
        std::call_once(tablesOnce, BuildTables);
}

void AES::SetParameters(int keyLength, int blockLength)
{
    // Cleared first, so a refused length cannot leave a mix of old and new sizes. W is not
    // touched, so a key schedule has to be made again after this call.
    Nb = Nk = Nr = 0;
    const auto supported = [](int bits) { return bits == 128 || bits == 192 || bits == 256; };
    if (!supported(keyLength) || !supported(blockLength))
        return;
    Nk = keyLength / 32;
    Nb = blockLength / 32;
    // Lengths of 4, 6 or 8 words become indexes 0, 1 or 2. A 256-bit key with a 128-bit block
    // reads parameters[0][2], which is 14 rounds.
    Nr = parameters[(Nb - 4) / 2][(Nk - 4) / 2];
}

void AES::KeyExpansion(const std::uint8_t* key)
{
    if (Nk <= 0)
        CEL_THROW(operationNotAvailable);
    for (int i = 0; i < Nk; ++i)
        W[i] = Word(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
    // One round key of Nb words for each round plus the initial one: 44 words for Nb = 4 and Nr =
    // 10, and at most 8 * 15 = 120, the size of W.
    const int total = Nb * (Nr + 1);
    for (int i = Nk; i < total; ++i) {
        std::uint32_t temp = W[i - 1];
        // The first word of each group of Nk is rotated, substituted and given a round constant.
        // Rotating left by 24 moves byte 1 into the low byte, which is RotWord for little-endian
        // words. Keys of 8 words get one more substitution halfway, at i = 12, 20 and so on.
        if (i % Nk == 0)
            temp = SubWord(Rotl(temp, 24)) ^ Rcon[i / Nk];
        else if (Nk > 6 && i % Nk == 4)
            temp = SubWord(temp);
        W[i] = W[i - Nk] ^ temp;
    }
}

void AES::StartEncryption(const std::uint8_t* key)
{
    KeyExpansion(key);
}

void AES::StartDecryption(const std::uint8_t* key)
{
    KeyExpansion(key);
    // DecRound applies inverse MixColumns before it adds the key, so the inner round keys need the
    // same transform. The first and last keys meet no such step and stay as they are. KeyExpansion
    // has just rewritten W, so a repeated call does not transform it twice.
    for (int i = Nb; i < Nb * Nr; ++i)
        W[i] = InvMixColumn(W[i]);
    // Reverses the order of the round keys but not the words inside them. With Nr = 10, keys 0 to
    // 4 trade places with 10 to 6 and key 5 stays.
    for (int k = 0; k < Nr / 2; ++k)
        for (int j = 0; j < Nb; ++j)
            std::swap(W[k * Nb + j], W[(Nr - k) * Nb + j]);
}

void AES::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    // Nb and Nr are packed into one number, so 6 columns and 12 rounds give 612. The cases cover
    // every pair that SetParameters can produce.
    switch (Nb * 100 + Nr) {
    case 410: EncryptBlockImpl<4, 10>(W, in, out); break;
    case 412: EncryptBlockImpl<4, 12>(W, in, out); break;
    case 414: EncryptBlockImpl<4, 14>(W, in, out); break;
    case 612: EncryptBlockImpl<6, 12>(W, in, out); break;
    case 614: EncryptBlockImpl<6, 14>(W, in, out); break;
    case 814: EncryptBlockImpl<8, 14>(W, in, out); break;
    default: break; // unconfigured: nothing to do
    }
}

void AES::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const
{
    switch (Nb * 100 + Nr) {
    case 410: DecryptBlockImpl<4, 10>(W, in, out); break;
    case 412: DecryptBlockImpl<4, 12>(W, in, out); break;
    case 414: DecryptBlockImpl<4, 14>(W, in, out); break;
    case 612: DecryptBlockImpl<6, 12>(W, in, out); break;
    case 614: DecryptBlockImpl<6, 14>(W, in, out); break;
    case 814: DecryptBlockImpl<8, 14>(W, in, out); break;
    default: break;
    }
}

void AES::Encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t blocks, BlockMode mode) const
{
    if (blocks == 0)
        return;
    const std::size_t size = 4 * static_cast<std::size_t>(Nb);
    if (mode == ECB) {
        for (std::uint32_t k = 0; k < blocks; ++k, in += size, out += size)
            EncryptBlock(in, out);
        return;
    }
    assert(mode == CBC && "Unknown mode!");
    // Sized for the largest block, 8 columns of 4 bytes.
    std::uint8_t chain[32] = {0};
    for (std::uint32_t k = 0; k < blocks; ++k, in += size, out += size) {
        // The input is folded into chain before out is written, so encrypting in place works. The
        // ciphertext then becomes the chaining value of the next block.
        for (std::size_t i = 0; i < size; ++i)
            chain[i] ^= in[i];
        EncryptBlock(chain, out);
        std::memcpy(chain, out, size);
    }
}

void AES::Decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t blocks, BlockMode mode) const
{
    if (blocks == 0)
        return;
    const std::size_t size = 4 * static_cast<std::size_t>(Nb);
    if (mode == ECB) {
        for (std::uint32_t k = 0; k < blocks; ++k, in += size, out += size)
            DecryptBlock(in, out);
        return;
    }
    assert(mode == CBC && "Unknown mode!");
    // The previous input block is kept aside, so that out may equal in.
    std::uint8_t previous[32] = {0};
    std::uint8_t current[32];
    for (std::uint32_t k = 0; k < blocks; ++k, in += size, out += size) {
        std::memcpy(current, in, size);
        DecryptBlock(current, out);
        // The first block is XORed with zeros and so stays as decrypted; each later one is XORed
        // with the ciphertext before it.
        for (std::size_t i = 0; i < size; ++i)
            out[i] ^= previous[i];
        std::memcpy(previous, current, size);
    }
}

} // namespace CEL
} // namespace Talvorennick
