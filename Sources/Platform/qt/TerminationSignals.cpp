#include "Platform/qt/TerminationSignals.hpp"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace platform {
namespace {

int pipeFds[2] = {-1, -1};
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What each signal did before the handler came, given back when it goes.
struct sigaction before[std::size(handledSignals)] = {};

sigset_t handledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : handledSignals) sigaddset(&set, s);
    return set;
}

extern "C" void onTerminationSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const auto written = ::write(pipeFds[1], &byte, 1);
    errno = saved;
}

}  // namespace

void TerminationSignals::hold() {
    const sigset_t set = handledSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void TerminationSignals::release() {
    const sigset_t set = handledSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal) : onSignal_(std::move(onSignal)) {
    if (pipeFds[0] != -1) throw std::logic_error("TerminationSignals is already installed");
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create the signal pipe");
    notifier_ = std::make_unique<QSocketNotifier>(pipeFds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { drain(); });

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(handledSignals); ++i) {
        sigaction(handledSignals[i], nullptr, &before[i]);
        // A hang-up the program was started with ignored (under nohup) stays ignored; an interrupt
        // ignored at the start (what a script's shell does to what it runs in the background) is
        // still taken.
        if (handledSignals[i] != SIGHUP || before[i].sa_handler != SIG_IGN) sigaction(handledSignals[i], &action, nullptr);
    }
    // A signal held until now comes to the handler here, or goes if it is ignored.
    release();
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < std::size(handledSignals); ++i) sigaction(handledSignals[i], &before[i], nullptr);
    notifier_.reset();
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TerminationSignals::drain() {
    unsigned char byte = 0;
    while (::read(pipeFds[0], &byte, 1) == 1) onSignal_(byte);
}

}  // namespace platform
