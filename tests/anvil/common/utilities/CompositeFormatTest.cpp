/*
 * Checks a formatter for .NET-style composite format strings, with numbered placeholders, optional
 * alignment and optional format codes. Two tables drive most of it: one pairs a call with its
 * exact text, the other lists calls that must throw FormatError. Each row holds its call as a
 * function, so the formatting runs inside the test and an exception is reported against that row.
 * Separate tests look at the wording of an error and at whether printed floating-point values read
 * back unchanged.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "anvil/common/utilities/CompositeFormat.h"

namespace {

using Quenlit::Anvil::Common::Utilities::format;
using Quenlit::Anvil::Common::Utilities::FormatError;

enum class Fruit { APPLE = 1, PEAR = 2 };
// A free function next to the enum is what lets the formatter print a name; without one, as for
// Plain below, the number is printed. The views point at literals, so they stay valid after the
// return.
std::string_view toString(Fruit f) {
    return f == Fruit::APPLE ? "APPLE" : "PEAR";
}
enum class Plain { A = 7 };

// One call and its exact result. The description also becomes the test's name, after the clean-up
// at the end of the table.
struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
};

class FormatsLikeDotNet : public ::testing::TestWithParam<Case> {};

TEST_P(FormatsLikeDotNet, ProducesTheExpectedText) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// Some expected texts need a second look. "3--12-3" is a literal dash followed by the minus sign
// of -12. In "{{{0}}}" the outer pairs each give one brace and the inner "{0}" gives 1, hence
// "{1}". Large floats switch to an exponent at 1E+07 while doubles wait until 1E+15, and small
// values switch below 0.0001. A positive alignment pads on the left, a negative one on the right,
// and zero padding counts digits without the sign, so -7 under D3 is "-007".
INSTANTIATE_TEST_SUITE_P(
    CompositeFormat, FormatsLikeDotNet,
    ::testing::Values(
        Case{"plain text", [] { return format("no placeholders"); }, "no placeholders"},
        Case{"integers in order", [] { return format("{0}-{1}-{0}", 3, -12); }, "3--12-3"},
        Case{"D2 pads", [] { return format("{0:D2}.{1:D2}", 9, 5); }, "09.05"},
        Case{"D3 pads milliseconds", [] { return format("{0:D3}", 42); }, "042"},
        Case{"D2 does not cut", [] { return format("{0:D2}", 1234); }, "1234"},
        Case{"D keeps the sign in front", [] { return format("{0:D3}", -7); }, "-007"},
        Case{"0000 pattern", [] { return format("level-{0:0000}", 7); }, "level-0007"},
        Case{"0000 pattern longer number", [] { return format("{0:0000}", 12345); }, "12345"},
        Case{"hex", [] { return format("{0:X4} {0:x}", 0xBEEF); }, "BEEF beef"},
        Case{"64-bit extremes",
             [] { return format("{0} {1}", std::numeric_limits<std::int64_t>::min(), UINT64_MAX); },
             "-9223372036854775808 18446744073709551615"},
        Case{"booleans", [] { return format("{0}/{1}", true, false); }, "True/False"},
        Case{"enum by name", [] { return format("{0} {1}", Fruit::APPLE, Fruit::PEAR); }, "APPLE PEAR"},
        Case{"enum as number", [] { return format("{0:D}", Fruit::PEAR); }, "2"},
        Case{"enum without names", [] { return format("{0}", Plain::A); }, "7"},
        Case{"float shortest", [] { return format("{0} {1} {2}", 0.5f, 0.1f, 0.3f); }, "0.5 0.1 0.3"},
        Case{"double shortest", [] { return format("{0}", 0.1 + 0.2); }, "0.30000000000000004"},
        Case{"whole float", [] { return format("{0} {1}", 60.0f, 1234567.0f); }, "60 1234567"},
        Case{"large float switches to exponent", [] { return format("{0}", 1e7f); }, "1E+07"},
        Case{"large double", [] { return format("{0} {1}", 1e14, 1e15); }, "100000000000000 1E+15"},
        Case{"small doubles", [] { return format("{0} {1} {2}", 0.0001, 0.00001, 1.5e-7); },
             "0.0001 1E-05 1.5E-07"},
        Case{"negative zero and negatives", [] { return format("{0} {1}", -0.0, -2.25); }, "-0 -2.25"},
        Case{"escaped braces", [] { return format("{{{0}}} {{}}", 1); }, "{1} {}"},
        Case{"alignment", [] { return format("[{0,4}][{1,-4}]", 7, "ab"); }, "[   7][ab  ]"},
        Case{"texts", [] { return format("{0}{1}{2}", std::string("a"), "b", std::string_view("c")); },
             "abc"},
        Case{"null text is empty", [] { return format("<{0}>", static_cast<const char*>(nullptr)); }, "<>"},
        Case{"unused extra argument", [] { return format("{1}", 1, 2, 3); }, "2"},
        Case{"char", [] { return format("{0}", 'x'); }, "x"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "64-bit
        // extremes" becomes "64_bit_extremes". Two descriptions must not become equal this way, as
        // duplicate names are refused. The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// One call that must throw. Here the description is used as the test name unchanged, so it may
// hold only letters, digits and underscores.
struct BadCase {
    const char* what;
    std::function<std::string()> run;
};

class RejectsCallerErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(RejectsCallerErrors, ThrowsFormatError) {
    EXPECT_THROW(GetParam().run(), FormatError);
}

// Errors in the format string are thrown, not printed as they stand. A single brace counts as one,
// since a literal brace must be doubled. D belongs to integers and enums, so 1.5 is refused, and
// very large precisions and alignments are refused instead of producing huge padding.
INSTANTIATE_TEST_SUITE_P(
    CompositeFormat, RejectsCallerErrors,
    ::testing::Values(BadCase{"missing_argument", [] { return format("{0} {1}", 1); }},
                      BadCase{"no_arguments_at_all", [] { return format("x={0}"); }},
                      BadCase{"lone_open_brace", [] { return format("a { b", 1); }},
                      BadCase{"lone_close_brace", [] { return format("a } b", 1); }},
                      BadCase{"unterminated", [] { return format("{0", 1); }},
                      BadCase{"not_an_index", [] { return format("{a}", 1); }},
                      BadCase{"D_on_a_double", [] { return format("{0:D2}", 1.5); }},
                      BadCase{"unknown_integer_format", [] { return format("{0:Q}", 1); }},
                      BadCase{"huge_precision", [] { return format("{0:D999}", 1); }},
                      BadCase{"huge_alignment", [] { return format("{0,999999}", 1); }}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.what); });

TEST(CompositeFormat, ErrorNamesThePlaceholderAndTheArgumentCount) {
    try {
        format("id={0} name={1}", 5);
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL() << "expected a FormatError";
    } catch (const FormatError& e) {
        // Placeholder {0} has its argument, 5, so the message must name {1} and say that one
        // argument was given.
        EXPECT_NE(std::string(e.what()).find("{1}"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("1 given"), std::string::npos) << e.what();
    }
}

TEST(CompositeFormat, ShortestFloatTextReadsBackToTheSameValue) {
    // A spread of awkward values: the text must parse back to the identical bits.
    const double doubles[] = {1.0 / 3.0, 2.0 / 3.0, 1e-300, 5e-324, 1.7976931348623157e308, 123456.789, 0.02};
    for (double d : doubles) {
        const std::string text = Quenlit::Anvil::Common::Utilities::shortestFloatText(d);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
    }
    const float floats[] = {1.0f / 3.0f, 0.02f, 3.4028235e38f, 1e-45f, 16777216.0f};
    for (float f : floats) {
        // Floats are tested on their own because their shortest text is shorter than that of the
        // same value widened to double, and it has to be read back with strtof to round to the
        // same float.
        const std::string text = Quenlit::Anvil::Common::Utilities::shortestFloatText(f);
        EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    }
}

}  // namespace
