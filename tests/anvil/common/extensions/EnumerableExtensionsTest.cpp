/*
 * Pins down how EnumerableExtensions prints, edits and samples containers. Printed forms are
 * compared with exact strings, nested containers and maps included. The editing helpers run one
 * after another on a single vector, so each expectation depends on the calls before it. The random
 * pick is judged by the spread of many draws.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "anvil/common/extensions/EnumerableExtensions.h"

namespace {

using Quenlit::Anvil::Common::Extensions::EnumerableExtensions;

TEST(EnumerableExtensions, ToStringFullFramesSequencesAndMaps) {
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::vector<std::string>{"a", "b", "c"}), "{ a, b, c }");
    // The space after the opening brace and the one before the closing brace both stay when
    // nothing is between them, hence two spaces.
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::vector<int>{}), "{  }");
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::vector<int>{7}), "{ 7 }");
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::vector<bool>{true, false}), "{ True, False }");
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::map<std::string, int>{{"x", 1}, {"y", 2}}),
              "{ <x,1>, <y,2> }");
    // A text value is itself a sequence of characters.
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::map<int, std::string>{{1, "ab"}}), "{ <1,{ a, b }> }");
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::map<int, std::vector<int>>{{1, {2, 3}}, {4, {}}}),
              "{ <1,{ 2, 3 }>, <4,{  }> }");
    EXPECT_EQ(EnumerableExtensions::ToStringFull(std::map<int, int>{}), "{  }");
}

TEST(EnumerableExtensions, SwapPopAndEmpty) {
    std::vector<int> list{1, 2, 3};
    EnumerableExtensions::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_THROW(EnumerableExtensions::Swap(list, 0, 3), std::out_of_range);
    // Pop takes from the front: 3, 2, 1 gives 3 and leaves 2, 1.
    EXPECT_EQ(EnumerableExtensions::Pop(list), 3);
    EXPECT_EQ(list, (std::vector<int>{2, 1}));
    EXPECT_FALSE(EnumerableExtensions::Empty(list));
    EnumerableExtensions::Pop(list);
    EnumerableExtensions::Pop(list);
    EXPECT_TRUE(EnumerableExtensions::Empty(list));
    EXPECT_EQ(EnumerableExtensions::Pop(list), std::nullopt);
}

TEST(EnumerableExtensions, PickRandomReachesEveryElement) {
    const std::vector<std::string> list{"a", "b", "c", "d"};
    std::map<std::string, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[EnumerableExtensions::PickRandom(list)];
    ASSERT_EQ(counts.size(), 4u);
    // 4000 draws over four values average 1000 each with a standard deviation of about 27, so a
    // margin of 150 hardly ever fails by chance.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, 1000, 150) << value;
    EXPECT_THROW(EnumerableExtensions::PickRandom(std::vector<int>{}), std::out_of_range);
}

}  // namespace
