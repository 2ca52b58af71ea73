/*
 * Reads the command line in one pass: each argument is split into a flag and an optional inline
 * value, then matched against a chain of known flags that check their values and store them in the
 * options struct. The first problem ends the pass with an error line, and fields stored before it
 * keep their new values. Rules that involve two flags are tested after the loop, so the order of
 * the flags does not matter.
 */
#include "AppOptions.h"

#include <charconv>
#include <string_view>

#include "game/daily/DailyDate.h"
#include "platform/native/ReminderTimers.h"

namespace glyphwell::app {
namespace {

// Upper bound for either side of --size; it also keeps the 64-bit numbers parseSize reads within
// int.
constexpr int kMaxSide = 16384;

// The whole text must be one decimal number. from_chars takes no leading spaces or plus sign and
// reports overflow through ec, and the test of ptr refuses leftovers: "12px" stops at "p" and
// fails. In that case out already holds 12, so callers must not use it after false.
bool parseInt(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "540x960" splits at index 3 into "540" and "960". A second x stays in the height text, where
// parseInt refuses it. w and h are written only once both sides have passed, so a bad size leaves
// the defaults alone.
bool parseSize(std::string_view text, int& w, int& h) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    std::int64_t a = 0, b = 0;
    if (!parseInt(text.substr(0, x), a) || !parseInt(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "google:<id>" or "facebook:<id>", the id printable ASCII without spaces, at most 128 characters.
bool validStandIn(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view kind = text.substr(0, colon);
    const std::string_view id = text.substr(colon + 1);
    if (kind != "google" && kind != "facebook") return false;
    if (id.empty() || id.size() > 128) return false;
    // Unsigned, so that bytes above 0x7F compare as large values and are refused even where plain
    // char is signed.
    for (unsigned char c : id)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

}  // namespace

std::string parseOptions(const std::vector<std::string>& args, AppOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // The split is at the first equals sign, so a value may hold more of them:
            // "--script=a=b.txt" gives "a=b.txt".
            const std::size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Takes the value after "=" if there was one, else the next argument. An inline value may
        // start with "--", which a separate one may not. An empty value counts as missing, so
        // "--size=" gets the same error as "--size" alone.
        auto takeValue = [&](std::string& into) -> bool {
            if (inlineValue) {
                into = value;
            } else {
                // "--size --frames 3" lacks the size rather than having "--frames" as it.
                if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
                // Advancing i here keeps the loop from reading the value again as an option of its
                // own.
                into = args[++i];
            }
            return !into.empty();
        };
        // A switch given a value, such as "--daily=1", fails this test, matches no other branch
        // and ends as an unknown option.
        auto noValue = [&]() { return !inlineValue; };

        if ((arg == "--help" || arg == "-h") && noValue()) {
            out.help = true;
        } else if (arg == "--version" && noValue()) {
            out.version = true;
        } else if (arg == "--headless" && noValue()) {
            out.headless = true;
        } else if (arg == "--size") {
            std::string v;
            if (!takeValue(v)) return "--size needs a value WxH, for example --size 540x960";
            if (!parseSize(v, out.width, out.height))
                return "--size " + v + ": expected WxH with whole numbers from 1 to " +
                       std::to_string(kMaxSide);
            out.sizeGiven = true;
        } else if (arg == "--frames") {
            std::string v;
            std::int64_t n = 0;
            if (!takeValue(v)) return "--frames needs a number of frames";
            if (!parseInt(v, n) || n < 1) return "--frames " + v + ": expected a whole number of at least 1";
            out.frames = n;
        } else if (arg == "--screenshot") {
            if (!takeValue(out.screenshot)) return "--screenshot needs a file name";
        } else if (arg == "--data-dir") {
            if (!takeValue(out.dataDir)) return "--data-dir needs a folder";
        } else if (arg == "--scene") {
            if (!takeValue(out.scene)) return "--scene needs a scene name";
        } else if (arg == "--level") {
            std::string v;
            std::int64_t n = 0;
            if (!takeValue(v)) return "--level needs a level number";
            // The number is read as 64-bit and bounded by the largest 32-bit value, so the cast
            // below cannot change it: 2147483648 is refused instead of wrapping to a negative
            // level.
            if (!parseInt(v, n) || n < 1 || n > 2147483647)
                return "--level " + v + ": expected a level number from 1";
            out.level = static_cast<std::int32_t>(n);
        } else if (arg == "--until") {
            std::string v;
            std::int64_t n = 0;
            if (!takeValue(v)) return "--until needs a level number";
            if (!parseInt(v, n) || n < 1 || n > 2147483647)
                return "--until " + v + ": expected a level number from 1";
            out.until = static_cast<std::int32_t>(n);
        } else if (arg == "--content-url") {
            if (!takeValue(out.contentUrl))
                return "--content-url needs an address, for example http://127.0.0.1:8080";
        } else if (arg == "--backend-url") {
            if (!takeValue(out.backendUrl))
                return "--backend-url needs an address, for example http://127.0.0.1:8090";
        } else if (arg == "--stand-in-sign-in") {
            if (!takeValue(out.standInSignIn) || !validStandIn(out.standInSignIn))
                return "--stand-in-sign-in needs google:<player id> or facebook:<user id>";
        } else if (arg == "--script") {
            if (!takeValue(out.script)) return "--script needs a file of steps";
        } else if (arg == "--notify" || arg == "--from-notification") {
            // Both flags share one check; the reference picks the field, and arg still holds the
            // flag's name for the messages.
            std::string& id = arg == "--notify" ? out.notify : out.fromNotification;
            if (!takeValue(id)) return arg + " needs a reminder id";
            // The id reaches the session's timers and the schedule: only the game's own ids.
            if (!platform::native::ReminderTimers::IsReminderId(id))
                return arg + " " + id + ": expected a reminder id of the game (glw-<number>)";
        } else if (arg == "--daily" && noValue()) {
            out.daily = true;
        } else if (arg == "--date") {
            if (!takeValue(out.date)) return "--date needs a day, for example --date 2027-01-04";
            if (!Quenlit::Glyphwell::DailyDate::Parse(out.date))
                return "--date " + out.date + ": expected a real date as YYYY-MM-DD";
        } else if (arg == "--today") {
            if (!takeValue(out.today)) return "--today needs a day, for example --today 2027-01-04";
            if (!Quenlit::Glyphwell::DailyDate::Parse(out.today))
                return "--today " + out.today + ": expected a real date as YYYY-MM-DD";
        } else if (arg == "--autoplay" && noValue()) {
            out.autoplay = true;
        } else {
            return "unknown option " + args[i];
        }
    }
    if (!out.date.empty() && !out.daily) return "--date goes with --daily";
    // 0 means "not given" for both fields, and the parser accepts nothing below 1, so the test for
    // more than 0 finds a level that was asked for.
    if (out.daily && (out.level > 0 || out.until > 0)) return "--daily plays the daily puzzle, not a level";
    if (out.headless && !out.screenshot.empty()) return "--screenshot needs a window; leave out --headless";
    return {};
}

}  // namespace glyphwell::app
