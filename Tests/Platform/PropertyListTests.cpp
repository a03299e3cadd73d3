#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Platform/PropertyList.hpp"

using platform::PropertyList;
using platform::SettingsValue;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<SettingsValue> roundTrip(const SettingsValue& value) { return PropertyList::read(PropertyList::write(value)); }

void putBigEndian16(Bytes& bytes, std::size_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// A binary property list of the given objects, the first one at its root; offsets and
// references take two bytes.
Bytes binaryList(const std::vector<Bytes>& objects) {
    Bytes bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const auto table = bytes.size();
    for (const auto offset : offsets) putBigEndian16(bytes, offset);
    Bytes trailer(32, 0);
    trailer[6] = 2;  // offset size
    trailer[7] = 2;  // reference size
    trailer[14] = static_cast<std::uint8_t>(offsets.size() >> 8);
    trailer[15] = static_cast<std::uint8_t>(offsets.size());
    trailer[30] = static_cast<std::uint8_t>(table >> 8);
    trailer[31] = static_cast<std::uint8_t>(table);
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    return bytes;
}

// `levels` arrays, each holding `fanOut` references to the next one, ending in the integer 1:
// the list unfolds into fanOut^levels values.
Bytes sharedArrays(int levels, int fanOut) {
    std::vector<Bytes> objects;
    for (int level = 0; level < levels; ++level) {
        Bytes array{static_cast<std::uint8_t>(0xA0 | fanOut)};
        for (int i = 0; i < fanOut; ++i) putBigEndian16(array, level + 1);
        objects.push_back(array);
    }
    objects.push_back({0x10, 0x01});
    return binaryList(objects);
}

TEST(PropertyList, EveryKindSurvivesAWriteAndARead) {
    const SettingsValue::Dictionary nested{
        {"list", SettingsValue::Array{1, 1.0, "x", SettingsValue::Array{}, SettingsValue::Dictionary{}}},
        {"inner", SettingsValue::Dictionary{{"deeper", SettingsValue::Dictionary{{"flag", false}}}}},
    };
    struct Case {
        const char* name;
        SettingsValue value;
    };
    const Case cases[] = {
        {"true", true},
        {"false", false},
        {"zero", 0},
        {"negative", -5},
        {"largest integer", std::numeric_limits<std::int64_t>::max()},
        {"smallest integer", std::numeric_limits<std::int64_t>::min()},
        {"double one", 1.0},
        {"double fraction", -0.1},
        {"text", "false"},
        {"Korean text", "내 캐릭터"},
        {"empty text", ""},
        {"data with zero bytes", SettingsValue::Data{0, 255, 0, 7}},
        {"empty data", SettingsValue::Data{}},
        {"date after 2001", SettingsValue::Date{1'700'000'000.25}},
        {"date before 2001", SettingsValue::Date{978'307'200 - 86'400.5}},
        {"date of 1970", SettingsValue::Date{0}},
        {"nested containers", nested},
    };
    for (const auto& c : cases) {
        const SettingsValue::Dictionary root{{"value", c.value}};
        EXPECT_EQ(roundTrip(root), SettingsValue(root)) << c.name;
    }
}

TEST(PropertyList, WrittenBytesAreABinaryPropertyList) {
    const auto bytes = PropertyList::write(SettingsValue::Dictionary{{"k", 1}});
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
}

TEST(PropertyList, RefusesBytesThatAreNoReadableList) {
    const auto good = PropertyList::write(SettingsValue::Dictionary{{"k", "v"}, {"n", 2}});
    Bytes truncated(good.begin(), good.end() - 5);
    Bytes badTrailer = good;
    badTrailer[badTrailer.size() - 1] = 0xFF;  // the offset table lies beyond the end
    Bytes xml;
    for (const char c : std::string("<?xml version=\"1.0\"?><plist><dict/></plist>")) xml.push_back(static_cast<std::uint8_t>(c));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"header only", {'b', 'p', 'l', 'i', 's', 't', '0', '0'}},
        {"text", xml},
        {"truncated", truncated},
        {"bad trailer", badTrailer},
        {"a billion shared values", sharedArrays(9, 10)},
        {"nested too deep", sharedArrays(PropertyList::maxDepth + 1, 1)},
        {"text with a NUL", binaryList({{0x53, 'a', 0x00, 'b'}})},
        {"UTF-16 text with a NUL", binaryList({{0x62, 0xD5, 0x5C, 0x00, 0x00}})},
        {"dictionary key with a NUL", binaryList({{0xD1, 0x00, 0x01, 0x00, 0x02}, {0x52, 'k', 0x00}, {0x09}})},
    };
    for (const auto& c : cases) EXPECT_EQ(PropertyList::read(c.bytes), std::nullopt) << c.name;
    EXPECT_NE(PropertyList::read(sharedArrays(PropertyList::maxDepth, 1)), std::nullopt) << "deepest allowed";
    EXPECT_NE(PropertyList::read(sharedArrays(3, 10)), std::nullopt) << "a little sharing";
    EXPECT_EQ(PropertyList::read(binaryList({{0x62, 0xD5, 0x5C, 0xAE, 0x00}})), SettingsValue("한글")) << "UTF-16 text";
}

TEST(PropertyList, ReferenceCyclesAreRefused) {
    auto bytes = sharedArrays(2, 1);
    bytes[13] = 0;  // the inner array now refers back to the outer one
    EXPECT_EQ(PropertyList::read(bytes), std::nullopt);
}

TEST(PropertyList, ElementsOfUnknownKindsAreLeftOut) {
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "kept", plist_new_string("yes"));
    plist_dict_set_item(root, "uid", plist_new_uid(7));
    plist_t array = plist_new_array();
    plist_array_append_item(array, plist_new_uid(1));
    plist_array_append_item(array, plist_new_bool(1));
    plist_dict_set_item(root, "array", array);
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &raw, &length);
    const Bytes bytes(raw, raw + length);
    plist_to_bin_free(raw);
    plist_free(root);

    const SettingsValue::Dictionary expected{{"kept", "yes"}, {"array", SettingsValue::Array{true}}};
    EXPECT_EQ(PropertyList::read(bytes), SettingsValue(expected));
}

}  // namespace
