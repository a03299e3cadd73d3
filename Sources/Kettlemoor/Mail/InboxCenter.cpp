#include "Kettlemoor/Mail/InboxCenter.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Inbox/InboxReport.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Kettlemoor/Mail/NotificationWatch.hpp"
#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

const std::vector<std::string> InboxCenter::sampleApps{"com.kakao.KakaoTalkMac", "com.tinyspeck.slackmacgap"};

InboxCenter::InboxCenter(InboxSettings& settings, MailAccounts& accounts, InboxMemory& memory,
                         const platform::Clock& clock, Hooks hooks, Probes probes)
    : settings_(settings), accounts_(accounts), memory_(memory), clock_(clock), hooks_(std::move(hooks)),
      probes_(std::move(probes)) {}

InboxCenter& InboxCenter::shared() {
    static InboxCenter center(
        InboxSettings::shared(), MailAccounts::shared(), InboxMemory::shared(), platform::MainQueue::shared().clock(),
        Hooks{
            .muted = [] { return SpeechBubbleCenter::shared().isMuted() || DriftX11Desk::shared().screenMaybeShared(); },
            .polite =
                [] {
                    const auto persona = AssistantModel::persona(AppSettings::shared(), AssistantSettings::shared());
                    return persona.style == tessel::PersonaStyle::polite;
                },
            .mailSwitch = [] { return AppDefaults::store()->boolean("assistant.mail").value_or(false); },
            .say =
                [](const std::string& text) {
                    SpeechBubbleCenter::Options options;
                    options.aloud = true;
                    options.repeats = true;
                    options.closable = true;
                    return SpeechBubbleCenter::shared().say(text, SpeechSource::assistant, std::move(options));
                },
        },
        Probes{
            .messages = [] { return TextWatch::shared().probe(); },
            .notifications = [] { return NotificationWatch::shared().probe(); },
            .topApps = [](int limit) { return NotificationWatch::shared().topApps(limit); },
            .background = [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); },
            .main = [](std::function<void()> work) { platform::MainQueue::shared().post(std::move(work)); },
            .sampleRun = !AppDefaults::isOwner(*AppDefaults::store()),
            .ownIDs = {"kettlemoor", "Kettlemoor", "com.marlo.kettlemoor"},
        });
    return center;
}

void InboxCenter::refresh() {
    const bool messages = settings_.messages();
    const bool notifications = settings_.notifications();
    if (!messages && !notifications) return;
    const auto known = [](bool on) { return on ? std::optional(InboxAccess::ok) : std::nullopt; };
    if (probes_.sampleRun) {
        willChange.emit();
        messagesAccess_ = known(messages);
        notificationsAccess_ = known(notifications);
        topApps_ = notifications ? sampleApps : std::vector<std::string>{};
        return;
    }
    probes_.background([this, messages, notifications] {
        std::optional<InboxAccess> message;
        std::optional<InboxAccess> notification;
        std::vector<std::string> apps;
        if (messages) message = probes_.messages();
        if (notifications) {
            notification = probes_.notifications();
            if (notification == InboxAccess::ok) apps = probes_.topApps(topAppsLimit);
        }
        probes_.main([this, message, notification, apps = std::move(apps)]() mutable {
            publish(message, notification, std::move(apps));
        });
    });
}

void InboxCenter::publish(std::optional<InboxAccess> messages, std::optional<InboxAccess> notifications,
                          std::vector<std::string> apps) {
    std::erase_if(apps, [this](const std::string& app) {
        return app.empty() || probes_.ownIDs.count(app) ||
               (app.starts_with("com.apple.") && !NotificationsDB::appleApps().count(app));
    });
    willChange.emit();
    if (messages) messagesAccess_ = messages;
    if (notifications) notificationsAccess_ = notifications;
    topApps_ = std::move(apps);
}

void InboxCenter::add(const std::vector<InboxItem>& items, Kind kind) {
    if (items.empty()) return;
    auto& held = batches_[kind].held;
    held.insert(held.end(), items.begin(), items.end());
    memory_.add(items);
}

void InboxCenter::flush() {
    const bool muted = hooks_.muted();
    const bool polite = hooks_.polite();
    const bool mailSwitch = hooks_.mailSwitch();
    const auto on = [&](Kind kind) {
        switch (kind) {
        case Kind::message: return settings_.messages();
        case Kind::mail: return mailSwitch || accounts_.anyOn();
        case Kind::notification: return settings_.notifications();
        }
        return false;
    };
    const auto previews = [&](Kind kind) {
        switch (kind) {
        case Kind::message: return settings_.messagesPreview();
        case Kind::mail: return settings_.mailSubject();
        case Kind::notification: return settings_.notificationsPreview();
        }
        return false;
    };
    const double now = clock_.now();
    for (const Kind kind : InboxItem::kinds) {
        if (!on(kind)) {
            batches_.erase(kind);
            continue;
        }
        auto items = batches_[kind].take(now, muted);
        // Mail of an account that is off (or gone), and account-less mail while the assistant's
        // mail alerts are off, is never said.
        std::erase_if(items, [&](const InboxItem& item) {
            return item.account ? !accounts_.isOn(*item.account) : kind == Kind::mail && !mailSwitch;
        });
        if (!previews(kind)) {
            for (InboxItem& item : items) item.preview.reset();
        }
        const auto line = InboxLine::line(items, polite);
        if (!line) continue;
        const std::string text = SpeechBubbleCenter::tidy(*line);
        if (text.empty() || !hooks_.say(text)) {
            // Taking them marked the kind as said, so they wait a minute before the next try.
            auto& held = batches_[kind].held;
            held.insert(held.end(), items.begin(), items.end());
        }
        return;
    }
}

void InboxCenter::forget(Kind kind, bool previewOnly, const InboxMemory::Filter& only) {
    InboxMemory::shared().forget(kind, previewOnly, only);
}

std::vector<InboxItem> InboxCenter::memory() { return memory(InboxMemory::shared(), MailAccounts::shared()); }

std::vector<InboxItem> InboxCenter::memory(const InboxMemory& memory, const MailAccounts& accounts) {
    auto items = memory.items();
    std::erase_if(items, [&](const InboxItem& item) { return item.account && !accounts.isOn(*item.account); });
    return items;
}

}  // namespace kettlemoor
