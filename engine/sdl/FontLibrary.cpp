/*
 * Turns a font name and pixel size into an open SDL_ttf font through three steps: name to file
 * paths, path to bytes in memory, and bytes plus size to a font handle. Bytes are kept until the
 * library is destroyed, while handles sit in a bounded list that drops the least recently used.
 * Failures are remembered per file, so a bad file costs one attempt and one console message. A
 * handle stays valid only until it is evicted or closeAll() runs, so fetch it again rather than
 * storing it.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/Console.h"
#include "engine/SafeFile.h"

namespace engine::sdl {
namespace {
// Text sizes change during scale animations; a few dozen open sizes cover that without growing.
constexpr std::size_t kMaxOpenFonts = 48;
}  // namespace

FontLibrary::FontLibrary(std::filesystem::path fontsDir) : m_dir(std::move(fontsDir)) {
    registerFont("default", "Quicksand-Medium.ttf", "DejaVuSans.ttf");
    registerFont("medium", "Quicksand-Medium.ttf", "DejaVuSans.ttf");
    registerFont("regular", "Quicksand-Regular.ttf", "DejaVuSans.ttf");
    registerFont("bold", "Quicksand-Bold.ttf", "DejaVuSans-Bold.ttf");
    registerFont("icons", "MaterialIcons-Regular.ttf", "");
}

FontLibrary::~FontLibrary() {
    closeAll();
}

// Leaves the file bytes in place, so reopening a size needs no disk read.
void FontLibrary::closeAll() {
    for (Open& o : m_open) TTF_CloseFont(o.font);
    m_open.clear();
}

void FontLibrary::registerFont(std::string name, std::filesystem::path file, std::filesystem::path fallback) {
    Files& f = m_names[std::move(name)];
    f.primary = file.is_absolute() ? file : m_dir / file;
    // An empty fallback must stay empty: joined to the folder it would become a non-empty path,
    // and fallbackFont() would try to open the folder.
    f.fallback = fallback.empty() || fallback.is_absolute() ? fallback : m_dir / fallback;
}

const FontLibrary::Files* FontLibrary::resolve(std::string_view name) const {
    auto it = m_names.find(name);
    if (it == m_names.end()) it = m_names.find(std::string_view("default"));
    return it == m_names.end() ? nullptr : &it->second;
}

const std::string* FontLibrary::fileBytes(const std::filesystem::path& path) {
    // The entry is made before reading and stays after a failure, so later calls skip the read and
    // return the stored outcome.
    auto [it, inserted] = m_files.try_emplace(path);
    FileData& data = it->second;
    if (inserted) {
        FileRead read = SafeFile::read(path, kFontFile);
        if (read.ok() && !read.bytes.empty()) {
            data.bytes = std::move(read.bytes);
        } else {
            data.failed = true;
            data.problem = read.missing()
                               ? "missing font file " + path.string()
                               : "font file " + path.string() + " " + (read.ok() ? "is empty" : read.reason);
            Console::error("FONT: " + data.problem);
        }
    }
    return data.failed ? nullptr : &data.bytes;
}

std::optional<std::string> FontLibrary::check() {
    const Files* files = resolve("default");
    if (!files) return std::string("no default font");
    const std::filesystem::path& path = files->primary;
    if (!fileBytes(path)) return m_files[path].problem;
    // Readable bytes may still not be a font, so one size is opened as proof.
    if (!font("default", 16)) return "unreadable font file " + path.string();
    return std::nullopt;
}

TTF_Font* FontLibrary::font(std::string_view name, int pixelSize) {
    const Files* files = resolve(name);
    return files ? open(files->primary, pixelSize) : nullptr;
}

TTF_Font* FontLibrary::fallbackFont(std::string_view name, int pixelSize) {
    const Files* files = resolve(name);
    return files && !files->fallback.empty() ? open(files->fallback, pixelSize) : nullptr;
}

TTF_Font* FontLibrary::open(const std::filesystem::path& path, int pixelSize) {
    // Clamping comes before the lookup, so sizes 0 and -5 both share the entry for 1.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        // Matching by path, not name, lets "default" and "medium" share one handle at the same
        // size.
        if (it->size == pixelSize && it->path == path) {
            if (it != m_open.begin()) m_open.splice(m_open.begin(), m_open, it);
            return m_open.front().font;
        }
    }
    const std::string* bytes = fileBytes(path);
    if (!bytes) return nullptr;
    // The memory stays owned by m_files for the library's lifetime, which outlives every font.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f) {
        FileData& data = m_files[path];
        if (!data.failed) Console::error("FONT: cannot open " + path.string() + ": " + TTF_GetError());
        // From here fileBytes() returns null for this path, so no other size of it is tried.
        data.failed = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    m_open.push_front(Open{path, pixelSize, f});
    // The 49th font pushes out the one at the back; the new one is at the front and survives.
    if (m_open.size() > kMaxOpenFonts) {
        TTF_CloseFont(m_open.back().font);
        m_open.pop_back();
    }
    return f;
}

}  // namespace engine::sdl
