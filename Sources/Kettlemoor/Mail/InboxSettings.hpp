#pragma once

#include <memory>
#include <set>
#include <string>

#include "Kettlemoor/Models/Setting.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class InboxMemory;

// The user's inbox options, each read from its key when made and written on every change.
// Switching a kind or its texts off also makes the inbox memory forget them.
class InboxSettings {
public:
    InboxSettings(std::shared_ptr<platform::SettingsStore> defaults, InboxMemory& memory);
    InboxSettings(const InboxSettings&) = delete;
    InboxSettings& operator=(const InboxSettings&) = delete;

    // Over AppDefaults::store() and the program's inbox memory, made on first use.
    static InboxSettings& shared();

    bool messages() const { return messages_.get(); }
    bool messagesPreview() const { return messagesPreview_.get(); }
    bool notifications() const { return notifications_.get(); }
    bool notificationsPreview() const { return notificationsPreview_.get(); }
    bool mailSubject() const { return mailSubject_.get(); }
    // Programs whose notifications are never said; stored as a sorted array of texts.
    const std::set<std::string>& offApps() const { return offApps_.get(); }

    void setMessages(bool on);
    void setMessagesPreview(bool on);
    void setNotifications(bool on);
    void setNotificationsPreview(bool on);
    void setMailSubject(bool on);
    void setOffApps(std::set<std::string> apps);

    // Read from "assistant.inbox.hadAccess", which the program itself never writes.
    bool hadAccess() const;

    // Before every change.
    platform::Signal<> willChange;
    // After the text-message or the notification switch was set, with its new value.
    platform::Signal<bool> messagesSwitched;
    platform::Signal<bool> notificationsSwitched;

private:
    std::shared_ptr<platform::SettingsStore> defaults_;
    InboxMemory& memory_;
    Setting<bool> messages_;
    Setting<bool> messagesPreview_;
    Setting<bool> notifications_;
    Setting<bool> notificationsPreview_;
    Setting<bool> mailSubject_;
    Setting<std::set<std::string>> offApps_;
};

}  // namespace kettlemoor
