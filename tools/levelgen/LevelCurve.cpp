#include "tools/levelgen/LevelCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace glwlevelgen {
namespace {

// A fixed hash of (level, salt) to [0, 1): the curve is the same for every seed of the generator, so
// changing the seed changes which words a level uses, not how hard it is.
double draw(int level, std::uint32_t salt) {
    std::uint64_t x =
        static_cast<std::uint64_t>(level) * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

double lerp(double a, double b, double t) {
    return a + (b - a) * std::clamp(t, 0.0, 1.0);
}

// The share of each wheel size (3 to 8 letters) at a level: three letters to level 10, four to 25, then
// five joins, six from level 101, seven from 251 and eight, rarely at first, from 401.
std::array<double, 9> sizeMix(int level) {
    std::array<double, 9> w{};
    if (level <= 10) {
        w[3] = 1;
    } else if (level <= 25) {
        w[4] = 1;
    } else if (level <= 100) {
        w[5] = lerp(0.45, 0.85, (level - 26) / 60.0);
        w[4] = 1 - w[5];
    } else if (level <= 250) {
        w[6] = lerp(0.35, 0.65, (level - 101) / 150.0);
        w[4] = 0.05;
        w[5] = 1 - w[6] - w[4];
    } else if (level <= 400) {
        w[5] = 0.22, w[6] = 0.48, w[7] = 0.30;
    } else {
        const double t = (level - 401) / 1600.0;
        w[5] = lerp(0.12, 0.09, t);
        w[8] = lerp(0.04, 0.18, t);
        w[7] = lerp(0.40, 0.41, t);
        w[6] = 1 - w[5] - w[7] - w[8];
    }
    return w;
}

int pick(const std::array<double, 9>& mix, double u) {
    double sum = 0;
    for (int letters = 3; letters <= 8; ++letters) {
        sum += mix[static_cast<std::size_t>(letters)];
        if (u < sum) return letters;
    }
    for (int letters = 8; letters >= 3; --letters) {
        if (mix[static_cast<std::size_t>(letters)] > 0) return letters;
    }
    return 3;
}

int smallestAt(int level) {
    return level <= 10 ? 3 : level <= 25 ? 4 : level <= 250 ? 4 : 5;
}

}  // namespace

WordBand bandForLetters(int letters) {
    switch (letters) {
        case 3:
            return {2, 3};
        case 4:
            return {3, 5};
        case 5:
            return {4, 6};
        case 6:
            return {6, 10};
        case 7:
            return {8, 14};
        default:
            return {10, 16};
    }
}

std::vector<LevelSpec> planCurve(int levelCount, const std::vector<int>& chapterLengths) {
    std::vector<LevelSpec> plan(static_cast<std::size_t>(std::max(levelCount, 0)));
    // The chapters as level ranges; levels beyond the map are one last chapter.
    struct Chapter {
        int first, last, number;
    };
    std::vector<Chapter> chapters;
    int next = 1;
    for (std::size_t c = 0; c < chapterLengths.size() && next <= levelCount; ++c) {
        const int last = std::min(levelCount, next + std::max(chapterLengths[c], 1) - 1);
        chapters.push_back({next, last, static_cast<int>(c) + 1});
        next = last + 1;
    }
    if (next <= levelCount) chapters.push_back({next, levelCount, 0});

    auto at = [&](int level) -> LevelSpec& { return plan[static_cast<std::size_t>(level - 1)]; };
    int lastGentler = kWavesFrom;
    for (const Chapter& ch : chapters) {
        const bool shaped = ch.number >= kShapedFromChapter;
        // Sizes drawn from the mix; the closing level takes the chapter's largest.
        int largest = 0;
        for (int level = ch.first; level <= ch.last; ++level) {
            at(level).letters = pick(sizeMix(level), draw(level, 1));
            largest = std::max(largest, at(level).letters);
        }
        if (shaped) {
            at(ch.last).letters = largest;
            at(ch.last).closing = true;
            if (ch.first > 1 && at(ch.first - 1).closing) {
                at(ch.first).opening = true;
                at(ch.first).letters = std::max(smallestAt(ch.first),
                                                std::min(at(ch.first).letters, at(ch.first - 1).letters - 1));
            }
        }
        for (int level = ch.first; level <= ch.last; ++level) {
            LevelSpec& spec = at(level);
            // Late in the game, a smaller wheel at least every ten levels.
            if (level > kWavesFrom) {
                const int previous = at(level - 1).letters;
                if (spec.letters < previous)
                    lastGentler = level;
                else if (level - lastGentler >= kBreatherWithin - 2 && previous > smallestAt(level) &&
                         !spec.closing) {
                    spec.letters =
                        previous - 1 - (draw(level, 2) < 0.3 && previous - 2 >= smallestAt(level) ? 1 : 0);
                    lastGentler = level;
                }
            }
            spec.band = bandForLetters(spec.letters);
            // Within a chapter the grids grow towards its end, and over the game towards the top of
            // each band; a draw spreads neighbouring levels apart.
            const double inChapter =
                ch.last > ch.first ? static_cast<double>(level - ch.first) / (ch.last - ch.first) : 1.0;
            const double inGame = levelCount > 1 ? static_cast<double>(level - 1) / (levelCount - 1) : 1.0;
            const double span = spec.band.maxWords - spec.band.minWords;
            double t = 0.08 + 0.5 * inChapter + 0.3 * inGame + (draw(level, 3) - 0.5) * 0.7;
            if (spec.opening) t = std::min(t, 0.2);
            spec.targetWords =
                spec.band.minWords + static_cast<int>(std::lround(span * std::clamp(t, 0.0, 1.0)));
            // A narrow band rounds most targets to its middle: late five-letter rests take either end.
            if (level > kWavesFrom && span <= 2)
                spec.targetWords = spec.band.minWords + (draw(level, 4) < 0.5 ? 0 : 1);
            // The closing level asks for the most; the others of its chapter leave it the top of the band.
            if (spec.closing)
                spec.targetWords = spec.band.maxWords;
            else if (shaped)
                spec.targetWords = std::min(spec.targetWords, spec.band.maxWords - 1);
        }
    }
    return plan;
}

}  // namespace glwlevelgen
