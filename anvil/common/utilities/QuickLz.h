// QuickLZ 1.5.0, compression level 3, without a streaming buffer: the packet format of the stored
// profile's compressed form. compress() produces the same bytes as the published implementation;
// decompress() checks every length and offset against the header and the buffers, so damaged or
// hostile packets give a QuickLzError instead of reading or writing out of bounds.
//
// Packet: a 3-byte header (flags, total size, decompressed size; for inputs under 216 bytes) or a
// 9-byte one (flags, then both sizes as 32-bit little-endian), then the body: stored bytes, or
// 32-bit control words (one bit per item, least significant first: 0 literal, 1 back-reference)
// each followed by the items they describe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Quenlit::Anvil::Common::Utilities::QuickLz {

class QuickLzError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The packet for `data`; an empty input gives an empty packet (the published code writes nothing).
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data);

// The data of exactly one packet (its length must be the total size its header states). An empty
// packet gives empty data. Throws QuickLzError naming what is wrong.
std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> packet);

// Sizes stated by a packet header; throw QuickLzError when fewer bytes than the header are given.
std::size_t headerSize(std::span<const std::uint8_t> packet);
std::size_t compressedSize(std::span<const std::uint8_t> packet);
std::size_t decompressedSize(std::span<const std::uint8_t> packet);

}  // namespace Quenlit::Anvil::Common::Utilities::QuickLz
