#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Drift/Tabs/DriftTabHosts.hpp"

namespace kettlemoor {

// Where the guard's tab extension stands in this user's browsers, one place per profile: the
// Firefox profiles of profiles.ini and Chromium's profile folders. Firefox ESR keeps an unsigned
// add-on in the profile's extensions folder while the profile's signature setting is off, so there
// the extension can be put to last; release Firefox drops it at every restart, and Chromium keeps
// an unpacked extension the user loaded once. Nothing here changes a profile but install().
struct DriftExtensionPlaces {
    enum class Browser { firefox, firefoxEsr, chromium };
    enum class State {
        inPlace,       // the browser has it on
        added,         // put in place; the browser takes it at its next start, once the user allows it
        canInstall,    // install() puts it there to last
        signatureOn,   // the user's own prefs keep the signature check on, and they are left alone
        prefsUnwritable,  // the setting would go into a user.js that leads where nothing can be written
        sessionOnly,   // this Firefox takes it for one session only (about:debugging)
        loadUnpacked,  // Chromium: the user loads the folder once in developer mode
    };
    struct Place {
        Browser browser;
        std::string profile;  // the profile's name
        std::filesystem::path folder;
        State state;
        friend bool operator==(const Place&, const Place&) = default;
    };
    // Which Firefox programs this machine has.
    struct Programs {
        bool firefox = false;
        bool firefoxEsr = false;
        static Programs here();  // on PATH
    };

    static std::vector<Place> find(const DriftTabHosts::Homes& homes, const Programs& programs);
    // Puts the extension from its folder (manifest.json, background.js) into a Firefox ESR profile
    // as an add-on package and turns the signature check off in the profile's user.js, unless the
    // user set that pref: from then on the profile takes every unsigned add-on, which the row
    // says before the press. A user.js that is a link stays one and the file it leads to gets the
    // line. False, with why, when the place takes no install, its user.js exists but cannot be
    // read or the line could not be written where it leads (then nothing is changed: no package
    // stays behind), or the package could not be written. Chromium's "System Profile" and "Guest
    // Profile" are no places.
    static bool install(const Place& place, const std::filesystem::path& extension, std::string& why);

    static std::string name(Browser browser);
    static constexpr std::string_view signaturePref = "xpinstall.signatures.required";
};

}  // namespace kettlemoor
