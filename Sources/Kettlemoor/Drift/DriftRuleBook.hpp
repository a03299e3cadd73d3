#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Drift/Day/DayMemo.hpp"
#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// What the guard knows before the user teaches it anything: the supported browsers, the kinds of
// distracting sites and applications, the work-profile words, the focus tables and the
// applications never to close, and the pure functions that label a look. The timing values live
// in DriftRules (App/DriftRules.hpp).
struct DriftRuleBook {
    // The supported browsers; the raw value is the application id.
    enum class Browser { safari, chrome, edge, brave, arc, whale, vivaldi, firefox, chromium };
    static constexpr std::array<Browser, 9> allBrowsers = {Browser::safari,  Browser::chrome,  Browser::edge,
                                                           Browser::brave,   Browser::arc,     Browser::whale,
                                                           Browser::vivaldi, Browser::firefox, Browser::chromium};
    static std::string_view rawValue(Browser browser);
    static std::optional<Browser> browser(std::string_view appId);

    // Kinds of distraction, in the order the rules walk them.
    enum class Kind { video, social, shopping, community, game, webtoon };
    static constexpr std::array<Kind, 6> allKinds = {Kind::video,     Kind::social, Kind::shopping,
                                                     Kind::community, Kind::game,   Kind::webtoon};
    static std::string_view rawValue(Kind kind);

    static const std::map<Kind, std::vector<std::string>>& driftSites();
    static const std::map<Kind, std::vector<std::string>>& driftApps();
    static const std::map<Kind, std::vector<std::string>>& kindWords();
    static const std::set<std::string>& focusApps();
    static const std::vector<std::string>& focusSites();
    static const std::set<std::string>& neverClose();
    static const std::set<std::string>& meetingApps();
    static const std::set<std::string>& callApps();

    // The lower-cased host of a URL without one leading "www." or "m."; none when the text does
    // not parse as a URL with a host.
    static std::optional<std::string> host(std::string_view url);
    // Whether a host is the site or one of its subdomains.
    static bool matches(std::string_view site, std::string_view host);
    // A typed list entry in stored form: a site as its lower-case host, an application id as typed.
    static std::string normalized(std::string_view text);
    // The label of a group of looks (drift wins ties); none for no looks.
    static std::optional<DriftLabel> label(const std::vector<DriftLabel>& labels);
    static std::optional<Kind> defaultKind(const DriftSample& sample);
    // The kinds the work profile makes part of the user's work.
    static std::set<Kind> workKinds(std::string_view profile);
    // The rule label of one look; none when the rules give no answer.
    static std::optional<DriftLabel> rule(const DriftSample& sample, const DriftLists& lists, std::string_view profile,
                                          const std::vector<DayMemo::Rule>& memo, bool videoDrift);
    // The one-word question for an on-device model, and the reading of its answer.
    static std::string aiPrompt(const DriftSample& sample, std::string_view profile);
    static std::optional<DriftLabel> parseAI(std::string_view reply);
};

}  // namespace kettlemoor
