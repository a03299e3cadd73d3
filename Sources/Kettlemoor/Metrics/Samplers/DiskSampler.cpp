#include "Kettlemoor/Metrics/Samplers/DiskSampler.hpp"

#include <sys/statvfs.h>

#include <filesystem>
#include <vector>

#include "Kettlemoor/Metrics/Samplers/SystemFiles.hpp"

namespace kettlemoor {

namespace {

constexpr double cacheSeconds = 30;

// The device named in /proc/self/mountinfo for the mount point "/": the field after the
// file-system type that follows the " - " separator.
std::optional<std::string> rootDevice(const std::string& root) {
    const auto text = systemfiles::read(systemfiles::join(root, "proc/self/mountinfo"));
    if (!text) return std::nullopt;
    std::optional<std::string> device;
    systemfiles::forEachLine(*text, [&](std::string_view line) {
        const auto f = systemfiles::fields(line);
        if (f.size() < 5 || f[4] != "/") return;
        for (std::size_t i = 5; i + 2 < f.size(); ++i) {
            if (f[i] == "-") {
                device = std::string(f[i + 2]);
                return;
            }
        }
    });
    return device;
}

// udev escapes unusual bytes of a label as \xHH.
std::string decodeLabel(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            try {
                out += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
                i += 3;
                continue;
            } catch (const std::exception&) {
            }
        }
        out += name[i];
    }
    return out;
}

std::optional<std::string> labelOf(const std::string& root, const std::string& device) {
    const std::string folder = systemfiles::join(root, "dev/disk/by-label");
    std::error_code error;
    const auto target = std::filesystem::weakly_canonical(systemfiles::join(root, device), error);
    if (error) return std::nullopt;
    for (const auto& name : systemfiles::list(folder)) {
        const auto linked = std::filesystem::weakly_canonical(systemfiles::join(folder, name), error);
        if (!error && linked == target) return decodeLabel(name);
    }
    return std::nullopt;
}

// The file system's label; without one the device's name ("nvme0n1p2"), or the mount source
// as given ("overlay") when it is no device.
std::string volumeName(const std::string& root) {
    const auto device = rootDevice(root);
    if (!device) return "/";
    if (!device->starts_with("/dev/")) return *device;
    if (auto label = labelOf(root, *device)) return *label;
    return std::filesystem::path(*device).filename().string();
}

}  // namespace

DiskSampler::DiskSampler(Background runInBackground, std::string root)
    : runInBackground_(std::move(runInBackground)), root_(std::move(root)) {}

std::optional<DiskStats> DiskSampler::sample(double now) {
    std::optional<DiskStats> cached;
    bool startRead = false;
    {
        std::lock_guard lock(state_->mutex);
        const bool stale = !state_->readAt || now - *state_->readAt < 0 || now - *state_->readAt >= cacheSeconds;
        startRead = !state_->reading && stale;
        if (startRead) state_->reading = true;
        cached = state_->cached;
    }
    if (startRead) {
        // The read may outlive this sampler, so it holds only the shared state. Its age counts
        // from the moment it was asked for.
        runInBackground_([state = state_, root = root_, now] {
            auto fresh = read(root);
            std::lock_guard lock(state->mutex);
            if (fresh) state->cached = std::move(fresh);
            state->readAt = now;
            state->reading = false;
        });
    }
    return cached;
}

std::optional<DiskStats> DiskSampler::read(const std::string& root) {
    struct statvfs info {};
    if (::statvfs(root.c_str(), &info) != 0 || info.f_blocks == 0) return std::nullopt;
    return DiskStats{
        .volumeName = volumeName(root),
        .total = static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize,
        .available = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize,
    };
}

}  // namespace kettlemoor
