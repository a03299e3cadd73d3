#include "Platform/PropertyListReader.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "Platform/Text.hpp"

namespace platform {
namespace {

constexpr double secondsFrom1970To2001 = 978307200;
constexpr std::uint64_t headerSize = 8, trailerSize = 32;

// What the values take, as this program's allocator and containers lay them out (glibc, libstdc++).
// A block of the allocator carries one word of header, comes in steps of 16 bytes and is 32 at least.
constexpr std::uint64_t heapBlock(std::uint64_t size) {
    return size == 0 ? 0 : std::max<std::uint64_t>(32, (size + 8 + 15) / 16 * 16);
}
constexpr std::uint64_t valueBytes = sizeof(SettingsValue);
// A dictionary entry is a node of a red-black tree: a colour and three links before the pair.
constexpr std::uint64_t entryBytes = heapBlock(4 * sizeof(void*) + sizeof(SettingsValue::Dictionary::value_type));
// A text this short lives inside its std::string.
constexpr std::uint64_t inlineTextBytes = 15;
constexpr std::uint64_t textHeap(std::uint64_t length) { return length <= inlineTextBytes ? 0 : heapBlock(length + 1); }

constexpr char32_t replacementCharacter = 0xFFFD;

std::uint64_t utf8Length(char32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

void appendUTF8(std::string& text, char32_t codePoint) {
    const auto put = [&](std::uint32_t byte) { text.push_back(static_cast<char>(byte)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | codePoint >> 6);
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | codePoint >> 12);
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | codePoint >> 18);
        put(0x80 | (codePoint >> 12 & 0x3F));
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

// Calls `each` with every code point of `units` big-endian UTF-16 units, a lone surrogate read as
// U+FFFD; answers false at a NUL unit, which no text may hold.
template <class Each>
bool forEachCodePoint(const std::uint8_t* units, std::uint64_t count, Each&& each) {
    const auto unit = [&](std::uint64_t i) -> char32_t { return char32_t{units[2 * i]} << 8 | units[2 * i + 1]; };
    for (std::uint64_t i = 0; i < count; ++i) {
        const char32_t first = unit(i);
        if (first == 0) return false;
        if (first >= 0xD800 && first <= 0xDBFF && i + 1 < count && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            each(0x10000 + ((first - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            each(first >= 0xD800 && first <= 0xDFFF ? replacementCharacter : first);
        }
    }
    return true;
}

}  // namespace

PropertyListReader::PropertyListReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
    if (!readTrailer()) {
        shape_ = PropertyList::Shape::malformed;
        return;
    }
    budget_ = PropertyList::unfoldedBudget(bytes_.size());
    if (spend(valueBytes)) measure(root_, 0);
}

bool PropertyListReader::readTrailer() {
    if (bytes_.size() < headerSize + trailerSize) return false;
    if (std::memcmp(bytes_.data(), "bplist00", headerSize) != 0) return false;
    const std::uint64_t trailer = bytes_.size() - trailerSize;
    offsetSize_ = bytes_[trailer + 6];
    refSize_ = bytes_[trailer + 7];
    count_ = bigEndian(trailer + 8, 8);
    root_ = bigEndian(trailer + 16, 8);
    tableOffset_ = bigEndian(trailer + 24, 8);
    if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return false;
    if (tableOffset_ < headerSize || tableOffset_ > trailer) return false;
    return count_ != 0 && root_ < count_ && count_ <= (trailer - tableOffset_) / offsetSize_;
}

std::uint64_t PropertyListReader::bigEndian(std::uint64_t at, std::uint64_t size) const {
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) value = value << 8 | bytes_[at + i];
    return value;
}

// The object's marker decoded and its bytes found within the objects, or none when the object is
// malformed or of a kind no reader takes (a fill byte, the unused markers).
std::optional<PropertyListReader::Object> PropertyListReader::object(std::uint64_t index) const {
    const std::uint64_t offset = bigEndian(tableOffset_ + index * offsetSize_, offsetSize_);
    if (offset < headerSize || offset >= tableOffset_) return std::nullopt;
    const std::uint8_t marker = bytes_[offset];
    const unsigned low = marker & 0x0F;
    Object object{.at = offset + 1};
    const auto scalar = [&](Kind kind, std::uint64_t size) -> std::optional<Object> {
        if (size > tableOffset_ - object.at) return std::nullopt;
        object.kind = kind;
        object.count = size;
        return object;
    };
    switch (marker >> 4) {
        case 0x0:
            if (low == 0x0) return scalar(Kind::leftOut, 0);  // null
            if (low != 0x8 && low != 0x9) return std::nullopt;
            object.flag = low == 0x9;
            return scalar(Kind::boolean, 0);
        case 0x1:
            if (low > 4) return std::nullopt;  // 1, 2, 4, 8 or 16 bytes
            return scalar(Kind::integer, std::uint64_t{1} << low);
        case 0x2:
            if (low != 2 && low != 3) return std::nullopt;  // a float or a double
            return scalar(Kind::real, std::uint64_t{1} << low);
        case 0x3:
            if (low != 3) return std::nullopt;
            return scalar(Kind::date, 8);
        case 0x8: {  // a UID, which no reader takes past 32 bits
            const auto uid = scalar(Kind::leftOut, low + 1);
            const std::uint64_t size = std::min<std::uint64_t>(low + 1, 8);
            if (!uid || bigEndian(uid->at + uid->count - size, size) > 0xFFFF'FFFF) return std::nullopt;
            return uid;
        }
        case 0x4: object.kind = Kind::data; break;
        case 0x5: object.kind = Kind::asciiText; break;
        case 0x6: object.kind = Kind::utf16Text; break;
        case 0xA:
        case 0xC: object.kind = Kind::array; break;  // a set is read as an array
        case 0xD: object.kind = Kind::dictionary; break;
        default: return std::nullopt;
    }
    object.count = low;
    if (low == 0x0F) {  // the count follows as an integer object of up to 8 bytes
        if (object.at >= tableOffset_ || bytes_[object.at] >> 4 != 0x1) return std::nullopt;
        const std::uint64_t size = std::uint64_t{1} << (bytes_[object.at] & 0x0F);
        if (size > 8 || size + 1 > tableOffset_ - object.at) return std::nullopt;
        object.count = bigEndian(object.at + 1, size);
        object.at += 1 + size;
    }
    const std::uint64_t room = tableOffset_ - object.at;
    const std::uint64_t unitsPerEntry = object.kind == Kind::dictionary ? 2 : 1;
    const std::uint64_t unit = object.kind == Kind::utf16Text ? 2
                               : object.kind == Kind::array || object.kind == Kind::dictionary ? refSize_
                                                                                                : 1;
    if (object.count > room / unit / unitsPerEntry) return std::nullopt;
    return object;
}

// The object that a container's reference at that position refers to.
std::optional<std::uint64_t> PropertyListReader::reference(const Object& container, std::uint64_t position) const {
    const std::uint64_t index = bigEndian(container.at + position * refSize_, refSize_);
    if (index >= count_) return std::nullopt;
    return index;
}

// The bytes of a text object in UTF-8 (for a one-byte text that is not UTF-8, the most its
// decoding can take), or none when it holds a NUL character.
std::optional<std::uint64_t> PropertyListReader::textBytes(const Object& text) const {
    const auto* start = bytes_.data() + text.at;
    if (text.kind == Kind::asciiText) {
        const std::string_view bytes(reinterpret_cast<const char*>(start), text.count);
        if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
        return text::isValidUTF8(bytes) ? text.count : 3 * text.count;
    }
    std::uint64_t length = 0;
    if (!forEachCodePoint(start, text.count, [&](char32_t codePoint) { length += utf8Length(codePoint); })) {
        return std::nullopt;
    }
    return length;
}

// A text object as valid UTF-8: the format's one-byte texts may hold any bytes, and each sequence
// that is no UTF-8 becomes U+FFFD.
std::string PropertyListReader::text(const Object& text) const {
    const auto* start = bytes_.data() + text.at;
    if (text.kind == Kind::asciiText) {
        const std::string_view bytes(reinterpret_cast<const char*>(start), text.count);
        return text::isValidUTF8(bytes) ? std::string(bytes) : text::decodeUTF8(bytes);
    }
    std::string result;
    result.reserve(textBytes(text).value_or(0));
    forEachCodePoint(start, text.count, [&](char32_t codePoint) { appendUTF8(result, codePoint); });
    return result;
}

bool PropertyListReader::spend(std::uint64_t bytes) {
    unfolded_ += bytes;
    return unfolded_ <= budget_ || refuse(PropertyList::Shape::tooLarge);
}

bool PropertyListReader::refuse(PropertyList::Shape why) {
    shape_ = why;
    return false;
}

// Counts what the object's value takes beyond its own SettingsValue, which its container has
// counted. Each object reached costs its container at least that much, so the walk ends within
// the budget however the objects are shared; and a cycle nests without end.
bool PropertyListReader::measure(std::uint64_t index, int depth) {
    using Shape = PropertyList::Shape;
    if (depth > PropertyList::maxDepth) return refuse(Shape::malformed);
    const auto object = this->object(index);
    if (!object) return refuse(Shape::malformed);
    switch (object->kind) {
        case Kind::data: return spend(heapBlock(object->count));
        case Kind::asciiText:
        case Kind::utf16Text: {
            const auto length = textBytes(*object);
            return length ? spend(textHeap(*length)) : refuse(Shape::malformed);
        }
        case Kind::array:
            // The array's elements take one buffer, reserved for every reference.
            if (!spend(heapBlock(object->count * valueBytes))) return false;
            for (std::uint64_t i = 0; i < object->count; ++i) {
                const auto element = reference(*object, i);
                if (!element) return refuse(Shape::malformed);
                if (!measure(*element, depth + 1)) return false;
            }
            return true;
        case Kind::dictionary:
            for (std::uint64_t i = 0; i < object->count; ++i) {
                const auto key = reference(*object, i);
                const auto element = reference(*object, object->count + i);
                if (!key || !element) return refuse(Shape::malformed);
                if (!spend(entryBytes) || !measureKey(*key, depth + 1) || !measure(*element, depth + 1)) return false;
            }
            return true;
        default: return true;
    }
}

bool PropertyListReader::measureKey(std::uint64_t index, int depth) {
    using Shape = PropertyList::Shape;
    if (depth > PropertyList::maxDepth) return refuse(Shape::malformed);
    const auto key = object(index);
    if (!key || (key->kind != Kind::asciiText && key->kind != Kind::utf16Text)) return refuse(Shape::malformed);
    const auto length = textBytes(*key);
    return length ? spend(textHeap(*length)) : refuse(Shape::malformed);
}

std::optional<SettingsValue> PropertyListReader::value() const {
    if (shape_ != PropertyList::Shape::readable) return std::nullopt;
    return build(root_);
}

// The measuring walk has found every object reached sound, so this one checks nothing again.
std::optional<SettingsValue> PropertyListReader::build(std::uint64_t index) const {
    const Object object = *this->object(index);
    switch (object.kind) {
        case Kind::leftOut: return std::nullopt;
        case Kind::boolean: return SettingsValue(object.flag);
        case Kind::integer: {
            // The format's 8-byte integers are signed; of a 16-byte one the lower 8 bytes count.
            const std::uint64_t size = std::min<std::uint64_t>(object.count, 8);
            return SettingsValue(static_cast<std::int64_t>(bigEndian(object.at + object.count - size, size)));
        }
        case Kind::real:
            if (object.count == 4) return SettingsValue(double(std::bit_cast<float>(std::uint32_t(bigEndian(object.at, 4)))));
            return SettingsValue(std::bit_cast<double>(bigEndian(object.at, 8)));
        case Kind::date:
            return SettingsValue(SettingsValue::Date{std::bit_cast<double>(bigEndian(object.at, 8)) + secondsFrom1970To2001});
        case Kind::data: {
            const auto* start = bytes_.data() + object.at;
            return SettingsValue(SettingsValue::Data(start, start + object.count));
        }
        case Kind::asciiText:
        case Kind::utf16Text: return SettingsValue(text(object));
        case Kind::array: {
            SettingsValue::Array array;
            array.reserve(object.count);
            for (std::uint64_t i = 0; i < object.count; ++i) {
                if (auto element = build(*reference(object, i))) array.push_back(std::move(*element));
            }
            return SettingsValue(std::move(array));
        }
        case Kind::dictionary: {
            SettingsValue::Dictionary dictionary;
            for (std::uint64_t i = 0; i < object.count; ++i) {
                const Object key = *this->object(*reference(object, i));
                // The writer sorts the keys, which the hint makes cheap to insert.
                if (auto element = build(*reference(object, object.count + i))) {
                    dictionary.insert_or_assign(dictionary.end(), text(key), std::move(*element));
                }
            }
            return SettingsValue(std::move(dictionary));
        }
    }
    return std::nullopt;  // not reached: every kind is handled above
}

}  // namespace platform
