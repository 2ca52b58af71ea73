// Limits for reading JSON documents that come from outside the program (files in the data folder,
// downloads, tools' input). A document nested thousands deep costs deep recursion in the code that
// walks or prints it; none of ours nests more than a few levels, so readers refuse anything deeper
// than kMaxDocumentDepth before parsing.
#pragma once

#include <string_view>

namespace engine {

inline constexpr int kMaxDocumentDepth = 32;

// Whether the text opens more than `maxDepth` arrays or objects inside each other (brackets inside
// strings do not count). A linear scan without allocation; the text need not be valid JSON.
inline bool jsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxDocumentDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace engine
