// Any text through the reader of the daily puzzles' state (it arrives with the cloud profile): it
// reads as some state whose written form reads back the same, and the rules run on it. Never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/daily/DailyRules.h"

using namespace Quenlit::Glyphwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    DailyState state = DailyState::FromJson(json);
    const auto written = state.toJson();
    if (DailyState::FromJson(written).toJson() != written) std::abort();
    const DailyDate today{2027, 3, 1};
    (void)DailyRules::ShownStreak(state, today);
    for (const auto& [serial, record] : DailyState(state).days) {
        (void)record;
        const DailyDate day = DailyDate::FromSerial(serial);
        const DailyClear clear = DailyRules::Clear(state, day, today, DailyRewards{});
        if (clear.coins < 0) std::abort();
    }
    return 0;
}
