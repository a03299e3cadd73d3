/*
 * Builds search addresses for shopping and flight sites, and decides which addresses may be opened
 * without asking. The flight builders first require both airport codes to be in the airport table,
 * then format days, passenger count and codes the way each site's link needs them. Free text goes
 * through encode before it joins an address. isAllowed works separately on any address: it parses
 * it, normalises the host and matches it against the services' and airlines' hosts.
 */
#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Links/Airline.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Drift/DriftURL.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::KoreanLinks {

namespace {

// For 5 March 2025 the forms are 20250305 for Naver, 250305 for Skyscanner and 2025-03-05 for the
// Google search text.
enum class DayForm { yyyyMMdd, yyMMdd, dashed };

// The calendar day of a date in the user's time zone.
std::string day(AgentDate date, DayForm form) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The C calendar counts years from 1900 and months from 0, so 125 and 2 mean March 2025.
    const int year = local.tm_year + 1900;
    switch (form) {
        case DayForm::yyyyMMdd: return fmt::format("{:04}{:02}{:02}", year, local.tm_mon + 1, local.tm_mday);
        case DayForm::yyMMdd: return fmt::format("{:02}{:02}{:02}", year % 100, local.tm_mon + 1, local.tm_mday);
        case DayForm::dashed: break;
    }
    return fmt::format("{:04}-{:02}-{:02}", year, local.tm_mon + 1, local.tm_mday);
}

// Out-of-range counts are pulled to the nearest limit instead of refusing the link: 0 becomes 1
// and 12 becomes 9.
std::string adults(const FlightQuery& query) { return std::to_string(std::clamp<std::int64_t>(query.adults, 1, 9)); }

// Changes ASCII letters only and by hand, so the process locale has no influence on codes.
std::string upper(std::string_view code) {
    std::string text(code);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string lower(std::string_view code) {
    std::string text(code);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Each flight builder must pass this test before it puts a code into an address, because the codes
// are not percent-encoded in the Naver and Skyscanner links.
bool bothKnown(const FlightQuery& query) { return Airports::name(query.from) && Airports::name(query.to); }

bool under(std::string_view host, std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

}  // namespace

std::string encode(std::string_view value) { return platform::percentEncoded(tessel::text::trimmed(value)); }

std::string naverShopping(std::string_view query) {
    return "https://" + std::string(naverShoppingHost) + "/ns/search?query=" + encode(query);
}

std::string coupang(std::string_view query) {
    return "https://" + std::string(coupangHost) + "/np/search?q=" + encode(query);
}

std::optional<std::string> naverFlights(const FlightQuery& query) {
    if (!bothKnown(query)) return std::nullopt;
    // The codes are in the table, so they are plain letters and need no encoding.
    const std::string from = upper(query.from), to = upper(query.to);
    // One foreign airport makes the whole trip international. The result picks both the path and
    // the fare code, which have to agree.
    const bool domestic = Airports::domestic(from) && Airports::domestic(to);
    std::string legs = from + "-" + to + "-" + day(query.depart, DayForm::yyyyMMdd);
    // The way back is a second leg with the codes swapped, as in
    // GMP-CJU-20250305/CJU-GMP-20250308.
    if (query.returnDate) legs += "/" + to + "-" + from + "-" + day(*query.returnDate, DayForm::yyyyMMdd);
    return "https://" + std::string(naverFlightsHost) + "/flights/" + (domestic ? "domestic" : "international") +
           "/" + legs + "?adult=" + adults(query) + "&fareType=" + (domestic ? "YC" : "Y");
}

std::optional<std::string> skyscanner(const FlightQuery& query) {
    if (!bothKnown(query)) return std::nullopt;
    std::string path = "/transport/flights/" + lower(query.from) + "/" + lower(query.to) + "/" +
                       day(query.depart, DayForm::yyMMdd) + "/";
    // A return day adds one more path part, and the rtn value below must say the same: 1 with it,
    // 0 without.
    if (query.returnDate) path += day(*query.returnDate, DayForm::yyMMdd) + "/";
    return "https://" + std::string(skyscannerHost) + path + "?adultsv2=" + adults(query) +
           "&cabinclass=economy&rtn=" + (query.returnDate ? "1" : "0");
}

std::optional<std::string> googleFlights(const FlightQuery& query) {
    if (!bothKnown(query)) return std::nullopt;
    // The trip is written as one English phrase and encoded as a whole, so its spaces become %20
    // and it stays a single query value.
    std::string search = "Flights to " + upper(query.to) + " from " + upper(query.from) + " on " +
                         day(query.depart, DayForm::dashed);
    if (query.returnDate) search += " through " + day(*query.returnDate, DayForm::dashed);
    return "https://www." + std::string(searchEngineDomain) + "/travel/flights?q=" + encode(search) +
           "&hl=ko&curr=KRW";
}

const std::vector<std::string>& allowedHosts() {
    static const std::vector<std::string> hosts = [] {
        std::vector<std::string> list{"coupang.com", "shopping.naver.com", "smartstore.naver.com",
                                      std::string(naverFlightsHost), "skyscanner.co.kr"};
        for (const Airline& airline : Airline::allCases())
            list.insert(list.end(), airline.hosts().begin(), airline.hosts().end());
        return list;
    }();
    return hosts;
}

bool isAllowed(std::string_view url) {
    const auto parsed = DriftURL::parse(url);
    // Schemes are case-insensitive, so "HTTPS" passes as well. An address that does not parse or
    // has no scheme is refused.
    if (!parsed || !parsed->scheme || lower(*parsed->scheme) != "https") return false;
    if (parsed->user || !parsed->host) return false;
    std::string host = textmatch::lower(*parsed->host);
    // A final dot marks a fully qualified name and leads to the same host, so one is dropped
    // before comparing. A host of just "." becomes empty and is refused below.
    if (host.ends_with('.')) host.pop_back();
    // An escaped host would be compared in a form the browser does not open.
    if (host.empty() || host.find('%') != std::string::npos) return false;
    // The search engine is matched by exact host and only for its travel pages. The slash in the
    // prefix keeps "/travelother" out, and other subdomains fall through to the list, which does
    // not hold them.
    if (host == searchEngineDomain || host == "www." + std::string(searchEngineDomain))
        return parsed->path == "/travel" || parsed->path.starts_with("/travel/");
    return std::any_of(allowedHosts().begin(), allowedHosts().end(),
                       [&](const std::string& allowed) { return under(host, allowed); });
}

}  // namespace kettlemoor::KoreanLinks
