#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Net/PskNet.hpp"

namespace platform {

// A DNS-SD TXT record as keys and values. A key sent without "=" reads as an empty value.
using TxtRecord = std::map<std::string, std::string>;

// One service found by a browser, resolved to the host and port to dial. Results order and
// compare by all fields, so they can live in a std::set.
struct ZeroconfResult {
    NetService service;  // name, type ("_bramblewick._tcp"), domain ("local"), interface
    std::string host;    // a numeric address (IPv6 link-local: reached over service.interfaceIndex)
    std::uint16_t port = 0;
    std::optional<TxtRecord> txt;  // none: the service carries no TXT metadata

    // What to dial: the host and port, found as this service.
    NetEndpoint endpoint() const { return {host, port, service}; }
    friend auto operator<=>(const ZeroconfResult&, const ZeroconfResult&) = default;
};

// Whether an advert can go on the wire: a service name of 1 to 63 bytes, a port, and TXT entries
// of a non-empty key without "=" whose "key=value" fits in 255 bytes (no NUL in names or keys).
bool isAdvertisable(const std::string& name, std::uint16_t port, const TxtRecord& txt);

enum class ZeroconfAdvertError {
    collision,  // another service on the network has this name: advertise again under a new one
    failed,     // not advertisable, or refused by the daemon
};

// A service being advertised; destroying it withdraws the service.
class ZeroconfAdvert {
public:
    virtual ~ZeroconfAdvert() = default;
};

// A running browse; destroying it stops the browse and its callbacks.
class ZeroconfBrowse {
public:
    virtual ~ZeroconfBrowse() = default;
};

// Advertising and browsing services on the local network (domain "local"). Every callback runs
// on the main thread, never inside the call that caused it, and never after its handle is gone.
// Without a working daemon the handles stay inert (nothing is advertised, browses find nothing)
// until one appears.
class Zeroconf {
public:
    virtual ~Zeroconf() = default;

    using ErrorHandler = std::function<void(ZeroconfAdvertError)>;
    // Advertises `name` of `type` ("_bramblewick._tcp") on `port` of this host with `txt`.
    // onError runs at most once; the advert is inert after it.
    [[nodiscard]] virtual std::unique_ptr<ZeroconfAdvert> advertise(const std::string& name,
                                                                    const std::string& type,
                                                                    std::uint16_t port,
                                                                    const TxtRecord& txt,
                                                                    ErrorHandler onError) = 0;

    using ResultsHandler = std::function<void(const std::vector<ZeroconfResult>&)>;
    // Browses for `type`; onChange receives the whole current result set after every change,
    // this host's own adverts included.
    [[nodiscard]] virtual std::unique_ptr<ZeroconfBrowse> browse(const std::string& type,
                                                                 ResultsHandler onChange) = 0;
};

}  // namespace platform
