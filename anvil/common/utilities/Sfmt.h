// SFMT-19937, the SIMD-oriented Fast Mersenne Twister (Saito and Matsumoto), in portable C++.
// Seeded with init_gen_rand it gives the published output sequence of the 32-bit generator.
#pragma once

#include <array>
#include <cstdint>

namespace Quenlit::Anvil::Common::Utilities {

class Sfmt {
  public:
    static constexpr int kMersenneExponent = 19937;
    static constexpr int kN128 = kMersenneExponent / 128 + 1;  // 156 words of 128 bits
    static constexpr int kN32 = kN128 * 4;                     // 624 words of 32 bits

    explicit Sfmt(std::uint32_t seed) { init_gen_rand(seed); }

    // The authors' seeding procedure, including the period certification.
    void init_gen_rand(std::uint32_t seed);

    // The next 32-bit output.
    std::uint32_t genRand32() {
        if (_index >= kN32) {
            _generateAll();
            _index = 0;
        }
        return _state[static_cast<std::size_t>(_index++)];
    }

  private:
    void _periodCertification();
    void _generateAll();

    alignas(16) std::array<std::uint32_t, kN32> _state{};
    int _index = kN32;
};

// The shared generator's draws, on top of SFMT-19937: the semantics of a .NET random generator.
class SfmtRandom {
  public:
    explicit SfmtRandom(std::uint32_t seed) : _sfmt(seed) {}

    std::uint32_t nextUInt32() { return _sfmt.genRand32(); }
    // A non-negative 31-bit value (the top 31 bits of one output), never 2147483647.
    std::int32_t next();
    // Uniform in [0, n); 0 when n <= 1. Throws std::invalid_argument for a negative n.
    std::int32_t next(std::int32_t n);
    // Uniform in [min, max) without modulo bias; min when max == min. Throws std::invalid_argument
    // when min > max.
    std::int32_t next(std::int32_t min, std::int32_t max);
    // Uniform in [0, 1): a 31-bit draw times 1 / 2147483647.
    double nextDouble();

  private:
    Sfmt _sfmt;
};

}  // namespace Quenlit::Anvil::Common::Utilities
