#include "game/config/GameConfig.h"

#include <mutex>

#include "glw/BuildSettings.h"

namespace Quenlit::Glyphwell {

namespace {
// The configuration is read and replaced on the main thread; the mutex only keeps a stray reader on
// another thread from seeing a torn shared_ptr.
std::mutex s_configMutex;
std::shared_ptr<const GameConfig> m_Config;
}  // namespace

GameConfig::GameData::GameData()
    : PrivacyPolicyLink(std::string(glw::build::kContentUrl) + GameConfigLinks::PRIVACY_POLICY_PATH) {}

std::shared_ptr<const GameConfig> GameConfig::Config() {
    std::lock_guard lock(s_configMutex);
    return m_Config;
}

void GameConfig::SetConfig(std::shared_ptr<const GameConfig> config) {
    std::lock_guard lock(s_configMutex);
    m_Config = std::move(config);
}

}  // namespace Quenlit::Glyphwell
