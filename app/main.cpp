// glyphwell: the game. The desktop backend and the game's scenes are wired in here.
#include <iostream>
#include <string>

#include "glw/BuildSettings.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << "glyphwell " << glw::build::kVersion << "\nusage: glyphwell [options]\n";
            return 0;
        }
    }
    std::cerr << "glyphwell: the desktop backend is not built yet\n";
    return 1;
}
