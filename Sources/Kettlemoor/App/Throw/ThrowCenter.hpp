#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "Kettlemoor/App/Play/StunRule.hpp"
#include "Kettlemoor/Social/FriendRoom/ThrowMove.hpp"
#include "Platform/Clock.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

// The hits that friends and meet members land on the user's own character: each valid hit is
// heard and shown, and counted by the stun rule; the fifth within 10 seconds knocks the
// character out for 6 seconds, which the friends and the meet are told. Main thread only.
class ThrowCenter {
public:
    // What a hit does outside the centre; each hook may be left empty.
    struct Hooks {
        std::function<void(std::int64_t wire)> sound;
        // A hit shown on the user's character: by wire number, or a knock-out of that many seconds.
        std::function<void(std::int64_t wire)> bonked;
        std::function<void(double seconds, const std::string& by)> knockedOut;
        // Tells the friends and a live meet of the knock-out.
        std::function<void(std::int64_t seconds)> tell;
    };

    ThrowCenter(std::shared_ptr<platform::SettingsStore> store, const platform::Clock& clock, Hooks hooks);
    static ThrowCenter& shared();

    static constexpr std::string_view onKey = "social.throw";
    static constexpr std::string_view itemKey = "social.throw.item";
    static constexpr std::string_view guardKey = "social.throw.guard";
    static constexpr std::string_view moveKey = "social.throw.move";

    // The walking move stored under "social.throw.move"; none when unset or unknown.
    static std::optional<ThrowMove> move(const platform::SettingsStore& store);
    static std::optional<ThrowMove> move();
    // The wire number a throw sends: 90 for the scare, 91 for the kiss, else the chosen
    // throwable among those the owned season items allow; without arguments from the program's
    // settings and season board.
    static std::int64_t throwWire(const platform::SettingsStore& store, const std::set<std::string>& owned);
    static std::int64_t throwWire();

    // A hit by the item of that wire number from the named friend or member. Ignored while the
    // throwing game is off and for a number that means nothing; hits during a stun are heard
    // but not counted. With the guard on the character is never knocked out.
    void hit(std::int64_t item, const std::string& by);
    bool stunned() const { return rule_.stunned(clock_.uptime()); }

private:
    std::shared_ptr<platform::SettingsStore> store_;
    const platform::Clock& clock_;
    Hooks hooks_;
    StunRule rule_;
};

}  // namespace kettlemoor
