/*
 * Checks the channels, then runs one encode from start to end in memory. Samples go to libvorbis
 * in chunks, the blocks it cuts become packets, libogg gathers packets into pages, and each page
 * is appended to the returned string. Encoder holds the library state, so that every return path
 * releases it.
 */
#include "OggVorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace glyphwell::soundgen {
namespace {

// Copies both parts at once, because the page only points into the stream's own buffers, which
// later calls on the stream reuse.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

// The libvorbis/libogg state of one encode, released in every case.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Tell the destructor how far the set-up came; dspReady covers both dsp and block.
    bool dspReady = false, streamReady = false;
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        // The block goes before the dsp state it was made from, and info goes last because dsp
        // refers to it.
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

}  // namespace

std::string encodeOggVorbis(const PcmFloat& pcm, float quality, int serial, std::string& error) {
    const int channels = static_cast<int>(pcm.channels.size());
    if (channels < 1 || channels > 2) {
        error = "one or two channels expected";
        return {};
    }
    const std::size_t frames = pcm.channels.front().size();
    for (const auto& c : pcm.channels)
        if (c.size() != frames) {
            error = "channels of different lengths";
            return {};
        }

    Encoder e;
    // On refusal both flags are still false, so only info and comment are cleared.
    if (vorbis_encode_init_vbr(&e.info, channels, pcm.sampleRate, quality) != 0) {
        error = "the Vorbis encoder refused the rate or quality";
        return {};
    }
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    ogg_stream_init(&e.stream, serial);
    e.streamReady = true;

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &commentHeader);
    ogg_stream_packetin(&e.stream, &codeHeader);
    // Flushing, unlike pageout, also writes a part-filled page, so the audio packets start on a
    // fresh page, as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&e.stream, &page) != 0) appendPage(out, page);

    constexpr std::size_t kChunk = 1024;
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0, which announces the end.
        // An empty input gets there on the first pass.
        const std::size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
            for (int c = 0; c < channels; ++c)
                std::copy_n(
                    pcm.channels[static_cast<std::size_t>(c)].begin() + static_cast<std::ptrdiff_t>(done), n,
                    buffer[c]);
            vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
            done += n;
        }
        // One chunk may complete no block or several, so everything ready is drained before more
        // samples go in.
        while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // The pass with n at 0 is the last one in any case, so the end is announced just once.
        if (n == 0 && !ended) {
            // Whatever the last packet left in the stream.
            while (ogg_stream_flush(&e.stream, &page) != 0) appendPage(out, page);
            ended = true;
        }
    }
    return out;
}

}  // namespace glyphwell::soundgen
