// Social/RemoteHelp holds remote help: the ask and its answer between friends, the limits, the
// probe of the desktop's VNC service and the address it opens.
#include "Kettlemoor/Social/RemoteHelp/RemoteAskLimit.hpp"

namespace kettlemoor {

bool RemoteAskLimit::ask(const std::string& id, double now) {
    if (const auto found = pending_.find(id); found != pending_.end() && now - found->second < answerWindow)
        return false;
    std::vector<double> recent;
    if (const auto found = asks_.find(id); found != asks_.end())
        for (double t : found->second)
            if (now - t < askWindow) recent.push_back(t);
    if (recent.size() >= asksPerWindow) return false;
    recent.push_back(now);
    asks_[id] = std::move(recent);
    pending_[id] = now;
    return true;
}

bool RemoteAskLimit::answered(const std::string& id, double now, bool final) {
    const auto found = pending_.find(id);
    if (found != pending_.end() && now - found->second < answerWindow) {
        if (final) pending_.erase(found);
        return true;
    }
    if (found != pending_.end()) pending_.erase(found);
    return false;
}

}  // namespace kettlemoor
