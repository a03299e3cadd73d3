#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Goals/GoalStore.hpp"

namespace kettlemoor {

// What carrying goals out would need: a price lookup, a planner, a way to propose acts and to
// raise alerts, lines about a goal and a clock. Only its shape exists; nothing makes or starts a
// runner, so goals are kept but never run.
class GoalRunner final {
public:
    struct PriceItem {
        std::string title;
        std::int64_t price = 0;  // won
        std::string mall;
        std::optional<std::string> url;
        friend bool operator==(const PriceItem&, const PriceItem&) = default;

        nlohmann::json toJSON() const;
        // Throws cardjson::CardFormatError without "title", "price" or "mall".
        static PriceItem fromJSON(const nlohmann::json& value);
    };

    struct Alert {
        enum class Kind { price, checkIn, paused };
        Kind kind = Kind::price;
        std::string goalID;
        std::string text;
        std::optional<std::string> url;
        friend bool operator==(const Alert&, const Alert&) = default;
    };

    // Each may throw.
    using Prices = std::function<std::vector<PriceItem>(const std::string& query)>;
    using Planner = std::function<AgentPlan(const std::string& text, Origin origin)>;
    // Proposes an act for a goal; gives the card's id.
    using Propose = std::function<std::string(const Goal& goal, const AgentAction& action)>;
    using Notify = std::function<void(const Alert& alert)>;
    using Observe = std::function<std::vector<std::string>(const Goal& goal)>;
    using Clock = std::function<double()>;

    GoalRunner(GoalStore& store, Prices prices, Planner planner, Propose propose, Notify notify, Observe observe,
               Clock clock)
        : store(store), prices(std::move(prices)), planner(std::move(planner)), propose(std::move(propose)),
          notify(std::move(notify)), observe(std::move(observe)), clock(std::move(clock)) {}

    GoalStore& store;
    Prices prices;
    Planner planner;
    Propose propose;
    Notify notify;
    Observe observe;
    Clock clock;
    bool running = false;
};

}  // namespace kettlemoor
