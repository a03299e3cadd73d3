// The program's contacts store, Evolution Data Server's address books, and the lookup over it;
// kept apart from the finder's matching so that the matching builds without the store.
#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"

#include "Kettlemoor/Eds/EdsContacts.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor::ContactsFinder {

Store Store::program() {
    auto& contacts = eds::EdsContacts::shared();
    return Store{[&contacts] { return contacts.linked(); }, [&contacts] { return contacts.undecided(); },
                 [&contacts](std::function<void(bool)> done) {
                     contacts.connect([done = std::move(done)](bool linked) {
                         platform::MainQueue::shared().post([done, linked] { done(linked); });
                     });
                 },
                 [&contacts] { return contacts.cards(); }};
}

std::vector<std::string> lookup(const std::string& name, bool phones) {
    return addresses(name, phones, cards(Store::program()));
}

}  // namespace kettlemoor::ContactsFinder
