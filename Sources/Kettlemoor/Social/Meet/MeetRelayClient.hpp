#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"

// The meet's requests to the relay over https, each on a worker thread. Only https is spoken,
// redirects are not followed (the member secret travels in a header), nothing is cached or kept
// between requests, and a body longer than the meet reads is not read further.
namespace kettlemoor::MeetRelayClient {

// Posts and polls MeetRelay::endpoint as it is when each request starts.
RemoteMeet::Relay relay();

// The endpoint with its query replaced by "after" and the cursor.
std::string pollURL(std::string_view endpoint, std::int64_t after);

}  // namespace kettlemoor::MeetRelayClient
