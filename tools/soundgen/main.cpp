// glyphwell-soundgen: synthesises the game's sound effects and music and writes them, with the
// audio atlas table, into a folder (the committed copy lives in assets/audio/).
//
//   glyphwell-soundgen --out assets/audio
//
// Exit codes: 0 written; 1 encoding or writing failed; 2 a bad command line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "SoundGenerator.h"

namespace {

// Takes the stream so that requested help goes to standard output and the help after a mistake to
// standard error.
void usage(std::ostream& os) {
    os << "usage: glyphwell-soundgen --out DIR\n"
          "  Renders every sound effect, the slot machine's sounds and the two music loops as\n"
          "  Ogg Vorbis, with audio-atlas.json naming each effect's start and end, into DIR.\n"
          "  The output is the same, byte for byte, on every run.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::filesystem::path out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Arguments are read from left to right, so a bad one before --help still ends with code
        // 2.
        if (args[i] == "--help" || args[i] == "-h") {
            usage(std::cout);
            return 0;
        }
        // A trailing --out without a value fails this test and is reported as unexpected. If --out
        // is repeated, the last one counts.
        if (args[i] == "--out" && i + 1 < args.size()) {
            out = args[++i];
            continue;
        }
        std::cerr << "glyphwell-soundgen: unexpected argument '" << args[i] << "'\n";
        usage(std::cerr);
        return 2;
    }
    // Also catches an empty value given to --out.
    if (out.empty()) {
        std::cerr << "glyphwell-soundgen: --out DIR is required\n";
        usage(std::cerr);
        return 2;
    }

    // endl flushes, so the line is visible while the rendering runs.
    std::cout << "glyphwell-soundgen: rendering..." << std::endl;
    const glyphwell::soundgen::GeneratedAudio audio = glyphwell::soundgen::generateAudio();
    if (!audio.error.empty()) {
        std::cerr << "glyphwell-soundgen: " << audio.error << "\n";
        return 1;
    }
    for (const std::string& line : audio.report) std::cout << "  " << line << "\n";
    for (const auto& file : audio.files) {
        const std::filesystem::path path = out / file.path;
        std::error_code ec;
        // Needed for paths such as "music/main-menu.ogg". Its error is not examined here: without
        // the folder the file cannot be opened, and the check below reports that.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream os(path, std::ios::binary | std::ios::trunc);
        os.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        // Closing before the check brings out errors in writing the last buffered bytes. Files
        // written before a failure stay on disk.
        os.close();
        if (!os) {
            std::cerr << "glyphwell-soundgen: cannot write " << path.string() << "\n";
            return 1;
        }
        std::cout << "  wrote " << path.string() << " (" << file.bytes.size() << " bytes)\n";
    }
    return 0;
}
