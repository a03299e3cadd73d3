// Platform/qt holds the backends that need an event loop of their own (OpenSSL links over Qt's,
// the Avahi client on its thread).
#include "Platform/qt/AvahiAdvert.hpp"

#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

#include <utility>

#include "Platform/BlockingCall.hpp"

namespace platform {

namespace {

// The caller frees the list. Values go in with their length, so they may contain zero bytes; an
// empty record gives null, which is Avahi's empty list.
AvahiStringList* stringList(const TxtRecord& txt) {
    AvahiStringList* list = nullptr;
    for (const auto& [key, value] : txt)
        list = avahi_string_list_add_pair_arbitrary(list, key.c_str(),
                                                    reinterpret_cast<const std::uint8_t*>(value.data()),
                                                    value.size());
    return list;
}

}  // namespace

// The entry group, on the Avahi thread from open() to close().
class AvahiAdvert::Group final : public AvahiClientCore::User, public std::enable_shared_from_this<Group> {
public:
    using Report = std::function<void(ZeroconfAdvertError)>;

    Group(std::weak_ptr<AvahiClientCore> core, std::string name, std::string type, std::uint16_t port,
          TxtRecord txt, Report report)
        : core_(std::move(core)), name_(std::move(name)), type_(std::move(type)), port_(port),
          txt_(std::move(txt)), report_(std::move(report)) {}

    void open() {
        if (auto core = core_.lock()) core->attach(*this);
    }

    void close() {
        // Detached first, so the core no longer holds a pointer to this user when it goes.
        if (auto core = core_.lock()) core->detach(*this);
        freeGroup();
    }

private:
    void clientRunning(AvahiClient* client) override {
        if (ended_) return;
        if (!group_) {
            const auto callback = [](AvahiEntryGroup*, AvahiEntryGroupState state, void* self) {
                static_cast<Group*>(self)->changed(state);
            };
            BlockingCall::expectOffUiThread("avahi_entry_group_new");
            group_ = avahi_entry_group_new(client, callback, this);
            if (!group_) return fail(ZeroconfAdvertError::failed);
        }
        // clientRunning() can come again for the same group. Entries still in place are kept;
        // after a reset the group is empty and the service is added anew.
        if (!avahi_entry_group_is_empty(group_)) return;
        AvahiStringList* list = stringList(txt_);
        BlockingCall::expectOffUiThread("avahi_entry_group_add_service");
        int result = avahi_entry_group_add_service_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                          AvahiPublishFlags(0), name_.c_str(), type_.c_str(),
                                                          nullptr, nullptr, port_, list);
        // Avahi has copied the list by now, so it is freed whether or not the add worked.
        avahi_string_list_free(list);
        if (result >= 0) {
            BlockingCall::expectOffUiThread("avahi_entry_group_commit");
            result = avahi_entry_group_commit(group_);
        }
        // A name already taken on this host shows up here at once; one taken elsewhere on the
        // network arrives later through changed().
        if (result == AVAHI_ERR_COLLISION) return fail(ZeroconfAdvertError::collision);
        if (result < 0) return fail(ZeroconfAdvertError::failed);
    }

    void clientRegistering() override {
        if (!group_) return;
        BlockingCall::expectOffUiThread("avahi_entry_group_reset");
        // Withdraws the entries but keeps the group for the next clientRunning().
        avahi_entry_group_reset(group_);
    }

    // Only the pointer is dropped: the core calls this just before avahi_client_free(), which
    // frees the group itself.
    void clientLost() override { group_ = nullptr; }

    void changed(AvahiEntryGroupState state) {
        if (state == AVAHI_ENTRY_GROUP_COLLISION) fail(ZeroconfAdvertError::collision);
        if (state == AVAHI_ENTRY_GROUP_FAILURE) fail(ZeroconfAdvertError::failed);
    }

    void fail(ZeroconfAdvertError error) {
        // The first error wins. ended_ also keeps clientRunning() from registering the service
        // again after the daemon restarts.
        if (ended_) return;
        ended_ = true;
        report_(error);
        // On the next turn, not from the group's own callback.
        if (auto core = core_.lock()) {
            core->thread()->post([weak = weak_from_this()] {
                if (const auto group = weak.lock()) group->freeGroup();
            });
        }
    }

    void freeGroup() {
        if (!group_) return;
        BlockingCall::expectOffUiThread("avahi_entry_group_free");
        avahi_entry_group_free(std::exchange(group_, nullptr));
    }

    std::weak_ptr<AvahiClientCore> core_;
    std::string name_, type_;
    std::uint16_t port_;
    TxtRecord txt_;
    Report report_;
    AvahiEntryGroup* group_ = nullptr;
    bool ended_ = false;
};

AvahiAdvert::AvahiAdvert(const std::shared_ptr<AvahiClientCore>& core, std::string name, std::string type,
                         std::uint16_t port, TxtRecord txt, Zeroconf::ErrorHandler onError)
    : thread_(core->thread()), onError_(std::move(onError)) {
    // Called on the Avahi thread, so it must not touch the advert there. alive_ is tested on the
    // main thread, where the advert is also destroyed, so the advert cannot go between the test
    // and the handler.
    const auto report = [thread = thread_, this, alive = std::weak_ptr<bool>(alive_)](ZeroconfAdvertError error) {
        thread->toMain([this, alive, error] {
            if (!alive.lock()) return;
            // A copy, because the handler may destroy this advert and onError_ with it.
            if (const auto handler = onError_) handler(error);
        });
    };
    if (!isAdvertisable(name, port, txt)) {
        // Nothing goes to the Avahi thread and group_ stays null, but the error still arrives
        // through the main queue, not from inside the constructor.
        report(ZeroconfAdvertError::failed);
        return;
    }
    group_ = std::make_shared<Group>(core, std::move(name), std::move(type), port, std::move(txt), report);
    thread_->post([group = group_] { group->open(); });
}

AvahiAdvert::~AvahiAdvert() {
    // Jobs run in order, so close() follows open(). The job holds the group until then, so it
    // outlives the handle.
    if (group_) thread_->post([group = std::move(group_)] { group->close(); });
}

}  // namespace platform
