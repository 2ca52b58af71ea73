// Flushes the logger once per frame, after every component's frame update (late update), so all
// lines of a frame reach the sinks together and in order.
#pragma once

#include "anvil/common/core/SingletonBehaviour.h"

namespace Quenlit::Anvil::Common::Utilities::Logger {

class LogHandler : public Core::SingletonBehaviour<LogHandler> {
  protected:
    void lateUpdate() override;
};

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
