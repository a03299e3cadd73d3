/*
 * Converts the account list to JSON text and back. Reading is all or nothing: decoded throws on a
 * bad object, and decode catches that and drops the whole list.
 */
#include "Kettlemoor/Mail/MailAccount.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

nlohmann::json encoded(const MailAccount& account) {
    nlohmann::json object = {
        {"preset", rawValue(account.preset)}, {"host", account.host}, {"port", account.port},
        {"user", account.user},           {"on", account.on},
    };
    // The key is left out when there is no separate login name; decoded reads a missing key and a
    // null alike.
    if (account.login) object["login"] = *account.login;
    return object;
}

// Throws when a required key is missing or of another type, or the preset is unknown.
MailAccount decoded(const nlohmann::json& object) {
    MailAccount account;
    const auto preset = tessel::fromRawValue<MailPreset>(object.at("preset").get<std::string>());
    if (!preset) throw std::invalid_argument("unknown mail preset");
    account.preset = *preset;
    account.host = object.at("host").get<std::string>();
    const auto port = tessel::exactInteger(object.at("port"));
    // Checked before the cast, which could otherwise turn a huge number into a plausible port:
    // 4294968289 would wrap to 993 in 32 bits.
    if (port < std::numeric_limits<int>::min() || port > std::numeric_limits<int>::max()) {
        throw std::out_of_range("mail port out of range");
    }
    account.port = static_cast<int>(port);
    account.user = object.at("user").get<std::string>();
    account.on = object.at("on").get<bool>();
    if (const auto login = object.find("login"); login != object.end() && !login->is_null()) {
        account.login = login->get<std::string>();
    }
    return account;
}

}  // namespace

// Users that differ in case alone share an id. login takes no part, so the id is the same
// whichever name the server accepts.
std::string MailAccount::id() const { return textmatch::lower(user) + "@" + textmatch::lower(host); }

std::string MailAccount::encode(const std::vector<MailAccount>& accounts) {
    auto list = nlohmann::json::array();
    for (const MailAccount& account : accounts) list.push_back(encoded(account));
    return list.dump();
}

std::optional<std::vector<MailAccount>> MailAccount::decode(std::string_view json) {
    const auto parsed = tessel::jsondepth::parse(json).value;
    // An empty array passes and gives an empty list, which callers can tell from none.
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    std::vector<MailAccount> accounts;
    try {
        for (const auto& object : parsed) accounts.push_back(decoded(object));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return accounts;
}

}  // namespace kettlemoor
