#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"
#include "ViewKit/View.hpp"

// Sample approval cards of the agent, drawn off screen for the screenshot run. None of them is
// stored, sent or run, and their buttons do nothing.
namespace kettlemoor::AgentQA {

struct Sample {
    std::string label;  // the caption above the card, distinct per sample
    FrozenAction card;
};

// The sample cards made at `now`: several kinds of act, tiers and states.
std::vector<Sample> samples(AgentDate now);
// The samples stacked under their captions, 380 points wide.
viewkit::View sheet(const std::vector<Sample>& samples, AgentDate now);
// Writes "agent-cards-light.png", then "agent-cards-dark.png" into the folder. Throws the first
// snapshot's error; no later picture is attempted.
void render(const std::filesystem::path& folder);

}  // namespace kettlemoor::AgentQA
