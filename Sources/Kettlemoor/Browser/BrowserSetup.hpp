#pragma once

namespace kettlemoor {
struct BrowserService;
}

namespace kettlemoor::BrowserSetup {

// The web engine's process flags (no sandbox when running as root, where it refuses to start
// otherwise), its quiet start-up log and, when there is no application object yet, the shared GL
// contexts its drawing wants; then this library's browser in the service. Before the engine's
// first page.
void fill(BrowserService& service);

// fill() of the program's BrowserService, for a program linked with this library.
void install();

}  // namespace kettlemoor::BrowserSetup
