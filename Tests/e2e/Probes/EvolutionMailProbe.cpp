// Makes the summary Evolution keeps of a mail account's inbox, through Evolution's own mail
// library (Camel), for the tests of the program's mail link.
//
//   EvolutionMailProbe local|server <mail folder> <account uid> [state from subject received]...
//
// "local" makes a store of the computer's own folders (Maildir, as Evolution's "On This Computer")
// in <mail folder>/<uid>, and appends each message to its inbox; "server" writes the summary
// an account on a server leaves in Evolution's cache, <mail folder>/<uid>/folders.db, with the
// folder "INBOX". State is one of unread, read, deleted, junk; received is seconds since 1970.
#include <camel/camel.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One group of four arguments. The fields stand in the order of the command line, and main fills
// them by position, so reordering them would mix up the values.
struct Message {
    std::string state, from, subject;
    gint64 received = 0;
};

// Unread is the absence of flags, so it gives 0, as does a word not listed here. The unread count
// in server relies on that 0.
guint32 flagsOf(const std::string& state) {
    if (state == "read") return CAMEL_MESSAGE_SEEN;
    if (state == "deleted") return CAMEL_MESSAGE_DELETED;
    if (state == "junk") return CAMEL_MESSAGE_JUNK;
    return 0;
}

// Takes over the error and frees it, so callers must not use it afterwards. The 1 returned becomes
// the exit code.
int failed(const char* what, GError* error) {
    std::fprintf(stderr, "%s: %s\n", what, error ? error->message : "failed");
    if (error) g_error_free(error);
    return 1;
}

// Writes the database tables directly, with no session or store: first the tables, then a row for
// each message, then the folder's own record with the totals gathered on the way.
int server(const std::string& folder, const std::vector<Message>& messages) {
    // Opening the database can create the file but not the directories above it.
    g_mkdir_with_parents(folder.c_str(), 0700);
    GError* error = nullptr;
    CamelDB* db = camel_db_new((folder + "/" CAMEL_DB_FILE).c_str(), &error);
    if (!db) return failed("camel_db_new", error);
    if (camel_db_create_folders_table(db, &error) != 0) return failed("folders table", error);
    if (camel_db_prepare_message_info_table(db, "INBOX", &error) != 0) return failed("INBOX table", error);
    // The number is raised before use, so three messages get 101, 102 and 103, and nextuid below
    // becomes 104.
    guint32 unread = 0, uid = 100;
    camel_db_begin_transaction(db, &error);
    for (const auto& message : messages) {
        const std::string id = std::to_string(++uid);
        CamelMIRecord record{};
        // The record only points into id and the message, so both must live until the row is
        // written.
        record.uid = id.c_str();
        record.flags = flagsOf(message.state);
        // The state is stored both as flag bits and as columns of its own; deriving the columns
        // from the bits keeps the two in agreement.
        record.read = (record.flags & CAMEL_MESSAGE_SEEN) != 0;
        record.deleted = (record.flags & CAMEL_MESSAGE_DELETED) != 0;
        record.junk = (record.flags & CAMEL_MESSAGE_JUNK) != 0;
        record.dsent = record.dreceived = message.received;
        record.subject = message.subject.c_str();
        record.from = message.from.c_str();
        if (camel_db_write_message_info_record(db, "INBOX", &record, &error) != 0) return failed("message", error);
        // Deleted and junk messages carry a flag and so are not counted: unread, read and junk
        // give a saved count of 3 and an unread count of 1.
        if (record.flags == 0) ++unread;
    }
    CamelFIRecord info{};
    info.folder_name = const_cast<gchar*>("INBOX");
    info.nextuid = uid + 1;
    info.saved_count = static_cast<guint32>(messages.size());
    info.unread_count = unread;
    if (camel_db_write_folder_info_record(db, &info, &error) != 0) return failed("folder", error);
    // Rows and totals are committed together, so a reader never finds one without the other.
    if (camel_db_end_transaction(db, &error) != 0) return failed("commit", error);
    g_object_unref(db);
    return 0;
}

// Goes through a whole Camel session, so that Camel itself writes the Maildir files and their
// summary.
int local(const std::string& base, const std::string& uid, const std::vector<Message>& messages) {
    camel_provider_init();
    GError* error = nullptr;
    auto* session = static_cast<CamelSession*>(g_object_new(CAMEL_TYPE_SESSION, "user-data-dir", base.c_str(), "user-cache-dir",
                                                            (base + "/.cache").c_str(), "online", FALSE, nullptr));
    CamelService* store = camel_session_add_service(session, uid.c_str(), "maildir", CAMEL_PROVIDER_STORE, &error);
    if (!store) return failed("maildir store", error);
    CamelSettings* settings = camel_service_ref_settings(store);
    // Set before the inbox is opened, since the path decides where the store keeps its folders.
    g_object_set(settings, "path", (base + "/" + uid).c_str(), nullptr);
    g_object_unref(settings);
    CamelFolder* inbox = camel_store_get_inbox_folder_sync(CAMEL_STORE(store), nullptr, &error);
    if (!inbox) return failed("inbox", error);
    for (const auto& message : messages) {
        CamelMimeMessage* mime = camel_mime_message_new();
        camel_mime_message_set_subject(mime, message.subject.c_str());
        CamelInternetAddress* from = camel_internet_address_new();
        camel_address_unformat(CAMEL_ADDRESS(from), message.from.c_str());
        camel_mime_message_set_from(mime, from);
        g_object_unref(from);
        camel_mime_message_set_date(mime, static_cast<time_t>(message.received), 0);
        gchar* date = camel_header_format_date(static_cast<time_t>(message.received), 0);
        // The Date header holds only the time of sending; the time of arrival stands after the
        // semicolon of a Received header. Both are given the same moment.
        camel_medium_add_header(CAMEL_MEDIUM(mime), "Received", (std::string("from probe by probe; ") + date).c_str());
        g_free(date);
        camel_mime_part_set_content(CAMEL_MIME_PART(mime), "hello\n", 6, "text/plain");
        CamelMessageInfo* info = camel_message_info_new(nullptr);
        // The mask covers every bit, so the flags end up exactly as the state says.
        camel_message_info_set_flags(info, ~0U, flagsOf(message.state));
        const gboolean appended = camel_folder_append_message_sync(inbox, mime, info, nullptr, nullptr, &error);
        // Released before the result is looked at, so a failed append lets go of them too.
        g_object_unref(info);
        g_object_unref(mime);
        if (!appended) return failed("append", error);
    }
    // FALSE means do not expunge: messages marked deleted stay in the folder with their flag.
    if (!camel_folder_synchronize_sync(inbox, FALSE, nullptr, &error)) return failed("synchronize", error);
    g_object_unref(inbox);
    g_object_unref(store);
    g_object_unref(session);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Four fixed arguments, counting the program's name, then groups of four: 4 makes an empty
    // inbox, 12 two messages, and 10 is refused.
    if (argc < 4 || (argc - 4) % 4 != 0) {
        std::fprintf(stderr, "usage: %s local|server <mail folder> <account uid> [state from subject received]...\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1], base = std::filesystem::absolute(argv[2]).string(), uid = argv[3];
    std::vector<Message> messages;
    for (int i = 4; i + 3 < argc; i += 4) messages.push_back({argv[i], argv[i + 1], argv[i + 2], std::atoll(argv[i + 3])});
    // server needs only the joined directory, while local takes the uid apart, as it also names
    // the service in the session.
    if (kind == "server") return server(base + "/" + uid, messages);
    if (kind == "local") return local(base, uid, messages);
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
}
