/*
 * Answers yes-or-no and category questions about a word by lookup in separate reviewed lists,
 * keeping no state of its own here.
 */
#include "tools/levelgen/GridExclusions.h"

#include "tools/levelgen/ReviewedList.h"

namespace glwlevelgen {

bool isUnfitForGrid(std::string_view word) {
    return unfitList().contains(word) || keptOutList().contains(word);
}

std::string_view unfitCategory(std::string_view word) {
    const std::string_view category = unfitList().categoryOf(word);
    // A word on both lists reports its unfit category; an empty one there falls through to the
    // kept-out list.
    return category.empty() ? keptOutList().categoryOf(word) : category;
}

bool isKeptOut(std::string_view word) {
    return keptOutList().contains(word);
}

bool isNotAWord(std::string_view word) {
    return notWordsList().contains(word);
}

bool isEverydayClipping(std::string_view word) {
    return clippingsList().contains(word);
}

bool isLookAlike(std::string_view word) {
    return lookAlikeList().contains(word);
}

}  // namespace glwlevelgen
