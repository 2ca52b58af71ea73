#include "engine/Application.h"

#include "glw/BuildSettings.h"

namespace engine {

Application::Application()
    : packageIdentifier_(glw::build::kPackageId),
      version_(glw::build::kVersion),
      developmentBuild_(glw::build::kDevelopmentBuild) {}

bool Application::openURL(const std::string& url) {
    openedUrls_.push_back(url);
    return openURLHook_ ? openURLHook_(url) : false;
}

}  // namespace engine
