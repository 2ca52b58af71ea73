// Fonts by name and pixel size for the desktop backend (SDL2_ttf). Font files are read once into
// memory (through SafeFile: regular files within the font size limit, links only inside their
// folder); a TTF_Font is opened per pixel size on demand and kept (a bounded number of sizes).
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
    // `fontsDir`, each with a fallback font for the symbols it lacks (DejaVu Sans: stars, check
    // marks, arrows, notes). Needs TTF_Init to have succeeded (the backend's context does it).
    explicit FontLibrary(std::filesystem::path fontsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds or replaces a name; files are relative to the fonts folder or absolute. An empty
    // fallback means none.
    void registerFont(std::string name, std::filesystem::path file, std::filesystem::path fallback = {});

    // Loads the default font's file. Returns an error line ("missing font file ...", "font file ...
    // is a FIFO, not a regular file") when it cannot.
    std::optional<std::string> check();

    // The font for `name` (unknown names fall back to "default") at `pixelSize` (clamped to
    // 1..1024), or null when its file is missing or unreadable; that is reported on the console once
    // per file.
    _TTF_Font* font(std::string_view name, int pixelSize);
    // The fallback font of `name` at `pixelSize`, or null (none registered, or its file missing:
    // then symbols show as the primary font's blank box, with one console message).
    _TTF_Font* fallbackFont(std::string_view name, int pixelSize);

    // Closes every open size (a new window scale needs other sizes); they open again on demand.
    void closeAll();
    std::size_t openCount() const { return m_open.size(); }

    const std::filesystem::path& fontsDir() const { return m_dir; }

  private:
    struct FileData {
        std::string bytes;
        bool failed = false;
        std::string problem;  // why it failed, after "font file <path>" or alone
    };
    const std::string* fileBytes(const std::filesystem::path& path);
    struct Files {
        std::filesystem::path primary, fallback;
    };
    const Files* resolve(std::string_view name) const;
    _TTF_Font* open(const std::filesystem::path& path, int pixelSize);

    std::filesystem::path m_dir;
    std::map<std::string, Files, std::less<>> m_names;
    std::map<std::filesystem::path, FileData> m_files;
    struct Open {
        std::filesystem::path path;
        int size;
        _TTF_Font* font;
    };
    std::list<Open> m_open;  // most recently used first
};

}  // namespace engine::sdl
