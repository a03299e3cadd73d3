#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Agent/Native/CalendarBook.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarStore.hpp"

namespace kettlemoor {

// What the program reads and writes in Evolution Data Server: calendars, task lists and address
// books, and where the mail accounts keep their stores. The service and what it points at live for the rest of the run.
struct EdsService {
    CalendarStore* store = nullptr;
    CalendarBook* book = nullptr;
    ContactsFinder::Store contacts;
    // Wait: the events overlapping [start, end), and every task; none when not linked.
    std::function<std::optional<std::vector<PersonalReads::Event>>(double start, double end)> events;
    std::function<std::optional<std::vector<CalendarStore::Reminder>>()> tasks;
    // Wait: the stores of the mail accounts; none when not linked.
    std::function<std::optional<std::vector<MailLink::Store>>()> mailStores;
};

}  // namespace kettlemoor

// The module's entry points, looked up by these names when the program loads it.
extern "C" {
// The program version the module was built with; the program loads only its own.
const char* kettlemoor_eds_version();
void kettlemoor_eds_fill(kettlemoor::EdsService* service);
}

// Evolution Data Server's client libraries, and all they pull in (libical, Camel, libsoup, GnuTLS,
// Kerberos, libphonenumber and protobuf), live in kettlemoor-eds.so, which is loaded when the
// calendar or the contacts are first asked for: a program with the assistant's calendar off never
// loads it. Should it be missing, the calendar and the contacts cannot be linked, and why is
// printed once.
namespace kettlemoor::EdsModule {

// The calendar store: before the module is loaded it has no access and nothing in memory (nothing
// has connected yet); asking for access, reading or completing loads it.
CalendarStore& store();
// Loads the module at its first call, as CalendarBook::program() does.
ContactsFinder::Store contacts();
// Waits for the stores of the mail accounts, loading the module at its first call; none when it
// cannot be loaded or Evolution Data Server does not answer.
std::optional<std::vector<MailLink::Store>> mailStores();
// The module's service, loading it the first time; null when it cannot be loaded.
const EdsService* service();

// For programs that link the Evolution Data Server layer themselves (tests): its service stands
// in for the module's, which is then never loaded. Before anything asks for the service.
void install(EdsService service);

}  // namespace kettlemoor::EdsModule
