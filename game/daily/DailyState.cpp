/*
 * Drops old days from the daily state and turns the state into JSON and back. In memory a day is a
 * serial number; in the JSON it is a formatted date, so both directions go through DailyDate.
 * Reading drops what does not have the expected shape piece by piece, so one bad entry does not
 * cost the player the rest.
 */
#include "game/daily/DailyState.h"

#include <algorithm>
#include <cstdint>

#include "game/daily/DailyDate.h"

namespace Quenlit::Glyphwell {

void DailyState::forgetBefore(long oldestKept) {
    // lower_bound finds the first serial not below oldestKept, so that day itself stays: with days
    // 10, 11 and 12 and oldestKept 11, only 10 goes.
    days.erase(days.begin(), days.lower_bound(oldestKept));
}

nlohmann::json DailyState::toJson() const {
    nlohmann::json days_ = nlohmann::json::object();
    for (const auto& [serial, record] : days) {
        // A day with nothing recorded is not written, so it is absent after a round trip.
        if (record.empty()) continue;
        nlohmann::json hints = nlohmann::json::array();
        for (const auto& [word, letters] : record.hints) hints.push_back({word, letters});
        days_[DailyDate::FromSerial(serial).format()] = {
            {"found", record.found}, {"bonus", record.bonus}, {"hints", hints}, {"done", record.done}};
    }
    nlohmann::json out = {{"streak", streak}, {"days", days_}};
    if (streakDay) out["streakDay"] = DailyDate::FromSerial(*streakDay).format();
    return out;
}

namespace {

// Keeps the strings in their order and skips other items; a value that is not an array, such as
// the null passed for an absent member, gives an empty list.
std::vector<std::string> words(const nlohmann::json& value) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    for (const auto& item : value) {
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

DailyState DailyState::FromJson(const nlohmann::json& json) {
    DailyState state;
    if (!json.is_object()) return state;
    if (const auto it = json.find("streak"); it != json.end() && it->is_number_integer())
        // A streak longer than the calendar allows is a damaged value, not one to count on from.
        state.streak = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, kMaxStreak));
    if (const auto it = json.find("streakDay"); it != json.end() && it->is_string()) {
        if (const auto day = DailyDate::Parse(it->get<std::string>())) state.streakDay = day->serial();
    }
    // A streak needs the day it last counted on, so without a readable streakDay the number is
    // dropped too.
    if (!state.streakDay) state.streak = 0;
    if (const auto it = json.find("days"); it != json.end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            const auto day = DailyDate::Parse(key);
            if (!day || !value.is_object()) continue;
            DailyDayRecord record;
            record.found = words(value.value("found", nlohmann::json()));
            record.bonus = words(value.value("bonus", nlohmann::json()));
            if (const auto h = value.find("hints"); h != value.end() && h->is_array()) {
                for (const auto& entry : *h) {
                    // The range is checked as long before the value is narrowed to int; only
                    // counts from 1 to 99 are kept, and a refused pair leaves its neighbours in
                    // place.
                    if (entry.is_array() && entry.size() == 2 && entry[0].is_string() &&
                        entry[1].is_number_integer() && entry[1].get<long>() > 0 &&
                        entry[1].get<long>() < 100)
                        record.hints.emplace_back(entry[0].get<std::string>(), entry[1].get<int>());
                }
            }
            if (const auto d = value.find("done"); d != value.end() && d->is_boolean())
                record.done = d->get<bool>();
            state.days[day->serial()] = std::move(record);
        }
    }
    return state;
}

}  // namespace Quenlit::Glyphwell
