// Severity of a log line, and the filter mask built from severities.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Quenlit::Anvil::Common::Utilities::Logger {

// The single levels are bits; the combined members are only used as the filter mask.
enum class LogLevel : std::int32_t {
    DEBUG = 1,
    INFO = 2,
    WARNING = 4,
    ERROR = 8,
    DEFAULT = 14,  // INFO | WARNING | ERROR
    QUIET = 12,    // WARNING | ERROR
    VERBOSE = 15,  // all four
};

// The member name ("DEBUG", "VERBOSE", ...); the number as text for a value that names no member.
std::string_view toString(LogLevel level);

// Every member, for parsing names back (StringsExtensions::ToEnum).
constexpr std::array<LogLevel, 7> enumMembers(LogLevel) {
    return {LogLevel::DEBUG,   LogLevel::INFO,  LogLevel::WARNING, LogLevel::ERROR,
            LogLevel::DEFAULT, LogLevel::QUIET, LogLevel::VERBOSE};
}

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
