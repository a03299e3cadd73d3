#include "Platform/PropertyListWriter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Platform/Text.hpp"

namespace platform {
namespace {

constexpr double secondsFrom1970To2001 = 978307200;

// The bytes a number takes: 1, 2, 4 or 8.
std::size_t sizeFor(std::uint64_t value) {
    return value <= 0xFF ? 1 : value <= 0xFFFF ? 2 : value <= 0xFFFF'FFFF ? 4 : 8;
}

std::uint64_t objectCount(const SettingsValue& value) {
    std::uint64_t count = 1;
    if (const auto* array = value.get<SettingsValue::Array>()) {
        for (const auto& element : *array) count += objectCount(element);
    } else if (const auto* dictionary = value.get<SettingsValue::Dictionary>()) {
        for (const auto& [key, element] : *dictionary) count += 1 + objectCount(element);
    }
    return count;
}

// The seconds since 2001 as the format's readers take them: whole microseconds within the 32-bit
// seconds some of them carry.
double since2001(double secondsSince1970) {
    double seconds = secondsSince1970 - secondsFrom1970To2001;
    if (std::isnan(seconds)) seconds = 0;
    seconds = std::clamp(seconds, double(std::numeric_limits<std::int32_t>::min()),
                         double(std::numeric_limits<std::int32_t>::max()));
    double whole = std::floor(seconds);
    auto microseconds = std::llround((seconds - whole) * 1e6);
    if (microseconds >= 1'000'000 && whole < std::numeric_limits<std::int32_t>::max()) {
        whole += 1;
        microseconds = 0;
    }
    microseconds = std::min<long long>(microseconds, 999'999);
    return whole + double(microseconds) / 1e6;
}

}  // namespace

std::vector<std::uint8_t> PropertyListWriter::write(const SettingsValue& value) {
    return PropertyListWriter(value).bytes_;
}

PropertyListWriter::PropertyListWriter(const SettingsValue& root) {
    const std::uint64_t count = objectCount(root);
    refSize_ = sizeFor(count - 1);  // at most that many objects, fewer when some are shared
    queue_.reserve(count);
    queue_.push_back({&root, nullptr});
    bytes_ = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    offsets.reserve(count);
    // Each container numbers its children as it is written, so the queue is in object order.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        offsets.push_back(bytes_.size());
        const Item item = queue_[next];  // writing it adds to the queue
        writeObject(item);
    }
    const std::uint64_t table = bytes_.size();
    const std::size_t offsetSize = sizeFor(table);
    for (const auto offset : offsets) putBigEndian(offset, offsetSize);
    bytes_.insert(bytes_.end(), 6, 0);
    bytes_.push_back(static_cast<std::uint8_t>(offsetSize));
    bytes_.push_back(static_cast<std::uint8_t>(refSize_));
    putBigEndian(offsets.size(), 8);
    putBigEndian(0, 8);  // the root
    putBigEndian(table, 8);
}

void PropertyListWriter::writeObject(const Item& item) {
    if (item.key) return writeText(*item.key);
    const SettingsValue& value = *item.value;
    using Kind = SettingsValue::Kind;
    switch (value.kind()) {
        case Kind::boolean: bytes_.push_back(*value.get<bool>() ? 0x09 : 0x08); return;
        case Kind::integer: return writeInteger(static_cast<std::uint64_t>(*value.get<std::int64_t>()));
        case Kind::real:
            bytes_.push_back(0x23);
            return putBigEndian(std::bit_cast<std::uint64_t>(*value.get<double>()), 8);
        case Kind::date:
            bytes_.push_back(0x33);
            return putBigEndian(std::bit_cast<std::uint64_t>(since2001(value.get<SettingsValue::Date>()->secondsSince1970)), 8);
        case Kind::string: return writeText(*value.get<std::string>());
        case Kind::data: {
            const auto& data = *value.get<SettingsValue::Data>();
            writeContainerMarker(0x4, data.size());
            bytes_.insert(bytes_.end(), data.begin(), data.end());
            return;
        }
        case Kind::array: {
            const auto& array = *value.get<SettingsValue::Array>();
            writeContainerMarker(0xA, array.size());
            for (const auto& element : array) writeReference({&element, nullptr});
            return;
        }
        case Kind::dictionary: {
            const auto& dictionary = *value.get<SettingsValue::Dictionary>();
            writeContainerMarker(0xD, dictionary.size());
            for (const auto& entry : dictionary) writeReference({nullptr, &entry.first});
            for (const auto& entry : dictionary) writeReference({&entry.second, nullptr});
            return;
        }
    }
}

// A negative integer takes 8 bytes, which the format reads as signed.
void PropertyListWriter::writeInteger(std::uint64_t value) {
    const std::size_t size = sizeFor(value);
    bytes_.push_back(static_cast<std::uint8_t>(0x10 | std::countr_zero(size)));
    putBigEndian(value, size);
}

void PropertyListWriter::writeContainerMarker(std::uint8_t type, std::uint64_t count) {
    bytes_.push_back(static_cast<std::uint8_t>(type << 4 | std::min<std::uint64_t>(count, 0x0F)));
    if (count >= 0x0F) writeInteger(count);
}

// The text up to its first NUL, as valid UTF-8 (U+FFFD for each sequence that is none).
void PropertyListWriter::writeText(const std::string& stored) {
    const std::string_view text(stored.c_str());
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        writeContainerMarker(0x5, text.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return;
    }
    std::vector<std::uint16_t> units;
    for (const char32_t codePoint : text::codePoints(text::isValidUTF8(text) ? std::string(text) : text::decodeUTF8(text))) {
        if (codePoint >= 0x10000) {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(codePoint));
        }
    }
    writeContainerMarker(0x6, units.size());
    for (const auto unit : units) putBigEndian(unit, 2);
}

// Equal texts and integers are written once, as the format's writers do, so that a list of many
// equal values stays small.
void PropertyListWriter::writeReference(const Item& child) {
    std::uint64_t* shared = nullptr;
    if (child.key) {
        shared = &texts_.try_emplace(*child.key, queue_.size()).first->second;
    } else if (const auto* text = child.value->get<std::string>()) {
        shared = &texts_.try_emplace(*text, queue_.size()).first->second;
    } else if (const auto* integer = child.value->get<std::int64_t>()) {
        shared = &integers_.try_emplace(*integer, queue_.size()).first->second;
    }
    putBigEndian(shared ? *shared : queue_.size(), refSize_);
    if (!shared || *shared == queue_.size()) queue_.push_back(child);
}

void PropertyListWriter::putBigEndian(std::uint64_t value, std::size_t size) {
    for (std::size_t shift = 8 * size; shift > 0; shift -= 8) bytes_.push_back(static_cast<std::uint8_t>(value >> (shift - 8)));
}

}  // namespace platform
