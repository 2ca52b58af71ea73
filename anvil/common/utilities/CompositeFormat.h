// .NET-style composite formatting ("{0}", "{1:D2}", "{0:0000}") for log and diagnostic texts.
//
// Supported, because these are what the game's messages use:
//  - placeholders "{index[,alignment][:format]}", with "{{" and "}}" for literal braces;
//  - integers: no format, "D"/"Dn" (minimum n digits), "X"/"Xn" (hex), and custom patterns made of
//    '0' and '#' only ("0000" pads to four digits);
//  - booleans as "True"/"False";
//  - floating point in the shortest form that reads back to the same value ("0.5", "1E+20");
//  - enums by member name, when the enum has an ADL-visible `toString(E)` (else by number);
//  - texts as they are; an empty pointer or text pointer formats as the empty text.
// A placeholder whose index has no argument, a malformed placeholder or a format that does not fit
// the argument's type is the caller's error: formatComposite throws FormatError. Extra arguments
// that no placeholder uses are allowed, as in .NET.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quenlit::Anvil::Common::Utilities {

class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace detail {
template <typename E>
concept EnumWithName = std::is_enum_v<E> && requires(E e) {
    { toString(e) } -> std::convertible_to<std::string_view>;
};
template <typename T>
concept HasToStringMember = requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
};
}  // namespace detail

// One argument of a composite format. Holds texts by view: it lives only for the duration of the
// formatting call it is built for.
class FormatArg {
  public:
    struct Null {};
    struct Enum {
        std::int64_t value;
        std::string name;
    };
    using Value = std::variant<Null, bool, std::int64_t, std::uint64_t, float, double, std::string_view,
                               std::string, Enum>;

    FormatArg() : _value(Null{}) {}
    FormatArg(std::nullptr_t) : _value(Null{}) {}
    FormatArg(bool v) : _value(v) {}
    FormatArg(char c) : _value(std::string(1, c)) {}
    template <std::signed_integral I>
    requires(!std::same_as<I, char> && !std::same_as<I, bool>) FormatArg(I v)
        : _value(static_cast<std::int64_t>(v)) {}
    template <std::unsigned_integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) FormatArg(I v)
        : _value(static_cast<std::uint64_t>(v)) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(const char* s) : _value(s ? Value(std::string_view(s)) : Value(Null{})) {}
    FormatArg(std::string_view s) : _value(s) {}
    FormatArg(const std::string& s) : _value(std::string_view(s)) {}
    template <typename E>
    requires std::is_enum_v<E> FormatArg(E e) {
        if constexpr (detail::EnumWithName<E>) {
            _value = Enum{static_cast<std::int64_t>(e), std::string(toString(e))};
        } else if constexpr (std::is_signed_v<std::underlying_type_t<E>>) {
            _value = static_cast<std::int64_t>(e);
        } else {
            _value = static_cast<std::uint64_t>(e);
        }
    }
    template <typename T>
    requires detail::HasToStringMember<T> FormatArg(const T& t) : _value(std::string(t.ToString())) {}

    const Value& value() const { return _value; }

  private:
    Value _value;
};

// Formats `format` with `args`; throws FormatError on a caller error (see the header comment).
std::string formatComposite(std::string_view format, std::span<const FormatArg> args);

// Appends one argument with a format specifier ("" for none) to `out`; throws FormatError.
void appendFormatted(std::string& out, const FormatArg& arg, std::string_view formatText);

// Convenience: formatComposite with the arguments given directly.
template <typename... Args>
std::string format(std::string_view fmt, const Args&... args) {
    const FormatArg list[] = {FormatArg(), FormatArg(args)...};
    return formatComposite(fmt, std::span<const FormatArg>(list + 1, sizeof...(Args)));
}

// The shortest text that reads back to the same value, in .NET's layout ("0.1", "1E+16", "-0").
std::string shortestFloatText(double value);
std::string shortestFloatText(float value);

}  // namespace Quenlit::Anvil::Common::Utilities
