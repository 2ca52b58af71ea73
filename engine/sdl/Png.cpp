/*
 * Saves pictures as PNG and decodes image data back into RGBA pictures through SDL_image. Saving
 * encodes into a string through a custom SDL stream first, and the finished bytes then go to the
 * atomic file writer, so a failed encode does not reach the disk. Both loading paths, from a file
 * and from memory, wrap their bytes in a read-only SDL stream and share one conversion step.
 * Failures come back as text, not as exceptions.
 */
#include "engine/sdl/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <limits>
#include <system_error>

#include "engine/SafeFile.h"

namespace engine::sdl {

namespace {

struct MemoryTarget {
    // Borrowed: the string must outlive the stream, and closing the stream leaves it in place.
    std::string* bytes;
    // May lie past the end of the string after a seek; the next write then fills the gap with zero
    // bytes.
    std::size_t position;
};

// An SDL stream that writes into a string (SDL2 has no growable memory stream of its own).
SDL_RWops* memoryWriter(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Owned by the stream and deleted in its close callback, so the stream must be ended with a
    // close, not with SDL_FreeRW alone.
    rw->hidden.unknown.data1 = new MemoryTarget{&bytes, 0};
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<MemoryTarget*>(self->hidden.unknown.data1)->bytes->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto* target = static_cast<MemoryTarget*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_CUR   ? static_cast<Sint64>(target->position)
                            : whence == RW_SEEK_END ? static_cast<Sint64>(target->bytes->size())
                                                    : 0;
        // SDL_SetError returns -1, which is the failure value of a seek; the position stays as it
        // was.
        if (base + offset < 0) return SDL_SetError("png: seek before the start");
        target->position = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(target->position);
    };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) -> std::size_t {
        auto* target = static_cast<MemoryTarget*>(self->hidden.unknown.data1);
        const std::size_t n = size * count;
        // Grows but never shrinks: with 100 bytes held and the position at 90, writing 20 gives
        // 110, while writing 5 there overwrites in place and keeps 100.
        if (target->bytes->size() < target->position + n) target->bytes->resize(target->position + n);
        std::memcpy(target->bytes->data() + target->position, data, n);
        target->position += n;
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        delete static_cast<MemoryTarget*>(self->hidden.unknown.data1);
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

std::string savePng(const imaging::Picture& picture, const std::filesystem::path& path) {
    if (!picture.valid() || picture.empty()) return "png: nothing to write (empty picture)";
    // The surface borrows the picture's pixels instead of copying them, so the picture must stay
    // alive until SDL_FreeSurface, which leaves such pixels alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(picture.pixels.data()), picture.width, picture.height, picture.channels * 8,
        static_cast<int>(picture.stride()),
        picture.channels == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!surface) return std::string("png: ") + SDL_GetError();
    // Encoded in memory, then written the way every file of ours is: a fresh temporary file and a
    // rename, never through a link or over a device (a screenshot path is the player's to choose).
    std::string bytes;
    SDL_RWops* out = memoryWriter(bytes);
    // The final 1 makes SDL_image close the stream, which also frees the MemoryTarget.
    const int rc = out ? IMG_SavePNG_RW(surface, out, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) return "png: cannot encode " + path.string() + ": " + IMG_GetError();
    std::string error;
    if (!writeFileAtomically(path, bytes, &error)) return "png: cannot write " + path.string() + ": " + error;
    return {};
}

namespace {

// Takes ownership of `loaded` and converts it to an RGBA picture; `what` names the source in errors.
imaging::Picture toRgbaPicture(SDL_Surface* loaded, const std::string& what, std::string& error) {
    if (!loaded) {
        error = "cannot read " + what + ": " + IMG_GetError();
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Released before the result is checked, so the failure return does not leak it.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = "cannot convert " + what + ": " + SDL_GetError();
        return {};
    }
    imaging::Picture p = imaging::Picture::blank(rgba->w, rgba->h, 4);
    // Copied row by row because SDL's pitch and the picture's stride need not be equal.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(p.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, p.stride());
    SDL_FreeSurface(rgba);
    return p;
}

}  // namespace

imaging::Picture loadPicture(const std::filesystem::path& path, std::string& error) {
    error.clear();
    const FileRead read = SafeFile::read(path, kPictureFile);
    if (!read.ok()) {
        error = "picture " + path.string() + " " + read.reason;
        return {};
    }
    if (read.bytes.empty()) {
        error = "picture " + path.string() + " is empty";
        return {};
    }
    SDL_RWops* source = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
    // The stream only points into read.bytes; that is enough because the decoded surface has its
    // own pixels by the time this returns.
    return toRgbaPicture(IMG_Load_RW(source, 1), path.string(), error);
}

imaging::Picture decodePicture(std::span<const std::uint8_t> bytes, std::string& error) {
    error.clear();
    // SDL_RWFromConstMem takes its length as an int, so a larger size could not be passed on
    // correctly.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "cannot read the picture: no data or too much";
        return {};
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return toRgbaPicture(IMG_Load_RW(source, 1), "the picture", error);
}

}  // namespace engine::sdl
