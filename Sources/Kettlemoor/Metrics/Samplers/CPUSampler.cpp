#include "Kettlemoor/Metrics/Samplers/CPUSampler.hpp"

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

constexpr double minimumSpacing = 0.25;

// The counters of one "cpuN" line: user nice system idle iowait irq softirq steal guest
// guest_nice. Guest time is already inside user and nice; steal time was never ours and stays
// out of the total.
void appendCore(const std::vector<std::string_view>& f, std::vector<std::uint64_t>& out) {
    auto at = [&](std::size_t i) -> std::uint64_t {
        if (i >= f.size()) return 0;
        return systemfiles::parseUnsigned(f[i]).value_or(0);
    };
    out.push_back(at(1));                  // user
    out.push_back(at(3) + at(6) + at(7));  // system + irq + softirq
    out.push_back(at(4) + at(5));          // idle + iowait
    out.push_back(at(2));                  // nice
}

// Counters only grow; iowait is known to step back now and then, which counts as no time.
std::uint64_t difference(std::uint64_t now, std::uint64_t before) { return now >= before ? now - before : 0; }

}  // namespace

CPUSampler::CPUSampler(const platform::Clock& clock, std::string root)
    : clock_(clock), statPath_(systemfiles::join(root, "proc/stat")) {
    prev_ = read().value_or(std::vector<std::uint64_t>{});
    prevTime_ = clock_.uptime();
}

std::optional<std::vector<std::uint64_t>> CPUSampler::read() const {
    const auto text = systemfiles::read(statPath_);
    if (!text) return std::nullopt;
    std::vector<std::uint64_t> counters;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        if (line.size() < 4 || line.substr(0, 3) != "cpu" || line[3] < '0' || line[3] > '9') return;
        appendCore(systemfiles::fields(line), counters);
    });
    return counters;
}

CPUStats CPUSampler::sample() {
    const double now = clock_.uptime();
    if (now - prevTime_ < minimumSpacing) return last_;
    auto counters = read();
    if (!counters) return last_;
    if (counters->size() != prev_.size()) {
        prev_ = std::move(*counters);
        prevTime_ = now;
        return last_;
    }
    const std::size_t cores = counters->size() / 4;
    std::vector<double> perCore(cores);
    std::uint64_t userTicks = 0, systemTicks = 0, idleTicks = 0;
    for (std::size_t i = 0; i < cores; ++i) {
        const std::uint64_t* fresh = counters->data() + 4 * i;
        const std::uint64_t* old = prev_.data() + 4 * i;
        const std::uint64_t user = difference(fresh[0], old[0]);
        const std::uint64_t system = difference(fresh[1], old[1]);
        const std::uint64_t idle = difference(fresh[2], old[2]);
        const std::uint64_t nice = difference(fresh[3], old[3]);
        const std::uint64_t busy = user + nice + system;
        const std::uint64_t total = busy + idle;
        perCore[i] = total == 0 ? 0 : static_cast<double>(busy) / static_cast<double>(total);
        userTicks += user + nice;
        systemTicks += system;
        idleTicks += idle;
    }
    const std::uint64_t total = userTicks + systemTicks + idleTicks;
    if (total != 0) {
        const double t = static_cast<double>(total);
        last_ = CPUStats{.user = static_cast<double>(userTicks) / t,
                         .system = static_cast<double>(systemTicks) / t,
                         .idle = static_cast<double>(idleTicks) / t,
                         .perCore = std::move(perCore)};
    }
    prev_ = std::move(*counters);
    prevTime_ = now;
    return last_;
}

}  // namespace kettlemoor
