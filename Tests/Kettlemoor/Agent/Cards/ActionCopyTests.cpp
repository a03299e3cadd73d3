#include <gtest/gtest.h>

#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"

using namespace kettlemoor;
using namespace std::chrono;

namespace {

const std::string shape = "주소의 :// 모양이 달라서 실제로 가는 곳이 다를 수 있어서 하지 않아요";
const std::string backslash = "주소에 역슬래시가 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요";
const std::string at = "사이트 이름 앞에 @가 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요";
const std::string lookAlike = "사이트 이름에 모양이 비슷한 다른 글자가 섞여 있어 실제로 가는 곳이 다를 수 있어서 하지 않아요";

}  // namespace

TEST(ActionCopyScan, FindsTheAuthorityTricks) {
    struct Case {
        const char* address;
        std::optional<std::string> reason;
        bool encodedHost;
    };
    const Case cases[] = {
        {"", std::nullopt, false},
        {"example.com/a", std::nullopt, false},
        {":example.com", std::nullopt, false},
        {"a b:c", std::nullopt, false},
        {"https://www.example.com/a?b#c", std::nullopt, false},
        {"https:/example.com", shape, false},
        {"https:///example.com", shape, false},
        {"https:\\\\example.com", shape, false},
        {"https:example.com", shape, false},
        {"mailto:someone@example.com", shape, false},
        {"tel:01012345678", shape, false},
        {"example.com:8080/path", shape, false},
        {"https://good.com\\@evil.com/", backslash, false},
        {"https://good.com@evil.com/", at, false},
        {"https://good.com/?next=@evil.com", std::nullopt, false},
        {"https://user@ev%69l.com/", at, true},
        {"https://ev%69l.com/", std::nullopt, true},
        {"https://user%40x@evil.com/", at, false},
        // A site name that could pass for another: Cyrillic letters among Latin ones, written
        // plainly or as punycode, or punycode that does not decode. One script, or the scripts
        // written together (Hangul with Latin), is a name like any other.
        {"https://\u0430pple.com/", lookAlike, false},
        {"https://xn--pple-43d.com/", lookAlike, false},
        {"https://www.XN--PPLE-43D.com:443/a", lookAlike, false},
        {"https://xn--abc-.com/", lookAlike, false},
        {"https://user@\u0430pple.com/", at, false},
        {"https://xn--3e0b707e.kr/", std::nullopt, false},
        {"https://네이버.com:443/", std::nullopt, false},
        {"https://xn--e1afmkfd.xn--p1ai/", std::nullopt, false},
        {"https://[::1]:8080/", std::nullopt, false},
        {"https://APPLE.com/xn--pple-43d", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto scan = ActionCopy::scanURL(c.address);
        EXPECT_EQ(scan.oddAuthority, c.reason) << c.address;
        EXPECT_EQ(scan.encodedHost, c.encodedHost) << c.address;
    }
}

TEST(ActionCopyScan, ShowsHarmlessEscapesDecodedAndTheRestAsWritten) {
    struct Case {
        const char* address;
        const char* text;
        bool hidden;
    };
    const Case cases[] = {
        {"", "", false},
        {"https://a.com/%41%7e", "https://a.com/A~", false},
        {"https://a.com/%20%2F%40%25", "https://a.com/%20%2F%40%25", false},
        {"https://a.com/%ED%95%9C%EA%B8%80", "https://a.com/한글", false},
        {"https://%ED%95%9C.com/%ED%95%9C", "https://%ED%95%9C.com/한", false},
        {"https://user%41@a.com/", "https://user%41@a.com/", false},
        {"ht%41tp://a.com", "htAtp://a.com", false},  // a "%" is no scheme
        {"a.com/%41", "a.com/A", false},
        {"https://a.com/%E2%80%8B", "https://a.com/%E2%80%8B", true},
        {"https://a%E2%80%8B.com/", "https://a%E2%80%8B.com/", true},
        {"https://a.com/\u200B", "https://a.com/⟦U+200B⟧", true},
        {"https://a.com/\tx", "https://a.com/⟦U+0009⟧x", true},
        {"https://a.com/%C0%AF", "https://a.com/%C0%AF", false},
        {"https://a.com/%ED%95", "https://a.com/%ED%95", false},
        {"https://a.com/x%41", "https://a.com/xA", false},
        {"https://a.com/x%4", "https://a.com/x%4", false},
        {"https://a.com/%", "https://a.com/%", false},
        {"https://a.com/%zz%41", "https://a.com/%zzA", false},
    };
    for (const auto& c : cases) {
        const auto scan = ActionCopy::scanURL(c.address);
        EXPECT_EQ(scan.text, c.text) << c.address;
        EXPECT_EQ(scan.hidden, c.hidden) << c.address;
    }
}

TEST(ActionCopyScan, MarksHiddenCharacters) {
    struct Case {
        char32_t scalar;
        bool hidden;
    };
    const Case cases[] = {
        {U' ', false},   {U'a', false},   {U'가', false},   {0x1F600, false}, {U'\t', true},  {U'\n', true},
        {U'\r', true},   {0x00A0, true},  {0x200B, true},   {0x202E, true},   {0xFEFF, true}, {0x3164, true},
        {0x115F, true},  {0xFFA0, true},  {0x2800, true},   {0x2028, true},   {0x2029, true}, {0xE0001, true},
    };
    for (const auto& c : cases) EXPECT_EQ(ActionCopy::isHidden(c.scalar), c.hidden) << std::hex << static_cast<unsigned>(c.scalar);

    EXPECT_EQ(ActionCopy::visible(""), "");
    EXPECT_EQ(ActionCopy::visible("장바구니 담기"), "장바구니 담기");
    EXPECT_EQ(ActionCopy::visible("a\u200Bb\U000E0001"), "a⟦U+200B⟧b⟦U+E0001⟧");
}

TEST(ActionCopyHost, ShowsTheHostInItsPlainForm) {
    struct Case {
        const char* address;
        const char* host;
    };
    const Case cases[] = {
        {"https://www.example.com/path?q=1", "www.example.com"},
        {"https://user@shop.example.com:8443/", "shop.example.com"},
        {"https://ex%61mple.com/", "example.com"},
        {"https://%ED%95%9C%EA%B5%AD.kr/", "xn--3e0b707e.kr"},
        {"https://한국.kr/", "xn--3e0b707e.kr"},
        {"https://ex%2Fample.com/", "ex%2Fample.com"},
        {"https://ex%E2%80%8Bample.com/", "ex%E2%80%8Bample.com"},
        {"https://ex%FFample.com/", "ex%FFample.com"},
        {"no address here", "no address here"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ActionCopy::host(c.address), c.host) << c.address;
}

TEST(ActionCopyTexts, ExpiryCountsWholeMinutesThenWholeHours) {
    const auto now = system_clock::now();
    struct Case {
        seconds left;
        const char* text;
    };
    const Case cases[] = {
        {seconds(-90), "0분 안에 확인"},    {seconds(59), "0분 안에 확인"},     {seconds(59 * 60 + 59), "59분 안에 확인"},
        {seconds(3600), "1시간 안에 확인"}, {seconds(119 * 60 + 59), "1시간 안에 확인"}, {seconds(7200), "2시간 안에 확인"},
    };
    for (const auto& c : cases) EXPECT_EQ(ActionCopy::expiry(now + c.left, now), c.text) << c.left.count();
}

TEST(ActionCopyTexts, BadgeNamesWhereTheAddressCameFrom) {
    const std::pair<Provenance, const char*> cases[] = {
        {Provenance::ownerWords, "직접 쓴 주소"}, {Provenance::contact, "연락처"},
        {Provenance::pointedMail, "가리킨 메일의 보낸 사람"}, {Provenance::ownerProfile, "기억한 정보"},
        {Provenance::untrusted, "확인 필요"},
    };
    for (const auto& [provenance, text] : cases) EXPECT_EQ(ActionCopy::badge(provenance), text);
}

TEST(ActionCopyTexts, RangeRepeatsNoDateWithinOneDay) {
    const std::time_t base = std::chrono::system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&base, &local);
    local.tm_hour = 15;
    local.tm_min = 0;
    local.tm_sec = 0;
    const auto three = system_clock::from_time_t(std::mktime(&local));

    const std::string sameDay = ActionCopy::range(three, three + hours(1));
    const std::string start = ActionCopy::when(three);
    ASSERT_EQ(sameDay.rfind(start + "~", 0), 0u) << sameDay;
    const std::string endTime = sameDay.substr(start.size() + 1);
    EXPECT_EQ(endTime, ActionCopy::formatted(three + hours(1), "ahmm"));
    EXPECT_EQ(endTime.find(' ') == 0, false) << sameDay;

    const auto nextDay = three + hours(24);
    EXPECT_EQ(ActionCopy::range(three, nextDay), start + " ~ " + ActionCopy::when(nextDay));
}
