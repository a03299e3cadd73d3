#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Settings/SettingsValue.hpp"

namespace platform {

// Writes settings values as a binary property list ("bplist00") in one pass over the values.
// Texts of ASCII are written as one-byte texts, others
// as UTF-16.
class PropertyListWriter {
public:
    static std::vector<std::uint8_t> write(const SettingsValue& value);

private:
    // What an object is made from: a value, or a dictionary's key.
    struct Item {
        const SettingsValue* value = nullptr;
        const std::string* key = nullptr;
    };

    explicit PropertyListWriter(const SettingsValue& root);
    void writeObject(const Item& item);
    void writeContainerMarker(std::uint8_t type, std::uint64_t count);
    void writeInteger(std::uint64_t value);
    void writeText(const std::string& text);
    void writeReference(const Item& child);
    void putBigEndian(std::uint64_t value, std::size_t size);

    std::vector<std::uint8_t> bytes_;
    std::vector<Item> queue_;  // every object in the order of its number
    std::unordered_map<std::string_view, std::uint64_t> texts_;
    std::unordered_map<std::int64_t, std::uint64_t> integers_;
    std::uint64_t refSize_ = 1;
};

}  // namespace platform
