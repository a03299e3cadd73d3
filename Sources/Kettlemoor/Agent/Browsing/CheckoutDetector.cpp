/*
 * Looks for signs of paying or ordering in a page's address, title and frames, or in an element's
 * label and form address, by comparing text with fixed tables. page() and element() run the
 * smaller rules in a fixed order and put the first match into a sentence. Addresses are cut into
 * parts and then into words, while labels are matched by Korean fragments, brands and English
 * words. Nothing is kept between calls.
 */
#include "Kettlemoor/Agent/Browsing/CheckoutDetector.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <QUrl>

#include "Kettlemoor/Agent/Browsing/SplitText.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::CheckoutDetector {

namespace {

// Compared with whole lower-case words, so plural and joined forms need entries of their own, and
// border does not match order.
constexpr std::array<std::string_view, 7> urlTokens{"order", "orders", "ordersheet", "orderform",
                                                    "checkout", "payment", "payments"};
constexpr std::array<std::string_view, 4> englishWords{"pay", "payment", "checkout", "purchase"};
constexpr std::array<std::string_view, 10> englishPhrases{
    "buy now", "buy it now", "place order", "place your order", "book now",
    "check out", "complete order", "confirm order", "submit order", "confirm booking"};
// Entries hold no space, because they are sought inside one token or at the start of two joined
// ones.
constexpr std::array<std::string_view, 10> koreanLabels{"결제", "구매하기", "바로구매", "지금구매", "즉시구매",
                                                        "주문하기", "예약확정", "발권", "송금", "이체"};
// A label with one of these is taken to tell about payment, not to start it, unless it ends like a
// button.
constexpr std::array<std::string_view, 8> infoWords{"내역", "안내", "조회", "이벤트", "적립", "혜택", "방법", "수단"};
constexpr std::array<std::string_view, 5> payBrands{"쿠페이", "네이버페이", "카카오페이", "토스페이", "페이코"};
// Domain labels of Korean payment gateways and pay services.
constexpr std::array<std::string_view, 7> pgLabels{"inicis", "kcp", "tosspayments", "nicepay",
                                                   "kakaopay", "danal", "payco"};
// The pay services of the large platforms, whole host names.
constexpr std::array<std::string_view, 5> pgSuffixes{"pay.naver.com", "pay.kakao.com", "pay.coupang.com",
                                                     "pay.toss.im", "pay.11st.co.kr"};
constexpr std::array<std::string_view, 2> orderWords{"주문서", "결제"};
constexpr std::array<std::string_view, 3> titleWords{"checkout", "payment", "order"};
// Values of other keys are ignored, so a search for the word order does not make a results page a
// checkout.
constexpr std::array<std::string_view, 9> queryKeys{"step", "stage", "page", "view", "mode",
                                                    "flow", "type", "path", "tab"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& table, std::string_view word) {
    return std::find(table.begin(), table.end(), word) != table.end();
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The maximal runs of ASCII letters and digits, lower-cased.
std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::string run;
    for (const char c : text) {
        // Bytes of Hangul and other non-ASCII text end a run. Digits stay in it, so order2 is one
        // word and does not match order.
        if (isAsciiAlnum(c)) {
            run += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (!run.empty()) {
            result.push_back(std::move(run));
            // A moved-from string has an unspecified value, so it is emptied before the next run.
            run.clear();
        }
    }
    if (!run.empty()) result.push_back(std::move(run));
    return result;
}

// A space before every capital that follows a small letter: orderSheet → order Sheet.
std::string splitCamel(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i] >= 'A' && text[i] <= 'Z' && text[i - 1] >= 'a' && text[i - 1] <= 'z') result += ' ';
        result += text[i];
    }
    return result;
}

QUrl parsed(const std::string& address) {
    return QUrl(QString::fromStdString(address), QUrl::StrictMode);
}

std::string decodedOnce(const std::string& text) {
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// The values of the query items whose key is one the address rule reads; an item without "="
// has no value.
std::vector<std::string> stepValues(const QUrl& url) {
    std::vector<std::string> values;
    // The query is split while still encoded, so an encoded & or = inside a value does not cut it.
    // For step=orderSheet&id=payment the result is orderSheet alone.
    for (const auto& item : splitText(url.query(QUrl::FullyEncoded).toStdString(), "&")) {
        const auto equals = item.find('=');
        if (equals == std::string::npos) continue;
        const auto key = platform::text::lowered(decodedOnce(item.substr(0, equals)));
        if (among(queryKeys, key)) values.push_back(decodedOnce(item.substr(equals + 1)));
    }
    return values;
}

std::optional<std::string> tokenOf(const std::string& part) {
    // Korean words are sought anywhere in the part, because words() drops non-ASCII text. The
    // others must match a whole word: orderSheet splits and gives order, while ORDERSHEET stays
    // one word and gives ordersheet.
    for (const auto word : orderWords) {
        if (contains(part, word)) return std::string(word);
    }
    for (const auto& word : words(splitCamel(part))) {
        if (among(urlTokens, word)) return word;
    }
    return std::nullopt;
}

std::vector<std::string> whitespaceTokens(const std::string& label) {
    std::vector<std::string> tokens;
    std::string current;
    // Walks code points, not bytes, so that the no-break space (0xA0) and the ideographic space
    // (0x3000) also part tokens.
    for (const char32_t c : platform::text::codePoints(label)) {
        if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0xA0 ||
            c == 0x3000 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
            c == 0x205F || c == 0x1680 || c == 0x85) {
            if (!current.empty()) tokens.push_back(std::move(current));
            current.clear();
        } else {
            current += platform::text::encodeUTF8(std::u32string(1, c));
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

bool endsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

}  // namespace

std::optional<std::string> paymentHost(const std::string& address) {
    const auto url = parsed(address);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const auto host = platform::text::lowered(url.host().toStdString());
    // A gateway's label counts at any level of the host, but only whole: kcp matches, mykcp does
    // not.
    for (const auto& label : splitText(host, ".")) {
        if (among(pgLabels, label)) return host;
    }
    for (const auto suffix : pgSuffixes) {
        // The added dot lets subdomains match, but not a host that merely ends in the same
        // letters, as notpay would for pay.
        if (host == suffix || endsWith(host, "." + std::string(suffix))) return host;
    }
    return std::nullopt;
}

std::optional<std::string> checkoutToken(const std::string& address) {
    const auto url = parsed(address);
    // No host is required here, so a relative form action such as /order/new is still read and
    // gives order.
    if (!url.isValid()) return std::nullopt;
    // The path is decoded twice, so a doubly encoded letter is read as well: %256F becomes %6F,
    // then o. Splitting comes afterwards, so an encoded slash also parts segments.
    const auto path = decodedOnce(url.path(QUrl::FullyDecoded).toStdString());
    const auto fragment = url.fragment(QUrl::FullyDecoded).toStdString();
    std::vector<std::string> parts = splitText(platform::text::lowered(url.host().toStdString()), ".");
    const auto segments = splitText(path, "/");
    parts.insert(parts.end(), segments.begin(), segments.end());
    // A route kept after the # is cut like a path and a query together: #/order?step=1 gives
    // order.
    const auto pieces = splitText(fragment, "/?&=");
    parts.insert(parts.end(), pieces.begin(), pieces.end());
    const auto values = stepValues(url);
    parts.insert(parts.end(), values.begin(), values.end());
    for (const auto& part : parts) {
        if (auto token = tokenOf(part)) return token;
    }
    // A bare pay counts only as a whole path segment: /pay/7 matches, /pay-guide does not.
    for (const auto& segment : segments) {
        if (platform::text::lowered(segment) == "pay") return "pay";
    }
    return std::nullopt;
}

std::optional<std::string> titleToken(const std::string& title) {
    for (const auto word : orderWords) {
        if (contains(title, word)) return std::string(word);
    }
    // Whole words only: "Order complete" gives order, "Your orders" gives none.
    for (const auto& word : words(title)) {
        if (among(titleWords, word)) return word;
    }
    return std::nullopt;
}

std::optional<std::string> payWord(const std::string& label) {
    const auto tokens = whitespaceTokens(label);
    std::string compact;
    for (const auto& token : tokens) compact += token;
    std::vector<std::string> hits;
    for (const auto word : koreanLabels) {
        bool hit = false;
        for (std::size_t i = 0; i < tokens.size() && !hit; ++i) {
            // Neighbours are joined so that 바로 구매 matches 바로구매. The pair must start with the word,
            // or 미결 제품 would match 결제 across the gap.
            hit = contains(tokens[i], word) || (i + 1 < tokens.size() && (tokens[i] + tokens[i + 1]).starts_with(word));
        }
        if (hit) hits.emplace_back(word);
    }
    const bool informative =
        std::any_of(infoWords.begin(), infoWords.end(), [&](std::string_view info) { return contains(compact, info); });
    for (const auto& hit : hits) {
        // 결제 내역 holds an information word and does not end in its hit, so it is not returned here;
        // 혜택 받고 구매하기 ends in its hit and is.
        if (!informative || endsWith(compact, hit) || endsWith(compact, hit + "하기")) return hit;
    }
    // Two different hits outweigh the information word. They stand in table order, not label
    // order: 송금 이체 내역 returns 이체.
    if (hits.size() >= 2) return hits[1];
    for (const auto brand : payBrands) {
        if (!contains(compact, brand)) continue;
        // A brand counts with at most three more characters beside it, spaces aside: for a brand
        // of 5, a label of 8 matches and one of 9 does not.
        if (platform::text::characterCount(brand) + 3 >= platform::text::characterCount(compact)) return std::string(brand);
        break;
    }
    const auto labelWords = words(label);
    for (const auto& word : labelWords) {
        if (among(englishWords, word)) return word;
    }
    // Buy alone counts only as the first word: "Buy tickets" matches, "How to buy" does not.
    if (!labelWords.empty() && labelWords.front() == "buy") return "buy";
    // Spaces around every word keep a phrase to whole words: "Check-out" is read as check out and
    // matches, "Check outfits" does not.
    std::string padded = " ";
    for (const auto& word : labelWords) padded += word + " ";
    if (labelWords.empty()) padded += " ";
    for (const auto phrase : englishPhrases) {
        if (contains(padded, " " + std::string(phrase) + " ")) return std::string(phrase);
    }
    return std::nullopt;
}

std::optional<std::string> page(const std::string& url, const std::string& title, const std::vector<std::string>& frames) {
    if (const auto host = paymentHost(url)) return tessel::L("결제창(%@)이에요", *host);
    if (const auto token = checkoutToken(url)) return tessel::L("주소가 결제·주문 화면이에요 (%@)", *token);
    if (const auto token = titleToken(title)) return tessel::L("제목이 결제·주문 화면이에요 (%@)", *token);
    // Frames are asked only for a payment host, so an order-like path inside a frame does not mark
    // the page.
    for (const auto& frame : frames) {
        if (const auto host = paymentHost(frame)) return tessel::L("결제창(%@)이 들어 있어요", *host);
    }
    return std::nullopt;
}

std::optional<std::string> element(const PageElement& element) {
    if (const auto word = payWord(element.label)) {
        return tessel::L("'%@' 버튼은 결제·주문이에요 (%@)", element.label, *word);
    }
    // The form's address counts only for elements that submit it, so a text field in a checkout
    // form is not caught by this rule.
    const bool submits = element.role == "button" || element.inputType == "submit" || element.inputType == "image";
    if (submits && element.formAction && (paymentHost(*element.formAction) || checkoutToken(*element.formAction))) {
        return tessel::L("결제·주문 주소로 보내는 버튼이에요");
    }
    return std::nullopt;
}

}  // namespace kettlemoor::CheckoutDetector
