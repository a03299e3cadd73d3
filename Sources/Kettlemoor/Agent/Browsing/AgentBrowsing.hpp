#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Agent/Browsing/PageSnapshot.hpp"

namespace kettlemoor {

// The agent's browser as the web tools hold it. Each call may come from a run's thread and returns
// once the browser, on the main thread, is done; failures are thrown as BrowserError.
class AgentBrowsing {
public:
    virtual ~AgentBrowsing() = default;

    virtual PageSnapshot open(const std::string& address) = 0;
    virtual PageSnapshot current() = 0;
    virtual PageSnapshot click(const std::string& ref) = 0;
    virtual PageSnapshot type(const std::string& ref, const std::string& text, bool submit) = 0;
    virtual PageSnapshot select(const std::string& ref, const std::string& value) = 0;
    virtual PageSnapshot scroll(bool down) = 0;
    virtual PageSnapshot back() = 0;
    virtual std::string find(const std::string& text) = 0;
    virtual std::optional<std::string> signature(const std::string& ref) = 0;
    // Gives the browser to the owner: every later operation refuses until takeBack().
    virtual void handOff(const std::string& reason, const std::optional<std::string>& highlight) = 0;
    virtual void takeBack() = 0;
    virtual void setStatus(const std::optional<std::string>& text) = 0;
    // Brings the browser's window before the owner, the program made active; a browser without
    // a window has none to show.
    virtual void show() {}
};

}  // namespace kettlemoor
