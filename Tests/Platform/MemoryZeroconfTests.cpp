/*
 * Checks in-memory service discovery, where machines that share a registry advertise services and
 * browse for them by type. Both calls return a handle, and resetting it withdraws the advert or
 * stops the browse. Browsers get whole sets rather than differences, and both sets and refusals
 * arrive when the queue next runs, not inside the call. The tests therefore alternate between
 * changing handles and calling runPending, then look at the sets collected so far.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ManualQueue.hpp"
#include "Platform/Net/MemoryZeroconf.hpp"

using platform::ManualQueue;
using platform::MemoryZeroconf;
using platform::MemoryZeroconfRegistry;
using platform::TxtRecord;
using platform::ZeroconfAdvertError;
using platform::ZeroconfResult;

namespace {

const std::string kType = "_bramblewick._tcp";

// Every set a browser received, in order.
struct Deliveries {
    std::vector<std::vector<ZeroconfResult>> sets;
    // The handler points back to this object, which must stay in place for as long as the browse
    // can deliver.
    platform::Zeroconf::ResultsHandler handler() {
        return [this](const std::vector<ZeroconfResult>& set) { sets.push_back(set); };
    }
    // Gives the names of the newest set in the order delivered; the result is empty also when no
    // set has arrived.
    std::vector<std::string> lastNames() const {
        std::vector<std::string> names;
        if (!sets.empty())
            for (const auto& r : sets.back()) names.push_back(r.service.name);
        return names;
    }
};

// Two machines on one network.
struct Network {
    ManualQueue queue;
    MemoryZeroconfRegistry registry{queue};
    // The last argument shows up as the interface index in results for this machine's adverts,
    // whichever machine browses: those of a carry 2.
    MemoryZeroconf a{registry, "10.0.0.1", 2};
    MemoryZeroconf b{registry, "10.0.0.2", 3};
};

// For adverts that should succeed; a refusal would show only as a service missing from the sets.
void ignoreError(ZeroconfAdvertError) {}

}  // namespace

TEST(MemoryZeroconf, AnAdvertReachesEveryBrowserOfItsTypeOnTheNextTurn) {
    Network net;
    Deliveries own, other, otherType;
    auto ownBrowse = net.a.browse(kType, own.handler());
    auto otherBrowse = net.b.browse(kType, other.handler());
    auto otherTypeBrowse = net.b.browse("_other._tcp", otherType.handler());

    const TxtRecord txt{{"v", "2"}, {"s", "0123456789abcdef"}, {"a1b2c3d4e5f6", "1"}};
    auto advert = net.a.advertise("4F2A9C1B", kType, 51234, txt, ignoreError);
    // Nothing may arrive before the queue runs, so callers need not expect a handler to be entered
    // from within advertise.
    EXPECT_TRUE(other.sets.empty()) << "delivered inside the call";

    net.queue.runPending();
    const ZeroconfResult expected{{"4F2A9C1B", kType, "local", 2}, "10.0.0.1", 51234, txt};
    ASSERT_EQ(other.sets.size(), 1u);
    EXPECT_EQ(other.sets[0], std::vector<ZeroconfResult>{expected});
    EXPECT_EQ(own.sets, other.sets) << "the advertiser's own browser sees it too";
    EXPECT_TRUE(otherType.sets.empty());
    EXPECT_EQ(expected.endpoint(), (platform::NetEndpoint{"10.0.0.1", 51234, expected.service}));
}

TEST(MemoryZeroconf, WithdrawingOrReplacingAnAdvertDeliversTheNewSetOnce) {
    Network net;
    Deliveries seen;
    auto browse = net.b.browse(kType, seen.handler());
    auto first = net.a.advertise("first", kType, 1000, {{"v", "2"}}, ignoreError);
    auto second = net.b.advertise("second", kType, 2000, {{"v", "2"}}, ignoreError);
    net.queue.runPending();
    ASSERT_EQ(seen.sets.size(), 1u) << "two adverts of one turn arrive together";
    EXPECT_EQ(seen.lastNames(), (std::vector<std::string>{"first", "second"}));

    // Resetting the handle is what withdraws the advert.
    first.reset();
    net.queue.runPending();
    ASSERT_EQ(seen.sets.size(), 2u);
    EXPECT_EQ(seen.lastNames(), std::vector<std::string>{"second"});

    // A new TXT record under the same name, as a re-advertising peer does.
    second.reset();
    // The old advert has to be reset first. Assigning alone would run advertise while the old
    // handle still held the name, since the right side is evaluated before the old value is
    // released.
    second = net.b.advertise("second", kType, 2000, {{"v", "2"}, {"pair", "1"}}, ignoreError);
    net.queue.runPending();
    ASSERT_EQ(seen.sets.size(), 3u);
    ASSERT_EQ(seen.sets.back().size(), 1u);
    EXPECT_EQ(seen.sets.back()[0].txt, (TxtRecord{{"v", "2"}, {"pair", "1"}}));

    // Gone and back within one turn: nothing changed, nothing delivered.
    second.reset();
    second = net.b.advertise("second", kType, 2000, {{"v", "2"}, {"pair", "1"}}, ignoreError);
    net.queue.runPending();
    EXPECT_EQ(seen.sets.size(), 3u);
}

TEST(MemoryZeroconf, RefusesATakenNameOrAnInvalidAdvertAndShowsNothing) {
    struct Case {
        const char* what;
        std::string name;
        std::string type;
        std::uint16_t port;
        TxtRecord txt;
        // Empty where the advert is to be accepted.
        std::optional<ZeroconfAdvertError> error;
    };
    // 63 bytes is the longest label DNS allows, so one more must be refused.
    const std::string longest(63, 'n');
    // An entry's size counts its key, the "=" and its value: "nick" with 250 bytes makes 4 + 1 +
    // 250 = 255, the longest accepted, and 251 makes 256. Names collide only within one type.
    const Case cases[] = {
        {"name taken by the other machine", "taken", kType, 3000, {}, ZeroconfAdvertError::collision},
        {"same name, another type", "taken", "_other._tcp", 3000, {}, std::nullopt},
        {"name of 63 bytes", longest, kType, 3000, {}, std::nullopt},
        {"name of 64 bytes", longest + "n", kType, 3000, {}, ZeroconfAdvertError::failed},
        {"empty name", "", kType, 3000, {}, ZeroconfAdvertError::failed},
        {"port 0", "fresh", kType, 0, {}, ZeroconfAdvertError::failed},
        {"TXT entry of 255 bytes", "fresh", kType, 3000, {{"nick", std::string(250, 'x')}}, std::nullopt},
        {"TXT entry of 256 bytes", "fresh", kType, 3000, {{"nick", std::string(251, 'x')}},
         ZeroconfAdvertError::failed},
        {"TXT key with =", "fresh", kType, 3000, {{"a=b", "1"}}, ZeroconfAdvertError::failed},
        {"empty TXT key", "fresh", kType, 3000, {{"", "1"}}, ZeroconfAdvertError::failed},
    };
    for (const auto& c : cases) {
        // A new network for each case, so that no advert of an earlier case can collide or be
        // counted.
        Network net;
        auto taken = net.a.advertise("taken", kType, 1000, {}, ignoreError);
        net.queue.runPending();
        std::vector<ZeroconfAdvertError> errors;
        auto advert = net.b.advertise(c.name, c.type, c.port, c.txt,
                                      [&](ZeroconfAdvertError e) { errors.push_back(e); });
        EXPECT_TRUE(errors.empty()) << c.what << ": reported inside the call";
        net.queue.runPending();
        EXPECT_EQ(errors, c.error ? std::vector{*c.error} : std::vector<ZeroconfAdvertError>{}) << c.what;
        // A refused advert adds nothing, and "taken" counts only under its own type. The collision
        // gives 1 + 0, the same name under another type 0 + 1.
        const std::size_t shown = (c.type == kType ? 1 : 0) + (c.error ? 0 : 1);  // "taken" and the new one
        EXPECT_EQ(net.registry.services(c.type).size(), shown) << c.what;
    }
}

TEST(MemoryZeroconf, NoCallbackRunsAfterItsHandleIsGone) {
    Network net;
    bool errorReported = false;
    auto taken = net.a.advertise("taken", kType, 1000, {}, ignoreError);
    auto refused = net.b.advertise("taken", kType, 1000, {}, [&](ZeroconfAdvertError) { errorReported = true; });
    Deliveries seen;
    auto browse = net.b.browse(kType, seen.handler());
    // Both handles go while a refusal and a first set are still due, so the coming turn must drop
    // both.
    refused.reset();
    browse.reset();
    net.queue.runPending();
    EXPECT_FALSE(errorReported);
    EXPECT_TRUE(seen.sets.empty());

    // A browser that stops itself from its handler hears nothing more.
    Deliveries selfStopping;
    // Declared before it is assigned so that the handler can reset it.
    std::unique_ptr<platform::ZeroconfBrowse> stopping;
    stopping = net.b.browse(kType, [&](const std::vector<ZeroconfResult>& set) {
        selfStopping.sets.push_back(set);
        // Comes last in the handler, because dropping the browse may free the handler along with
        // its captures.
        stopping.reset();
    });
    net.queue.runPending();
    // Would change the set and cause a second delivery if the browse were still active.
    auto later = net.a.advertise("later", kType, 1001, {}, ignoreError);
    net.queue.runPending();
    EXPECT_EQ(selfStopping.sets.size(), 1u);
}

TEST(MemoryZeroconf, ABrowseFindsWhatIsAlreadyThereAndAnEmptyNetworkDeliversNothing) {
    Network net;
    Deliveries early;
    auto earlyBrowse = net.a.browse(kType, early.handler());
    net.queue.runPending();
    // A browse that finds nothing gets no call at all, not an empty set.
    EXPECT_TRUE(early.sets.empty());

    auto advert = net.a.advertise("here", kType, 1000, {}, ignoreError);
    net.queue.runPending();
    Deliveries late;
    auto lateBrowse = net.b.browse(kType, late.handler());
    net.queue.runPending();
    EXPECT_EQ(late.lastNames(), std::vector<std::string>{"here"});
    // The first set of the late browse goes to it alone; the earlier browser, for which nothing
    // changed, is not called again.
    EXPECT_EQ(early.sets.size(), 1u);
}

TEST(MemoryZeroconf, AnnouncedResultsArriveAsGivenAndHandlesMayOutliveTheRegistry) {
    ManualQueue queue;
    // The handles are declared outside the block so that they outlive the registry and the
    // machine.
    std::unique_ptr<platform::ZeroconfAdvert> announced;
    std::unique_ptr<platform::ZeroconfBrowse> browse;
    Deliveries seen;
    {
        MemoryZeroconfRegistry registry(queue);
        MemoryZeroconf machine(registry, "10.0.0.9");
        // Has no TXT record at all. It goes into the registry without a machine, so its host and
        // interface index 7 must reach the browser unchanged.
        const ZeroconfResult bare{{"bare", kType, "local", 7}, "fe80::1", 4000, std::nullopt};
        announced = registry.announce(bare);
        browse = machine.browse(kType, seen.handler());
        queue.runPending();
        EXPECT_EQ(seen.sets, std::vector<std::vector<ZeroconfResult>>{{bare}});
    }
    // With the registry gone, letting go of the handles must neither reach into it nor cause
    // another delivery.
    announced.reset();
    browse.reset();
    queue.runPending();
    EXPECT_EQ(seen.sets.size(), 1u);
}
