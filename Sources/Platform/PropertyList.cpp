#include "Platform/PropertyList.hpp"

#include <plist/plist.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/Text.hpp"

namespace platform {
namespace {

constexpr double secondsFrom1970To2001 = 978307200;

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// The binary parser copies a shared object once for every reference to it, so a few bytes of
// containers, or one large text or data object referred to many times, unfold into far more memory
// than the file takes; and it aborts the process on a text with a NUL character. This walks the
// object graph first, counting the bytes of the tree the parser would build with a shared object
// counted at every reference, and refuses cycles, deep nesting, such an unfolding and such texts.
class StructureCheck {
public:
    explicit StructureCheck(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    PropertyList::Shape shape() {
        using Shape = PropertyList::Shape;
        constexpr std::size_t headerSize = 8, trailerSize = 32;
        if (bytes_.size() < headerSize + trailerSize) return Shape::malformed;
        if (std::memcmp(bytes_.data(), "bplist00", headerSize) != 0) return Shape::malformed;
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        const std::uint64_t count = bigEndian(trailer + 8, 8);
        const std::uint64_t top = bigEndian(trailer + 16, 8);
        tableOffset_ = bigEndian(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) return Shape::malformed;
        if (tableOffset_ < headerSize || tableOffset_ > trailer) return Shape::malformed;
        if (count == 0 || top >= count || count > (trailer - tableOffset_) / offsetSize_) return Shape::malformed;
        count_ = count;
        unfolded_.assign(count, Entry{});
        budget_ = PropertyList::unfoldedBudget(bytes_.size());
        unfold(top, 0);
        return shape_;
    }

private:
    std::uint64_t bigEndian(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes_[at + i];
        return value;
    }

    // How many bytes the object unfolds into and how deep it nests, or none when it breaks a
    // limit (shape_ says which). Both are remembered per object, so a shared object is walked once.
    struct Unfolded {
        std::uint64_t bytes = 0;
        int height = 0;
    };
    std::optional<Unfolded> unfold(std::uint64_t object, int depth) {
        auto& known = unfolded_[object];
        if (known.state == State::inProgress) return refuse(PropertyList::Shape::malformed);  // a cycle
        if (known.state == State::notVisited) {
            const auto own = ownSize(object);
            if (!own) return refuse(PropertyList::Shape::malformed);
            known.state = State::inProgress;
            Unfolded total{PropertyList::bytesPerValue + own->payload, 0};
            if (total.bytes > budget_) return refuse(PropertyList::Shape::tooLarge);
            for (const std::uint64_t child : own->refs) {
                if (depth >= PropertyList::maxDepth) return refuse(PropertyList::Shape::malformed);
                const auto size = unfold(child, depth + 1);
                if (!size) return std::nullopt;
                total.bytes += size->bytes;
                total.height = std::max(total.height, size->height + 1);
                if (total.bytes > budget_) return refuse(PropertyList::Shape::tooLarge);
            }
            unfolded_[object] = {State::done, total};
        }
        const auto& result = unfolded_[object];
        if (depth + result.size.height > PropertyList::maxDepth) return refuse(PropertyList::Shape::malformed);
        return result.size;
    }

    std::nullopt_t refuse(PropertyList::Shape why) {
        shape_ = why;
        return std::nullopt;
    }

    // What an object holds itself: the bytes of its text or data as the parser stores them, and
    // the objects it refers to (none for a scalar).
    struct Own {
        std::uint64_t payload = 0;
        std::vector<std::uint64_t> refs;
    };

    // The object's own size, or none when the object is malformed. A text holding a NUL
    // character counts as malformed: the parser aborts on one.
    std::optional<Own> ownSize(std::uint64_t object) const {
        const std::uint64_t offset = bigEndian(tableOffset_ + object * offsetSize_, offsetSize_);
        if (offset < 8 || offset >= tableOffset_) return std::nullopt;
        const std::uint8_t marker = bytes_[offset];
        const int type = marker >> 4;
        constexpr int data = 0x4, asciiText = 0x5, utf16Text = 0x6, array = 0xA, set = 0xC, dictionary = 0xD;
        if (type != data && type != asciiText && type != utf16Text && type != array && type != set &&
            type != dictionary) {
            return Own{};
        }
        std::uint64_t count = marker & 0x0F;
        std::uint64_t at = offset + 1;
        if (count == 0x0F) {
            if (at >= tableOffset_ || bytes_[at] >> 4 != 0x1) return std::nullopt;
            const std::uint64_t size = std::uint64_t{1} << (bytes_[at] & 0x0F);
            if (size > 8 || at + 1 + size > tableOffset_) return std::nullopt;
            count = bigEndian(at + 1, size);
            at += 1 + size;
        }
        const std::uint64_t room = tableOffset_ - at;
        if (type == data) {
            if (count > room) return std::nullopt;
            return Own{count, {}};
        }
        if (type == asciiText || type == utf16Text) {
            const std::uint64_t unit = type == utf16Text ? 2 : 1;
            if (count > room / unit) return std::nullopt;
            for (std::uint64_t i = 0; i < count; ++i) {
                if (bigEndian(at + i * unit, unit) == 0) return std::nullopt;
            }
            // A UTF-16 unit becomes up to three bytes of UTF-8.
            return Own{type == utf16Text ? count * 3 : count, {}};
        }
        const std::uint64_t refCount = type == dictionary ? count * 2 : count;
        if (count > room / refSize_ || refCount > room / refSize_) return std::nullopt;
        Own own{0, std::vector<std::uint64_t>(refCount)};
        for (std::uint64_t i = 0; i < refCount; ++i) {
            own.refs[i] = bigEndian(at + i * refSize_, refSize_);
            if (own.refs[i] >= count_) return std::nullopt;
        }
        return own;
    }

    std::span<const std::uint8_t> bytes_;
    std::uint64_t offsetSize_ = 0, refSize_ = 0, tableOffset_ = 0, count_ = 0, budget_ = 0;
    PropertyList::Shape shape_ = PropertyList::Shape::readable;
    enum class State { notVisited, inProgress, done };
    struct Entry {
        State state = State::notVisited;
        Unfolded size;
    };
    std::vector<Entry> unfolded_;
};

// The text as valid UTF-8. The format's one-byte texts may hold any bytes, and the writer would
// turn bytes that are no UTF-8 into lone UTF-16 surrogates, which other readers refuse.
std::string wellFormed(std::string_view bytes) {
    return text::isValidUTF8(bytes) ? std::string(bytes) : text::decodeUTF8(bytes);
}

std::string takeString(char* text) {
    std::string copy = wellFormed(text ? text : "");
    std::free(text);
    return copy;
}

std::optional<SettingsValue> fromNode(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return SettingsValue(flag != 0);
        }
        case PLIST_UINT: {
            // The format's 8-byte integers are signed; the parser hands them over as unsigned.
            std::uint64_t number = 0;
            plist_get_uint_val(node, &number);
            return SettingsValue(static_cast<std::int64_t>(number));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return SettingsValue(number);
        }
        case PLIST_STRING: {
            char* text = nullptr;
            plist_get_string_val(node, &text);
            return SettingsValue(takeString(text));
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            SettingsValue::Data data(bytes, bytes + length);
            std::free(bytes);
            return SettingsValue(std::move(data));
        }
        case PLIST_DATE: {
            // The parser splits the seconds since 2001 into whole seconds, truncated toward zero,
            // and the magnitude of the rest in microseconds.
            std::int32_t seconds = 0, microseconds = 0;
            plist_get_date_val(node, &seconds, &microseconds);
            const double fraction = microseconds / 1e6;
            const double since2001 = seconds < 0 ? seconds - fraction : seconds + fraction;
            return SettingsValue(SettingsValue::Date{since2001 + secondsFrom1970To2001});
        }
        case PLIST_ARRAY: {
            SettingsValue::Array array;
            const std::uint32_t size = plist_array_get_size(node);
            for (std::uint32_t i = 0; i < size; ++i) {
                if (auto element = fromNode(plist_array_get_item(node, i))) array.push_back(std::move(*element));
            }
            return SettingsValue(std::move(array));
        }
        case PLIST_DICT: {
            SettingsValue::Dictionary dictionary;
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                char* key = nullptr;
                plist_t item = nullptr;
                plist_dict_next_item(node, iterator, &key, &item);
                if (!item) {
                    std::free(key);
                    break;
                }
                std::string name = takeString(key);
                if (auto element = fromNode(item)) dictionary.insert_or_assign(std::move(name), std::move(*element));
            }
            std::free(iterator);
            return SettingsValue(std::move(dictionary));
        }
        default: return std::nullopt;
    }
}

plist_t dateNode(double secondsSince1970) {
    double since2001 = secondsSince1970 - secondsFrom1970To2001;
    if (std::isnan(since2001)) since2001 = 0;
    since2001 = std::clamp(since2001, double(std::numeric_limits<std::int32_t>::min()),
                           double(std::numeric_limits<std::int32_t>::max()));
    double whole = std::floor(since2001);
    auto microseconds = std::llround((since2001 - whole) * 1e6);
    if (microseconds >= 1'000'000 && whole < std::numeric_limits<std::int32_t>::max()) {
        whole += 1;
        microseconds = 0;
    }
    microseconds = std::min<long long>(microseconds, 999'999);
    return plist_new_date(static_cast<std::int32_t>(whole), static_cast<std::int32_t>(microseconds));
}

plist_t toNode(const SettingsValue& value) {
    using Kind = SettingsValue::Kind;
    switch (value.kind()) {
        case Kind::boolean: return plist_new_bool(*value.get<bool>() ? 1 : 0);
        case Kind::integer: return plist_new_uint(static_cast<std::uint64_t>(*value.get<std::int64_t>()));
        case Kind::real: return plist_new_real(*value.get<double>());
        case Kind::string: return plist_new_string(wellFormed(*value.get<std::string>()).c_str());
        case Kind::data: {
            const auto& data = *value.get<SettingsValue::Data>();
            return plist_new_data(reinterpret_cast<const char*>(data.data()), data.size());
        }
        case Kind::date: return dateNode(value.get<SettingsValue::Date>()->secondsSince1970);
        case Kind::array: {
            plist_t array = plist_new_array();
            for (const auto& element : *value.get<SettingsValue::Array>()) plist_array_append_item(array, toNode(element));
            return array;
        }
        case Kind::dictionary: {
            plist_t dictionary = plist_new_dict();
            for (const auto& [key, element] : *value.get<SettingsValue::Dictionary>()) {
                plist_dict_set_item(dictionary, wellFormed(key).c_str(), toNode(element));
            }
            return dictionary;
        }
    }
    return plist_new_bool(0);  // not reached: every kind is handled above
}

}  // namespace

std::uint64_t PropertyList::unfoldedBudget(std::size_t fileBytes) {
    return std::min<std::uint64_t>(maxUnfoldedBytes, unfoldedAllowance + unfoldedPerByte * std::uint64_t{fileBytes});
}

PropertyList::Shape PropertyList::shape(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) return Shape::tooLarge;
    return StructureCheck(bytes).shape();
}

std::optional<SettingsValue> PropertyList::read(std::span<const std::uint8_t> bytes) {
    if (shape(bytes) != Shape::readable) return std::nullopt;
    plist_t root = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) return std::nullopt;
    const PlistPtr owner(root);
    return fromNode(root);
}

std::vector<std::uint8_t> PropertyList::write(const SettingsValue& value) {
    const PlistPtr root(toNode(value));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root.get(), &bytes, &length);
    std::vector<std::uint8_t> result(bytes, bytes + length);
    plist_to_bin_free(bytes);
    return result;
}

}  // namespace platform
