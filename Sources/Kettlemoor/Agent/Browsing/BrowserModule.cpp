#include "Kettlemoor/Agent/Browsing/BrowserModule.hpp"

#include <dlfcn.h>

#include <functional>
#include <iostream>
#include <string>
#include <system_error>

#include <QGuiApplication>
#include <QOpenGLContext>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Browsing/DeferredBrowsing.hpp"
#include "Kettlemoor/Updates/Release/ShippedVersion.hpp"

// Qt's own; the engine reads it back through QOpenGLContext::globalShareContext().
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace kettlemoor::BrowserModule {

namespace {

const char* const fileName = "kettlemoor-browser.so";

struct Loaded {
    BrowserService service;
    std::string failure;
};

// Qt WebEngine draws through a GL context shared with the application's, which Qt makes with the
// application object only when asked to then (loading GL in every run). Loaded later, the engine
// finds none and fails at its first page: this one is made for it before it loads. Where the
// display has no GL it stays invalid, and the engine draws in software.
void shareGLContext() {
    if (!qGuiApp || QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext(qGuiApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

template <class Function>
Function* entry(void* handle, const char* name) {
    return reinterpret_cast<Function*>(::dlsym(handle, name));
}

// Loads the module once, on the main thread; it stays loaded for the rest of the run, as Qt
// WebEngine cannot be unloaded. A module of another version (left behind by an update of the
// program alone) would call code that is no longer there: it is left uncalled.
const Loaded& loaded() {
    static const Loaded module = [] {
        Loaded result;
        const auto path = file();
        shareGLContext();
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* reason = ::dlerror();
            result.failure = reason ? reason : path.string();
            return result;
        }
        auto* version = entry<decltype(kettlemoor_browser_version)>(handle, "kettlemoor_browser_version");
        auto* fill = entry<decltype(kettlemoor_browser_fill)>(handle, "kettlemoor_browser_fill");
        if (!version || !fill) {
            result.failure = path.string() + ": no browser module";
            return result;
        }
        if (version() != shippedVersion()) {
            result.failure = path.string() + ": version " + version() + ", not " + std::string(shippedVersion());
            return result;
        }
        fill(&result.service);
        return result;
    }();
    return module;
}

// A browser that loads the module at its first operation and takes the one `make` asks of it.
std::unique_ptr<AgentBrowsing> deferred(std::function<std::unique_ptr<AgentBrowsing>(const BrowserService&)> make) {
    return std::make_unique<DeferredBrowsing>(
        [make = std::move(make)] {
            const auto& module = loaded();
            if (!module.service.offscreen) throw BrowserError::load(module.failure);
            return make(module.service);
        },
        platform::MainQueue::shared());
}

}  // namespace

std::filesystem::path file() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    const auto folder = error ? std::filesystem::current_path(error) : program.parent_path();
    const auto installed = folder / ".." / "lib" / "kettlemoor" / fileName;
    if (std::filesystem::exists(installed, error)) return installed.lexically_normal();
    return folder / fileName;
}

void offer(bool now) {
    std::error_code error;
    if (!std::filesystem::exists(file(), error)) return;
    if (now) loaded();
    auto& service = BrowserService::shared();
    service.probe = [](const Arguments& arguments) {
        const auto& module = loaded();
        if (!module.service.probe) {
            std::cerr << "브라우저를 불러오지 못했어요: " << module.failure << "\n";
            return 1;
        }
        return module.service.probe(arguments);
    };
    service.offscreen = [] { return deferred([](const BrowserService& module) { return module.offscreen(); }); };
    service.onscreen = [](const std::string& name) {
        return deferred([name](const BrowserService& module) { return module.onscreen(name); });
    };
}

}  // namespace kettlemoor::BrowserModule
