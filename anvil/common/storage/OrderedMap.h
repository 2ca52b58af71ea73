// A text-keyed map that remembers insertion order. Stored documents list their members in the order
// they were first added, and readers of those documents (diffs, support engineers) rely on it.
// Lookups are hashed; erasing is linear, which suits maps that are mostly read and added to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quenlit::Anvil::Common::Utilities::Storage {

template <typename V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool contains(std::string_view key) const { return find(key) != nullptr; }

    const V* find(std::string_view key) const {
        const auto it = _index.find(std::string(key));
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    V* find(std::string_view key) {
        const auto it = _index.find(std::string(key));
        return it == _index.end() ? nullptr : &_entries[it->second].second;
    }

    // The value under `key`, added at the end (value-initialised) when the key is new.
    V& operator[](std::string_view key) {
        std::string owned(key);
        const auto it = _index.find(owned);
        if (it != _index.end()) return _entries[it->second].second;
        _index.emplace(owned, _entries.size());
        _entries.emplace_back(std::move(owned), V{});
        return _entries.back().second;
    }

    // Sets `key` to `value`; a replaced key keeps its place.
    void set(std::string_view key, V value) { (*this)[key] = std::move(value); }

    // Removes the key; the others keep their order. False when the key was not there.
    bool erase(std::string_view key) {
        const auto it = _index.find(std::string(key));
        if (it == _index.end()) return false;
        const std::size_t position = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < _entries.size(); ++i) _index[_entries[i].first] = i;
        return true;
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Storage
