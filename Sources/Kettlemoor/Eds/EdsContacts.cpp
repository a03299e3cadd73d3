#include "Kettlemoor/Eds/EdsContacts.hpp"

#include <libebook/libebook.h>

#include "Kettlemoor/Eds/GLibRef.hpp"

namespace kettlemoor::eds {

namespace {

std::string field(EContact* contact, EContactField which) {
    const auto* value = static_cast<const char*>(e_contact_get_const(contact, which));
    return value ? value : "";
}

// The values of every attribute of the vCard field, in the card's order.
std::vector<std::string> values(EContact* contact, EContactField which) {
    std::vector<std::string> found;
    GList* attributes = e_contact_get_attributes(contact, which);
    for (GList* at = attributes; at; at = at->next) {
        gchar* value = e_vcard_attribute_get_value(static_cast<EVCardAttribute*>(at->data));
        if (value && *value) found.emplace_back(value);
        g_free(value);
    }
    g_list_free_full(attributes, [](gpointer attribute) { e_vcard_attribute_free(static_cast<EVCardAttribute*>(attribute)); });
    return found;
}

// The query every contact matches.
std::string everyone() {
    EBookQuery* query = e_book_query_any_field_contains("");
    gchar* text = e_book_query_to_string(query);
    std::string made = text ? text : "";
    g_free(text);
    e_book_query_unref(query);
    return made;
}

ContactCard card(EContact* contact) {
    return {field(contact, E_CONTACT_GIVEN_NAME),   field(contact, E_CONTACT_FAMILY_NAME),
            field(contact, E_CONTACT_NICKNAME),     field(contact, E_CONTACT_ORG),
            field(contact, E_CONTACT_TITLE),        values(contact, E_CONTACT_EMAIL),
            values(contact, E_CONTACT_TEL)};
}

}  // namespace

EdsContacts::EdsContacts(EdsSession& session) : session_(session) {}

EdsContacts::~EdsContacts() {
    session_.thread().call([this] {
        for (auto& [uid, client] : clients_) g_object_unref(client);
        clients_.clear();
    });
}

EdsContacts& EdsContacts::shared() {
    // Never destroyed, as the session.
    static auto* const contacts = new EdsContacts(EdsSession::shared());
    return *contacts;
}

bool EdsContacts::linked() const { return session_.answered() && !session_.sources(SourceKind::contacts).empty(); }

void EdsContacts::connect(std::function<void(bool)> done) {
    session_.thread().post([this, done = std::move(done)] {
        session_.connect();
        // Nobody is told once the program is ending.
        if (!session_.thread().stopping()) done(linked());
    });
}

std::vector<ContactCard> EdsContacts::cards() {
    return session_.thread().call([this] {
        std::vector<ContactCard> found;
        if (!session_.connect()) return found;
        for (const auto& source : session_.sources(SourceKind::contacts)) {
            auto known = clients_.find(source.uid);
            if (known == clients_.end()) {
                GRef<ESource> held(e_source_registry_ref_source(session_.registry(), source.uid.c_str()));
                ErrorSlot slot;
                EClient* client = held ? e_book_client_connect_sync(held.get(), static_cast<guint32>(-1),
                                                                    session_.thread().cancellable(), slot.out())
                                       : nullptr;
                if (!client) return found;
                known = clients_.emplace(source.uid, E_BOOK_CLIENT(client)).first;
            }
            GSList* contacts = nullptr;
            ErrorSlot slot;
            if (!e_book_client_get_contacts_sync(known->second, everyone().c_str(), &contacts, session_.thread().cancellable(), slot.out())) {
                g_object_unref(known->second);
                clients_.erase(known);
                return found;
            }
            for (GSList* at = contacts; at; at = at->next) found.push_back(card(E_CONTACT(at->data)));
            g_slist_free_full(contacts, g_object_unref);
        }
        return found;
    });
}

}  // namespace kettlemoor::eds
