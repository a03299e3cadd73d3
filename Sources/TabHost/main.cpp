// The native-messaging host the browsers start for our extension: it relays between the
// extension and the running program.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "TabHost/TabExtension.hpp"
#include "TabHost/TabHostRelay.hpp"

int main(int argc, char** argv) {
    using tabhost::TabExtension;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto family = TabExtension::caller(arguments);
    if (!family) {
        std::cerr << "kettlemoor-tab-host: refused: the caller is not Kettlemoor's extension\n";
        return 1;
    }
    const auto socket = TabExtension::socketPath();
    if (!socket) {
        std::cerr << "kettlemoor-tab-host: XDG_RUNTIME_DIR is not set\n";
        return 1;
    }
    // A closed pipe is an error of write(), not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    tabhost::TabHostRelay relay(STDIN_FILENO, STDOUT_FILENO, *socket, *family, ::getppid(), std::chrono::seconds(2));
    return relay.run();
}
