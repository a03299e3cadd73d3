#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Agent/Reads/ContactCard.hpp"
#include "Kettlemoor/Eds/EdsSession.hpp"

typedef struct _EBookClient EBookClient;

namespace kettlemoor::eds {

// The user's address books in Evolution Data Server. Nothing is kept between reads: every read
// lists the switched-on address books' contacts afresh.
class EdsContacts {
public:
    explicit EdsContacts(EdsSession& session);
    ~EdsContacts();
    EdsContacts(const EdsContacts&) = delete;
    EdsContacts& operator=(const EdsContacts&) = delete;

    static EdsContacts& shared();

    // Evolution Data Server answered and has a switched-on address book. Any thread.
    bool linked() const;
    // Whether the registry has not answered yet, so connecting may still link.
    bool undecided() const { return !session_.answered(); }
    // Connects on the EDS thread; `done` gets linked() there.
    void connect(std::function<void(bool linked)> done);
    // Waits: every contact of every switched-on address book, in their order. When one cannot
    // be read, the contacts read before it.
    std::vector<ContactCard> cards();

private:
    EdsSession& session_;
    std::map<std::string, EBookClient*> clients_;  // EDS thread
};

}  // namespace kettlemoor::eds
