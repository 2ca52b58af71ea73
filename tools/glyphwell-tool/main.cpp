// glyphwell-tool: the maintainers' command line. Subcommands register themselves (see ToolCommand.h).
#include <iostream>
#include <string>
#include <vector>

#include "glw/BuildSettings.h"
#include "tools/glyphwell-tool/ToolCommand.h"

namespace {

void printHelp(std::ostream& out) {
    out << "glyphwell-tool " << glw::build::kVersion << ": maintainers' tool for Glyphwell\n\n"
        << "usage: glyphwell-tool <command> [arguments]\n\ncommands:\n";
    for (const auto& command : glwtool::toolCommands()) {
        out << "  " << command.name;
        if (!command.usage.empty()) out << " " << command.usage;
        out << "\n      " << command.summary << "\n";
    }
    out << "  help\n      this list\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Drops the program name, so that args starts with the command. This needs argc to be at least
    // 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp(std::cerr);
        // A missing command is a usage error: help goes to stderr with exit code 2, whereas
        // requested help goes to stdout with 0.
        return 2;
    }
    // A copy, because the erase below shifts the arguments while the name is still needed for the
    // error message.
    const std::string name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(std::cout);
        return 0;
    }
    for (const auto& command : glwtool::toolCommands()) {
        if (command.name == name) {
            args.erase(args.begin());
            try {
                return command.main(args);
            } catch (const std::exception& e) {
                // An exception derived from std::exception ends as the usual one-line message and
                // exit code 1.
                return glwtool::fail(name, e.what());
            }
        }
    }
    return glwtool::fail(name, "unknown command (see glyphwell-tool --help)");
}
