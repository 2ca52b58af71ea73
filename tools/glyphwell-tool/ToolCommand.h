// The maintainers' command-line tool: each subcommand registers itself here.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace glwtool {

// A subcommand gets its arguments after its own name (argv of "glyphwell-tool sfmt 1 2" is {"1","2"}).
// It reads stdin and writes stdout; it returns the process exit code. On failure it prints one line
// "glyphwell-tool: <command>: <what is wrong>" to stderr (use fail()) and returns non-zero.
using ToolMain = std::function<int(const std::vector<std::string>& args)>;

struct ToolCommand {
    // Registration happens at static-initialisation time, one object per Cmd*.cpp file. `usage` is
    // what follows the name ("DIR" for "icon DIR"): the help prints the name in front of it.
    ToolCommand(std::string name, std::string usage, std::string summary, ToolMain main);
};

struct ToolCommandInfo {
    std::string name;
    std::string usage;
    std::string summary;
    ToolMain main;
};

const std::vector<ToolCommandInfo>& toolCommands();

// Prints "glyphwell-tool: <command>: <message>" to stderr and returns 1.
int fail(const std::string& command, const std::string& message);

}  // namespace glwtool
