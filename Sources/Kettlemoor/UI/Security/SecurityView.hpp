#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class SecurityCenter;

// The security check page: the protections of the machine and the login items of the last scan,
// with a button that scans again. Without a report it scans when it first comes on screen.
class SecurityView {
public:
    SecurityView(SecurityCenter& center, std::function<void()> onBack);
    SecurityView(const SecurityView&) = delete;
    SecurityView& operator=(const SecurityView&) = delete;

    viewkit::View body();
    viewkit::View summary(const SecurityReport& report) const;
    viewkit::View protectionRow(const ProtectionRow& row) const;
    viewkit::View launchRow(const LaunchItem& item) const;
    viewkit::View footer();

    static std::string symbol(SecurityLevel level);
    static viewkit::Color color(SecurityLevel level);

    // After a change of the centre; hosts rebuild on it.
    platform::Signal<> changed;

private:
    viewkit::View report(const SecurityReport& report) const;

    SecurityCenter& center_;
    std::function<void()> onBack_;
    std::string home_;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace kettlemoor
