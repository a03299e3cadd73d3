/*
 * Carries a phone request over HTTPS: the blocking transfer runs on the shared worker pool, and
 * its status is posted back to the main queue.
 */
#include "Kettlemoor/Assistant/Integrations/Phone.hpp"
#include "Platform/Net/Https.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor::Phone {
namespace {

std::optional<long> post(const Request& request) {
    platform::HttpsRequest sent;
    sent.method = "POST";
    sent.url = request.url;
    sent.headers.emplace_back("Content-Type", request.contentType);
    sent.body = request.body;
    sent.timeoutSeconds = request.timeoutSeconds;
    const platform::HttpsResult result = platform::sendHttps(sent);
    // An error status such as 500 is still an answer; only a result without a response gives none.
    if (const auto* response = std::get_if<platform::HttpsResponse>(&result)) return response->status;
    return std::nullopt;
}

}  // namespace

Transport httpsTransport() {
    return [](const Request& request, Answered done) {
        // The request is captured by copy because the caller's reference may be gone when the
        // worker runs.
        platform::WorkerPool::shared().run([request, done = std::move(done)] {
            const auto status = post(request);
            platform::MainQueue::shared().post([done, status] { done(status); });
        });
    };
}

}  // namespace kettlemoor::Phone
