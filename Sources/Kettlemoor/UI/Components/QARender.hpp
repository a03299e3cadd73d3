#pragma once

namespace kettlemoor {

// What the screenshot renderer tells the pages while it draws them.
struct QARender {
    // Set while a page is rendered at its full length: its scroll area may then grow to 5,000
    // points instead of stopping at its on-screen cap.
    static inline bool fullHeight = false;
};

}  // namespace kettlemoor
