#include "Kettlemoor/Mail/InboxSettings.hpp"

#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"

namespace kettlemoor {
namespace {

using Kind = InboxItem::Kind;

// Texts kept as an array in ascending order; anything but an array of texts reads as none.
Setting<std::set<std::string>>::Codec sortedTexts() {
    return {
        [](const platform::SettingsStore& store, std::string_view key) {
            const auto value = store.value(key);
            const auto* array = value ? value->get<platform::SettingsValue::Array>() : nullptr;
            std::set<std::string> texts;
            if (!array) return texts;
            for (const auto& element : *array) {
                const auto* text = element.get<std::string>();
                if (!text) return std::set<std::string>{};
                texts.insert(*text);
            }
            return texts;
        },
        [](platform::SettingsStore& store, std::string_view key, const std::set<std::string>& texts) {
            store.set(key, platform::SettingsValue::Array(texts.begin(), texts.end()));
        },
    };
}

}  // namespace

InboxSettings::InboxSettings(std::shared_ptr<platform::SettingsStore> defaults, InboxMemory& memory)
    : defaults_(std::move(defaults)), memory_(memory),
      messages_(*defaults_, "assistant.inbox.messages", codec::strictSwitch(false), willChange),
      messagesPreview_(*defaults_, "assistant.inbox.messagesPreview", codec::strictSwitch(false), willChange),
      notifications_(*defaults_, "assistant.inbox.notifications", codec::strictSwitch(false), willChange),
      notificationsPreview_(*defaults_, "assistant.inbox.notificationsPreview", codec::strictSwitch(false), willChange),
      mailSubject_(*defaults_, "assistant.inbox.mailSubject", codec::strictSwitch(false), willChange),
      offApps_(*defaults_, "assistant.inbox.offApps", sortedTexts(), willChange) {}

InboxSettings& InboxSettings::shared() {
    static InboxSettings settings(AppDefaults::store(), InboxMemory::shared());
    return settings;
}

void InboxSettings::setMessages(bool on) {
    messages_.set(on);
    if (!on) {
        defaults_->remove("assistant.inbox.messagesCursor");
        memory_.forget(Kind::message, false);
    }
    messagesSwitched.emit(on);
}

void InboxSettings::setMessagesPreview(bool on) {
    messagesPreview_.set(on);
    if (!on) memory_.forget(Kind::message, true);
}

void InboxSettings::setNotifications(bool on) {
    notifications_.set(on);
    if (!on) {
        defaults_->remove("assistant.inbox.notificationsCursor");
        memory_.forget(Kind::notification, false);
    }
    notificationsSwitched.emit(on);
}

void InboxSettings::setNotificationsPreview(bool on) {
    notificationsPreview_.set(on);
    if (!on) memory_.forget(Kind::notification, true);
}

void InboxSettings::setMailSubject(bool on) {
    mailSubject_.set(on);
    if (!on) memory_.forget(Kind::mail, true);
}

bool InboxSettings::hadAccess() const { return defaults_->boolean("assistant.inbox.hadAccess").value_or(false); }

void InboxSettings::setOffApps(std::set<std::string> apps) { offApps_.set(std::move(apps)); }

}  // namespace kettlemoor
