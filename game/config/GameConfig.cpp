#include "game/config/GameConfig.h"

#include <mutex>

#include "glw/BuildSettings.h"

namespace Quenlit::Glyphwell {

namespace {
// The configuration is read and replaced on the main thread only; the mutex just keeps a stray reader
// on another thread from seeing a torn shared_ptr.
std::mutex s_configMutex;
std::shared_ptr<const GameConfig> m_Config;
std::string s_contentUrl = glw::build::kContentUrl;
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

std::string GameConfig::ConfigUrl() {
    std::lock_guard lock(s_configMutex);
    std::string base = s_contentUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + CONFIG_PATH;
}

void GameConfig::SetContentUrl(std::string baseUrl) {
    std::lock_guard lock(s_configMutex);
    s_contentUrl = std::move(baseUrl);
}

}  // namespace Quenlit::Glyphwell
