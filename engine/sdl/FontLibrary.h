// Fonts by name and pixel size for the desktop backend (SDL2_ttf). Font files are read once into
// memory; a TTF_Font is opened per pixel size on demand and kept (a bounded number of sizes).
#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine::sdl {

class FontLibrary {
  public:
    // The standard names ("default", "medium", "regular", "bold") map to the bundled files in
    // `fontsDir`. Needs TTF_Init to have succeeded (the backend's context does it).
    explicit FontLibrary(std::filesystem::path fontsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds or replaces a name; `file` is relative to the fonts folder or absolute.
    void registerFont(std::string name, std::filesystem::path file);

    // Loads the default font's file. Returns an error line ("missing font file ...") when it cannot.
    std::optional<std::string> check();

    // The font for `name` (unknown names fall back to "default") at `pixelSize` (clamped to
    // 1..1024), or null when its file is missing or unreadable; that is reported on the console once
    // per file.
    _TTF_Font* font(std::string_view name, int pixelSize);

    const std::filesystem::path& fontsDir() const { return m_dir; }

  private:
    struct FileData {
        std::vector<std::uint8_t> bytes;
        bool failed = false;
    };
    const std::vector<std::uint8_t>* fileBytes(const std::filesystem::path& path);
    std::filesystem::path resolve(std::string_view name) const;

    std::filesystem::path m_dir;
    std::map<std::string, std::filesystem::path, std::less<>> m_names;
    std::map<std::filesystem::path, FileData> m_files;
    struct Open {
        std::filesystem::path path;
        int size;
        _TTF_Font* font;
    };
    std::list<Open> m_open;  // most recently used first
};

}  // namespace engine::sdl
