// List helpers: swap, a readable dump of sequences and maps, random pick, pop and empty test.
#pragma once

#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "anvil/common/utilities/CompositeFormat.h"
#include "anvil/common/utilities/Helpers.h"

namespace Quenlit::Anvil::Common::Extensions {

namespace detail {
template <typename T>
concept Sequence = std::ranges::input_range<T>;
template <typename T>
concept Mapping = Sequence<T> && requires {
    typename T::key_type;
    typename T::mapped_type;
};

template <typename T>
std::string elementText(const T& value);
}  // namespace detail

class EnumerableExtensions {
  public:
    // Exchanges two elements; throws std::out_of_range for an index outside the list.
    template <typename T>
    static void Swap(std::vector<T>& list, std::size_t i, std::size_t j) {
        if (i >= list.size() || j >= list.size())
            throw std::out_of_range("EnumerableExtensions::Swap: index outside the list");
        std::swap(list[i], list[j]);
    }

    // "{ a, b, c }"; an empty sequence gives "{  }".
    template <detail::Sequence S>
    requires(!detail::Mapping<S>) static std::string ToStringFull(const S& sequence) {
        std::string out = "{ ";
        for (const auto& element : sequence) out += detail::elementText(element) + ", ";
        return close(out);
    }

    // "{ <key,value>, ... }"; a value that is itself a sequence (a text too) is written with the
    // sequence form, so the text "ab" shows as "{ a, b }".
    template <detail::Mapping M>
    static std::string ToStringFull(const M& map) {
        std::string out = "{ ";
        for (const auto& [key, value] : map) {
            out += "<" + detail::elementText(key) + ",";
            if constexpr (detail::Sequence<std::remove_cvref_t<decltype(value)>>) {
                out += ToStringFull(value);
            } else {
                out += detail::elementText(value);
            }
            out += ">, ";
        }
        return close(out);
    }

    // The element at an index drawn uniformly from the shared generator; throws std::out_of_range
    // for an empty list.
    template <typename T>
    static const T& PickRandom(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("EnumerableExtensions::PickRandom: empty list");
        const auto index = Utilities::Helpers::getRNG().next(static_cast<std::int32_t>(list.size()));
        return list[static_cast<std::size_t>(index)];
    }

    // Removes and returns the first element; nothing for an empty list.
    template <typename T>
    static std::optional<T> Pop(std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        T first = std::move(list.front());
        list.erase(list.begin());
        return first;
    }

    template <typename T>
    static bool Empty(const std::vector<T>& list) {
        return list.empty();
    }

  private:
    static std::string close(std::string out) {
        const auto comma = out.rfind(',');
        if (comma != std::string::npos) out.erase(comma);
        return out + " }";
    }
};

template <typename T>
std::string detail::elementText(const T& value) {
    return Utilities::format("{0}", value);
}

}  // namespace Quenlit::Anvil::Common::Extensions
