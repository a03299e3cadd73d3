#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Drift/DriftTypes.hpp"

namespace kettlemoor {

// What well-known pages count as, by host and path, and the cleaning of page titles.
struct DayContent {
    static const std::array<std::string_view, 30> learnWords;
    static constexpr std::size_t titleLength = 80;

    // Trimmed, without a leading "(12) " count or a site-name suffix, at most 80 characters.
    static std::string clean(std::string_view title);
    // Whether corrections for this host keep the page title.
    static bool titled(std::string_view host);
    static std::vector<std::string> profileWords(std::string_view profile);
    static bool learning(const std::optional<std::string>& title, std::string_view profile);
    // None leaves the page to the guard's later rules.
    static std::optional<DriftLabel> rule(std::string_view host, std::string_view path,
                                          const std::optional<std::string>& title,
                                          std::string_view profile, bool videoDrift);
};

}  // namespace kettlemoor
