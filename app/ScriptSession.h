// "--script FILE": reads the steps, puts the script runner on the scene, and turns its result into
// the exit code (0 every step passed; 1 a step failed, named by its line, or the script could not
// be read or did not finish).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "AppOptions.h"
#include "engine/Engine.h"

namespace Quenlit::Glyphwell::Autoplay {
class ScriptRunner;
}

namespace glyphwell::app {

class ScriptSession {
  public:
    // Reads and parses the file; false with the reason when it cannot.
    bool Load(const std::string& file, std::string& error);
    // After the scene is built. `shots` writes a picture of the drawn frame and `sizer` resizes the
    // window (both empty headless).
    void Start(engine::Engine& engine, std::function<std::string(const std::string&)> shots,
               std::function<std::string(int, int)> sizer = {});
    // A headless run keeps game time at real pace while a step waits on the network.
    bool WaitingOnNetwork() const;
    bool Finished() const;
    // After the loop: prints the failure and gives the exit code.
    int Finish() const;

  private:
    std::string _file;
    std::string _text;
    Quenlit::Glyphwell::Autoplay::ScriptRunner* _runner = nullptr;
};

}  // namespace glyphwell::app
