// `glyphwell-tool store` when the disk fails under it: a write that cannot land names its cause in
// the one error line and leaves the store as it was; a store that cannot be read is named and left
// alone. Failures are injected through the file layer, since the suite may run as root.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/FileFaults.h"
#include "tests/harness/Harness.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

namespace fs = std::filesystem;
using engine::FileFaults;
using engine::FileStep;

// Runs the tool's store command inside the test process and checks its exit code and stderr while
// one step of the file work is made to fail. The helper looks the command up by name in the tool's
// table and returns both results together. Each row of the table gives a command, the step to
// break, the error number to break it with and the words the error line must contain. The test
// first fills a store with no fault in force, then runs the row's command under the fault and
// compares the file with its earlier bytes.
struct Result {
    int code;
    std::string error;  // stderr
};

Result store(std::vector<std::string> args) {
    for (const auto& command : glwtool::toolCommands())
        if (command.name == "store") {
            // The capture must be open before the command runs and is closed by reading it back;
            // only one stderr capture can be open at a time.
            testing::internal::CaptureStderr();
            const int code = command.main(args);
            return {code, testing::internal::GetCapturedStderr()};
        }
    ADD_FAILURE() << "no store command";
    // No test expects -1, so a missing command also fails the caller's check of the code.
    return {-1, {}};
}

// Binary mode keeps the bytes as they are, so the comparison is exact. A file that cannot be
// opened reads as empty.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct DiskFault {
    const char* name;
    std::vector<std::string> args;  // before --data-dir
    FileStep step;
    int error;
    const char* says;
};
class StoreCommandOnAFailingDisk : public ::testing::TestWithParam<DiskFault> {};

TEST_P(StoreCommandOnAFailingDisk, NamesTheCauseInOneLineAndChangesNothing) {
    glwtest::TempDir dir;
    const std::string data = dir.path().string();
    // Done before any fault is in force, so that there is stored content to lose.
    ASSERT_EQ(store({"set", "settings", "data", "{\"_music\":false}", "--data-dir", data}).code, 0);
    const std::string before = readAll(dir.path() / "preferences.json");

    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--data-dir", data});
    Result result;
    {
        // The fault lasts only as long as this object, so it is lifted at the closing brace,
        // before the checks look at the file and folder.
        FileFaults::Scope faults(FileFaults::failing(GetParam().step, "preferences.json", GetParam().error));
        result = store(args);
    }
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(std::count(result.error.begin(), result.error.end(), '\n'), 1) << result.error;
    EXPECT_NE(result.error.find("preferences.json"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().says), std::string::npos) << result.error;
    // The cause must not arrive as a second, nested error prefix inside the line.
    EXPECT_EQ(result.error.find("refused: ERROR"), std::string::npos) << result.error;
    EXPECT_EQ(readAll(dir.path() / "preferences.json"), before);
    // Counts the folder's entries: preferences.json must be the only one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "nothing set aside, no temporary file left";
}

// The two Create rows differ only in their error number, so the wording has to follow the number.
// EACCES appears at both Create and Open: when opening the existing store fails, the line must say
// that it cannot be read, even though the command was a set.
INSTANTIATE_TEST_SUITE_P(
    Faults, StoreCommandOnAFailingDisk,
    ::testing::Values(
        DiskFault{"SetOnAFullDisk",
                  {"set", "settings", "data", "{}"},
                  FileStep::Write,
                  ENOSPC,
                  "no space left on the device"},
        DiskFault{"SetInAReadOnlyFolder",
                  {"set", "settings", "data", "{}"},
                  FileStep::Create,
                  EROFS,
                  "read-only file system"},
        DiskFault{"SetInAnUnwritableFolder",
                  {"set", "settings", "data", "{}"},
                  FileStep::Create,
                  EACCES,
                  "permission denied"},
        DiskFault{"SetOverAStoreThatCannotBeRead",
                  {"set", "settings", "data", "{}"},
                  FileStep::Open,
                  EACCES,
                  "cannot be read: permission denied"},
        DiskFault{"DumpAStoreThatCannotBeRead", {"dump"}, FileStep::Read, EIO, "an input/output error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
