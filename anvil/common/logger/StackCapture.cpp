#include "anvil/common/logger/StackCapture.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#if defined(__GNUC__) && !defined(__clang__) && __has_include(<backtrace.h>)
#include <backtrace.h>
#define GLW_HAVE_LIBBACKTRACE 1
#else
#include <dlfcn.h>
#include <execinfo.h>
#define GLW_HAVE_LIBBACKTRACE 0
#endif

namespace Quenlit::Anvil::Common::Utilities::Logger {

namespace {

std::string demangle(const char* name) {
    if (name == nullptr) return {};
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                    &std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The logger's operations that write messages of their own ("LOGGER: addSink: ..."): for those
// lines they are the caller of the level operation, so their frame is the first one shown.
bool isLoggingOperation(std::string_view name) {
    std::string typeName, methodName;
    splitQualifiedName(name, typeName, methodName);
    if (!typeName.empty() && typeName != "Log") return false;
    for (const char* op : {"initialize", "addSink", "removeSink", "setLogLevel", "enableStackTrace",
                           "enableImmediateMode", "enableSingleLineMode"})
        if (methodName == op) return true;
    return false;
}

// Frames of the logger and of this capture are not the caller's business. Inlined frames carry only
// their short name, so the logger's own files identify them too.
bool isLoggerFrame(std::string_view name, std::string_view file) {
    if (isLoggingOperation(name)) return false;
    for (const char* own : {"/anvil/common/logger/Log.h", "/anvil/common/logger/Log.cpp",
                            "/anvil/common/logger/StackCapture.cpp"})
        if (file.ends_with(own)) return true;
    return name.starts_with("Quenlit::Anvil::Common::Utilities::Logger::Log::") ||
           name.starts_with("Quenlit::Anvil::Common::Utilities::Logger::captureCallerStack") ||
           name.find("Quenlit::Anvil::Common::Utilities::Logger::(anonymous namespace)") !=
               std::string_view::npos;
}

struct Collector {
    std::vector<StackFrame> frames;
    bool pastLogger = false;
};

void addFrame(Collector& c, std::string name, const char* file, int line) {
    if (!c.pastLogger) {
        if (name.empty() || isLoggerFrame(name, file != nullptr ? file : "")) return;
        c.pastLogger = true;
    }
    StackFrame frame;
    if (!name.empty()) {
        frame.hasMethod = true;
        splitQualifiedName(name, frame.typeName, frame.methodName);
    }
    if (file != nullptr) frame.file = file;
    frame.line = line;
    c.frames.push_back(std::move(frame));
}

#if GLW_HAVE_LIBBACKTRACE
void onError(void*, const char*, int) {}  // missing debug information just means fewer details

backtrace_state* sharedState() {
    // Created once; libbacktrace keeps the parsed debug information in it for later captures.
    static backtrace_state* state = backtrace_create_state(nullptr, /*threaded=*/1, onError, nullptr);
    return state;
}

void onSymbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
    if (symbol != nullptr) *static_cast<std::string*>(data) = demangle(symbol);
}

int onFrame(void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
    auto& c = *static_cast<Collector*>(data);
    std::string name = demangle(function);
    if (!name.empty() && name.find("::") == std::string::npos) {
        // Debug information names some functions without their scope; the symbol table has the
        // qualified name of the function that owns this address (not of an inlined one).
        std::string symbol;
        backtrace_syminfo(sharedState(), pc, onSymbol, onError, &symbol);
        std::string symbolType, symbolMethod;
        splitQualifiedName(symbol, symbolType, symbolMethod);
        if (symbolMethod == name || symbolMethod.starts_with(name + "<")) name = symbol;
    }
    addFrame(c, std::move(name), file, line);
    return c.frames.size() >= 64 ? 1 : 0;  // enough context for any diagnosis
}
#endif

}  // namespace

void splitQualifiedName(std::string_view name, std::string& typeName, std::string& methodName) {
    // Cut the parameter list: the last top-level '(' ... ')' group.
    std::size_t end = name.size();
    if (name.ends_with(" const")) end -= 6;
    if (end > 0 && name[end - 1] == ')') {
        int depth = 0;
        for (std::size_t i = end; i-- > 0;) {
            if (name[i] == ')') ++depth;
            if (name[i] == '(' && --depth == 0) {
                end = i;
                break;
            }
        }
    }
    const std::string_view qualified = name.substr(0, end);
    // The last "::" outside template brackets separates the method from its scope.
    int angle = 0;
    std::size_t methodStart = 0;
    std::size_t scopeEnd = std::string_view::npos;
    for (std::size_t i = 0; i + 1 < qualified.size(); ++i) {
        const char ch = qualified[i];
        if (ch == '<' || ch == '(' || ch == '{') ++angle;
        if (ch == '>' || ch == ')' || ch == '}') --angle;
        if (angle == 0 && ch == ':' && qualified[i + 1] == ':') {
            scopeEnd = i;
            methodStart = i + 2;
            ++i;
        }
    }
    methodName = std::string(qualified.substr(methodStart));
    typeName.clear();
    if (scopeEnd == std::string_view::npos) return;
    const std::string_view scope = qualified.substr(0, scopeEnd);
    angle = 0;
    std::size_t typeStart = 0;
    for (std::size_t i = 0; i + 1 < scope.size(); ++i) {
        const char ch = scope[i];
        if (ch == '<' || ch == '(' || ch == '{') ++angle;
        if (ch == '>' || ch == ')' || ch == '}') --angle;
        if (angle == 0 && ch == ':' && scope[i + 1] == ':') {
            typeStart = i + 2;
            ++i;
        }
    }
    typeName = std::string(scope.substr(typeStart));
}

std::vector<StackFrame> captureCallerStack() {
    Collector c;
#if GLW_HAVE_LIBBACKTRACE
    if (backtrace_state* state = sharedState()) backtrace_full(state, 0, onFrame, onError, &c);
#else
    void* addresses[64];
    const int count = ::backtrace(addresses, 64);
    for (int i = 0; i < count; ++i) {
        Dl_info info{};
        const char* symbol = (dladdr(addresses[i], &info) != 0) ? info.dli_sname : nullptr;
        addFrame(c, demangle(symbol), nullptr, 0);
    }
#endif
    return std::move(c.frames);
}

}  // namespace Quenlit::Anvil::Common::Utilities::Logger
