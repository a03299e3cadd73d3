#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// The user's criteria memo: one "site/path · 제목에 "…" → label" rule per line.
struct DayMemo {
    struct Rule {
        std::string target;                // host, bundle id or app name
        std::optional<std::string> path;   // lower-cased path prefix beginning with "/"
        std::optional<std::string> title;  // lower-cased title fragment
        DriftLabel label = DriftLabel::neutral;
        friend bool operator==(const Rule&, const Rule&) = default;
    };

    static constexpr std::size_t maxLength = 4000;

    static std::vector<Rule> parse(std::string_view memo);
    static int arrows(std::string_view line);
    // The label of the last matching rule with a path or title, else of the last matching rule.
    static std::optional<DriftLabel> match(const DriftSample& sample, const std::vector<Rule>& rules);
    // The memo line of a correction.
    static std::string line(std::string_view key, const std::optional<std::string>& title, DriftLabel label);
    static std::string safeTitle(std::string_view title);
    // The memo with `line` appended, earlier lines of the same rule dropped, oldest lines dropped
    // while it is longer than maxLength.
    static std::string adding(std::string_view line, std::string_view memo);
};

}  // namespace kettlemoor
