#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/Tabs/DriftExtensionPlaces.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The guard's card on the desktop settings page: the switches of when it watches, how long drift
// must last, tab reading, the work profile, the on-device model, the focus and drift lists, the
// cat's rows, today's minutes with the day strip, clearing the log and the privacy note. Every
// control reads and writes the guard; the card's own state is the text of the add field and where
// the tab extension stands in each browser profile, read when the card is made and after an
// install.
class DriftSection {
public:
    DriftSection(DriftCenter& center, const AppSettings& settings, double now);
    DriftSection(const DriftSection&) = delete;
    DriftSection& operator=(const DriftSection&) = delete;

    viewkit::View body();

    // The add field and its two buttons: a copy of the lists with the entry added (focus or
    // drift) goes back to the guard; the buttons then empty the field.
    std::string site;
    void addSite(DriftLabel label);
    void addApp(const std::string& app);
    void remove(const std::string& entry);
    // Puts the tab extension into the profile to last; the place's row then says how it went.
    void installExtension(const DriftExtensionPlaces::Place& place);

    // After a change of the card's own state (the add field); the host rebuilds on it.
    platform::Signal<> changed;

    // The shared pieces the cat rows use too.
    viewkit::View row(const std::string& title, viewkit::View content) const;
    viewkit::View onOff(const std::string& title, viewkit::Binding<bool> isOn) const;
    viewkit::View chips(const std::string& title, const std::vector<std::string>& items,
                        std::function<void(const std::string&)> remove) const;
    viewkit::View appMenu(const std::string& title, std::function<void(const std::string&)> pick) const;

private:
    viewkit::View header() const;
    viewkit::View settingsBlock();
    viewkit::View hoursRow() const;
    viewkit::View hourPicker(const std::string& title, bool end) const;
    viewkit::View listsEditor();
    viewkit::View today() const;
    viewkit::View catRows() const;
    viewkit::View extensionRows();
    viewkit::View coatSwatch(DriftCoat coat) const;
    double scale() const;
    std::optional<viewkit::Color> tint() const;

    DriftCenter& center_;
    const AppSettings& settings_;
    double now_;
    std::vector<DriftExtensionPlaces::Place> places_;
    std::string installError_;
};

}  // namespace kettlemoor
