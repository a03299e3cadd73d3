#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class AssistantSettings;

// The guard's speech-bubble card: its header, the line for the card's kind in the persona's
// speech level, the hint while the cat's paw is up, and the buttons that answer the guard.
class DriftCardView {
public:
    // The live card shows center.card(); screenshots pass a preview kind and flags instead.
    explicit DriftCardView(DriftCenter& center, std::optional<DriftCardKind> preview = std::nullopt,
                           bool previewSnooze = false, bool previewPaw = false);
    DriftCardView(DriftCenter& center, const AppSettings& settings, const AssistantSettings& assistant,
                  std::optional<DriftCardKind> preview = std::nullopt, bool previewSnooze = false,
                  bool previewPaw = false);
    DriftCardView(const DriftCardView&) = delete;
    DriftCardView& operator=(const DriftCardView&) = delete;

    viewkit::View body();

    // The card's line for the kind, localised as a whole with its values in place.
    static std::string line(const DriftCardKind& kind, bool polite);

    // The buttons' actions.
    void goBack();
    void keepWatching();
    void setSnoozing(bool on);
    bool snoozing() const { return snoozing_; }

    // After a change of the view's own state; the host rebuilds on it.
    platform::Signal<> changed;

private:
    viewkit::View card(const DriftCardKind& kind, bool dark);
    viewkit::View buttons(const DriftCardKind& kind, bool dark);
    bool polite() const;

    DriftCenter& center_;
    const AppSettings& settings_;
    const AssistantSettings& assistant_;
    std::optional<DriftCardKind> preview_;
    bool previewSnooze_;
    bool previewPaw_;
    bool snoozing_ = false;
};

}  // namespace kettlemoor
