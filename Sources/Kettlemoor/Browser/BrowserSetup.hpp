#pragma once

namespace kettlemoor::BrowserSetup {

// Before the application object: the web engine's process flags (no sandbox when running as
// root, where it refuses to start otherwise) and the shared GL contexts it needs. Then fills the
// program's BrowserService with this library's browser.
void install();

}  // namespace kettlemoor::BrowserSetup
