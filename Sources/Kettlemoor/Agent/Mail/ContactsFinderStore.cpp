// The program's contacts store, Evolution Data Server's address books, and the lookup over it;
// kept apart from the finder's matching so that the matching builds without the store.
#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Agent/Native/EdsModule.hpp"

namespace kettlemoor::ContactsFinder {

Store Store::program() { return EdsModule::contacts(); }

std::vector<std::string> lookup(const std::string& name, bool phones) {
    return addresses(name, phones, cards(Store::program()));
}

}  // namespace kettlemoor::ContactsFinder
