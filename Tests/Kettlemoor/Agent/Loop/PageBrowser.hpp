/*
 * Plays the agent's browser for tests: page calls pass through `act`, which throws while the owner
 * has the browser and otherwise notes the step in `done` and returns `shown`. The page never
 * changes by itself, so after an open or a click it is still what the test assigned.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"

namespace kettlemoor {

// A browser that shows one page and records what it was asked to do.
class PageBrowser final : public AgentBrowsing {
public:
    PageSnapshot shown;
    std::vector<std::string> done;
    bool owned = false;
    std::optional<std::string> highlighted;
    std::optional<std::string> status;
    int shows = 0;

    PageSnapshot open(const std::string& address) override { return act("open " + address); }
    PageSnapshot current() override { return act(""); }
    PageSnapshot click(const std::string& ref) override { return act("click " + ref); }
    PageSnapshot type(const std::string& ref, const std::string& text, bool submit) override {
        return act("type " + ref + " " + text + (submit ? " submit" : ""));
    }
    PageSnapshot select(const std::string& ref, const std::string& value) override { return act("select " + ref + " " + value); }
    PageSnapshot scroll(bool down) override { return act(down ? "scroll down" : "scroll up"); }
    PageSnapshot back() override { return act("back"); }
    // Does not pass through `act`, so it answers even while the owner has the browser and leaves
    // no record.
    std::string find(const std::string& text) override { return "…" + text + "…"; }
    std::optional<std::string> signature(const std::string& ref) override {
        const auto* element = shown.element(ref);
        if (!element) return std::nullopt;
        return ElementSignature::make(*element, shown.url);
    }
    void handOff(const std::string&, const std::optional<std::string>& highlight) override {
        owned = true;
        highlighted = highlight;
    }
    // `highlighted` keeps its last value, so it can still be read afterwards.
    void takeBack() override { owned = false; }
    void setStatus(const std::optional<std::string>& text) override { status = text; }
    void show() override { ++shows; }

private:
    // The ownership test comes first, so a refused step is not recorded. An empty `what` marks a
    // plain read, which current() uses.
    PageSnapshot act(const std::string& what) {
        if (owned) throw BrowserError::ownerHasIt();
        if (!what.empty()) done.push_back(what);
        return shown;
    }
};

}  // namespace kettlemoor
