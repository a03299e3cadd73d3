#pragma once

#include <filesystem>

namespace kettlemoor {
struct BrowserService;
}

// The browser module's entry points, looked up by these names when the program loads it.
extern "C" {
// The program version the module was built with; the program loads only its own.
const char* kettlemoor_browser_version();
// Fills the service with the module's browser.
void kettlemoor_browser_fill(kettlemoor::BrowserService* service);
}

// The agent's browser lives in a module of its own (Qt WebEngine and all it loads), so that the
// program pays nothing for it until the agent first needs a page.
namespace kettlemoor::BrowserModule {

// <program folder>/../lib/kettlemoor/kettlemoor-browser.so when that exists (installed), else
// kettlemoor-browser.so beside the program (the build tree).
std::filesystem::path file();

// When the module is there, fills the program's BrowserService with stand-ins that load it at
// their first call: --agent-browse's at once, an off-screen browser's at its first operation.
// With now, before the application object, it is loaded at once, the way the engine likes best.
void offer(bool now);

}  // namespace kettlemoor::BrowserModule
