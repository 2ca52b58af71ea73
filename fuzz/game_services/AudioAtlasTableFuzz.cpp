// The audio atlas table is content a damaged install can change: any bytes must be read or refused
// without a crash, and a table that is read must hold what the sound manager relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/services/AudioAtlasTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto table = Quenlit::Glyphwell::AudioAtlasTable::Read(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!table) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    for (const auto& file : table->files) {
        if (!file.m_audioClip || file.m_audioClip->length <= 0 || file.m_lstSoundEntries.empty())
            std::abort();
        for (const auto& segment : file.m_lstSoundEntries)
            if (segment.Key().empty() || !(segment.End() > segment.Start()) || segment.Start() < 0)
                std::abort();
    }
    return 0;
}
