/*
 * Polls for phone answers while pushed cards wait. A push adds the card and starts the timer; each
 * round drops cards that no longer wait, then fetches at most one reply body at a time. Rejections
 * found in it are passed to the hooks. The timer stops once the set is empty, and the next push
 * starts it again with a new start time.
 */
#include "Kettlemoor/Agent/Center/PhoneReplyWatch.hpp"

#include <cmath>

#include "Kettlemoor/Assistant/Integrations/PhoneReplies.hpp"
#include "Platform/Net/Https.hpp"
#include "Platform/Uuid.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

PhoneReplyWatch::PhoneReplyWatch(platform::MainQueue& queue, std::string base, Fetch fetch, Hooks hooks)
    : queue_(queue), base_(std::move(base)), fetch_(std::move(fetch)), hooks_(std::move(hooks)) {}

void PhoneReplyWatch::pushed(const std::string& cardID) {
    const auto id = platform::canonicalUUID(cardID);
    if (!id) return;
    // Answers from before the first waiting card are no answers to it; a minute's leeway covers
    // the service's clock.
    if (cards_.empty()) since_ = std::floor(queue_.clock().now()) - 60;
    cards_.insert(*id);
    if (!timer_.pending()) timer_ = queue_.every(interval, interval / 10, [this] { round(); });
}

void PhoneReplyWatch::round() {
    std::erase_if(cards_, [this](const std::string& id) { return !hooks_.waiting(id); });
    if (cards_.empty()) {
        timer_.cancel();
        return;
    }
    // A request slower than the interval makes this round pass without asking, so requests never
    // overlap.
    if (fetching_) return;
    const auto url = Phone::pollURL(base_, hooks_.replyTopic(), static_cast<long long>(since_));
    // Without an address the cards and timer stay as they are, and the next round tries again.
    if (!url) return;
    fetching_ = true;
    fetch_(*url, [this](std::optional<std::string> body) {
        // Cleared on failure as well; otherwise no later round would ask again.
        fetching_ = false;
        if (body) answered(*body);
    });
}

void PhoneReplyWatch::answered(const std::string& body) {
    for (const Phone::Answer& answer : Phone::answers(body)) {
        if (answer.reply != Phone::Reply::reject || !cards_.count(answer.cardID)) continue;
        // since_ does not advance between rounds, so the same answer can be fetched again; taking
        // the card out of the set makes the repeat pass unnoticed.
        cards_.erase(answer.cardID);
        // The card may have been settled while the request was under way, so its state is asked
        // again before rejecting.
        if (hooks_.waiting(answer.cardID)) hooks_.reject(answer.cardID);
    }
    if (cards_.empty()) timer_.cancel();
}

PhoneReplyWatch::Fetch PhoneReplyWatch::httpsFetch(std::optional<std::string> trustedCertificates) {
    return [trustedCertificates](const std::string& url, std::function<void(std::optional<std::string>)> done) {
        platform::WorkerPool::shared().run([url, trustedCertificates, done = std::move(done)] {
            platform::HttpsRequest request;
            request.url = url;
            request.timeoutSeconds = 15;
            request.maxBytes = 1 << 20;
            const platform::HttpsResult result = trustedCertificates
                                                     ? platform::sendHttps(request, *trustedCertificates)
                                                     : platform::sendHttps(request);
            std::optional<std::string> body;
            if (const auto* response = std::get_if<platform::HttpsResponse>(&result);
                response && response->status >= 200 && response->status <= 299) {
                body = response->body;
            }
            // Posted for failures too, with an empty optional, because the caller waits for done
            // before it asks again.
            platform::MainQueue::shared().post([done, body = std::move(body)] { done(body); });
        });
    };
}

}  // namespace kettlemoor
