/*
 * Turns a 32-bit seed into a stream of random words and maps those words to integer ranges and
 * fractions. Seeding fills the whole state and adjusts it once; genRand32 then hands out the state
 * word by word and calls _generateAll to renew it in place when it runs out. The SSE2 and scalar
 * branches perform the same recursion, so the sequence does not depend on the build. Each
 * SfmtRandom draw consumes outputs of its own Sfmt, so the number and order of calls determine
 * later results.
 */
#include "anvil/common/utilities/Sfmt.h"

#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quenlit::Anvil::Common::Utilities {

namespace {

// The parameters of the 19937 variant.
constexpr int kPos1 = 122;
constexpr int kSl1 = 18;
constexpr int kSl2 = 1;  // bytes
constexpr int kSr1 = 11;
constexpr int kSr2 = 1;  // bytes
constexpr std::uint32_t kMsk[4] = {0xdfffffefU, 0xddfecb7fU, 0xbffaffffU, 0xbffffff6U};
constexpr std::uint32_t kParity[4] = {0x00000001U, 0x00000000U, 0x00000000U, 0x13c9e684U};

#if !defined(__SSE2__)
struct W128 {
    std::uint32_t u[4];
};

inline W128 load(const std::uint32_t* p) {
    return {{p[0], p[1], p[2], p[3]}};
}

// 128-bit shifts by whole bytes, on the little-endian word order of the reference.
inline W128 lshift128(const W128& in) {
    // The halves are shifted separately, so the top byte of the low half is carried into the high
    // half: 0xAB000000 in u[1] comes out as 0xAB in u[2].
    const std::uint64_t th = (std::uint64_t(in.u[3]) << 32) | in.u[2];
    const std::uint64_t tl = (std::uint64_t(in.u[1]) << 32) | in.u[0];
    const std::uint64_t oh = (th << (kSl2 * 8)) | (tl >> (64 - kSl2 * 8));
    const std::uint64_t ol = tl << (kSl2 * 8);
    return {{std::uint32_t(ol), std::uint32_t(ol >> 32), std::uint32_t(oh), std::uint32_t(oh >> 32)}};
}

inline W128 rshift128(const W128& in) {
    const std::uint64_t th = (std::uint64_t(in.u[3]) << 32) | in.u[2];
    const std::uint64_t tl = (std::uint64_t(in.u[1]) << 32) | in.u[0];
    const std::uint64_t oh = th >> (kSr2 * 8);
    const std::uint64_t ol = (tl >> (kSr2 * 8)) | (th << (64 - kSr2 * 8));
    return {{std::uint32_t(ol), std::uint32_t(ol >> 32), std::uint32_t(oh), std::uint32_t(oh >> 32)}};
}

inline void recursion(std::uint32_t* r, const std::uint32_t* a, const std::uint32_t* b,
                      const std::uint32_t* c, const std::uint32_t* d) {
    // Both shifted copies are taken before the loop writes, because r and a are the same word when
    // called from _generateAll.
    const W128 x = lshift128(load(a));
    const W128 y = rshift128(load(c));
    for (int i = 0; i < 4; ++i) r[i] = a[i] ^ x.u[i] ^ ((b[i] >> kSr1) & kMsk[i]) ^ y.u[i] ^ (d[i] << kSl1);
}

#endif

}  // namespace

void Sfmt::init_gen_rand(std::uint32_t seed) {
    _state[0] = seed;
    for (int i = 1; i < kN32; ++i) {
        const std::uint32_t prev = _state[static_cast<std::size_t>(i - 1)];
        _state[static_cast<std::size_t>(i)] =
            1812433253U * (prev ^ (prev >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Marks the state as used up, so the first genRand32 runs the recursion and the raw seed words
    // are never output.
    _index = kN32;
    _periodCertification();
}

// Folds the masked bits of the first four words into one parity bit. Odd parity passes; even
// parity is made odd by flipping one bit that kParity selects, here bit 0 of _state[0].
void Sfmt::_periodCertification() {
    std::uint32_t inner = 0;
    for (int i = 0; i < 4; ++i) inner ^= _state[static_cast<std::size_t>(i)] & kParity[i];
    for (int i = 16; i > 0; i >>= 1) inner ^= inner >> i;
    if ((inner & 1) == 1) return;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t work = 1;
        for (int j = 0; j < 32; ++j) {
            if ((work & kParity[i]) != 0) {
                _state[static_cast<std::size_t>(i)] ^= work;
                return;
            }
            work <<= 1;
        }
    }
}

void Sfmt::_generateAll() {
#if defined(__SSE2__)
    // The same recursion on whole 128-bit registers, as the authors' SSE2 version does it.
    auto* w = reinterpret_cast<__m128i*>(_state.data());
    // _mm_set_epi32 takes the highest lane first, hence the reversed order.
    const __m128i mask = _mm_set_epi32(static_cast<int>(kMsk[3]), static_cast<int>(kMsk[2]),
                                       static_cast<int>(kMsk[1]), static_cast<int>(kMsk[0]));
    auto step = [&mask](__m128i a, __m128i b, __m128i c, __m128i d) {
        __m128i z = _mm_srli_si128(c, kSr2);
        z = _mm_xor_si128(z, a);
        z = _mm_xor_si128(z, _mm_slli_epi32(d, kSl1));
        z = _mm_xor_si128(z, _mm_slli_si128(a, kSl2));
        return _mm_xor_si128(z, _mm_and_si128(_mm_srli_epi32(b, kSr1), mask));
    };
    // Aligned loads need the 16-byte alignment that _state declares.
    __m128i r1 = _mm_load_si128(w + kN128 - 2);
    __m128i r2 = _mm_load_si128(w + kN128 - 1);
    int i = 0;
    for (; i < kN128 - kPos1; ++i) {
        const __m128i r = step(_mm_load_si128(w + i), _mm_load_si128(w + i + kPos1), r1, r2);
        _mm_store_si128(w + i, r);
        r1 = r2;
        r2 = r;
    }
    // From i = 34 the second operand wraps round to words already renewed in this pass, so the
    // order of steps matters.
    for (; i < kN128; ++i) {
        const __m128i r = step(_mm_load_si128(w + i), _mm_load_si128(w + i + kPos1 - kN128), r1, r2);
        _mm_store_si128(w + i, r);
        r1 = r2;
        r2 = r;
    }
#else
    std::uint32_t* s = _state.data();
    const std::uint32_t* r1 = s + 4 * (kN128 - 2);
    const std::uint32_t* r2 = s + 4 * (kN128 - 1);
    int i = 0;
    for (; i < kN128 - kPos1; ++i) {
        recursion(s + 4 * i, s + 4 * i, s + 4 * (i + kPos1), r1, r2);
        r1 = r2;
        r2 = s + 4 * i;
    }
    for (; i < kN128; ++i) {
        recursion(s + 4 * i, s + 4 * i, s + 4 * (i + kPos1 - kN128), r1, r2);
        r1 = r2;
        r2 = s + 4 * i;
    }
#endif
}

std::int32_t SfmtRandom::next() {
    for (;;) {
        // Outputs 0xfffffffe and 0xffffffff both shift to 2147483647 and are drawn again.
        const auto v = static_cast<std::int32_t>(_sfmt.genRand32() >> 1);
        if (v != 2147483647) return v;
    }
}

std::int32_t SfmtRandom::next(std::int32_t n) {
    if (n < 0) throw std::invalid_argument("SfmtRandom::next: the bound must not be negative");
    return next(0, n);
}

std::int32_t SfmtRandom::next(std::int32_t min, std::int32_t max) {
    if (min > max) throw std::invalid_argument("SfmtRandom::next: min must not exceed max");
    // Unsigned subtraction keeps ranges wider than a signed 32-bit value from overflowing.
    const std::uint32_t range = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    if (range == 0) return min;
    // Outputs below 2^32 mod range would favour the low results; they are drawn again.
    const std::uint32_t threshold = (0U - range) % range;
    std::uint32_t u;
    do {
        u = _sfmt.genRand32();
    } while (u < threshold);
    // For a range of 10 the threshold is 6, leaving 4294967290 accepted values, a multiple of 10;
    // u = 6 gives min.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(min) + (u - threshold) % range);
}

double SfmtRandom::nextDouble() {
    // The largest draw is 2147483646, so the product stays below 1.
    return next() * (1.0 / 2147483647.0);
}

}  // namespace Quenlit::Anvil::Common::Utilities
