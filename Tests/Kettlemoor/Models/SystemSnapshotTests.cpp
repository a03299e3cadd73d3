/*
 * Checks that system readings compare by value, that an interface keeps its id while its rates
 * change, and that the memory pressure level is coded as its raw text. The snapshot test changes
 * one field of a copy at a time and copies afresh in between, so each inequality has a single
 * cause.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Models/SystemSnapshot.hpp"

using namespace kettlemoor;

TEST(SystemSnapshot, ComparesEveryFieldByValue) {
    SystemSnapshot a;
    a.cpu.perCore = {0.5, 0.25};
    SystemSnapshot b = a;
    EXPECT_EQ(a, b);
    // The battery holds default values, so its presence alone makes the difference.
    b.battery = BatteryStats{};
    EXPECT_NE(a, b);  // absent versus present
    b = a;
    b.cpu.perCore[1] = 0.3;
    EXPECT_NE(a, b);
    b = a;
    b.uptime = NAN;
    EXPECT_NE(b, b);  // a NaN field makes a reading unequal even to itself
}

TEST(NetworkInterfaceStats, KeepsItsIdentityWhenItsRatesChange) {
    NetworkInterfaceStats a;
    a.bsdName = "eth0";
    a.downloadBytesPerSec = 10;
    NetworkInterfaceStats b = a;
    b.downloadBytesPerSec = 20;
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), b.id());
}

TEST(MemoryPressureLevel, IsCodedAsItsExactRawText) {
    EXPECT_EQ(nlohmann::json(MemoryPressureLevel::warning), "warning");
    EXPECT_EQ(nlohmann::json("critical").get<MemoryPressureLevel>(), MemoryPressureLevel::critical);
    EXPECT_EQ(tessel::fromRawValue<MemoryPressureLevel>(std::string("warning")), MemoryPressureLevel::warning);
    // An unknown text gives nullopt here, while the JSON conversion below throws for the same
    // text.
    EXPECT_EQ(tessel::fromRawValue<MemoryPressureLevel>(std::string("Warning")), std::nullopt);
    EXPECT_THROW(nlohmann::json("Warning").get<MemoryPressureLevel>(), nlohmann::json::exception);
}
