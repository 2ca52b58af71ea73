// The game's whole path from a level file to the board on screen: the level reader, the loader, the
// in-game screen laying out the grid, the wheel and the preview, and the answer check filling the
// lines. Any bytes must either be refused with an error (the level does not open) or give a board
// that builds, takes its words and runs its animations without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "anvil/common/core/ProcessState.h"
#include "engine/Engine.h"
#include "game/board/WordRegion.h"
#include "game/controller/LevelSession.h"
#include "game/level/GameLevelLoader.h"
#include "game/scene/InGameScene.h"

using namespace Quenlit::Glyphwell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Quenlit::Anvil::Common::Core::resetProcessState();
    {
        engine::Engine engine;
        if (!LevelSession::EnsureConfiguration()) std::abort();  // the built-in configuration must read
        GameLevelLoader::Instance()->SetTextSource(
            [&text](std::string_view) -> std::optional<std::string> { return text; });
        Scene::InGameSceneObjects objects = Scene::InGameScene::Build(engine);
        auto* session = objects.root->addComponent<LevelSession>(objects);
        std::string error;
        if (session->Open(1, error)) {
            engine.step(1.0 / 60);
            // Every grid word typed, then time for the flights, pulses and the banner.
            if (const auto* words = GameLevelLoader::Instance()->GetWords(1))
                for (const std::string& word : *words) objects.grid->CheckAnswer(word, {});
            for (int frame = 0; frame < 90; ++frame) engine.step(1.0 / 60);
        } else if (error.empty()) {
            std::abort();  // a refused level says why
        }
    }
    Quenlit::Anvil::Common::Core::resetProcessState();
    return 0;
}
