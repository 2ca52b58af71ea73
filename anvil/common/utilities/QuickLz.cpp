#include "anvil/common/utilities/QuickLz.h"

#include <cstring>
#include <memory>
#include <string>

namespace Quenlit::Anvil::Common::Utilities::QuickLz {

namespace {

constexpr std::uint8_t kFlagCompressed = 0x01;
constexpr std::uint8_t kFlagLongHeader = 0x02;
constexpr std::uint8_t kLevelBits = 3 << 2;
constexpr std::uint8_t kFormatBit = 1 << 6;  // set by every 1.5.x packet
constexpr std::uint8_t kStreamingBits = 3 << 4;

constexpr std::size_t kHashValues = 4096;
constexpr std::size_t kPointers = 16;
constexpr std::size_t kMinOffset = 2;  // back-references reach at least 3 bytes back
constexpr std::size_t kUnconditionalMatchLen = 6;
constexpr std::size_t kUncompressedEnd = 4;  // the last bytes are always literals
constexpr std::size_t kMaxMatch = 255;
constexpr std::size_t kMaxOffset = 131071;      // 17 bits; the limit is exclusive, as published
constexpr std::size_t kShortHeaderLimit = 216;  // inputs below this get the 3-byte header

// Every item of a body produces at most 258 bytes from 4 bytes plus its control bit; anything
// claiming more than this ratio is lying about its size.
constexpr std::size_t kMaxExpansion = 63;

inline std::uint32_t read24(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}
inline std::uint32_t read32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
inline void write32(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}
inline std::uint32_t hashOf(std::uint32_t fetch) {
    return ((fetch >> 12) ^ fetch) & (kHashValues - 1);
}

// Length of the common run of a and b, from `start`, up to `limit`.
inline std::size_t matchLength(const std::uint8_t* a, const std::uint8_t* b, std::size_t start,
                               std::size_t limit) {
    std::size_t m = start;
    while (m + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, a + m, 8);
        std::memcpy(&y, b + m, 8);
        if (x != y) return m + static_cast<std::size_t>(__builtin_ctzll(x ^ y) >> 3);
        m += 8;
    }
    while (m < limit && a[m] == b[m]) ++m;
    return m;
}

struct HashTable {
    // Positions by hash, a ring of kPointers each; the counter is a byte, wrapping as published
    // (after 256 insertions a bucket looks empty again, which the reference bytes depend on).
    std::unique_ptr<std::uint32_t[]> offsets{new std::uint32_t[kHashValues * kPointers]};
    std::uint8_t counters[kHashValues] = {};

    void insert(std::uint32_t hash, std::uint32_t position) {
        const std::uint8_t c = counters[hash];
        offsets[hash * kPointers + (c & (kPointers - 1))] = position;
        counters[hash] = static_cast<std::uint8_t>(c + 1);
    }
};

// Compresses into `body` (sized for the worst case); returns the body length, or 0 when the data
// does not compress well enough and is to be stored.
std::size_t compressBody(const std::uint8_t* src, std::size_t size, std::uint8_t* body) {
    // One table per thread, reused: only its counters need clearing (the offsets behind a zero
    // counter are never read), which keeps short texts cheap to compress.
    thread_local std::unique_ptr<HashTable> reused;
    if (!reused) reused = std::make_unique<HashTable>();
    HashTable* table = reused.get();
    std::memset(table->counters, 0, sizeof table->counters);
    const std::size_t lastByte = size - 1;
    std::size_t pos = 0;
    std::size_t cwordPos = 0;
    std::size_t dst = 4;
    std::uint32_t cword = 1U << 31;
    const bool anyMatchStart = size > kUnconditionalMatchLen + kUncompressedEnd;
    const std::size_t lastMatchStart =
        anyMatchStart ? lastByte - kUnconditionalMatchLen - kUncompressedEnd : 0;

    while (anyMatchStart && pos <= lastMatchStart) {
        if ((cword & 1) == 1) {
            // Past the middle, give up if the output is not at least 1/32 smaller than the input.
            if (pos > (size >> 1) && dst > pos - (pos >> 5)) return 0;
            write32(body + cwordPos, (cword >> 1) | (1U << 31));
            cwordPos = dst;
            dst += 4;
            cword = 1U << 31;
        }
        std::size_t remaining = lastByte - pos + 1 - kUncompressedEnd;
        if (remaining > kMaxMatch) remaining = kMaxMatch;
        const std::uint32_t fetch = read24(src + pos);
        const std::uint32_t hash = hashOf(fetch);
        const std::uint8_t count = table->counters[hash];
        const std::uint32_t* bucket = &table->offsets[hash * kPointers];
        std::size_t matchLen = 0;
        std::size_t best = 0;
        bool found = false;
        for (std::size_t k = 0; k < kPointers && count > k; ++k) {
            const std::size_t o = bucket[k];
            // A candidate that differs at the last byte of the best run so far cannot reach it.
            if (matchLen >= 4) {
                std::uint32_t a, b;
                std::memcpy(&a, src + o + matchLen - 4, 4);
                std::memcpy(&b, src + pos + matchLen - 4, 4);
                if (a != b) continue;
            }
            if (o + kMinOffset < pos && read24(src + o) == fetch) {
                const std::size_t m = matchLength(src + o, src + pos, 3, remaining);
                if (m > matchLen || (m == matchLen && o > best)) {
                    matchLen = m;
                    best = o;
                    found = true;
                }
            }
        }
        table->insert(hash, static_cast<std::uint32_t>(pos));

        if (found && matchLen >= 3 && pos - best < kMaxOffset) {
            const std::uint32_t offset = static_cast<std::uint32_t>(pos - best);
            for (std::size_t u = 1; u < matchLen; ++u)
                table->insert(hashOf(read24(src + pos + u)), static_cast<std::uint32_t>(pos + u));
            cword = (cword >> 1) | (1U << 31);
            pos += matchLen;
            const auto len = static_cast<std::uint32_t>(matchLen);
            if (len == 3 && offset <= 63) {
                body[dst++] = static_cast<std::uint8_t>(offset << 2);
            } else if (len == 3 && offset <= 16383) {
                const std::uint32_t v = (offset << 2) | 1;
                body[dst++] = std::uint8_t(v);
                body[dst++] = std::uint8_t(v >> 8);
            } else if (len <= 18 && offset <= 1023) {
                const std::uint32_t v = ((len - 3) << 2) | (offset << 6) | 2;
                body[dst++] = std::uint8_t(v);
                body[dst++] = std::uint8_t(v >> 8);
            } else if (len <= 33) {
                const std::uint32_t v = ((len - 2) << 2) | (offset << 7) | 3;
                body[dst++] = std::uint8_t(v);
                body[dst++] = std::uint8_t(v >> 8);
                body[dst++] = std::uint8_t(v >> 16);
            } else {
                write32(body + dst, ((len - 3) << 7) | (offset << 15) | 3);
                dst += 4;
            }
        } else {
            body[dst++] = src[pos++];
            cword >>= 1;
        }
    }
    while (pos <= lastByte) {
        if ((cword & 1) == 1) {
            write32(body + cwordPos, (cword >> 1) | (1U << 31));
            cwordPos = dst;
            dst += 4;
            cword = 1U << 31;
        }
        body[dst++] = src[pos++];
        cword >>= 1;
    }
    while ((cword & 1) != 1) cword >>= 1;
    write32(body + cwordPos, (cword >> 1) | (1U << 31));
    // Bodies are at least 9 bytes long so that a header can always be read from a packet.
    return dst < 9 ? 9 : dst;
}

[[noreturn]] void bad(const std::string& what) {
    throw QuickLzError("QuickLZ: " + what);
}

}  // namespace

std::size_t headerSize(std::span<const std::uint8_t> packet) {
    if (packet.empty()) bad("empty packet");
    return (packet[0] & kFlagLongHeader) != 0 ? 9 : 3;
}

std::size_t compressedSize(std::span<const std::uint8_t> packet) {
    const std::size_t header = headerSize(packet);
    if (packet.size() < header) bad("truncated header");
    return header == 9 ? read32(packet.data() + 1) : packet[1];
}

std::size_t decompressedSize(std::span<const std::uint8_t> packet) {
    const std::size_t header = headerSize(packet);
    if (packet.size() < header) bad("truncated header");
    return header == 9 ? read32(packet.data() + 5) : packet[2];
}

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data) {
    const std::size_t size = data.size();
    if (size == 0) return {};
    if (size > 0xffffffffULL - 400) throw QuickLzError("QuickLZ: input too large");
    const std::size_t header = size < kShortHeaderLimit ? 3 : 9;
    // Worst case: every byte a literal plus one control word per 31 items and the 9-byte minimum.
    std::vector<std::uint8_t> out(header + size + (size / 31 + 2) * 4 + 9, 0);
    std::size_t bodySize = compressBody(data.data(), size, out.data() + header);
    std::uint8_t flags = kFormatBit | kLevelBits;
    if (bodySize == 0) {
        std::memcpy(out.data() + header, data.data(), size);
        bodySize = size;
    } else {
        flags |= kFlagCompressed;
    }
    const std::size_t total = header + bodySize;
    out.resize(total);
    if (header == 3) {
        out[0] = flags;
        out[1] = static_cast<std::uint8_t>(total);
        out[2] = static_cast<std::uint8_t>(size);
    } else {
        out[0] = flags | kFlagLongHeader;
        write32(out.data() + 1, static_cast<std::uint32_t>(total));
        write32(out.data() + 5, static_cast<std::uint32_t>(size));
    }
    return out;
}

std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> packet) {
    if (packet.empty()) return {};
    const std::uint8_t flags = packet[0];
    if ((flags & kFormatBit) == 0) bad("not a QuickLZ 1.5 packet (flags " + std::to_string(flags) + ")");
    if ((flags & kLevelBits) != kLevelBits)
        bad("packet of compression level " + std::to_string((flags >> 2) & 3) +
            ", only level 3 is supported");
    if ((flags & kStreamingBits) != 0) bad("packet made with a streaming buffer, which is not supported");
    const std::size_t header = headerSize(packet);
    if (packet.size() < header) bad("truncated header: " + std::to_string(packet.size()) + " bytes");
    const std::size_t total = compressedSize(packet);
    const std::size_t size = decompressedSize(packet);
    if (total < header) bad("header states a total size smaller than the header");
    if (packet.size() < total)
        bad("truncated packet: header states " + std::to_string(total) + " bytes, " +
            std::to_string(packet.size()) + " given");
    if (packet.size() > total)
        bad("packet longer than its header states (" + std::to_string(total) + " bytes, " +
            std::to_string(packet.size()) + " given)");
    const std::uint8_t* src = packet.data() + header;
    const std::size_t bodySize = total - header;

    if ((flags & kFlagCompressed) == 0) {
        if (bodySize != size)
            bad("stored packet of " + std::to_string(bodySize) + " bytes claims " + std::to_string(size));
        return std::vector<std::uint8_t>(src, src + size);
    }
    if (size == 0) bad("compressed packet claims no data");
    if (bodySize < 4) bad("compressed body too short for a control word");
    if (size / kMaxExpansion > bodySize)
        bad("header claims " + std::to_string(size) + " bytes from a body of " + std::to_string(bodySize));

    // Slack behind the data lets short back-references be copied in whole 8-byte words.
    constexpr std::size_t kSlack = 16;
    std::vector<std::uint8_t> out(size + kSlack);
    std::uint8_t* dst = out.data();
    std::size_t in = 0;
    std::size_t produced = 0;
    std::uint32_t cword = 1;
    while (produced < size) {
        if (cword == 1) {
            if (bodySize - in < 4) bad("truncated packet: control word missing");
            cword = read32(src + in) | (1U << 31);
            in += 4;
        }
        if ((cword & 1) == 0) {
            // A run of literals: as many as the control word has zero bits in a row.
            std::size_t run = static_cast<std::size_t>(__builtin_ctz(cword));
            if (run > size - produced) run = size - produced;
            if (run > bodySize - in) bad("truncated packet: literal missing");
            if (run <= 16 && bodySize - in >= 16) {
                std::memcpy(dst + produced, src + in,
                            16);  // fixed size: no call; lands in the slack at worst
            } else {
                std::memcpy(dst + produced, src + in, run);
            }
            produced += run;
            in += run;
            cword >>= run;
            continue;
        }
        cword >>= 1;
        const std::size_t avail = bodySize - in;
        if (avail == 0) bad("truncated packet: back-reference missing");
        std::uint32_t fetch;
        if (avail >= 4) {
            fetch = read32(src + in);
        } else {
            fetch = src[in];
            if (avail > 1) fetch |= std::uint32_t(src[in + 1]) << 8;
            if (avail > 2) fetch |= std::uint32_t(src[in + 2]) << 16;
        }
        std::size_t offset, len, used;
        if ((fetch & 3) == 0) {
            offset = (fetch & 0xff) >> 2;
            len = 3;
            used = 1;
        } else if ((fetch & 2) == 0) {
            offset = (fetch & 0xffff) >> 2;
            len = 3;
            used = 2;
        } else if ((fetch & 1) == 0) {
            offset = (fetch & 0xffff) >> 6;
            len = ((fetch >> 2) & 15) + 3;
            used = 2;
        } else if ((fetch & 127) != 3) {
            offset = (fetch >> 7) & 0x1ffff;
            len = ((fetch >> 2) & 0x1f) + 2;
            used = 3;
        } else {
            offset = fetch >> 15;
            len = ((fetch >> 7) & 255) + 3;
            used = 4;
        }
        if (used > avail) bad("truncated packet: back-reference cut short");
        in += used;
        if (offset == 0 || offset > produced)
            bad("back-reference before the start (offset " + std::to_string(offset) + " at byte " +
                std::to_string(produced) + ")");
        if (len > size - produced)
            bad("back-reference past the stated size (" + std::to_string(len) + " bytes at byte " +
                std::to_string(produced) + " of " + std::to_string(size) + ")");
        const std::uint8_t* from = dst + produced - offset;
        std::uint8_t* to = dst + produced;
        if (offset >= 8) {
            // Word copies may write up to 7 bytes past the run: into the slack, or into bytes
            // that later items overwrite.
            for (std::size_t i = 0; i < len; i += 8) std::memcpy(to + i, from + i, 8);
        } else {
            for (std::size_t i = 0; i < len; ++i) to[i] = from[i];  // overlapping: a repeating run
        }
        produced += len;
    }
    out.resize(size);
    // A packet ends with its last item, except that short bodies are padded to 9 bytes: anything
    // left over means the stated size is not the one the body was made for.
    if (in != bodySize && !(bodySize == 9 && in < 9))
        bad("body holds " + std::to_string(bodySize - in) + " bytes beyond the stated size");
    return out;
}

}  // namespace Quenlit::Anvil::Common::Utilities::QuickLz
