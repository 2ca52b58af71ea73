// A least-recently-used cache of SDL textures with a byte budget. The renderer keeps one per kind
// of thing it rasterises (shape masks, text lines, pictures), so steady frames reuse textures and
// nothing is rasterised twice while it stays on screen. What the frames no longer draw goes: an
// entry unused for a number of drawn frames is freed (forget), so the cache holds what the window
// shows now, not everything it ever showed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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
        if (const CachedTexture* hit = find(key)) return *hit;
        ++m_misses;
        m_order.push_front(Entry{key, make(), m_frame});
        m_index.emplace(key, m_order.begin());
        m_bytes += bytesOf(m_order.front().texture);
        trim();
        return m_order.front().texture;
    }
    // The cached entry for `key` (counted as a hit and as used this frame), or null.
    const CachedTexture* find(const Key& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return nullptr;
        ++m_hits;
        it->second->used = m_frame;
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->texture;
    }
    bool contains(const Key& key) const { return m_index.count(key) != 0; }

    // Starts the next frame: entries found or made from now on are used in it.
    void nextFrame() { ++m_frame; }
    // Frees the entries no frame has used for more than `frames` frames (the current one aside), and
    // those of at least `bigBytes` unused for more than `bigFrames` frames.
    void forget(std::uint64_t frames, std::size_t bigBytes = SIZE_MAX, std::uint64_t bigFrames = UINT64_MAX) {
        const std::uint64_t sooner = std::min(frames, bigFrames);
        // Most recently used first: walk from the oldest until the entries are too recent for either.
        for (auto it = m_order.end(); it != m_order.begin();) {
            --it;
            const std::uint64_t idle = m_frame - it->used;
            if (idle <= sooner) break;
            if (idle > frames || bytesOf(it->texture) >= bigBytes) it = drop(it);
        }
    }
    // A smaller budget frees the least recently used entries beyond it at once.
    void setBudget(std::size_t bytes) {
        m_budget = bytes;
        trim();
    }

    void clear() {
        for (auto& entry : m_order) destroyTexture(entry.texture.texture);
        m_order.clear();
        m_index.clear();
        m_bytes = 0;
    }

    std::size_t size() const { return m_order.size(); }
    std::size_t bytes() const { return m_bytes; }
    std::size_t budget() const { return m_budget; }
    std::uint64_t hits() const { return m_hits; }
    std::uint64_t misses() const { return m_misses; }

  private:
    struct Entry {
        Key key;
        CachedTexture texture;
        std::uint64_t used;  // the frame that last used it
    };
    static std::size_t bytesOf(const CachedTexture& t) {
        return static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    }
    typename std::list<Entry>::iterator drop(typename std::list<Entry>::iterator it) {
        m_bytes -= bytesOf(it->texture);
        destroyTexture(it->texture.texture);
        m_index.erase(it->key);
        return m_order.erase(it);
    }
    void dropLast() { drop(std::prev(m_order.end())); }
    // Keeps the newest entry even when it alone is over budget: it is about to be drawn.
    void trim() {
        while (m_bytes > m_budget && m_order.size() > 1) dropLast();
    }

    std::list<Entry> m_order;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> m_index;
    std::size_t m_budget;
    std::size_t m_bytes = 0;
    std::uint64_t m_frame = 0;
    std::uint64_t m_hits = 0, m_misses = 0;
};

}  // namespace engine::sdl
