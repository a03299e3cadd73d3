/*
 * Gives an endpoint its text form and a hash for use as a key in unordered containers.
 */
#include "Platform/Net/PskNet.hpp"

namespace platform {

std::string NetEndpoint::text() const {
    if (!host.empty() || !service) return host;
    return service->name + "." + service->type + "." + service->domain;
}

}  // namespace platform

// Covers the same fields as the defaulted equality, so equal endpoints hash alike; a field added
// to one must not make equal endpoints hash differently.
std::size_t std::hash<platform::NetEndpoint>::operator()(const platform::NetEndpoint& endpoint) const noexcept {
    std::size_t seed = 0;
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    const std::hash<std::string> text;
    mix(text(endpoint.host));
    mix(endpoint.port);
    if (endpoint.service) {
        mix(text(endpoint.service->name));
        mix(text(endpoint.service->type));
        mix(text(endpoint.service->domain));
        mix(static_cast<std::size_t>(endpoint.service->interfaceIndex));
    }
    return seed;
}
