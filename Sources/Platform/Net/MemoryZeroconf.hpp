#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/MainQueue.hpp"
#include "Platform/Net/Zeroconf.hpp"

namespace platform {

// The local network of a test: every MemoryZeroconf made on one registry sees the adverts of all
// of them, its own included. Changes reach browsers through the queue, one delivery of the whole
// set per browser for all the changes made in one turn. Handles may outlive the registry.
class MemoryZeroconfRegistry {
public:
    explicit MemoryZeroconfRegistry(MainQueue& queue);
    ~MemoryZeroconfRegistry();
    MemoryZeroconfRegistry(const MemoryZeroconfRegistry&) = delete;
    MemoryZeroconfRegistry& operator=(const MemoryZeroconfRegistry&) = delete;

    // Makes `result` appear to every browser of its type exactly as given (any host, no TXT
    // metadata, ...) until the handle is destroyed. No collision check.
    [[nodiscard]] std::unique_ptr<ZeroconfAdvert> announce(ZeroconfResult result);
    // What a browser of `type` would receive now, in the order the services appeared.
    std::vector<ZeroconfResult> services(const std::string& type) const;

    struct State;

private:
    std::shared_ptr<State> state_;
    friend class MemoryZeroconf;
};

// One machine on a MemoryZeroconfRegistry: its adverts resolve to `host` and `interfaceIndex`.
class MemoryZeroconf final : public Zeroconf {
public:
    MemoryZeroconf(MemoryZeroconfRegistry& registry, std::string host, int interfaceIndex = 1);

    // A name already advertised with this type on the registry reports `collision` and the new
    // advert never appears.
    [[nodiscard]] std::unique_ptr<ZeroconfAdvert> advertise(const std::string& name,
                                                            const std::string& type, std::uint16_t port,
                                                            const TxtRecord& txt,
                                                            ErrorHandler onError) override;
    // A browse started while services of its type exist receives them on the next turn.
    [[nodiscard]] std::unique_ptr<ZeroconfBrowse> browse(const std::string& type,
                                                         ResultsHandler onChange) override;

private:
    std::shared_ptr<MemoryZeroconfRegistry::State> state_;
    std::string host_;
    int interfaceIndex_;
};

}  // namespace platform
