// Drift/Tabs holds the browsers' tabs through the guard's extension: script, runner, hosts, package.
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"

#include <map>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "TesselCore/JsonDepth.hpp"
#include "Platform/JsonMembers.hpp"
#include "Platform/PrivateSocket.hpp"

namespace kettlemoor {

namespace {

// A host relays frames of at most 64 MiB; a longer line is not from our host.
constexpr qint64 lineLimit = 64 * 1024 * 1024 + 1024;

// A member of a message, of whatever type the host sent, is read where it lies: a copy of a
// value recurses once per level of its nesting.
using platform::jsonmembers::member;

std::optional<std::string> text(const nlohmann::json& object, const char* name) {
    const auto* found = member(object, name);
    return found && found->is_string() ? std::optional(found->get<std::string>()) : std::nullopt;
}

}  // namespace

struct DriftTabRunner::State {
    struct Link {
        std::optional<Family> family;  // set by the host's first line
        pid_t browser = 0;
    };
    struct Pending {
        QLocalSocket* link;
        std::function<void(Result)> done;
    };

    std::filesystem::path socket;
    double limit;
    std::unique_ptr<QLocalServer> server;
    std::map<QLocalSocket*, Link> links;
    std::map<long long, Pending> pending;
    long long nextId = 1;

    QLocalSocket* linkFor(Family family, pid_t browser) const {
        QLocalSocket* only = nullptr;
        int ofFamily = 0;
        for (const auto& [socket, link] : links) {
            if (link.family != family) continue;
            if (browser > 0 && link.browser == browser) return socket;
            only = socket;
            ++ofFamily;
        }
        return ofFamily == 1 ? only : nullptr;
    }

    void finish(long long id, Result result) {
        const auto found = pending.find(id);
        if (found == pending.end()) return;
        auto done = std::move(found->second.done);
        pending.erase(found);
        done(std::move(result));
    }

    void drop(QLocalSocket* socket) {
        if (links.erase(socket) == 0) return;
        std::vector<long long> ended;
        for (const auto& [id, run] : pending) {
            if (run.link == socket) ended.push_back(id);
        }
        for (const auto id : ended) finish(id, {});
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
    }

    void read(QLocalSocket* socket) {
        while (links.contains(socket) && socket->canReadLine()) {
            const auto line = socket->readLine(lineLimit);
            const auto message = tessel::jsondepth::parse(std::string_view(line.constData(), std::size_t(line.size()))).value;
            if (message.is_discarded() || !message.is_object()) {
                drop(socket);
                return;
            }
            auto& link = links[socket];
            if (!link.family) {
                const auto* hello = member(message, "hello");
                const auto family = hello && hello->is_object() ? text(*hello, "family") : std::nullopt;
                link.family = family ? tabhost::TabExtension::family(*family) : std::nullopt;
                if (!link.family) {
                    drop(socket);
                    return;
                }
                const auto* pid = member(*hello, "pid");
                link.browser = pid && pid->is_number_integer() ? pid->get<pid_t>() : 0;
                continue;
            }
            const auto* id = member(message, "id");
            if (!id || !id->is_number_integer()) continue;
            const auto found = pending.find(id->get<long long>());
            if (found == pending.end() || found->second.link != socket) continue;
            const auto* denied = member(message, "denied");
            finish(found->first, {text(message, "out").value_or(""), denied && denied->is_boolean() && denied->get<bool>()});
        }
        if (links.contains(socket) && socket->bytesAvailable() > lineLimit) drop(socket);
    }

    void accept() {
        while (auto* socket = server->nextPendingConnection()) {
            if (!platform::privatesocket::peerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            links[socket] = {};
            QObject::connect(socket, &QLocalSocket::readyRead, server.get(), [this, socket] { read(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, server.get(), [this, socket] { drop(socket); });
            read(socket);
        }
    }
};

DriftTabRunner::DriftTabRunner(std::filesystem::path socket, double limit) : state_(std::make_unique<State>()) {
    state_->socket = std::move(socket);
    state_->limit = limit;
}

DriftTabRunner::~DriftTabRunner() { close(); }

bool DriftTabRunner::listen() {
    if (listening()) return true;
    if (!tabhost::TabExtension::privateFolder(state_->socket.parent_path(), true)) return false;
    const auto path = QString::fromStdString(state_->socket.string());
    auto server = std::make_unique<QLocalServer>();
    // No socket options: with them Qt binds elsewhere and renames over the path, which would take
    // the socket from a running program. The folder keeps others out.
    if (!server->listen(path)) {
        if (server->serverError() != QAbstractSocket::AddressInUseError) return false;
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(200)) return false;
        QLocalServer::removeServer(path);
        if (!server->listen(path)) return false;
    }
    state_->server = std::move(server);
    QObject::connect(state_->server.get(), &QLocalServer::newConnection, state_->server.get(), [this] { state_->accept(); });
    return true;
}

void DriftTabRunner::close() {
    if (!state_->server) return;
    while (!state_->links.empty()) state_->drop(state_->links.begin()->first);
    state_->server->close();
    state_->server.reset();
}

bool DriftTabRunner::listening() const { return state_->server != nullptr; }

bool DriftTabRunner::reaches(Family family, pid_t browser) const { return state_->linkFor(family, browser) != nullptr; }

void DriftTabRunner::run(Family family, pid_t browser, const std::string& request, std::function<void(Result)> done) {
    auto message = nlohmann::json::parse(request, nullptr, false);
    auto* link = state_->linkFor(family, browser);
    if (!link || !message.is_object()) {
        QTimer::singleShot(0, [done = std::move(done)] { done({}); });
        return;
    }
    const auto id = state_->nextId++;
    message["id"] = id;
    // A reply that came first leaves the time limit nothing to end.
    QTimer::singleShot(static_cast<int>(state_->limit * 1000), state_->server.get(), [this, id] { state_->finish(id, {}); });
    state_->pending.emplace(id, State::Pending{link, std::move(done)});
    link->write(QByteArray::fromStdString(message.dump() + "\n"));
}

}  // namespace kettlemoor
