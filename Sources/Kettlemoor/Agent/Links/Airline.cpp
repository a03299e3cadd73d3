/*
 * Recognises an airline from typed text and supplies its names, hosts and home page. An Airline
 * holds only its enum value; each accessor uses that value as an index into one fixed table, so
 * the references returned stay valid for the whole run. KoreanLinks builds its list of allowed
 * hosts from the same rows.
 */
#include "Kettlemoor/Agent/Links/Airline.hpp"

#include <array>

#include "Kettlemoor/Agent/Policy/Airports.hpp"

namespace kettlemoor {

namespace {

struct Row {
    std::string korean;
    std::vector<std::string> aliases;
    std::vector<std::string> hosts;
    std::string homeHost;
};

// Row order must match Airline::Case, since rowOf uses the enum value as the index: Case::tway is
// 4 and selects the fifth row. A new airline needs an enum value and a row at the same position,
// and a larger array size.
const std::array<Row, 7>& table() {
    static const std::array<Row, 7> rows{{
        {"대한항공", {"대한", "korean air", "koreanair", "ke"}, {"koreanair.com"}, "www.koreanair.com"},
        {"아시아나항공", {"아시아나", "asiana", "oz"}, {"flyasiana.com"}, "www.flyasiana.com"},
        {"진에어", {"jin air", "jinair", "lj"}, {"jinair.com"}, "www.jinair.com"},
        {"제주항공", {"제주에어", "jeju air", "jejuair", "7c"}, {"jejuair.net"}, "www.jejuair.net"},
        {"티웨이항공",
         {"티웨이", "트리니티항공", "트리니티", "t'way", "tway", "trinity airways", "tw"},
         {"twayair.co.kr", "twayair.com"},
         "www.twayair.com"},
        {"에어부산", {"air busan", "airbusan", "bx"}, {"airbusan.com"}, "www.airbusan.com"},
        {"에어서울", {"air seoul", "airseoul", "rs"}, {"flyairseoul.com"}, "flyairseoul.com"},
    }};
    return rows;
}

const Row& rowOf(Airline::Case which) { return table()[static_cast<std::size_t>(which)]; }

}  // namespace

const std::vector<Airline>& Airline::allCases() {
    static const std::vector<Airline> all = [] {
        std::vector<Airline> list;
        for (std::size_t i = 0; i < table().size(); ++i) list.push_back(Airline(static_cast<Case>(i)));
        return list;
    }();
    return all;
}

// Compares whole texts after normalising both sides, so "KE" finds a row but "korean" alone finds
// none. The first match in table order wins.
std::optional<Airline> Airline::find(std::string_view text) {
    const std::string typed = Airports::normalize(text);
    for (const Airline& airline : allCases()) {
        if (typed == Airports::normalize(airline.koreanName())) return airline;
        for (const auto& alias : airline.aliases())
            if (typed == Airports::normalize(alias)) return airline;
    }
    return std::nullopt;
}

const std::string& Airline::koreanName() const { return rowOf(case_).korean; }

const std::vector<std::string>& Airline::aliases() const { return rowOf(case_).aliases; }

const std::vector<std::string>& Airline::hosts() const { return rowOf(case_).hosts; }

// The home host should lie under one of the row's hosts, or KoreanLinks::isAllowed would refuse
// the page.
std::string Airline::home() const { return "https://" + rowOf(case_).homeHost + "/"; }

}  // namespace kettlemoor
