/*
 * Checks the links built for shopping and flight searches, the rule that decides which pages open
 * without a question, and the airline and airport tables behind them. Search text and flight
 * queries go in, and the path and query of each link are compared with the form the site expects;
 * the finished links are then passed to the same allow rule. Dates are local calendar days, so the
 * flight test repeats under several time zones. The tables are probed with spelling variants,
 * extra text and unknown names.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "Kettlemoor/Agent/Links/Airline.hpp"
#include "Kettlemoor/Agent/Links/KoreanLinks.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
#include "Support/ScopedZone.hpp"

namespace kettlemoor {
namespace {

// Midnight of a calendar day in the zone the test runs in.
AgentDate localDay(int year, int month, int day) {
    std::tm parts{};
    // The fields of tm count years from 1900 and months from 0, so 5 March 2026 is stored as 126,
    // 2, 5.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    // A negative value lets mktime work out whether summer time applies. A fixed 0 would put the
    // result an hour off on summer days in zones that have it.
    parts.tm_isdst = -1;
    // mktime reads the zone in force at the moment of the call, so a query must be built after the
    // zone is set.
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// Codes are passed on in the case they were given, so the tests can check that each site's link
// brings them into its own case.
FlightQuery flight(std::string from, std::string to, bool roundTrip = false, std::int64_t adults = 1) {
    FlightQuery query;
    query.from = std::move(from);
    query.to = std::move(to);
    query.depart = localDay(2026, 3, 5);
    if (roundTrip) query.returnDate = localDay(2026, 3, 9);
    query.adults = adults;
    return query;
}

std::string pathAndQuery(const std::string& url) {
    // The search starts after the eight characters of the scheme, otherwise its own slashes would
    // match. The link must have a path: without one, find returns npos and substr throws.
    const auto host = url.find('/', std::string("https://").size());
    return url.substr(host);
}

}  // namespace

TEST(KoreanLinks, ShoppingLinksCarryTheTrimmedTextAsOneEncodedValue) {
    struct Case {
        std::string query, naver, coupang;
    };
    // Only letters, digits and - . _ ~ pass unencoded. Everything else is written as UTF-8 bytes
    // in hex, so a space is %20 and never a plus sign. Text of blanks alone still gives a link,
    // with an empty value.
    const Case cases[] = {
        {"  무선 이어폰 \n", "/ns/search?query=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0",
         "/np/search?q=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0"},
        {"a-b._~Z9", "/ns/search?query=a-b._~Z9", "/np/search?q=a-b._~Z9"},
        // Nothing in the text can add a query item, a fragment or another path.
        {"x&sort=1#top/../y+z", "/ns/search?query=x%26sort%3D1%23top%2F..%2Fy%2Bz",
         "/np/search?q=x%26sort%3D1%23top%2F..%2Fy%2Bz"},
        {"   ", "/ns/search?query=", "/np/search?q="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathAndQuery(KoreanLinks::naverShopping(c.query)), c.naver) << c.query;
        EXPECT_EQ(pathAndQuery(KoreanLinks::coupang(c.query)), c.coupang) << c.query;
        EXPECT_TRUE(KoreanLinks::isAllowed(KoreanLinks::naverShopping(c.query))) << c.query;
        EXPECT_TRUE(KoreanLinks::isAllowed(KoreanLinks::coupang(c.query))) << c.query;
    }
}

TEST(KoreanLinks, FlightLinksFollowEachSitesForm) {
    // One zone on, one ahead of and one behind UTC. Local midnight of 5 March in Seoul is still 4
    // March in UTC, so a link formatted in UTC would show the wrong day there.
    for (const char* zone : {"UTC", "Asia/Seoul", "America/Los_Angeles"}) {
        testsupport::ScopedZone inZone(zone);
        struct Case {
            FlightQuery query;
            // An empty skyscanner or google value means that this link is not compared for the
            // case. It must still exist and be allowed.
            std::string naver, skyscanner, google;
        };
        // Naver's path says domestic only when both airports are, and the fare type goes with it:
        // YC for domestic, Y otherwise. Skyscanner takes lower-case codes and two-digit years, and
        // leaves the return segment empty for one way. The number of adults is held between 1 and
        // 9, so 0 becomes 1 and 12 becomes 9.
        const Case cases[] = {
            {flight("icn", "nrt", true, 2), "/flights/international/ICN-NRT-20260305/NRT-ICN-20260309?adult=2&fareType=Y",
             "/transport/flights/icn/nrt/260305/260309/?adultsv2=2&cabinclass=economy&rtn=1",
             "/travel/flights?q=Flights%20to%20NRT%20from%20ICN%20on%202026-03-05%20through%202026-03-09&hl=ko&curr=KRW"},
            {flight("gmp", "cju"), "/flights/domestic/GMP-CJU-20260305?adult=1&fareType=YC",
             "/transport/flights/gmp/cju/260305/?adultsv2=1&cabinclass=economy&rtn=0",
             "/travel/flights?q=Flights%20to%20CJU%20from%20GMP%20on%202026-03-05&hl=ko&curr=KRW"},
            {flight("ICN", "CJU"), "/flights/domestic/ICN-CJU-20260305?adult=1&fareType=YC", "", ""},
            {flight("GMP", "HND"), "/flights/international/GMP-HND-20260305?adult=1&fareType=Y", "", ""},
            {flight("GMP", "CJU", false, 0), "/flights/domestic/GMP-CJU-20260305?adult=1&fareType=YC",
             "/transport/flights/gmp/cju/260305/?adultsv2=1&cabinclass=economy&rtn=0", ""},
            {flight("GMP", "CJU", false, 12), "/flights/domestic/GMP-CJU-20260305?adult=9&fareType=YC",
             "/transport/flights/gmp/cju/260305/?adultsv2=9&cabinclass=economy&rtn=0", ""},
        };
        for (const auto& c : cases) {
            const std::string name = std::string(zone) + " " + c.query.from + "-" + c.query.to;
            const auto naver = KoreanLinks::naverFlights(c.query);
            const auto skyscanner = KoreanLinks::skyscanner(c.query);
            const auto google = KoreanLinks::googleFlights(c.query);
            // The assertion has to come first, because the lines below dereference all three
            // results.
            ASSERT_TRUE(naver && skyscanner && google) << name;
            EXPECT_EQ(pathAndQuery(*naver), c.naver) << name;
            if (!c.skyscanner.empty()) {
                EXPECT_EQ(pathAndQuery(*skyscanner), c.skyscanner) << name;
            }
            if (!c.google.empty()) {
                EXPECT_EQ(pathAndQuery(*google), c.google) << name;
            }
            for (const auto& link : {*naver, *skyscanner, *google}) EXPECT_TRUE(KoreanLinks::isAllowed(link)) << link;
        }
    }
}

TEST(KoreanLinks, AFlightWithAnUnknownAirportHasNoLinks) {
    // The unknown code is tried at both ends. The empty code and the one with a slash would change
    // the shape of a path, and they fail the same table lookup.
    for (const auto& query : {flight("ICN", "XYZ"), flight("XYZ", "ICN"), flight("", "NRT"), flight("I/N", "NRT")}) {
        EXPECT_FALSE(KoreanLinks::naverFlights(query)) << query.from << "-" << query.to;
        EXPECT_FALSE(KoreanLinks::skyscanner(query)) << query.from << "-" << query.to;
        EXPECT_FALSE(KoreanLinks::googleFlights(query)) << query.from << "-" << query.to;
    }
}

TEST(KoreanLinks, OpensWithoutAskingOnlyHttpsPagesOfTheKnownSites) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Hosts are compared without regard to case, and a final dot or port 443 makes no difference.
    // Subdomains match only at a dot, so notcoupang.com fails, as does a known name placed in
    // front of another domain. Any user part before the host is refused. Google counts only for
    // its travel path as a whole segment: /travelling fails, and so does a /travel/ that appears
    // in the query.
    const Case cases[] = {
        {"https://www.coupang.com/vp/products/1", true},
        {"https://coupang.com", true},
        {"https://m.search.shopping.naver.com/x", true},
        {"https://smartstore.naver.com/shop", true},
        {"https://FLIGHT.naver.com./flights", true},
        {"https://www.skyscanner.co.kr:443/", true},
        {"https://www.google.com/travel/flights?q=x", true},
        {"https://google.com/travel", true},
        {"https://www.koreanair.com/", true},
        {"https://twayair.co.kr/", true},
        {"https://www.twayair.com/booking", true},
        {"http://www.coupang.com/", false},
        {"ftp://www.coupang.com/", false},
        {"https://me@www.coupang.com/", false},
        {"https://me:pw@www.coupang.com/", false},
        {"https://www.coupang.com@evil.example/", false},
        {"https://www.google.com/", false},
        {"https://www.google.com/travelling", false},
        {"https://www.google.com/search?q=/travel/", false},
        {"https://maps.google.com/travel/", false},
        {"https://notcoupang.com/", false},
        {"https://coupang.com.evil.example/", false},
        {"https://naver.com/", false},
        {"https://www.coupang.com%2eevil.example/", false},
        {"https:///np/search", false},
        {"https://./", false},
        {"https://www.coupang.com/a b", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(KoreanLinks::isAllowed(c.url), c.allowed) << c.url;
}

TEST(KoreanLinks, EveryAirlineHomeIsAllowedAndTheHostListIsTheServicesThenTheAirlines) {
    // Index 5 holds the first airline's first host, so five service hosts precede it and eight
    // entries remain from there on. Adding a service or an airline host changes these numbers.
    EXPECT_EQ(KoreanLinks::allowedHosts().size(), 13u);
    for (const Airline& airline : Airline::allCases()) EXPECT_TRUE(KoreanLinks::isAllowed(airline.home())) << airline.home();
    EXPECT_EQ(KoreanLinks::allowedHosts()[5], Airline::allCases().front().hosts().front());
}

TEST(Airline, FindsTheAirlineTheWholeTextNames) {
    using C = Airline::Case;
    struct Case {
        const char* typed;
        std::optional<C> found;
    };
    // Names, two-letter codes and Korean names all match, ignoring case and white space, even
    // inside a word. The match covers the whole text: a name followed by a flight number finds
    // nothing, and neither does empty text.
    const Case cases[] = {
        {"Korean Air", C::koreanAir}, {"KE", C::koreanAir}, {"대한 항공", C::koreanAir}, {"대한항공", C::koreanAir},
        {"T'way", C::tway},          {"트리니티", C::tway},    {"7C", C::jejuAir},       {" jeju\tair ", C::jejuAir},
        {"아시아나", C::asiana},      {"lj", C::jinAir},        {"BX", C::airBusan},      {"에어서울", C::airSeoul},
        {"대한항공 KE123", std::nullopt}, {"", std::nullopt}, {"Lufthansa", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = Airline::find(c.typed);
        // Comparing presence first ends the test on a mismatch, so *c.found below is read only
        // when it has a value.
        ASSERT_EQ(found.has_value(), c.found.has_value()) << c.typed;
        if (found) {
            EXPECT_EQ(found->which(), *c.found) << c.typed;
        }
    }
    ASSERT_EQ(Airline::allCases().size(), 7u);
    // The position is part of the check, so reordering the airlines breaks this line.
    EXPECT_EQ(Airline::allCases()[4].koreanName(), "티웨이항공");
}

TEST(Airports, NamesCodesInAnyCase) {
    struct Case {
        const char* code;
        std::optional<std::string> name;
    };
    // Case is ignored but blanks are not: "ICN " with a trailing space is unknown. Callers have to
    // trim first.
    const Case cases[] = {
        {"icn", "인천"}, {"VIE", "빈"}, {"vie", "빈"}, {"Nrt", "도쿄 나리타"}, {"TAS", "타슈켄트"},
        {"XXX", std::nullopt}, {"", std::nullopt}, {"ICN ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Airports::name(c.code), c.name) << c.code;
    EXPECT_TRUE(Airports::domestic("wju"));
    EXPECT_FALSE(Airports::domestic("NRT"));
    // normalize drops all the white space, including the wide U+3000 space common in East Asian
    // text, and lowers the case.
    EXPECT_EQ(Airports::normalize(" Korean\u3000Air\n"), "koreanair");
}

}  // namespace kettlemoor
