/*
 * Builds text from a format string and a list of typed arguments. formatComposite scans the string
 * once, copies literal characters and parses each placeholder, then hands the chosen argument and
 * its specifier to appendFormatted. That visits the argument's variant with Appender, whose
 * overloads lead to the integer or floating-point writers or append text directly. Writers append
 * to the caller's string, so a padded field is first built in a string of its own and measured.
 * Format errors go out as FormatError, and no state is kept between calls.
 */
#include "anvil/common/utilities/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace Quenlit::Anvil::Common::Utilities {

namespace {

// Bounds that keep a hostile or mistyped format from asking for gigabytes of padding.
constexpr int kMaxPrecision = 99;
constexpr int kMaxAlignment = 1000;

// The quoted text depends on the caller: formatComposite passes the whole format string, while the
// argument writers know only the specifier and quote that.
[[noreturn]] void fail(std::string_view what, std::string_view format) {
    throw FormatError("format error: " + std::string(what) + " in \"" + std::string(format) + "\"");
}

// Writes the sign first and then pads with zeros, so minDigits counts digits and not the sign: -5
// with minDigits 3 gives "-005". A minDigits of 0 still prints "0" for zero, because to_chars
// writes at least one digit.
void appendDigits(std::string& out, std::uint64_t magnitude, bool negative, int minDigits, int base,
                  bool upper) {
    // A 64-bit value needs at most 20 decimal or 16 hex digits, so to_chars cannot run out of room
    // here and its error code needs no check.
    char buffer[80];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string_view digits(buffer, static_cast<std::size_t>(res.ptr - buffer));
    if (negative) out.push_back('-');
    for (int i = static_cast<int>(digits.size()); i < minDigits; ++i) out.push_back('0');
    for (char c : digits) out.push_back(upper && c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c);
}

// Parses the precision of "D", "D2", "X8" and the like; -1 when the format text is not of that shape.
int parsePrecision(std::string_view formatText) {
    // One letter and at most two digits are accepted, so the value stays within 99 and cannot
    // overflow. "D" alone gives 0, meaning no padding, and "D100" gives -1.
    if (formatText.size() > 3) return -1;
    int value = 0;
    for (std::size_t i = 1; i < formatText.size(); ++i) {
        if (formatText[i] < '0' || formatText[i] > '9') return -1;
        value = value * 10 + (formatText[i] - '0');
    }
    return value;
}

bool isDigitPattern(std::string_view formatText) {
    if (formatText.empty()) return false;
    for (char c : formatText)
        if (c != '0' && c != '#') return false;
    return true;
}

// Takes sign and magnitude apart so that signed and unsigned 64-bit arguments share one path. The
// specifier is tried as general, then as D or X with a precision, then as a pattern of '0' and
// '#'; whatever is left throws.
void appendInteger(std::string& out, std::uint64_t magnitude, bool negative, std::string_view formatText) {
    if (formatText.empty() || formatText == "G" || formatText == "g") {
        appendDigits(out, magnitude, negative, 1, 10, false);
        return;
    }
    const char kind = formatText[0];
    if (kind == 'D' || kind == 'd' || kind == 'X' || kind == 'x') {
        const int precision = parsePrecision(formatText);
        if (precision < 0 || precision > kMaxPrecision) fail("unsupported integer format", formatText);
        if (kind == 'D' || kind == 'd') {
            appendDigits(out, magnitude, negative, precision, 10, false);
        } else {
            // .NET prints negative numbers in hex as their two's complement.
            const std::uint64_t bits = negative ? (~magnitude + 1) : magnitude;
            appendDigits(out, bits, false, precision, 16, kind == 'X');
        }
        return;
    }
    if (isDigitPattern(formatText)) {
        // Only '0' raises the minimum digit count; '#' adds nothing. So "0000" prints 42 as
        // "0042", and "#00" prints 7 as "07".
        int zeros = 0;
        for (char c : formatText) zeros += c == '0';
        // "#" alone prints nothing for zero, as .NET does.
        if (zeros == 0 && magnitude == 0) return;
        appendDigits(out, magnitude, negative, zeros, 10, false);
        return;
    }
    fail("unsupported integer format", formatText);
}

// Takes the shortest digits that read back to the value and lays them out by hand. maxDigits never
// cuts digits off; it only helps decide when the exponent form is used.
template <typename F>
std::string shortestText(F value, int maxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    std::string out;
    if (std::signbit(value)) {
        out.push_back('-');
        value = -value;
    }
    // Zero leaves early, after the sign was written, so negative zero prints as "-0".
    if (value == 0) {
        out.push_back('0');
        return out;
    }
    char buffer[64];
    // Without a precision argument to_chars writes the shortest form that reads back exactly. The
    // scientific layout gives one digit before the point and a separate exponent: 1234.5 becomes
    // "1.2345e+03", from which come digits "12345", exponent 3 and scale 4.
    auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(res.ptr - buffer));
    const auto ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits.push_back(c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    const int scale = exponent + 1;  // position of the decimal point after the first digit
    const int count = static_cast<int>(digits.size());
    // A value with more digits than maxDigits may stay plain up to its own digit count. The float
    // 16777216 has 8 digits and scale 8, so it prints in full, while 1e7f has one digit and scale
    // 8 against a limit of 7 and prints as "1E+07".
    const int limit = count > maxDigits ? count : maxDigits;
    // Small values turn to the exponent form below 0.0001. That value has scale -3 and prints as
    // "0.0001"; 0.00001 has scale -4 and prints as "1E-05".
    if (scale > limit || scale < -3) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int e = std::abs(exponent);
        // The exponent has at least two digits, hence "E+07" and not "E+7".
        if (e < 10) out.push_back('0');
        out.append(std::to_string(e));
    } else if (scale <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-scale), '0');
        out.append(digits);
    } else if (scale >= count) {
        // The digits end before the decimal point, so zeros fill the gap: 1500 has digits "15" and
        // scale 4, which adds two zeros.
        out.append(digits);
        out.append(static_cast<std::size_t>(scale - count), '0');
    } else {
        out.append(digits, 0, static_cast<std::size_t>(scale));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(scale));
    }
    return out;
}

// A float arrives widened to double, which is exact, and is narrowed again when single is set. The
// float overload must choose the digits, or 0.1f would show the longer digits of its double value.
void appendFloating(std::string& out, double value, bool single, std::string_view formatText) {
    if (!(formatText.empty() || formatText == "R" || formatText == "r" || formatText == "G" || formatText == "g"))
        fail("unsupported floating-point format", formatText);
    out.append(single ? shortestFloatText(static_cast<float>(value)) : shortestFloatText(value));
}

// Visitor with one overload for each alternative of FormatArg::Value; a new alternative needs one
// here too, or std::visit will not compile. Null, booleans and texts ignore the specifier, so
// "{0:D2}" with a text prints the text unchanged.
struct Appender {
    std::string& out;
    std::string_view formatText;

    void operator()(const FormatArg::Null&) const {}
    void operator()(bool v) const { out.append(v ? "True" : "False"); }
    void operator()(std::int64_t v) const {
        // The negation is done in unsigned arithmetic because negating the smallest int64 as a
        // signed value would overflow. Its magnitude, 2^63, fits in the unsigned type.
        const std::uint64_t magnitude =
            v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        appendInteger(out, magnitude, v < 0, formatText);
    }
    void operator()(std::uint64_t v) const { appendInteger(out, v, false, formatText); }
    void operator()(float v) const { appendFloating(out, v, true, formatText); }
    void operator()(double v) const { appendFloating(out, v, false, formatText); }
    void operator()(std::string_view v) const { out.append(v); }
    void operator()(const std::string& v) const { out.append(v); }
    // For "D" the number goes through the int64 overload with the same specifier, which reads it
    // as precision 0 and prints the plain value. A width such as "D2" is refused here.
    void operator()(const FormatArg::Enum& e) const {
        if (formatText.empty() || formatText == "G" || formatText == "g" || formatText == "F" || formatText == "f") {
            out.append(e.name);
        } else if (formatText == "D" || formatText == "d") {
            (*this)(e.value);
        } else {
            fail("unsupported enum format", formatText);
        }
    }
};

}  // namespace

std::string shortestFloatText(double value) {
    return shortestText(value, 15);
}
std::string shortestFloatText(float value) {
    return shortestText(value, 7);
}

void appendFormatted(std::string& out, const FormatArg& arg, std::string_view formatText) {
    std::visit(Appender{out, formatText}, arg.value());
}

// Each turn of the loop consumes a doubled brace, one literal character or a whole placeholder. An
// error throws, so the caller never receives a partly built text.
std::string formatComposite(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            fail("unmatched '}'", format);
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // A placeholder: {index[,alignment][:format]}
        ++i;
        std::size_t index = 0;
        std::size_t digits = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after each digit, so a long run of digits is stopped well before the index
            // could overflow. The alignment loop below does the same with its own bound.
            if (index > 1000000) fail("placeholder index too large", format);
            ++i;
            ++digits;
        }
        if (digits == 0) fail("placeholder without an index", format);
        while (i < n && format[i] == ' ') ++i;
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool left = false;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            std::size_t alignDigits = 0;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > kMaxAlignment) fail("alignment too large", format);
                ++i;
                ++alignDigits;
            }
            if (alignDigits == 0) fail("alignment without a width", format);
            if (left) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string formatText;
        if (i < n && format[i] == ':') {
            ++i;
            // The specifier ends at the first '}', and doubled braces are not an escape inside it.
            // "{0:D2}}}" with 5 therefore gives "05}": the first brace closes the placeholder and
            // the next two are a literal.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') fail("'{' inside a format specifier", format);
                formatText.push_back(format[i]);
                ++i;
            }
        }
        // Also catches stray characters after the index or alignment, as in "{0 x}", not just a
        // format that ends too early.
        if (i >= n || format[i] != '}') fail("unterminated placeholder", format);
        ++i;
        if (index >= args.size()) {
            throw FormatError("format error: placeholder {" + std::to_string(index) + "} has no argument (" +
                              std::to_string(args.size()) + " given) in \"" + std::string(format) + "\"");
        }
        if (alignment == 0) {
            appendFormatted(out, args[index], formatText);
        } else {
            // The field's length is known only once it is formatted. Positive alignment pads on
            // the left, negative on the right: 42 with "{0,5}" gets three leading spaces, with
            // "{0,-5}" three trailing ones. A longer field is never cut.
            std::string field;
            appendFormatted(field, args[index], formatText);
            const std::size_t width = static_cast<std::size_t>(std::abs(alignment));
            const std::size_t pad = field.size() < width ? width - field.size() : 0;
            if (alignment > 0) out.append(pad, ' ');
            out.append(field);
            if (alignment < 0) out.append(pad, ' ');
        }
    }
    return out;
}

}  // namespace Quenlit::Anvil::Common::Utilities
