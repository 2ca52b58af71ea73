// Texts from outside (cloud profiles, Graph API answers, configuration colours) go through these
// helpers: each gives a result or its documented refusal, never a crash.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "anvil/common/extensions/StringsExtensions.h"
#include "anvil/common/logger/Log.h"
#include "anvil/common/utilities/Helpers.h"

using namespace Quenlit::Anvil::Common;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        // No sinks and a mask without WARNING: the refusals are not the point here.
        Utilities::Logger::Log::setLogLevel(Utilities::Logger::LogLevel::ERROR);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string decoded = Utilities::Helpers::decodeUnicode(text);
    if (decoded.size() > text.size() * 2) std::abort();  // 6 escape bytes never give more than 4

    try {
        (void)Extensions::StringsExtensions::ToColor(text);
    } catch (const std::invalid_argument&) {
    }

    const std::string plain = Utilities::Helpers::decompressString(text);
    for (char c : plain)
        if (static_cast<unsigned char>(c) >= 0x80) std::abort();
    if (Utilities::Helpers::decompressString(Utilities::Helpers::compressString(plain)) != plain)
        std::abort();
    Utilities::Logger::Log::Flush();
    return 0;
}
