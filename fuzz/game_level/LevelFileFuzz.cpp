// Level files are content that a damaged install or a modified package can change: any bytes must be
// read or refused without a crash, and a file that is read must hold what the board relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/level/LevelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto puzzle =
        Quenlit::Glyphwell::ParseLevelText(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (puzzle) {
        if (puzzle->answersMain.empty()) std::abort();
        for (const auto& word : puzzle->answersMain) {
            if (word.empty()) std::abort();
        }
    } else if (error.empty()) {
        std::abort();  // every refusal says why
    }
    return 0;
}
