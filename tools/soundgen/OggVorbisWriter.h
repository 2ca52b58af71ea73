// Ogg Vorbis encoding for the generator. The bytes depend only on the samples, the quality and the
// stream's serial number: no time stamp, no random serial and no comment but the encoder's own
// vendor string, so the same samples always give the same file.
#pragma once

#include <string>
#include <vector>

namespace glyphwell::soundgen {

struct PcmFloat {
    int sampleRate = 44100;
    // One vector per channel (1 or 2), samples in [-1, 1], all the same length.
    std::vector<std::vector<float>> channels;
};

// Encodes `pcm` at the VBR quality (-0.1 .. 1.0) with the given serial number. Returns the file's
// bytes, or an empty string with `error` set when the encoder refuses the settings.
std::string encodeOggVorbis(const PcmFloat& pcm, float quality, int serial, std::string& error);

}  // namespace glyphwell::soundgen
