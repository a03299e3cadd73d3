/*
 * Holds the program's one browser service, created empty at first use.
 */
#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"

namespace kettlemoor {

BrowserService& BrowserService::shared() {
    static BrowserService service;
    return service;
}

}  // namespace kettlemoor
