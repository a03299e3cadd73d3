/*
 * Carries the meet's posts and polls over HTTPS with libcurl. relay returns two functions that
 * queue a job on the shared worker pool; each job runs one blocking transfer on a handle of its
 * own and then calls the caller's callback from that job. A post reports the status alone, a poll
 * the status and the body.
 */
#include "Kettlemoor/Social/Meet/MeetRelayClient.hpp"

#include <curl/curl.h>

#include <memory>
#include <vector>

#include "Kettlemoor/Social/Meet/MeetRelay.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Platform/Net/HttpsBody.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor::MeetRelayClient {
namespace {

// The first limit covers the whole request; the second serves both for connecting and for a
// stalled transfer.
constexpr long kRequestSeconds = 60;
constexpr long kIdleSeconds = 15;

struct Answer {
    std::optional<int> status;
    std::optional<std::string> body;
};

// Both parts of the answer stay empty when there is no handle. A failed transfer can still carry a
// status, for instance when the connection breaks after the headers.
Answer transfer(const std::string& url, const std::optional<std::string>& post, const std::vector<std::string>& headers,
                std::size_t maxBytes) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    // curl keeps only a pointer to the list, so it must live until the request has run.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, curl_slist_free_all);
    platform::HttpsBody sink{{}, maxBytes};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which is unsuitable on worker threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kRequestSeconds);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kIdleSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, kIdleSeconds);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, platform::HttpsBody::collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    // Turns the request into a POST. The length is taken up to the first NUL byte.
    if (post) curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, post->c_str());
    const CURLcode result = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    Answer answer;
    if (status > 0) answer.status = static_cast<int>(status);
    // A body cut short or over the limit is not handed on: the status alone decides.
    if (result == CURLE_OK && !sink.overflowed) answer.body = std::move(sink.body);
    return answer;
}

}  // namespace

std::string pollURL(std::string_view endpoint, std::int64_t after) {
    // Without a query or fragment the search gives npos and the endpoint is kept whole.
    // "/relay?x=1#top" with cursor 42 becomes "/relay?after=42".
    const std::size_t end = endpoint.find_first_of("?#");
    return std::string(endpoint.substr(0, end)) + "?after=" + std::to_string(after);
}

RemoteMeet::Relay relay() {
    return {
        .post =
            [](std::string body, RemoteMeet::Relay::Posted done) {
                // The endpoint is copied here, on the calling thread, so a later change does not
                // reach a queued job.
                platform::WorkerPool::shared().run([url = MeetRelay::endpoint, body = std::move(body), done = std::move(done)] {
                    // The empty "Expect:" stops curl from asking for a 100-continue first. The
                    // limit is 0 because only the status is passed on.
                    done(transfer(url, body, {"Content-Type: application/json", "Expect:"}, 0).status);
                });
            },
        .poll =
            [](std::int64_t after, std::string room, std::string secret, RemoteMeet::Relay::Polled done) {
                platform::WorkerPool::shared().run([url = pollURL(MeetRelay::endpoint, after), room = std::move(room),
                                                    secret = std::move(secret), done = std::move(done)] {
                    Answer answer = transfer(url, std::nullopt, {"X-Room: " + room, "X-Member: " + secret}, MeetWire::maxReply);
                    done(answer.status, std::move(answer.body));
                });
            },
    };
}

}  // namespace kettlemoor::MeetRelayClient
