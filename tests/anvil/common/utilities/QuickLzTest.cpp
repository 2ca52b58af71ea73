/*
 * Checks the compressor and decompressor in three ways: against stored reference packets, by round
 * trips over generated inputs, and by feeding in damaged packets that must raise QuickLzError. The
 * reference tests demand identical bytes, so a change that still round-trips but picks other
 * matches fails them. The damage cases start from one small valid packet with a byte or two
 * altered, or from a short hand-written one, so that a single rule of the format is broken at a
 * time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "anvil/common/utilities/QuickLz.h"

namespace {

namespace Qlz = Quenlit::Anvil::Common::Utilities::QuickLz;
using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened yields an empty vector, not an error, which is why the compression
// test first asserts that its input is not empty.
Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(GLW_TEST_DATA_DIR) + "/vectors/quicklz/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

class QuickLzReference : public ::testing::TestWithParam<const char*> {};

TEST_P(QuickLzReference, CompressesToTheReferenceBytes) {
    const Bytes input = readFile(GetParam());
    const Bytes packet = readFile(std::string(GetParam()) + ".qlz");
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(Qlz::compress(input), packet);
}

TEST_P(QuickLzReference, DecompressesTheReferencePacket) {
    const Bytes packet = readFile(std::string(GetParam()) + ".qlz");
    EXPECT_EQ(Qlz::decompress(packet), readFile(GetParam()));
    EXPECT_EQ(Qlz::compressedSize(packet), packet.size());
    EXPECT_EQ(Qlz::decompressedSize(packet), readFile(GetParam()).size());
}

// Every shortened copy of a real packet is refused, never read past its end.
TEST_P(QuickLzReference, RefusesEveryTruncation) {
    const Bytes packet = readFile(std::string(GetParam()) + ".qlz");
    // Packets above 2000 bytes are sampled at lengths 1, 98, 195 and so on to keep the run short;
    // smaller ones are cut at every length. Length 0 is left out because an empty packet is valid
    // and decompresses to nothing.
    const std::size_t step = packet.size() > 2000 ? 97 : 1;
    for (std::size_t n = 1; n < packet.size(); n += step) {
        const Bytes cut(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Qlz::decompress(cut), Qlz::QuickLzError) << "length " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Vectors, QuickLzReference,
                         ::testing::Values("hello.txt", "one-byte.txt", "new-profile.json",
                                           "profile-level-40.json", "random-ascii-3k.txt",
                                           "repetitive-5k.txt", "text-70k.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "one-byte.txt" becomes "one_byte_txt".
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(QuickLz, RoundTripsInputsOfEveryShape) {
    // The fixed seed makes the noise the same on every run, so a failing size can be reproduced.
    std::mt19937 rng(5);
    std::vector<Bytes> inputs;
    // Sizes around the header switch (216) and the literal tail, in text, runs and noise.
    for (std::size_t n : {1u, 2u, 10u, 11u, 12u, 31u, 32u, 215u, 216u, 217u, 1000u}) {
        Bytes text, run(n, 'a'), noise(n);
        for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<std::uint8_t>("the cat sat "[i % 12]));
        for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
        inputs.push_back(text);
        inputs.push_back(run);
        inputs.push_back(noise);
    }
    // Long enough for back-references beyond the 17-bit offset limit.
    Bytes big;
    // Each turn adds this same 3000-byte block and 5000 bytes of noise, so its copies lie 8000
    // bytes apart and 50 turns give 400000 bytes. Copies 17 turns apart are 136000 bytes away,
    // past the 131072 that 17 bits can express, while nearer copies remain within reach.
    Bytes block(3000);
    for (auto& b : block) b = static_cast<std::uint8_t>(rng() % 7 + 'a');
    while (big.size() < 400000) {
        big.insert(big.end(), block.begin(), block.end());
        for (int i = 0; i < 5000; ++i) big.push_back(static_cast<std::uint8_t>(rng()));
    }
    inputs.push_back(big);
    for (const Bytes& input : inputs) {
        const Bytes packet = Qlz::compress(input);
        ASSERT_EQ(Qlz::compressedSize(packet), packet.size());
        ASSERT_EQ(Qlz::decompress(packet), input) << "size " << input.size();
    }
}

TEST(QuickLz, EmptyInputAndEmptyPacket) {
    EXPECT_TRUE(Qlz::compress(Bytes{}).empty());
    EXPECT_TRUE(Qlz::decompress(Bytes{}).empty());
}

// The text in what becomes the test's name, so it must be unique among the cases and made of
// letters, digits and underscores.
struct Damage {
    const char* what;
    Bytes packet;
};

Bytes hello() {
    return readFile("hello.txt.qlz");
}  // short header, one back-reference
// Takes the packet by value, so calls can be nested to change several bytes. The index counts from
// 0 and must lie inside the packet.
Bytes withByte(Bytes p, std::size_t at, std::uint8_t v) {
    p[at] = v;
    return p;
}
Bytes appended(Bytes p, std::uint8_t v) {
    p.push_back(v);
    return p;
}

class QuickLzDamage : public ::testing::TestWithParam<Damage> {};

// In the packet laid out below, byte 1 is the total size, 0x14 = 3 + 4 + 6 + 2 + 5 = 20, and byte
// 2 the unpacked size, 0x1d = 6 + 18 + 5 = 29. Moving either by one makes the header disagree with
// the contents.
TEST_P(QuickLzDamage, IsRefusedWithAnError) {
    EXPECT_THROW(Qlz::decompress(GetParam().packet), Qlz::QuickLzError);
}

// hello.txt.qlz: 4d 14 1d | 40 00 00 80 | "hello " | be 01 (offset 6, 18 bytes) | "world"
INSTANTIATE_TEST_SUITE_P(
    Cases, QuickLzDamage,
    ::testing::Values(Damage{"total_size_larger_than_packet", withByte(hello(), 1, 0x15)},
                      Damage{"total_size_smaller_than_packet", withByte(hello(), 1, 0x13)},
                      Damage{"total_size_smaller_than_header", withByte(hello(), 1, 0x02)},
                      Damage{"trailing_byte", appended(hello(), 0)},
                      Damage{"data_size_larger", withByte(hello(), 2, 0x1e)},
                      Damage{"data_size_smaller", withByte(hello(), 2, 0x1c)},
                      Damage{"data_size_huge", withByte(hello(), 2, 0xff)},
                      Damage{"backreference_before_start",
                             withByte(hello(), 13, 0xfe)},  // offset 7 at byte 6
                      Damage{"backreference_offset_zero", withByte(withByte(hello(), 13, 0x3e), 14, 0x00)},
                      Damage{"backreference_past_the_end", withByte(hello(), 2, 0x0f)},
                      Damage{"not_level_3", withByte(hello(), 0, 0x45)},
                      Damage{"streaming_buffer_packet", withByte(hello(), 0, 0x5d)},
                      Damage{"no_format_bit", withByte(hello(), 0, 0x0d)},
                      Damage{"long_header_truncated", Bytes{0x4f, 0x20, 0, 0}},
                      Damage{"long_header_claims_gigabytes",
                             Bytes{0x4f, 0x0d, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0x80}},
                      Damage{"stored_size_mismatch", Bytes{0x4c, 0x05, 0x03, 'a', 'b'}},
                      Damage{"control_word_missing", Bytes{0x4d, 0x05, 0x03, 0x00, 0x00}},
                      Damage{"every_item_a_backreference",
                             Bytes{0x4d, 0x0c, 0x0a, 0xff, 0xff, 0xff, 0xff, 0x04, 0x04, 0x04, 0x04, 0x04}}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

TEST(QuickLz, ErrorsSayWhatIsWrong) {
    // EXPECT_THROW would discard the message, so the exception is caught by hand. FAIL records a
    // failure and returns from the test; it does not throw, so the catch block cannot swallow it.
    try {
        // The back-reference now reaches 7 bytes back when only the 6 bytes of "hello " have been
        // written, so the copy would begin one byte too early.
        Qlz::decompress(withByte(hello(), 13, 0xfe));
        FAIL() << "expected an error";
    } catch (const Qlz::QuickLzError& e) {
        EXPECT_NE(std::string(e.what()).find("before the start"), std::string::npos) << e.what();
    }
    try {
        // The header now claims 21 bytes while the packet holds 20.
        Qlz::decompress(withByte(hello(), 1, 0x15));
        FAIL() << "expected an error";
    } catch (const Qlz::QuickLzError& e) {
        EXPECT_NE(std::string(e.what()).find("truncated"), std::string::npos) << e.what();
    }
}

}  // namespace
