#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/UI/Drift/DriftSection.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;

// The day record's card on the desktop settings page: the record's switch, tab reading, how other
// videos count, the own-AI choice, the tray ring, how long the record is kept, the criteria memo,
// the CSV export and clearing. It keeps no state; every control reads and writes the guard.
class DaySection {
public:
    DaySection(DriftCenter& center, const AppSettings& settings, double now);
    DaySection(const DaySection&) = delete;
    DaySection& operator=(const DaySection&) = delete;

    viewkit::View body();

    // The lines under the AI picker: what is sent where, and why nothing is sent.
    struct AILines {
        std::string first;
        std::optional<std::string> warning;
        friend bool operator==(const AILines&, const AILines&) = default;
    };
    // agreed: the user agreed to send to the AI connected now (not to one chosen before).
    static AILines aiLines(bool dayAI, bool agreed, const std::optional<DriftOwnAI>& ai,
                           const std::optional<std::string>& failure);

private:
    viewkit::View header() const;
    viewkit::View options();
    viewkit::View memoEditor();
    viewkit::View row(const std::string& title, std::vector<viewkit::View> content) const;
    double scale() const;
    std::optional<viewkit::Color> tint() const;

    DriftCenter& center_;
    const AppSettings& settings_;
    double now_;
    DriftSection pieces_;  // the guard card's row and switch
};

}  // namespace kettlemoor
