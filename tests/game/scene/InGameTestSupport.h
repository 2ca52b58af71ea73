// The in-game screen built by its scene builder on a headless harness, with a level opened through
// the level session, as the game's --level shortcut does (without the network start-up).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "anvil/common/core/ProcessState.h"
#include "game/controller/LevelSession.h"
#include "game/scene/InGameScene.h"
#include "tests/game/support/PlayerSupport.h"
#include "tests/harness/Harness.h"

namespace glwtest {

class InGameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Quenlit::Anvil::Common::Core::resetProcessState();
        harness = std::make_unique<Harness>();
        ASSERT_TRUE(Quenlit::Glyphwell::LevelSession::EnsureConfiguration());
        signInOfflineWithCoins(200);
        screen = Quenlit::Glyphwell::Scene::InGameScene::Build(harness->engine(), look);
        session = screen.root->addComponent<Quenlit::Glyphwell::LevelSession>(screen);
    }
    void TearDown() override {
        harness.reset();
        Quenlit::Anvil::Common::Core::resetProcessState();
    }
    void open(int level) {
        std::string error;
        ASSERT_TRUE(session->Open(level, error)) << error;
        harness->step(2);
    }

    Quenlit::Glyphwell::Scene::InGameLook look;
    std::unique_ptr<Harness> harness;
    Quenlit::Glyphwell::Scene::InGameSceneObjects screen;
    Quenlit::Glyphwell::LevelSession* session = nullptr;
};

}  // namespace glwtest
