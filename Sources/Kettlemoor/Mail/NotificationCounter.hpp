#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Clock.hpp"

namespace kettlemoor {

class NotificationsDB;

// Counts the notifications the desktop's programs send: the sender of each one is cleaned and
// queued, and what is queued goes into the store in one transaction per burst, on background
// work that runs only while something waits. note() may be called from any thread.
class NotificationCounter {
public:
    static constexpr std::size_t maxSender = 100;  // characters of a sender that are kept
    using Background = std::function<void(std::function<void()>)>;

    NotificationCounter(NotificationsDB& db, const platform::Clock& clock, Background background);
    // Waits until what was noted is stored.
    ~NotificationCounter();
    NotificationCounter(const NotificationCounter&) = delete;
    NotificationCounter& operator=(const NotificationCounter&) = delete;

    // One notification, by the desktop entry it names (when it names one) or its app name.
    void note(std::string_view appName, std::optional<std::string_view> desktopEntry);
    // Blocks until everything noted so far is in the store.
    void flush();

    // Who sent a notification: the desktop entry it names, else its app name, trimmed and cut to
    // maxSender characters; empty (the unknown sender) when nothing is left, when the
    // text is not UTF-8 or when it holds control or format characters.
    static std::string sender(std::string_view appName, std::optional<std::string_view> desktopEntry);

private:
    void drain();

    NotificationsDB& db_;
    const platform::Clock& clock_;
    Background background_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::string> queued_;
    bool draining_ = false;
};

}  // namespace kettlemoor
