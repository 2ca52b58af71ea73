/*
 * Looks for the assets relative to the running executable, then falls back to the folder fixed at
 * build time, which is returned without a check that it exists.
 */
#include "AssetsLocation.h"

#include <system_error>

#include "glw/BuildSettings.h"

namespace glyphwell::app {

std::filesystem::path locateAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 != nullptr) exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    if (!exe.empty()) {
        const fs::path installed = (exe.parent_path() / glw::build::kAssetsFromExecutable).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed;
    }
    return fs::path(glw::build::kAssetsDir);
}

}  // namespace glyphwell::app
