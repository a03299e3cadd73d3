#pragma once

#include <memory>
#include <string>

#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The rows of the integrations panel that send alerts to the phone (the service, its details,
// the events that push and a test push) and the switch that lets a shortcut or a web page make
// the character say a text. Main thread.
class PhonePushRows {
public:
    PhonePushRows(std::shared_ptr<SettingsPageState> state, const AppSettings& settings)
        : state_(std::move(state)), settings_(settings) {}

    // Shown only while pushes to the phone are on.
    viewkit::View options() const;
    viewkit::View shortcutRow() const;

    // The address a phone subscribes to: the ntfy server followed by the topic; empty without a
    // topic or when that is no valid address.
    std::string subscriptionAddress() const;
    // "테스트 알림 보내기": one push whatever events are chosen; its outcome is the result line.
    void sendTest() const;

private:
    viewkit::View ntfyBlock() const;
    // In place of the QR code and the address while there is no topic: why, and how to get one.
    viewkit::View noTopicBlock() const;
    viewkit::View pushoverBlock() const;
    viewkit::View eventRows() const;
    viewkit::View testRow() const;
    void copy(const std::string& text) const;

    std::shared_ptr<SettingsPageState> state_;
    const AppSettings& settings_;
};

}  // namespace kettlemoor
