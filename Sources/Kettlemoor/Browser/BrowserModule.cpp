/*
 * Gives out the version string and has BrowserSetup fill the caller's non-null service.
 */
#include "Kettlemoor/Agent/Browsing/BrowserModule.hpp"

#include "Kettlemoor/Browser/BrowserSetup.hpp"

const char* kettlemoor_browser_version() { return BW_BROWSER_VERSION; }

void kettlemoor_browser_fill(kettlemoor::BrowserService* service) { kettlemoor::BrowserSetup::fill(*service); }
