#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The Korean airlines the agent recognises from what the user or the model typed, with the home
// page a flight card offers for each.
class Airline {
public:
    enum class Case { koreanAir, asiana, jinAir, jejuAir, tway, airBusan, airSeoul };

    // Every airline, in the table's fixed order.
    static const std::vector<Airline>& allCases();
    // The airline whose Korean name or alias equals the whole text, ignoring case and white
    // space ("대한 항공", "KE"); none when no airline matches.
    static std::optional<Airline> find(std::string_view text);

    Case which() const { return case_; }
    const std::string& koreanName() const;
    const std::vector<std::string>& aliases() const;
    // The hosts the agent may open for this airline, the home page's among them.
    const std::vector<std::string>& hosts() const;
    // The airline's home page (https, its host, path "/").
    std::string home() const;

    friend bool operator==(const Airline&, const Airline&) = default;

private:
    explicit Airline(Case which) : case_(which) {}
    Case case_;
};

}  // namespace kettlemoor
