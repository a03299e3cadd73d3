/*
 * Decides which paths a settings file may use and which of them would collide once on disk.
 * components splits a path and refuses it whole when one part breaks a rule, without repairing
 * anything. Names then compares accepted paths by a folded key, so two spellings that differ in
 * case can't both be taken. count uses the same key, and readFile reads a single regular file
 * under a size limit.
 */
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Kettlemoor/Models/SetupFile.hpp"
#include "TesselCore/Files/SafeFile.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::SetupFile {
namespace {

std::vector<std::string> split(std::string_view path, bool keepEmpty) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // For the last piece the length is npos, which substr takes as the rest. "a//b" gives "a",
        // "", "b" with keepEmpty and "a", "b" without.
        const std::string_view piece = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (keepEmpty || !piece.empty()) pieces.emplace_back(piece);
        if (slash == std::string_view::npos) return pieces;
        start = slash + 1;
    }
}

const icu::Normalizer2& composedForm() {
    // ICU owns this shared instance, so it must not be deleted.
    UErrorCode status = U_ZERO_ERROR;
    return *icu::Normalizer2::getNFCInstance(status);
}

bool isComposed(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const bool normalized = composedForm().isNormalized(
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))), status);
    return U_SUCCESS(status) && normalized;
}

bool allowedComponent(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.starts_with("._")) return false;
    if (name.size() > 255 || name.find('\\') != std::string::npos) return false;
    // Decoding changes malformed bytes, so a difference shows that the name was not valid UTF-8.
    if (tessel::text::decodeUTF8(name) != name) return false;  // not UTF-8
    for (const char32_t c : tessel::text::codePoints(name)) {
        if (u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR) return false;
    }
    // A name in decomposed form, such as e followed by a combining accent, is refused here, not
    // converted; composed() is the function that converts.
    return isComposed(name);
}

}  // namespace

std::optional<std::string> composed(std::string_view utf8) {
    if (tessel::text::decodeUTF8(utf8) != utf8) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = composedForm().normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))), status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

std::optional<std::vector<std::string>> components(std::string_view path) {
    // Empty pieces are kept so that allowedComponent refuses them: "Packs//a" and "Packs/" fail
    // instead of passing as a shorter path.
    auto parts = split(path, true);
    if (parts.size() < 2 || parts.size() > maxDepth) return std::nullopt;
    // An exact comparison: "packs/a" is refused, although fold would treat it like "Packs/a".
    if (std::find(folders.begin(), folders.end(), parts.front()) == folders.end()) return std::nullopt;
    if (!std::all_of(parts.begin(), parts.end(), allowedComponent)) return std::nullopt;
    return parts;
}

std::string Names::fold(std::span<const std::string> parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += '/';
        joined += parts[i];
    }
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(joined.data(), static_cast<int32_t>(joined.size())));
    // Case folding can leave text that is no longer composed, so normalization comes after it.
    // "Packs/A.PNG" and "Packs/a.png" share the key "packs/a.png".
    text.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString normalized = composedForm().normalize(text, status);
    std::string key;
    (U_SUCCESS(status) ? normalized : text).toUTF8String(key);
    return key;
}

bool Names::take(std::span<const std::string> parts) {
    if (parts.empty()) return false;
    const std::string key = fold(parts);
    // After "Packs/a/x" the folders hold "packs" and "packs/a", so "Packs/A" is refused here as a
    // file in a folder's place.
    if (files_.contains(key) || dirs_.contains(key)) return false;
    std::vector<std::string> prefixes;
    for (std::size_t length = 1; length < parts.size(); ++length) {
        prefixes.push_back(fold(parts.first(length)));
        // The reverse case: a parent of this path is already taken as a file.
        if (files_.contains(prefixes.back())) return false;
    }
    // Stored after the last check, so a refused path leaves both sets unchanged.
    files_.insert(key);
    dirs_.insert(prefixes.begin(), prefixes.end());
    return true;
}

int count(std::span<const std::string> paths, std::string_view folder) {
    std::set<std::string> found;
    for (const auto& path : paths) {
        const auto parts = split(path, false);
        // Needs something below the second level: "Packs/one/a", "Packs/One/b" and "Packs/loose"
        // count as one.
        if (parts.size() >= 3 && parts[0] == folder) found.insert(Names::fold(std::span(parts).first(2)));
    }
    return static_cast<int>(found.size());
}

std::optional<Bytes> readFile(const std::filesystem::path& path, std::int64_t limit) {
    // A second hard link could make a file elsewhere on the disk look like one of ours.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return std::nullopt;
    try {
        // A negative limit becomes 0 first; cast directly to size_t it would turn into a huge one.
        const std::string bytes = tessel::readFileNoFollow(path.string(), static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
        return Bytes(bytes.begin(), bytes.end());
    } catch (const tessel::FileError&) {
        return std::nullopt;
    }
}

}  // namespace kettlemoor::SetupFile
