/*
 * Supplies scripted IMAP servers and a complete MailAccounts set-up for the mail tests. A test
 * queues scripts with serve(); each connection the worker makes takes the next one and leaves its
 * transport behind, so the test can read what was sent. Results come back through the manual
 * queue, which moves only when the test runs it, as await() does in a loop. The mutex covers what
 * the test thread and the worker share: the scripts, the recorded accounts and transports, and the
 * gate.
 */
#pragma once

#include <chrono>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/MailAccounts.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Platform/WorkerPool.hpp"
#include "Kettlemoor/Agent/Mail/ScriptedTransport.hpp"
#include "Support/MemoryKeyring.hpp"

namespace mailtest {

using FakeKeyring = testsupport::MemoryKeyring;

// What a server says to one connection.
inline std::vector<std::string> acceptingScript(std::int64_t validity = 7, std::int64_t next = 50) {
    // The answers come in the order greeting, login, examine, logout, with the tags written out. A
    // test that puts a command before the logout has to replace the last entry, since the logout's
    // tag then moves from a3 to a4.
    return {"* OK ready\r\n", "a1 OK logged in\r\n",
            "* 3 EXISTS\r\n* OK [UIDVALIDITY " + std::to_string(validity) + "] ok\r\n* OK [UIDNEXT " +
                std::to_string(next) + "] next\r\na2 OK [READ-ONLY] done\r\n",
            "* BYE\r\na3 OK bye\r\n"};
}
inline std::vector<std::string> refusingScript() {
    return {"* OK ready\r\n", "a1 NO [AUTHENTICATIONFAILED] Invalid credentials\r\n"};
}

// A transport that hands its work to a scripted one the test keeps.
class SharedTransport final : public kettlemoor::IMAPTransport {
public:
    // The transport is shared because its user owns and destroys this wrapper, while the test
    // still wants to read the sent commands afterwards.
    explicit SharedTransport(std::shared_ptr<ScriptedTransport> inner) : inner_(std::move(inner)) {}
    void send(std::string_view bytes) override { inner_->send(bytes); }
    std::string receive() override { return inner_->receive(); }
    void close() override {
        closed = true;
        inner_->close();
    }
    // Belongs to the wrapper, not to the shared transport, so it can be read only while the
    // wrapper lives.
    bool closed = false;

private:
    std::shared_ptr<ScriptedTransport> inner_;
};

// Accounts over a memory store, a fake keyring, a manual queue and one worker; every connection
// takes the next script (none left: the server cannot be reached). A gate, when set, holds every
// connection until it opens.
struct AccountsFixture {
    // Outlives the accounts object, so that make() can build a new one over the same stored data,
    // as after a restart.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    FakeKeyring keyring;
    platform::ManualQueue queue;
    kettlemoor::InboxMemory memory;
    std::unique_ptr<kettlemoor::MailAccounts> accounts;

    std::mutex mutex;  // guards the fields below, which the worker touches
    std::deque<std::vector<std::string>> scripts;
    std::vector<kettlemoor::MailAccount> connected;
    std::vector<std::shared_ptr<ScriptedTransport>> transports;
    // A shared future, so that any number of connections can wait for the same opening.
    std::optional<std::shared_future<void>> gate;
    // Last: its destructor waits for the worker, which uses the fields above.
    platform::WorkerPool workers{1};

    // stored: the accounts an earlier run left.
    explicit AccountsFixture(const std::vector<kettlemoor::MailAccount>& stored = {}) {
        // Has to come before make(), so that the accounts object is built over a store that
        // already holds the list.
        if (!stored.empty()) write(stored);
        make();
    }
    // The accounts go first, while the worker pool, queue and keyring they were built with still
    // exist. By member order alone the pool would be destroyed before them.
    ~AccountsFixture() { accounts.reset(); }

    // Replaces the accounts object. The connect hook belongs to that object, so it has to be set
    // again on each new one.
    void make() {
        accounts = std::make_unique<kettlemoor::MailAccounts>(store, keyring, queue, workers, memory);
        accounts->connect = [this](const kettlemoor::MailAccount& account) -> std::unique_ptr<kettlemoor::IMAPTransport> {
            std::optional<std::shared_future<void>> wait;
            {
                // Copies the gate under the lock and waits on it outside. Waiting with the mutex
                // held would block serve() and connections() on the test's thread until the gate
                // opens.
                std::lock_guard lock(mutex);
                wait = gate;
            }
            if (wait) wait->wait();
            std::lock_guard lock(mutex);
            // Recorded before the scripts are looked at, so connections() also counts attempts
            // that end as unreachable.
            connected.push_back(account);
            if (scripts.empty()) throw kettlemoor::IMAPError::network("unreachable");
            auto transport = std::make_shared<ScriptedTransport>(std::move(scripts.front()));
            scripts.pop_front();
            transports.push_back(transport);
            return std::make_unique<SharedTransport>(transport);
        };
    }

    void serve(std::vector<std::string> script) {
        std::lock_guard lock(mutex);
        scripts.push_back(std::move(script));
    }
    std::size_t connections() {
        std::lock_guard lock(mutex);
        return connected.size();
    }

    // Runs the main queue until the operation has reported.
    std::optional<std::string> await(const std::shared_ptr<std::optional<std::optional<std::string>>>& result) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // The outer optional is filled once the operation has reported; the inner one holds its
        // message, or nothing when there is none. The time limit is real time, not the queue's
        // clock, so an operation that never reports fails the test instead of hanging it.
        while (!*result && std::chrono::steady_clock::now() < limit) {
            queue.runPending();
            if (!*result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(result->has_value()) << "the operation never reported";
        // After a timeout this returns the same empty value as a report without a message. The
        // expectation above is what marks the test as failed.
        return result->value_or(std::nullopt);
    }
    using Pending = std::shared_ptr<std::optional<std::optional<std::string>>>;
    // The callback and the caller share the result, so a report that arrives after await() has
    // given up still writes to memory that exists.
    static std::pair<Pending, kettlemoor::MailAccounts::Done> reporter() {
        auto result = std::make_shared<std::optional<std::optional<std::string>>>();
        return {result, [result](std::optional<std::string> message) { *result = std::move(message); }};
    }

    std::optional<std::string> add(kettlemoor::MailPreset preset, const std::string& user, const std::string& password,
                                   std::optional<std::string> host = std::nullopt, int port = 993) {
        // The callback is passed by copy and the result stays here for await(), which then runs
        // the queue on this thread.
        auto [result, done] = reporter();
        accounts->add(preset, user, password, std::move(host), port, done);
        return await(result);
    }
    std::optional<std::string> retry(const std::string& id, const std::string& password) {
        auto [result, done] = reporter();
        accounts->retry(id, password, done);
        return await(result);
    }

    // Stores accounts as an earlier run left them.
    void storeList(const std::vector<kettlemoor::MailAccount>& list) {
        // The running accounts object is not told about the new list; it is replaced by one that
        // is built after the write.
        write(list);
        make();
    }
    void write(const std::vector<kettlemoor::MailAccount>& list) {
        const std::string text = kettlemoor::MailAccount::encode(list);
        // Stored as raw bytes under the key MailAccounts itself uses, in its own encoding.
        store->set(kettlemoor::MailAccounts::key, platform::SettingsValue::Data(text.begin(), text.end()));
    }
    // Gives an empty string when nothing is stored under the key.
    std::string storedText() const {
        const auto data = store->data(kettlemoor::MailAccounts::key);
        return data ? std::string(data->begin(), data->end()) : std::string();
    }
};

}  // namespace mailtest
