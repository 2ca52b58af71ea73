/*
 * Picks one folder path from the command line or the environment, and separately creates it on
 * disk. Resolving only builds a path and does not check that it exists, so ensureFolder has to
 * succeed before files are written there. The argc/argv overload just gathers its arguments and
 * hands them to the span one, which holds the order of preference.
 */
#include "engine/DataFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/SafeFile.h"

namespace engine {

std::optional<std::string> processEnvironment(std::string_view name) {
    // A string_view need not end in a null character, which getenv requires, hence the temporary
    // string.
    const char* v = std::getenv(std::string(name).c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::filesystem::path> resolveDataFolder(std::span<const std::string_view> args,
                                                       const EnvironmentLookup& env) {
    constexpr std::string_view flag = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == flag) {
            // A flag without a value ends the search here instead of falling back to the
            // environment.
            if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
            return std::filesystem::path(std::string(args[i + 1]));
        }
        // "--data-dir=/tmp/x" yields "/tmp/x", while "--data-dirs" fails the '=' test and is
        // passed over.
        if (a.size() > flag.size() && a.substr(0, flag.size()) == flag && a[flag.size()] == '=') {
            std::string_view v = a.substr(flag.size() + 1);
            if (v.empty()) return std::nullopt;
            return std::filesystem::path(std::string(v));
        }
    }
    if (env) {
        if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
            return std::filesystem::path(*xdg) / "glyphwell";
        if (auto home = env("HOME"); home && !home->empty())
            return std::filesystem::path(*home) / ".local" / "share" / "glyphwell";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> resolveDataFolder(int argc, const char* const* argv,
                                                       const EnvironmentLookup& env) {
    std::vector<std::string_view> args;
    for (int i = 0; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    return resolveDataFolder(std::span<const std::string_view>(args), env);
}

bool ensureFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Parents first, each made 0700 as the base-directory rules ask of the data home; mkdir's mode
    // is only narrowed by the umask, never widened.
    std::filesystem::path partial;
    for (const auto& element : folder) {
        partial /= element;
        // For "/a/b" this tries "/", "/a", then "/a/b". EEXIST also comes back for a plain file,
        // so the type is checked after the loop.
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = SafeFile::describeError(errno);
            return false;
        }
    }
    struct stat made {};
    if (::stat(folder.c_str(), &made) != 0) {
        if (error) *error = SafeFile::describeError(errno);  // there, but out of reach
        return false;
    }
    if (!S_ISDIR(made.st_mode)) {
        if (error) *error = "not a folder";
        return false;
    }
    return true;
}

}  // namespace engine
