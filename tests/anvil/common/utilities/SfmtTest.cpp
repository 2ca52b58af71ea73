/*
 * Checks a seeded random generator against stored output lists, then checks the ranged and real
 * draws built on it. The draw tests run a raw generator with the same seed beside the one under
 * test and redo the arithmetic on its outputs. This pins both the values and how many raw outputs
 * a draw consumes, since one extra would put the two out of step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "anvil/common/utilities/Sfmt.h"

namespace {

using Quenlit::Anvil::Common::Utilities::Sfmt;
using Quenlit::Anvil::Common::Utilities::SfmtRandom;

// Reading stops at the first text that is not a number, and a missing file gives an empty vector,
// so callers must check the size.
std::vector<std::uint32_t> readVector(std::uint32_t seed) {
    std::ifstream in(std::string(GLW_TEST_DATA_DIR) + "/vectors/sfmt/init_gen_rand-" + std::to_string(seed) +
                     ".txt");
    std::vector<std::uint32_t> values;
    std::uint64_t v;
    while (in >> v) values.push_back(static_cast<std::uint32_t>(v));
    return values;
}

class SfmtReference : public ::testing::TestWithParam<std::uint32_t> {};

// 2000 outputs cover several regenerations of the 624-word state.
TEST_P(SfmtReference, ReproducesThePublishedOutputsNumberForNumber) {
    const auto expected = readVector(GetParam());
    ASSERT_EQ(expected.size(), 2000u);
    Sfmt sfmt(GetParam());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(sfmt.genRand32(), expected[i]) << "output " << i;
}

TEST_P(SfmtReference, ReseedingRestartsTheSequence) {
    Sfmt sfmt(GetParam());
    // 700 draws go past the first 624 words, so reseeding has to discard a partly used later
    // block.
    for (int i = 0; i < 700; ++i) sfmt.genRand32();
    sfmt.init_gen_rand(GetParam());
    EXPECT_EQ(sfmt.genRand32(), readVector(GetParam()).front());
}

INSTANTIATE_TEST_SUITE_P(Seeds, SfmtReference, ::testing::Values(1234u, 4321u));

// The draws are defined on the raw outputs; replay them from a twin generator.
TEST(SfmtRandom, IntegerDrawSkipsBiasedOutputsAndMapsTheRest) {
    struct Range {
        std::int32_t min, max;
    };
    const Range ranges[] = {{0, 62}, {-5, 5}, {10, 11}, {0, 2147483647}, {-2147483647 - 1, 2147483647},
                            {0, 3}};
    for (const auto& r : ranges) {
        SfmtRandom random(99);
        Sfmt twin(99);
        // Unsigned subtraction keeps the widest range from overflowing: its width is 4294967295.
        // The upper bound is exclusive, so -5..5 has width 10.
        const std::uint32_t range = static_cast<std::uint32_t>(r.max) - static_cast<std::uint32_t>(r.min);
        // This is 2^32 modulo the width. For width 10 it is 6: outputs 0 to 5 are skipped and the
        // remaining 4294967290 divide evenly. Output 17 then gives -5 + (17 - 6) % 10 = -4.
        const std::uint32_t t = (0U - range) % range;
        for (int i = 0; i < 500; ++i) {
            std::uint32_t u;
            do u = twin.genRand32();
            while (u < t);
            const auto expected =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(r.min) + (u - t) % range);
            const std::int32_t got = random.next(r.min, r.max);
            ASSERT_EQ(got, expected) << r.min << ".." << r.max << " draw " << i;
            ASSERT_GE(got, r.min);
            ASSERT_LT(got, r.max);
        }
    }
}

TEST(SfmtRandom, EmptyRangeGivesMinWithoutDrawingAndInvertedRangeIsRefused) {
    SfmtRandom random(7);
    Sfmt twin(7);
    EXPECT_EQ(random.next(5, 5), 5);
    EXPECT_EQ(random.next(0), 0);
    EXPECT_EQ(random.nextUInt32(), twin.genRand32());  // nothing was consumed
    EXPECT_THROW(random.next(6, 5), std::invalid_argument);
    EXPECT_THROW(random.next(-1), std::invalid_argument);
}

TEST(SfmtRandom, RealDrawIsA31BitValueOver2147483647) {
    SfmtRandom random(1234);
    Sfmt twin(1234);
    for (int i = 0; i < 1000; ++i) {
        const double d = random.nextDouble();
        // The comparison is exact, so the reference must also multiply by the reciprocal; a
        // division could round differently.
        const double expected = static_cast<double>(twin.genRand32() >> 1) * (1.0 / 2147483647.0);
        ASSERT_EQ(d, expected);
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(SfmtRandom, SmallRangeIsRoughlyUniform) {
    SfmtRandom random(2024);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(random.next(6))];
    // Each count should be near 10000, with a standard deviation of about 91. The seed is fixed,
    // so the outcome does not vary between runs.
    for (int c : counts) EXPECT_NEAR(c, kDraws / 6, 500);  // about 5 standard deviations
}

}  // namespace
