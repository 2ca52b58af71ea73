// glyphwell-dailygen: writes the daily puzzles (assets/daily/level-NNNN.json) from the SCOWL word lists,
// with the level generator's rules and seed, so they are regenerated after every change to the levels.
//
//   glyphwell-dailygen [--words DIR] [--out DIR] [--weeks N]
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "glw/BuildSettings.h"
#include "tools/levelgen/DailyPool.h"
#include "tools/levelgen/Lexicon.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: glyphwell-dailygen [--words DIR] [--out DIR] [--weeks N]\n"
    "  --words DIR  SCOWL word lists (default /usr/share/dict/scowl)\n"
    "  --out DIR    where level-NNNN.json files are written (default: the game's assets/daily)\n"
    "  --weeks N    weeks of puzzles (default 157, three years)\n";

// Pads to at least four digits: 7 gives level-0007.json, and 14000, the last day of the longest
// pool allowed, gives level-14000.json.
std::string fileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%04d.json", number);
    return name;
}

// Through a temporary file renamed over the old one: an interrupted run leaves no half-written day.
void writeFile(const fs::path& path, const std::string& text) {
    {
        // A file that already holds this text is left alone, so an unchanged day keeps its
        // modification time. The inner block closes the file before the rename below.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return;
        }
    }
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings buffered write errors to light, so the check below sees them
        // before the old file is replaced.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        fs::path wordsDir = "/usr/share/dict/scowl";
        fs::path outDir = fs::path(glw::build::kAssetsDir) / "daily";
        glwlevelgen::DailyPoolOptions options;
        const std::vector<std::string> args(argv + 1, argv + argc);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            }
            // Every option apart from help takes a value, so a last argument without one ends up
            // here whether or not its name is known.
            if (i + 1 >= args.size())
                throw std::invalid_argument("unknown or incomplete option \"" + arg + "\"");
            const std::string& value = args[++i];
            if (arg == "--words") {
                wordsDir = value;
            } else if (arg == "--out") {
                outDir = value;
            } else if (arg == "--weeks") {
                int weeks = 0;
                const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), weeks);
                // Parsing stops at the first character that is no digit, so "12x" yields 12 with
                // the end short of the text and is refused. The upper limit keeps the day count at
                // 14000 or less.
                if (ec != std::errc() || end != value.data() + value.size() || weeks < 1 || weeks > 2000)
                    throw std::invalid_argument("--weeks needs a whole number from 1 to 2000, not \"" +
                                                value + "\"");
                options.weeks = weeks;
            } else {
                throw std::invalid_argument("unknown option \"" + arg + "\"");
            }
        }
        const auto lexicon = glwlevelgen::Lexicon::loadScowl(wordsDir);
        int lastShown = -1;
        const auto progress = [&](int done, int total) {
            const int percent = done * 100 / total;
            // Redraws only when the whole percentage changes: with 1099 days, the first 10 all
            // show 0% and day 11 shows 1%. 100% is reached only when done equals total, so the
            // closing newline is printed once.
            if (percent == lastShown) return;
            lastShown = percent;
            std::fprintf(stderr, "\rgenerating: %d%%", percent);
            if (done == total) std::fputc('\n', stderr);
        };
        std::vector<glwlevelgen::RuleYield> yields;
        // The whole pool is made before the output folder is touched, so a generator that throws
        // leaves the existing days as they were.
        const auto pool = glwlevelgen::generateDailyPool(lexicon, options, progress, &yields);
        fs::create_directories(outDir);
        for (const auto& day : pool) writeFile(outDir / fileName(day.number), glwlevelgen::levelToJson(day));
        // Days beyond the pool would never be shown; only our own file names are touched.
        for (const auto& entry : fs::directory_iterator(outDir)) {
            const std::string name = entry.path().filename().string();
            int number = 0;
            // sscanf returns 1 as soon as the number is read, even if the rest of the name
            // differs, so the name is also compared with the one this tool would write. With 1099
            // days, level-1100.json is removed, but level-1100.json.tmp and level-01100.json stay.
            if (std::sscanf(name.c_str(), "level-%d.json", &number) == 1 &&
                number > static_cast<int>(pool.size()) && name == fileName(number))
                fs::remove(entry.path());
        }
        for (const auto& y : yields) std::fprintf(stderr, "day %d: %s\n", y.level, y.rule.c_str());
        std::fprintf(stderr, "%zu daily puzzles in %s; %zu days where a rule gave way\n", pool.size(),
                     outDir.string().c_str(), yields.size());
        return 0;
    } catch (const std::exception& e) {
        // Bad options, failed writes and generator errors all arrive here as exceptions and end in
        // one line on stderr and exit code 1.
        std::fprintf(stderr, "glyphwell-dailygen: %s\n", e.what());
        return 1;
    }
}
