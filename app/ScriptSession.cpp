/*
 * Runs a script file against the built scene and turns the outcome into an exit code. Load must
 * succeed before Start: it checks the text and keeps it, and Start parses that text again and uses
 * the steps without another check. The runner then lives on a scene object, and this class only
 * keeps a pointer to it for the later questions.
 */
#include "ScriptSession.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/Scene.h"
#include "game/autoplay/ScriptRunner.h"

namespace glyphwell::app {

using Quenlit::Glyphwell::Autoplay::ScriptRunner;

bool ScriptSession::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + file;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    _text = text.str();
    _file = file;
    std::string problem;
    if (!ScriptRunner::Parse(_text, problem)) {
        error = file + ":" + problem;
        return false;
    }
    return true;
}

void ScriptSession::Start(engine::Engine& engine, std::function<std::string(const std::string&)> shots,
                          std::function<std::string(int, int)> sizer) {
    std::string problem;
    auto steps = ScriptRunner::Parse(_text, problem);
    engine::GameObject* holder = engine.scene().createObject("Script");
    // The holder has to outlive scene changes, or the script would end at the first one.
    holder->setDontDestroyOnLoad(true);
    _runner = holder->addComponent<ScriptRunner>(std::move(*steps));
    _runner->shotWriter = std::move(shots);
    _runner->windowSizer = std::move(sizer);
    _runner->onFinished = [&engine](const ScriptRunner&) { engine.application().quit(); };
}

bool ScriptSession::WaitingOnNetwork() const {
    return _runner != nullptr && _runner->WaitingOnNetwork();
}

bool ScriptSession::Finished() const {
    return _runner != nullptr && _runner->Finished();
}

// A script that was never started counts as failed. Finished is asked before Passed, so a run cut
// short, for example by --frames, gets its own message.
int ScriptSession::Finish() const {
    if (_runner == nullptr) return 1;
    if (!_runner->Finished()) {
        std::cerr << "glyphwell: " << _file << ": the run ended before the script did" << std::endl;
        return 1;
    }
    if (!_runner->Passed()) {
        std::cerr << "glyphwell: " << _file << ":" << _runner->Failure() << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace glyphwell::app
