#include "Kettlemoor/Agent/Browsing/BrowserModule.hpp"

#include <functional>
#include <iostream>
#include <string>
#include <system_error>

#include <QGuiApplication>
#include <QOpenGLContext>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Browsing/DeferredBrowsing.hpp"
#include "Kettlemoor/Services/Apps/ShippedVersion.hpp"
#include "Platform/LateModule.hpp"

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

platform::LateModule& module() {
    static platform::LateModule browser(fileName, "kettlemoor_browser", std::string(shippedVersion()));
    return browser;
}

// Loads the module once, on the main thread; it stays loaded for the rest of the run, as Qt
// WebEngine cannot be unloaded.
const Loaded& loaded() {
    static const Loaded loadedModule = [] {
        Loaded result;
        shareGLContext();
        auto* fill = module().entry<decltype(kettlemoor_browser_fill)>("fill");
        if (!fill) {
            result.failure = module().failure();
            if (result.failure.empty()) result.failure = module().file().string() + ": no browser module";
            return result;
        }
        fill(&result.service);
        return result;
    }();
    return loadedModule;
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

std::filesystem::path file() { return module().file(); }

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
