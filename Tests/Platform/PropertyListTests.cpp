#include <gtest/gtest.h>

#include <sys/resource.h>

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <optional>
#include <limits>
#include <string>
#include <vector>

#include "Platform/PropertyList.hpp"
#include "Platform/ResidentMemory.hpp"
#include "Support/InputGrowth.hpp"

using platform::PropertyList;
using platform::SettingsValue;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<SettingsValue> roundTrip(const SettingsValue& value) { return PropertyList::read(PropertyList::write(value)); }

void putBigEndian(Bytes& bytes, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putBigEndian16(Bytes& bytes, std::size_t value) { putBigEndian(bytes, value, 2); }

// A binary property list of the given objects, the first one at its root; references take
// `refSize` bytes, offsets two or, past 64 KiB, four.
Bytes binaryList(const std::vector<Bytes>& objects, int refSize = 2) {
    Bytes bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes.insert(bytes.end(), object.begin(), object.end());
    }
    const auto table = bytes.size();
    const int offsetSize = table > 0xFFFF ? 4 : 2;
    for (const auto offset : offsets) putBigEndian(bytes, offset, offsetSize);
    bytes.insert(bytes.end(), 6, 0);
    bytes.push_back(static_cast<std::uint8_t>(offsetSize));
    bytes.push_back(static_cast<std::uint8_t>(refSize));
    putBigEndian(bytes, offsets.size(), 8);
    putBigEndian(bytes, 0, 8);  // the root
    putBigEndian(bytes, table, 8);
    return bytes;
}

// The marker of an object of that type and count, followed by the count as an integer object when
// it does not fit the marker.
Bytes marker(std::uint8_t type, std::size_t count) {
    if (count < 15) return {static_cast<std::uint8_t>(type << 4 | count)};
    Bytes bytes{static_cast<std::uint8_t>(type << 4 | 0x0F), 0x12};
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(count >> shift));
    return bytes;
}

// An array of `references` references to one shared object (object 1), and that object.
Bytes sharedObject(std::size_t references, const Bytes& object) {
    Bytes array = marker(0xA, references);
    for (std::size_t i = 0; i < references; ++i) putBigEndian16(array, 1);
    return binaryList({array, object});
}

// A dictionary whose `references` keys each refer to a text of their own, all their values to
// the shared object (the last one).
Bytes sharedValue(std::size_t references, const Bytes& object) {
    std::vector<Bytes> objects(1);
    Bytes& dictionary = objects[0];
    dictionary = marker(0xD, references);
    for (std::size_t i = 0; i < references; ++i) putBigEndian16(dictionary, 1 + i);
    for (std::size_t i = 0; i < references; ++i) putBigEndian16(dictionary, 1 + references);
    for (std::size_t i = 0; i < references; ++i) {
        const std::string key = "Packs/p/" + std::to_string(i);
        Bytes text = marker(0x5, key.size());
        text.insert(text.end(), key.begin(), key.end());
        objects.push_back(text);
    }
    objects.push_back(object);
    return binaryList(objects);
}

Bytes dataObject(std::size_t size) {
    Bytes bytes = marker(0x4, size);
    bytes.resize(bytes.size() + size, 0x5A);
    return bytes;
}

Bytes textObject(std::size_t size) {
    Bytes bytes = marker(0x5, size);
    bytes.resize(bytes.size() + size, 'a');
    return bytes;
}

// An array of `size` references to the integer 1 (object 1).
Bytes arrayObject(std::size_t size) {
    Bytes bytes = marker(0xA, size);
    for (std::size_t i = 0; i < size; ++i) putBigEndian16(bytes, 2);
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

// A shared object counts at every reference to it: what the list would unfold into in memory is
// bounded, not only how many values it holds.
TEST(PropertyList, SharedObjectsCountAtEveryReference) {
    constexpr std::size_t kib = 1024, mib = 1024 * kib;
    struct Case {
        const char* name;
        Bytes bytes;
        bool readable;
    };
    // An array of references to one array of `size` integers.
    const auto sharedArray = [](std::size_t references, std::size_t size) {
        Bytes outer = marker(0xA, references);
        for (std::size_t i = 0; i < references; ++i) putBigEndian16(outer, 1);
        return binaryList({outer, arrayObject(size), {0x10, 0x01}});
    };
    // A dictionary of references to one dictionary of `size` entries.
    const auto sharedDictionary = [](std::size_t references, std::size_t size) {
        Bytes outer = marker(0xA, references);
        for (std::size_t i = 0; i < references; ++i) putBigEndian16(outer, 1);
        Bytes inner = marker(0xD, size);
        for (std::size_t i = 0; i < 2 * size; ++i) putBigEndian16(inner, 2 + i % size);
        std::vector<Bytes> objects{outer, inner};
        for (std::size_t i = 0; i < size; ++i) {
            const std::string key = "k" + std::to_string(i);
            Bytes text = marker(0x5, key.size());
            text.insert(text.end(), key.begin(), key.end());
            objects.push_back(text);
        }
        return binaryList(objects);
    };
    const Case cases[] = {
        {"a 4 MiB data object behind 5,000 entries", sharedValue(5000, dataObject(4 * mib)), false},
        {"a 1 MiB data object behind 1,000 references", sharedObject(1000, dataObject(mib)), false},
        {"a 64 KiB text behind 2,000 references", sharedObject(2000, textObject(64 * kib)), false},
        {"an array of 20,000 values behind 2,000 references", sharedArray(2000, 20000), false},
        {"a dictionary of 2,000 entries behind 2,000 references", sharedDictionary(2000, 2000), false},
        {"a 1 MiB data object behind 4 references", sharedObject(4, dataObject(mib)), true},
        {"a 64 KiB text behind 16 references", sharedObject(16, textObject(64 * kib)), true},
        {"an array of 100 values behind 100 references", sharedArray(100, 100), true},
        {"a dictionary of 50 entries behind 50 references", sharedDictionary(50, 50), true},
        {"a 2 KiB data object behind 5,000 entries", sharedValue(5000, dataObject(2 * kib)), true},
        {"a 6 MiB data object behind 64 references", sharedObject(64, dataObject(6 * mib)), false},
        {"a 6 MiB data object behind 16 references", sharedObject(16, dataObject(6 * mib)), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PropertyList::shape(c.bytes), c.readable ? PropertyList::Shape::readable : PropertyList::Shape::tooLarge)
            << c.name;
        EXPECT_EQ(PropertyList::read(c.bytes).has_value(), c.readable) << c.name;
    }
    EXPECT_EQ(PropertyList::shape(sharedArrays(9, 10)), PropertyList::Shape::tooLarge) << "a billion shared values";
    EXPECT_EQ(PropertyList::shape(binaryList({{0x53, 'a', 0x00, 'b'}})), PropertyList::Shape::malformed);
}

// What the largest settings file the import takes would unfold into fits the bound, whatever
// the file's size; a small list is held to far less.
TEST(PropertyList, TheBoundLeavesRoomForTheLargestSettingsFile) {
    constexpr std::uint64_t mib = 1024 * 1024;
    EXPECT_GE(PropertyList::unfoldedBudget(250 * mib), 300 * mib);
    EXPECT_GE(PropertyList::unfoldedBudget(8 * mib), 300 * mib);
    EXPECT_EQ(PropertyList::unfoldedBudget(300 * mib), PropertyList::maxUnfoldedBytes);
    EXPECT_LE(PropertyList::unfoldedBudget(1024), 17 * mib);
}

TEST(PropertyList, TextsThatAreNotUTF8AreReadAndWrittenAsUTF8) {
    struct Case {
        const char* name;
        std::string stored, read;
    };
    const Case cases[] = {
        {"a lone byte", "bad\xff", "bad\xef\xbf\xbd"},
        {"EUC-KR", "\xbd\xc3\xc7\xe8", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"a cut sequence", "\xed\x95 end", "\xef\xbf\xbd end"},
        {"an encoded surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"valid Korean", "한글", "한글"},
    };
    for (const auto& c : cases) {
        // The format's one-byte text, holding the bytes as they are, as a text value and as a key.
        Bytes text = marker(0x5, c.stored.size());
        text.insert(text.end(), c.stored.begin(), c.stored.end());
        const auto asValue = PropertyList::read(binaryList({{0xA1, 0x00, 0x01}, text}));
        EXPECT_EQ(asValue, SettingsValue(SettingsValue::Array{c.read})) << c.name;
        const auto asKey = PropertyList::read(binaryList({{0xD1, 0x00, 0x01, 0x00, 0x02}, text, {0x09}}));
        EXPECT_EQ(asKey, SettingsValue(SettingsValue::Dictionary{{c.read, true}})) << c.name;

        // Written, the text is UTF-16 of valid code points, or ASCII: no lone surrogate.
        const auto written = PropertyList::write(SettingsValue::Dictionary{{c.stored, c.stored}});
        plist_t root = nullptr;
        plist_from_bin(reinterpret_cast<const char*>(written.data()), static_cast<std::uint32_t>(written.size()), &root);
        ASSERT_NE(root, nullptr) << c.name;
        char* key = nullptr;
        plist_t item = nullptr;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(root, &iterator);
        plist_dict_next_item(root, iterator, &key, &item);
        char* value = nullptr;
        plist_get_string_val(item, &value);
        EXPECT_EQ(std::string(key), c.read) << c.name;
        EXPECT_EQ(std::string(value), c.read) << c.name;
        std::free(key);
        std::free(value);
        std::free(iterator);
        plist_free(root);
    }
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

// The format's scalars of every width, the kinds the writer never makes, and texts of UTF-16
// beyond the basic plane.
TEST(PropertyList, EveryEncodingOfAValueIsRead) {
    using Array = SettingsValue::Array;
    struct Case {
        const char* name;
        Bytes object;
        std::optional<SettingsValue> value;  // none: left out of the array holding it
    };
    const Case cases[] = {
        {"1-byte integer", {0x10, 0xFF}, 255},
        {"2-byte integer", {0x11, 0x01, 0x00}, 256},
        {"4-byte integer", {0x12, 0xFF, 0xFF, 0xFF, 0xFF}, std::int64_t{0xFFFFFFFF}},
        {"8-byte integer", {0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, -2},
        {"16-byte integer", {0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7}, 7},
        {"float", {0x22, 0x3F, 0xC0, 0x00, 0x00}, 1.5},
        {"double", {0x23, 0xBF, 0xF8, 0, 0, 0, 0, 0, 0}, -1.5},
        {"date", {0x33, 0x41, 0xCD, 0xCD, 0x65, 0x00, 0x00, 0x00, 0x00}, SettingsValue::Date{978307200 + 1e9}},
        {"true", {0x09}, true},
        {"UTF-16 pair", {0x62, 0xD8, 0x3D, 0xDE, 0x00}, "\xF0\x9F\x98\x80"},
        {"UTF-16 lone lead", {0x62, 0xD8, 0x3D, 0x00, 0x61}, "\xEF\xBF\xBD" "a"},
        {"UTF-16 lone trail", {0x62, 0x00, 0x61, 0xDE, 0x00}, "a\xEF\xBF\xBD"},
        {"set", {0xC1, 0x00, 0x02}, Array{1}},
        {"null", {0x00}, std::nullopt},
        {"UID", {0x80, 0x05}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto read = PropertyList::read(binaryList({{0xA1, 0x00, 0x01}, c.object, {0x10, 0x01}}));
        EXPECT_EQ(read, SettingsValue(c.value ? Array{*c.value} : Array{})) << c.name;
    }
    for (const Bytes& object : std::vector<Bytes>{{0x15, 0, 0}, {0x21, 0, 0}, {0x32, 0, 0, 0, 0}, {0x0F}, {0x70}, {0x84, 0x01, 0, 0, 0, 0}}) {
        EXPECT_EQ(PropertyList::shape(binaryList({{0xA1, 0x00, 0x01}, object})), PropertyList::Shape::malformed)
            << "marker " << int(object[0]);
    }
}

// Reading takes time in proportion to the list at its worst shapes: elements, entries, objects
// the trailer counts, nesting and text.
TEST(PropertyList, ReadingTimeFollowsTheList) {
    // The integer 1 (object 1) behind n references.
    const auto longArray = [](std::size_t n) { return sharedObject(n, {0x10, 0x01}); };
    // A dictionary of n keys of their own, all to the integer 1.
    const auto longDictionary = [](std::size_t n) {
        Bytes dictionary = marker(0xD, n);
        for (std::size_t i = 0; i < n; ++i) putBigEndian(dictionary, 2 + i, 4);
        for (std::size_t i = 0; i < n; ++i) putBigEndian(dictionary, 1, 4);
        std::vector<Bytes> objects{dictionary, {0x10, 0x01}};
        for (std::size_t i = 0; i < n; ++i) {
            const std::string key = "key" + std::to_string(i);
            objects.push_back(marker(0x5, key.size()));
            objects.back().insert(objects.back().end(), key.begin(), key.end());
        }
        return binaryList(objects, 4);
    };
    // A small list whose trailer counts n objects, every offset the root's.
    const auto longTable = [](std::size_t n) {
        std::vector<Bytes> objects(n, Bytes{0xD0});
        return binaryList(objects);
    };
    // n references to one chain of 100 nested arrays.
    const auto deepChains = [](std::size_t n) {
        Bytes outer = marker(0xA, n);
        for (std::size_t i = 0; i < n; ++i) putBigEndian16(outer, 1);
        std::vector<Bytes> objects{outer};
        for (int level = 1; level <= 100; ++level) objects.push_back({0xA1, 0x00, static_cast<std::uint8_t>(level + 1)});
        objects.push_back({0x10, 0x01});
        return binaryList(objects);
    };
    // A UTF-16 text of n units, pairs and Korean syllables.
    const auto longText = [](std::size_t n) {
        Bytes text = marker(0x6, n);
        for (std::size_t i = 0; i < n / 4; ++i) text.insert(text.end(), {0xD8, 0x3D, 0xDE, 0x00, 0xD5, 0x5C, 0xAE, 0x00});
        return binaryList({{0xA1, 0x00, 0x01}, text});
    };
    struct Case {
        const char* name;
        std::function<Bytes(std::size_t)> make;
        std::size_t n;
    };
    const Case cases[] = {
        {"one long array", longArray, 25'000},
        {"one long dictionary", longDictionary, 10'000},
        {"a long offset table", longTable, 50'000},
        {"deep nesting behind many references", deepChains, 150},
        {"a long UTF-16 text", longText, 250'000},
    };
    for (const auto& c : cases) {
        const Bytes small = c.make(c.n), large = c.make(4 * c.n);
        ASSERT_NE(PropertyList::read(large), std::nullopt) << c.name;
        const double growth = testsupport::growthOverFourTimes(
            c.n, [&](std::size_t n) { (void)PropertyList::read(n == c.n ? small : large); });
        EXPECT_LT(growth, testsupport::linearGrowthBound) << c.name;
    }
}

// The objects a trailer claims cost nothing until they are reached: a list of 60 MB whose
// offset table repeats its root's offset is read without memory for its 60 million entries.
TEST(PropertyList, ObjectsTheTrailerClaimsCostNothingUntilReached) {
    constexpr std::size_t claimed = 60'000'013;
    Bytes bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD0};
    bytes.resize(bytes.size() + claimed, 8);  // one-byte offsets, all to the empty dictionary
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 1, 1});
    putBigEndian(bytes, claimed, 8);
    putBigEndian(bytes, 0, 8);
    putBigEndian(bytes, 9, 8);

    const auto peak = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return std::uint64_t(usage.ru_maxrss) * 1024;
    };
    const auto residentBefore = platform::ResidentMemory::figures();
    ASSERT_TRUE(residentBefore);
    const auto peakBefore = peak();
    EXPECT_EQ(PropertyList::read(bytes), SettingsValue(SettingsValue::Dictionary{}));
    EXPECT_LE(peak(), std::max(peakBefore, residentBefore->resident + 100 * 1024 * 1024));
}

}  // namespace
