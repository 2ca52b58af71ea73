/*
 * Collects the subcommands in one list sorted by name, which each registering constructor extends
 * and the tool's main reads.
 */
#include "tools/glyphwell-tool/ToolCommand.h"

#include <algorithm>
#include <iostream>

namespace glwtool {

namespace {
std::vector<ToolCommandInfo>& registry() {
    // A function-local static is built on first use, so constructors that run during static
    // initialisation can register in whatever order their files come.
    static std::vector<ToolCommandInfo> commands;
    return commands;
}
}  // namespace

ToolCommand::ToolCommand(std::string name, std::string usage, std::string summary, ToolMain main) {
    auto& commands = registry();
    commands.push_back({std::move(name), std::move(usage), std::move(summary), std::move(main)});
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommandInfo& a, const ToolCommandInfo& b) { return a.name < b.name; });
}

const std::vector<ToolCommandInfo>& toolCommands() { return registry(); }

int fail(const std::string& command, const std::string& message) {
    std::cerr << "glyphwell-tool: " << command << ": " << message << "\n";
    return 1;
}

}  // namespace glwtool
