#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "TabHost/NativeFrame.hpp"
#include "TabHost/TabExtension.hpp"

namespace tabhost {

// The host's work: every message of the extension goes to the program as one line of JSON over
// its socket, and every line of the program goes to the extension as a frame. The program may
// start after the browser, or restart: the host then tries its socket again every `retry`, and
// messages of the extension meanwhile are dropped. The first line the program gets says which
// browser process this host serves.
class TabHostRelay {
public:
    TabHostRelay(int fromBrowser, int toBrowser, std::filesystem::path socket, TabExtension::Family family,
                 pid_t browser, std::chrono::milliseconds retry);
    ~TabHostRelay();
    TabHostRelay(const TabHostRelay&) = delete;
    TabHostRelay& operator=(const TabHostRelay&) = delete;

    // Relays until the browser closes its end (0), or sends a damaged frame or a message that is
    // not a JSON object nested at most tessel::jsondepth::limit deep (1); either way the
    // program's connection is closed. A line of the program that is no such object is dropped.
    int run();

private:
    void connectProgram();
    void dropProgram();
    bool fromBrowser();
    void fromProgram();

    int fromBrowser_;
    int toBrowser_;
    std::filesystem::path socket_;
    std::string hello_;
    std::chrono::milliseconds retry_;
    int program_ = -1;
    std::chrono::steady_clock::time_point nextTry_{};
    NativeFrameReader frames_;
    std::string lines_;
    bool browserEnded_ = false;
};

}  // namespace tabhost
