// glyphwell-levelgen: writes the game's level files from the SCOWL word lists.
//
//   glyphwell-levelgen [--words DIR] [--out DIR] [--config FILE] [--seed N] [--count N]
//
// The same lists, seed and count always give the same files, so the committed levels can be checked
// by regenerating them.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "glw/BuildSettings.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/Lexicon.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: glyphwell-levelgen [--words DIR] [--out DIR] [--config FILE] [--seed N] [--count N]\n"
    "  --words DIR    SCOWL word lists (default /usr/share/dict/scowl)\n"
    "  --out DIR      where level-NNNN.json files are written (default: the game's assets/levels)\n"
    "  --config FILE  the game configuration whose chapter map shapes the chapters (default: the\n"
    "                 game's built-in assets/config/game-config.json)\n"
    "  --seed N     random seed (default 20261223)\n"
    "  --count N    number of levels (default 2000)\n";

// from_chars takes no leading space or sign, reports empty text or a value beyond 32 bits through
// ec, and leaves end at the first character it cannot use. So "-1", "" and "12x" all throw, the
// last because end stops at the x.
std::uint32_t parseNumber(const std::string& option, const std::string& text, std::uint32_t max) {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        throw std::invalid_argument(option + " needs a whole number up to " + std::to_string(max) +
                                    ", not \"" + text + "\"");
    return value;
}

// The progress callback given to generateLevels. It keeps state between calls, so the stderr line
// is redrawn only when another cell of the bar fills or the work is done.
class ProgressBar {
  public:
    void operator()(int done, int total) {
        const int width = 40;
        // Whole-number division: with 2000 levels each cell stands for 50, so done = 49 fills none
        // and done = 50 fills one. A total of 0 shows a full bar instead of dividing by zero.
        const int filled = total > 0 ? done * width / total : width;
        if (filled == m_lastFilled && done != total) return;
        m_lastFilled = filled;
        std::fprintf(stderr, "\r[%s%s] %d/%d levels", std::string(filled, '#').c_str(),
                     std::string(width - filled, ' ').c_str(), done, total);
        if (done == total) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

  private:
    // No real cell count is -1, so the first call is drawn even when it fills no cell.
    int m_lastFilled = -1;
};

// Pads to at least four digits: 42 gives level-0042.json and 12345 gives level-12345.json. main
// also uses the result to recognise its own files when it removes surplus ones.
std::string fileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%04d.json", number);
    return name;
}

// Writes only files whose text changed, through a temporary file renamed over the old one, so an
// interrupted run never leaves a half-written level behind.
bool writeIfChanged(const fs::path& path, const std::string& text) {
    {
        // Binary mode keeps the bytes as they are, so the comparison is exact; the block closes
        // the file before the rename below replaces it.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == text) return false;
        }
    }
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings a failed write of buffered text, such as one on a full disk, to light
        // before the check, so the old level is not replaced by a cut-off one.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        fs::path wordsDir = "/usr/share/dict/scowl";
        fs::path outDir = fs::path(glw::build::kAssetsDir) / "levels";
        fs::path configPath = fs::path(glw::build::kAssetsDir) / "config" / "game-config.json";
        std::uint32_t seed = glwlevelgen::GeneratorOptions{}.seed;
        int count = glwlevelgen::GeneratorOptions{}.levelCount;
        const std::vector<std::string> args(argv + 1, argv + argc);
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& arg = args[i];
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                return 0;
            }
            // Every option except help takes a value, so a last argument without one is refused
            // before its name is looked at. The value is then taken whatever it looks like: in
            // "--out --help" the help flag becomes the folder.
            if (i + 1 >= args.size())
                throw std::invalid_argument("unknown or incomplete option \"" + arg + "\"");
            const std::string& value = args[++i];
            if (arg == "--words")
                wordsDir = value;
            else if (arg == "--out")
                outDir = value;
            else if (arg == "--config")
                configPath = value;
            else if (arg == "--seed")
                seed = parseNumber(arg, value, 0xFFFFFFFFu);
            else if (arg == "--count")
                count = static_cast<int>(parseNumber(arg, value, 99999));
            else
                throw std::invalid_argument("unknown option \"" + arg + "\"");
        }
        if (count < 1) throw std::invalid_argument("--count must be at least 1");
        // The configuration is read after all arguments, so --config works in any position. Seed
        // and count are set afterwards, so the command line's values, or the defaults, replace
        // whatever gameGeneratorOptions put there.
        glwlevelgen::GeneratorOptions options = glwlevelgen::gameGeneratorOptions(configPath);
        options.seed = seed;
        options.levelCount = count;

        const auto started = std::chrono::steady_clock::now();
        const auto lexicon = glwlevelgen::Lexicon::loadScowl(wordsDir);
        ProgressBar bar;
        std::vector<glwlevelgen::RuleYield> yields;
        const auto levels = glwlevelgen::generateLevels(lexicon, options, std::ref(bar), &yields);

        fs::create_directories(outDir);
        int changed = 0;
        for (const auto& level : levels) {
            if (writeIfChanged(outDir / fileName(level.number), glwlevelgen::levelToJson(level))) ++changed;
        }
        // Level files beyond the new count would ship unreachable; only our own file names are touched.
        int removed = 0;
        for (const auto& entry : fs::directory_iterator(outDir)) {
            const std::string name = entry.path().filename().string();
            int number = 0;
            // sscanf returns 1 as soon as the number is read, whatever follows it, so
            // level-3000.json.tmp also gets this far. With a count of 2000, the comparison with
            // fileName keeps that file and level-03000.json, and only level-3000.json goes.
            if (std::sscanf(name.c_str(), "level-%d.json", &number) == 1 && number > options.levelCount &&
                name == fileName(number)) {
                fs::remove(entry.path());
                ++removed;
            }
        }
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        std::fprintf(stderr, "%zu levels in %s (%d changed, %d beyond the count removed), %lld ms\n",
                     levels.size(), outDir.string().c_str(), changed, removed, static_cast<long long>(ms));
        // Every rule that had to give way, so the maintainer can judge the content before committing it.
        std::map<std::string, std::vector<int>> byRule;
        for (const auto& y : yields) byRule[y.rule].push_back(y.level);
        for (const auto& [rule, where] : byRule) {
            std::string list;
            for (std::size_t i = 0; i < where.size() && i < 20; ++i)
                list += (i ? ", " : "") + std::to_string(where[i]);
            if (where.size() > 20) list += ", ...";
            std::fprintf(stderr, "rule yielded in %zu levels: %s (levels %s)\n", where.size(), rule.c_str(),
                         list.c_str());
        }
        if (yields.empty()) std::fprintf(stderr, "every rule held in every level\n");
        return 0;
    } catch (const std::exception& e) {
        // A failure ends with exit code 1, and level files already replaced by then stay replaced.
        // Yielded rules are only reported: the exit code is still 0.
        std::fprintf(stderr, "glyphwell-levelgen: %s\n", e.what());
        return 1;
    }
}
