#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Kettlemoor/Mail/MailPreset.hpp"

namespace kettlemoor {

// The page the dashboard popover shows; editor carries a character id, preview a name.
struct DashboardPage {
    enum class Kind : std::uint8_t { main, dog, customize, settings, cleaner, security, creator, pet, assistant, editor, preview };
    Kind kind = Kind::main;
    std::string payload;

    friend bool operator==(const DashboardPage&, const DashboardPage&) = default;
};

// What the dashboard popover shows again when it reopens soon after closing: the page, the
// row to scroll to and the half-filled add-account form. Lives for the process, never stored.
struct PopoverMemory {
    struct MailDraft {
        bool adding = false;
        MailPreset preset = MailPreset::gmail;
        std::string user;
        std::string host;
        std::string port = "993";  // compared as typed: "0993" is another draft

        friend bool operator==(const MailDraft&, const MailDraft&) = default;
    };

    static constexpr double plainKeep = 120;

    DashboardPage page;
    bool assistantSettings = false;
    std::optional<std::string> anchor;
    MailDraft mailDraft;
    std::optional<double> closedAt;  // seconds since 1970
    double keepFor = plainKeep;

    static PopoverMemory& shared();

    // The page to show on opening at now: the remembered one when the popover closed less than
    // keepFor seconds ago, else the main page with the whole memory fresh again. Either way the
    // close is forgotten and keepFor is back to two minutes.
    DashboardPage reopen(double now);
    // Keeps the memory at least that long after the next close.
    void keepAtLeast(double seconds);
};

}  // namespace kettlemoor
