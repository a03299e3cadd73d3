#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

#include "TabHost/TabExtension.hpp"

namespace kettlemoor {

// Carries the guard's requests (DriftScript) to the browsers' extensions and hands back their
// replies. Each browser's extension reaches the program through a native-messaging host that
// connects to this runner's socket, in a folder only this user can enter, and says which browser
// process it serves.
//
// A run ends once: with the extension's reply, or, when no extension of that browser is
// connected, its connection ends or the time limit passes, with the empty reply, not denied.
// Completions come on the main thread.
class DriftTabRunner {
public:
    using Family = tabhost::TabExtension::Family;
    struct Result {
        std::string out;
        bool denied = false;  // the browser would not show the extension the tab's address
    };
    static constexpr double limitSeconds = 60;

    explicit DriftTabRunner(std::filesystem::path socket, double limit = limitSeconds);
    ~DriftTabRunner();
    DriftTabRunner(const DriftTabRunner&) = delete;
    DriftTabRunner& operator=(const DriftTabRunner&) = delete;

    // Takes the socket; false when its folder is not this user's alone or another program
    // answers on it. A socket left behind by a program that ended is replaced.
    bool listen();
    // Lets go of the socket and of every host; runs under way end empty.
    void close();
    bool listening() const;

    // Whether an extension answers for the browser: the host of that browser process, else the
    // only host of its family.
    bool reaches(Family family, pid_t browser) const;
    void run(Family family, pid_t browser, const std::string& request, std::function<void(Result)> done);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kettlemoor
