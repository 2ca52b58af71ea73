/*
 * Answers blocklist queries by passing each one on to the shared list that blockedList() returns.
 */
#include "tools/levelgen/Blocklist.h"

#include <vector>

#include "tools/levelgen/ReviewedList.h"

namespace glwlevelgen {

bool isBlocked(std::string_view word) {
    return blockedList().contains(word);
}

std::string_view blockedCategory(std::string_view word) {
    return blockedList().categoryOf(word);
}

std::span<const std::string_view> blockedWords() {
    // Built on the first call and kept until the program ends, so the returned span outlives this
    // function.
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> out;
        for (const auto& entry : blockedList().entries()) out.push_back(entry.word);
        return out;
    }();
    return words;
}

}  // namespace glwlevelgen
