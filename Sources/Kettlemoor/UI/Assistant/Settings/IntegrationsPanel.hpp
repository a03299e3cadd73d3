#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageState.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The integrations panel, "연동": calendar and reminder alerts behind their access step, the
// Evolution mail switch, the inbox rows, pushes to the phone and the say address. Every source starts off; a switch that
// needs access ends up on only when access is there, else a note says what to do. Main thread.
class IntegrationsPanel {
public:
    IntegrationsPanel(std::shared_ptr<SettingsPageState> state, const AppSettings& settings)
        : state_(std::move(state)), settings_(settings) {}

    viewkit::View body() const;

    // The switch of calendar or reminder alerts. Turning it on asks for access first and sets
    // the setting on only when no note came back; an answer that arrives after a later change of
    // the same switch is dropped, so the user's last choice stands.
    viewkit::Binding<bool> permissionBinding(CalendarEntity type) const;
    // The Evolution mail switch. Turning it on sets the setting at once and looks at Evolution's
    // unread mail once: a store closed to the user turns it off again, no usable answer leaves it
    // on, each with its note. As above, only the answer to the latest change counts.
    viewkit::Binding<bool> mailBinding() const;

private:
    viewkit::View noticeRow() const;
    viewkit::View calendarRows() const;
    viewkit::View mailRows() const;

    std::shared_ptr<SettingsPageState> state_;
    const AppSettings& settings_;
};

}  // namespace kettlemoor
