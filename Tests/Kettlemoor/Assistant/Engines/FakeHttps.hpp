/*
 * Stands in for the network in tests: results are queued first, and the function from transport()
 * hands them out in that order while recording what was asked.
 */
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Net/Https.hpp"

namespace kettlemoor::fakes {

// Answers each exchange with the next canned result and keeps the requests it was given.
struct FakeHttps {
    std::deque<platform::HttpsResult> answers;
    std::vector<platform::HttpsRequest> requests;

    void reply(int status, std::string body, std::map<std::string, std::string> headers = {}) {
        answers.push_back(platform::HttpsResponse{status, std::move(headers), std::move(body)});
    }
    void reply(const nlohmann::json& body) { reply(200, body.dump()); }
    void fail(platform::HttpsFailure failure) { answers.push_back(failure); }

    platform::HttpsTransport transport() {
        // The lambda keeps a pointer to this object, so the object must outlive the transport and
        // stay where it is.
        return [this](const platform::HttpsRequest& request) -> platform::HttpsResult {
            requests.push_back(request);
            // Queueing too few answers shows up as a network failure; the request is recorded even
            // then.
            if (answers.empty()) return platform::HttpsFailure::network;
            auto next = answers.front();
            answers.pop_front();
            return next;
        };
    }

    nlohmann::json body(std::size_t index) const { return nlohmann::json::parse(requests.at(index).body); }
};

}  // namespace kettlemoor::fakes
