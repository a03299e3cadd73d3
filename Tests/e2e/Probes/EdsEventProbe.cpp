// Adds an event to Evolution Data Server's default calendar the way another calendar program
// would: EdsEventProbe TITLE SECONDS makes a half-hour event starting SECONDS from now.
#include <libecal/libecal.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The iCalendar form of a moment in UTC: 0 gives 19700101T000000Z. The closing Z marks UTC, so the
// event needs no time zone of its own.
std::string utc(std::time_t moment) {
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Returns the exit code for main to pass on; error may be null, for calls that report none.
int fail(const char* what, GError* error) {
    std::fprintf(stderr, "%s: %s\n", what, error ? error->message : "no answer");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: EdsEventProbe TITLE SECONDS\n");
        return 2;
    }
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) return fail("registry", error);
    ESource* source = e_source_registry_ref_default_calendar(registry);
    if (!source) return fail("default calendar", nullptr);
    // The 30 is how many seconds to wait for the calendar to be connected.
    auto* client = E_CAL_CLIENT(e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, 30, nullptr, &error));
    if (!client) return fail("calendar", error);
    // Text that is no number reads as 0, which starts the event now.
    const std::time_t start = std::time(nullptr) + std::atol(argv[2]);
    // The id carries the start time, so events starting at different seconds get different ids.
    const std::string text = "BEGIN:VEVENT\r\nUID:e2e-probe-" + std::to_string(start) + "\r\nSUMMARY:" + argv[1] +
                             "\r\nDTSTART:" + utc(start) + "\r\nDTEND:" + utc(start + 1800) + "\r\nEND:VEVENT\r\n";
    ICalComponent* event = i_cal_component_new_from_string(text.c_str());
    gchar* uid = nullptr;
    if (!e_cal_client_create_object_sync(client, event, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &error))
        return fail("create", error);
    // Prints the id the calendar handed back, by which the caller can find the event.
    std::printf("%s\n", uid);
    g_free(uid);
    g_object_unref(event);
    g_object_unref(client);
    g_object_unref(source);
    g_object_unref(registry);
    return 0;
}
