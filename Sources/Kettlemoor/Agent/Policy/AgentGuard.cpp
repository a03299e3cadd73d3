/*
 * Finds the addresses written in the owner's words and turns a proposal's age and its recipients'
 * origins into blocking concerns. provenance() looks addresses up by exact match, so
 * typedAddresses() and normalized() must reduce an address to the same form.
 */
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::AgentGuard {

namespace {

std::string lower(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for the negative values that UTF-8
    // bytes can have in a plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string digits(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (c >= '0' && c <= '9') kept += c;
    return kept;
}

bool isBlankNotBreak(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

std::set<std::string> typedAddresses(std::string_view text) {
    // The domain needs at least one dot, so "kim@localhost" is not found.
    static const std::regex mail(R"([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+)");
    // Matches 8 to 20 characters after an optional plus, starting and ending in a digit:
    // "010-1234-5678" is found and stored as "01012345678".
    static const std::regex phone(R"(\+?[0-9][0-9 \-]{6,18}[0-9])");
    std::set<std::string> found;
    // The regex iterators point into this copy, so it must outlive both loops.
    const std::string subject(text);
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), mail); it != std::sregex_iterator(); ++it)
        found.insert(lower(it->str()));
    for (auto it = std::sregex_iterator(subject.begin(), subject.end(), phone); it != std::sregex_iterator(); ++it)
        found.insert(digits(it->str()));
    return found;
}

std::string normalized(std::string_view address) {
    while (!address.empty() && isBlankNotBreak(address.front())) address.remove_prefix(1);
    while (!address.empty() && isBlankNotBreak(address.back())) address.remove_suffix(1);
    if (address.find('@') != std::string_view::npos) return lower(std::string(address));
    // The country code's plus is dropped but its digits stay, so "+82 10-1234-5678" becomes
    // "821012345678" and does not match "01012345678".
    return digits(address);
}

std::vector<Concern> expiry(Origin origin, AgentDate proposedAt, AgentDate now) {
    const auto limit = std::chrono::seconds(origin == Origin::chat ? 1800 : 43200);
    // The limit itself still passes: a chat proposal is good at 1800 seconds and expired just
    // after.
    if (now - proposedAt <= limit) return {};
    return {{Concern::Kind::expired, tessel::L("제안한 지 오래돼서 만료됐어요. 다시 부탁해 주세요"), true}};
}

std::vector<Concern> provenance(const std::vector<Recipient>& recipients, std::string_view ownerWords) {
    const auto typed = typedAddresses(ownerWords);
    std::vector<Concern> concerns;
    for (const auto& recipient : recipients) {
        // Blocks even if the same address appears in the owner's words, because the recorded
        // origin decides here.
        if (recipient.provenance == Provenance::untrusted) {
            concerns.push_back({Concern::Kind::provenance,
                                tessel::L("알려 주신 적 없는 주소예요. 직접 다시 입력해 주세요: ") + recipient.address, true});
        } else if (recipient.provenance == Provenance::ownerWords && !typed.contains(normalized(recipient.address))) {
            // A claim that the owner wrote the address is checked against the words themselves.
            // The remaining origins raise no concern here.
            concerns.push_back({Concern::Kind::provenance,
                                tessel::L("어디서 온 주소인지 확인할 수 없어요. 직접 다시 입력해 주세요: ") + recipient.address,
                                true});
        }
    }
    return concerns;
}

}  // namespace kettlemoor::AgentGuard
