/*
 * Checks the network sampler's rates, its choice of interfaces, their order and their display
 * names. The fixture writes the counters and flags of a list of interfaces into a fake tree,
 * update() takes a reading, and stats() builds the list from it. Rates need two readings, so the
 * usual order is write, update, write again, advance the clock and update. Addresses come from a
 * map in the fixture instead of from the system.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>

#include "Kettlemoor/Metrics/Samplers/FakeRoot.hpp"
#include "Kettlemoor/Metrics/Samplers/NetworkSampler.hpp"
#include "Platform/Clock.hpp"

using kettlemoor::NetworkInterfaceStats;
using kettlemoor::NetworkSampler;
using kettlemoor::testing::FakeRoot;

namespace {

struct Counters {
    std::string name;
    std::uint64_t rx = 0, tx = 0;
    const char* flags = "0x1003";  // up, broadcast, multicast
};

class NetworkSamplerTest : public ::testing::Test {
protected:
    // Replaces the whole counter table on each call, so an interface left out of the list is gone
    // from the next reading, although its flags file remains.
    void write(const std::vector<Counters>& list) {
        std::string dev =
            "Inter-|   Receive                                                |  Transmit\n"
            " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls carrier compressed\n";
        for (const auto& c : list) {
            // The received bytes are the first column and the sent bytes the ninth. The fixed 10
            // and 20 are packet counts, there to expose a reader that picks the wrong column.
            dev += fmt::format("{:>6}: {} 10 0 0 0 0 0 0 {} 20 0 0 0 0 0 0\n", c.name, c.rx, c.tx);
            root.write("sys/class/net/" + c.name + "/flags", std::string(c.flags) + "\n");
        }
        root.write("proc/net/dev", dev);
    }
    NetworkSampler sampler(double maxGap = 10) {
        // The lambda looks up the map when it is called, so a test may fill in addresses after
        // creating the sampler.
        return NetworkSampler(clock, maxGap, root.path(), [this] { return addresses; });
    }
    static std::vector<std::string> names(const kettlemoor::NetworkStats& stats) {
        std::vector<std::string> out;
        for (const auto& i : stats.interfaces) out.push_back(i.bsdName);
        return out;
    }

    FakeRoot root;
    platform::ManualClock clock;
    std::map<std::string, std::string> addresses;
};

}  // namespace

// Eth0 gains 2000 bytes in and 1000 out over two seconds, hence 1000 and 500 per second. The
// update that came too early must not move the baseline, or the interval would shrink to 1.8 s
// with no bytes in it. When eth0's receive counter drops from 3000 to 10 it adds nothing, so the
// 500 comes from wlan0 alone, while eth0's upload still counts.
TEST_F(NetworkSamplerTest, RatesAreByteDifferencesOverTime) {
    write({{"eth0", 1000, 500}});
    auto s = sampler();
    s.update();
    EXPECT_EQ(s.downloadBytesPerSec(), 0.0);

    write({{"eth0", 3000, 1500}, {"wlan0", 100, 100}});
    clock.advance(0.2);
    s.update();  // inside the quarter second: nothing read
    EXPECT_EQ(s.downloadBytesPerSec(), 0.0);

    clock.advance(1.8);  // two seconds after the first reading
    s.update();
    EXPECT_DOUBLE_EQ(s.downloadBytesPerSec(), 1000.0);
    EXPECT_DOUBLE_EQ(s.uploadBytesPerSec(), 500.0);
    const auto stats = s.stats();
    ASSERT_EQ(stats.interfaces.size(), 2u);
    EXPECT_EQ(stats.interfaces[1].bsdName, "wlan0");  // new in this reading: no rate yet
    EXPECT_EQ(stats.interfaces[1].downloadBytesPerSec, 0.0);

    write({{"eth0", 10, 2500}, {"wlan0", 600, 100}});  // eth0's receive counter was reset
    clock.advance(1);
    s.update();
    EXPECT_DOUBLE_EQ(s.downloadBytesPerSec(), 500.0);
    EXPECT_DOUBLE_EQ(s.uploadBytesPerSec(), 1000.0);
}

// After 11 s the 100,000 bytes are not spread over the gap, and the rate is 0. The reading still
// becomes the new baseline: the following second shows 101,000 - 100,000 = 1000 bytes.
TEST_F(NetworkSamplerTest, AGapLongerThanTheLimitGivesOneReadingOfZeroRates) {
    write({{"eth0", 0, 0}});
    auto s = sampler(10);
    s.update();
    write({{"eth0", 100'000, 0}});
    clock.advance(11);  // asleep
    s.update();
    EXPECT_EQ(s.downloadBytesPerSec(), 0.0);
    write({{"eth0", 101'000, 0}});
    clock.advance(1);
    s.update();
    EXPECT_DOUBLE_EQ(s.downloadBytesPerSec(), 1000.0);
}

// Interfaces are rejected by name or by flags. The counters are non-zero throughout, so none is
// missing merely for being idle. Sorting keeps the display order, which has its own test, out of
// the comparison.
TEST_F(NetworkSamplerTest, CountsOnlyInterfacesThatCarryTheMachinesOwnTraffic) {
    write({{"lo", 9, 9, "0x9"},         {"docker0", 9, 9},     {"veth12ab", 9, 9}, {"br-4f2a", 9, 9},
           {"virbr0", 9, 9},            {"tun0", 9, 9},        {"tap0", 9, 9},     {"wg0", 9, 9},
           {"tailscale0", 9, 9},        {"vboxnet0", 9, 9},    {"ppp0", 9, 9},     {"eth0", 9, 9},
           {"enp3s0", 9, 9},            {"wlan0", 9, 9},       {"wlp2s0", 9, 9},   {"eth1", 9, 9, "0x1002"},
           {"myloop", 9, 9, "0x1009"}});
    auto s = sampler();
    s.update();
    std::vector<std::string> listed = names(s.stats());
    std::sort(listed.begin(), listed.end());
    // eth1 is down, myloop is flagged as a loopback.
    EXPECT_EQ(listed, (std::vector<std::string>{"enp3s0", "eth0", "wlan0", "wlp2s0"}));
}

// An address or a non-zero counter is enough to be listed: eth1 has only the address, eth2 only 5
// bytes, and eth0 has neither. It is the counter that matters and not the rate, as all rates are
// still 0 after one reading.
TEST_F(NetworkSamplerTest, SnapshotLeavesOutIdleInterfacesWithoutAnAddress) {
    write({{"eth0", 0, 0}, {"eth1", 0, 0}, {"eth2", 5, 0}});
    addresses = {{"eth1", "192.168.1.20"}};
    auto s = sampler();
    s.update();
    const auto stats = s.stats();
    EXPECT_EQ(names(stats), (std::vector<std::string>{"eth1", "eth2"}));
    EXPECT_EQ(stats.interfaces[0].ipv4, "192.168.1.20");
    EXPECT_EQ(stats.interfaces[1].ipv4, std::nullopt);
}

TEST_F(NetworkSamplerTest, PrimaryInterfaceComesFirstThenTheBusiestThenByName) {
    write({{"eth0", 0, 0}, {"eth1", 0, 0}, {"wlan0", 0, 0}, {"wlan1", 0, 0}});
    auto s = sampler();
    s.update();
    write({{"eth0", 100, 0}, {"eth1", 0, 0}, {"wlan0", 5000, 0}, {"wlan1", 0, 0}});
    // Without addresses eth1 and wlan1 would be left out as idle. They tie at a rate of 0, so
    // their names decide their order.
    addresses = {{"eth1", "10.0.0.2"}, {"wlan1", "10.0.0.3"}};
    clock.advance(1);
    s.update();
    EXPECT_EQ(names(s.stats()), (std::vector<std::string>{"wlan0", "eth0", "eth1", "wlan1"}));

    // Only rows with destination 00000000 are default routes, so wlan0's row does not make it
    // primary. Of the two that remain, eth1 wins with metric 100 against 600, although it is
    // listed last.
    root.write("proc/net/route",
               "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
               "wlan0\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
               "wlan1\t00000000\t0100000A\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
               "eth1\t00000000\t0100000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
    // No update() comes in between, so stats() reads the route table itself when it is called.
    EXPECT_EQ(names(s.stats()), (std::vector<std::string>{"eth1", "wlan0", "eth0", "wlan1"}));
}

// A wireless folder marks Wi-Fi, and type 1 together with a device folder marks wired Ethernet,
// shown under its Korean name. Type 1 alone is not enough, so usb0 keeps its own name.
TEST_F(NetworkSamplerTest, DisplayNamesSayWhatKindOfLinkItIs) {
    write({{"wlp2s0", 1, 1}, {"enp3s0", 1, 1}, {"usb0", 1, 1}});
    root.makeFolder("sys/class/net/wlp2s0/wireless");
    root.write("sys/class/net/enp3s0/type", "1\n");
    root.makeFolder("sys/class/net/enp3s0/device");
    root.write("sys/class/net/usb0/type", "1\n");  // no device: a virtual link
    auto s = sampler();
    s.update();
    std::map<std::string, std::string> shown;
    for (const auto& i : s.stats().interfaces) shown[i.bsdName] = i.displayName;
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"enp3s0", "이더넷"}, {"usb0", "usb0"}, {"wlp2s0", "Wi-Fi"}}));
}

// The machine may have no matching interface at all, so the loop accepts an empty list.
TEST(NetworkSamplerOnThisMachine, ListsInterfacesWithAddresses) {
    platform::ManualClock clock;
    NetworkSampler sampler(clock, 10);
    sampler.update();
    clock.advance(1);
    sampler.update();
    const auto stats = sampler.stats();
    EXPECT_GE(stats.downloadBytesPerSec, 0.0);
    for (const auto& i : stats.interfaces) {
        EXPECT_FALSE(NetworkSampler::isSkipped(i.bsdName)) << i.bsdName;
        EXPECT_FALSE(i.displayName.empty());
    }
}
