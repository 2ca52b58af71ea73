// A least-recently-used cache of SDL textures with a byte budget. The renderer keeps one per kind
// of thing it rasterises (shape masks, text lines, pictures), so steady frames reuse textures and
// nothing is rasterised twice while it stays on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

struct SDL_Texture;

namespace engine::sdl {

// Destroys an SDL texture (defined where SDL is included).
void destroyTexture(SDL_Texture* texture);

struct CachedTexture {
    SDL_Texture* texture = nullptr;  // may be null: remembers that the thing could not be made
    int width = 0;
    int height = 0;
    // Extra data the maker wants back with the texture (text lines keep their ascent here).
    int extra = 0;
};

template <typename Key, typename Hash = std::hash<Key>>
class TextureCache {
  public:
    explicit TextureCache(std::size_t budgetBytes) : m_budget(budgetBytes) {}
    ~TextureCache() { clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached entry for `key`, or the one `make()` returns (stored, counted as a miss).
    template <typename Make>
    const CachedTexture& get(const Key& key, Make&& make) {
        auto it = m_index.find(key);
        if (it != m_index.end()) {
            ++m_hits;
            m_order.splice(m_order.begin(), m_order, it->second);
            return it->second->second;
        }
        ++m_misses;
        m_order.emplace_front(key, make());
        m_index.emplace(key, m_order.begin());
        m_bytes += bytesOf(m_order.front().second);
        trim();
        return m_order.front().second;
    }

    void clear() {
        for (auto& entry : m_order) destroyTexture(entry.second.texture);
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }

    std::size_t size() const { return m_order.size(); }
    std::size_t bytes() const { return m_bytes; }
    std::uint64_t hits() const { return m_hits; }
    std::uint64_t misses() const { return m_misses; }

  private:
    static std::size_t bytesOf(const CachedTexture& t) {
        return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    }
    // Keeps the newest entry even when it alone is over budget: it is about to be drawn.
    void trim() {
        while (m_bytes > m_budget && m_order.size() > 1) {
            auto& last = m_order.back();
            m_bytes -= bytesOf(last.second);
            destroyTexture(last.second.texture);
            m_index.erase(last.first);
            m_order.pop_back();
        }
    }

    using Entry = std::pair<Key, CachedTexture>;
    std::list<Entry> m_order;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> m_index;
    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_hits = 0, m_misses = 0;
};

}  // namespace engine::sdl
