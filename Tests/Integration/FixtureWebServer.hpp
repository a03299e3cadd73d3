/*
 * Answers a browser's requests from a map of canned answers first and from files of a folder
 * second, with a 404 page when neither has the path. Everything is driven by Qt signals, so an
 * event loop must be running: a new connection goes to `serve`, which gathers bytes per socket
 * until the request head is complete, and `respond` then writes the answer.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.0 server on 127.0.0.1 for the browser's tests: each path answers with a fixture
// file of the folder, or with one of the canned answers set by the test (a status, a redirect, or
// a page that never finishes).
class FixtureWebServer {
public:
    struct Answer {
        int status = 200;
        std::string body{};
        std::string location{};     // a redirect's target
        bool neverFinishes = false;  // sends the head of a page and then nothing
    };

    explicit FixtureWebServer(std::filesystem::path folder) : folder_(std::move(folder)) {
        // The lambdas use `this`, so the server object must stay where it was built.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (auto* socket = server_.nextPendingConnection()) serve(socket);
        });
        // Port 0 lets the system pick a free one, which is why `url` asks the server for its port.
        server_.listen(QHostAddress::LocalHost, 0);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }
    // A second answer for the same path replaces the first. The path starts with "/" and has no
    // query, because `respond` cuts that off before looking here.
    void set(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }

private:
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may come in several pieces; they are joined here until the blank line that
            // ends the head.
            auto* buffer = &pending_[socket];
            *buffer += socket->readAll().toStdString();
            if (buffer->find("\r\n\r\n") == std::string::npos) return;
            std::istringstream request(*buffer);
            std::string method, target;
            request >> method >> target;
            // This ends the life of what `buffer` points to; the stream above already has its own
            // copy.
            pending_.erase(socket);
            respond(socket, target);
        });
    }

    void respond(QTcpSocket* socket, const std::string& target) {
        // "/a.html?q=1" becomes "/a.html"; without a "?" the whole target is kept.
        const auto path = target.substr(0, target.find('?'));
        Answer answer;
        if (const auto found = answers_.find(path); found != answers_.end()) {
            answer = found->second;
        } else {
            // The leading slash has to go: joined to a folder, an absolute path would replace it.
            std::ifstream file(folder_ / path.substr(1), std::ios::binary);
            if (!file || path == "/") {
                answer = {.status = 404, .body = "<html><head><title>없음</title></head><body>없는 페이지예요</body></html>"};
            } else {
                answer.body.assign(std::istreambuf_iterator<char>(file), {});
            }
        }
        std::string head = "HTTP/1.0 " + std::to_string(answer.status) + " X\r\nContent-Type: text/html; charset=utf-8\r\n";
        if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
        if (answer.neverFinishes) {
            // With no length given and the socket left open, the browser goes on waiting for the
            // rest.
            socket->write(QByteArray::fromStdString(head + "\r\n<html><head><title>느린 페이지</title></head><body>"));
            return;
        }
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(QByteArray::fromStdString(head + answer.body));
        // Qt closes the socket only after the bytes still waiting have been written.
        socket->disconnectFromHost();
    }

    std::filesystem::path folder_;
    QTcpServer server_;
    std::map<std::string, Answer> answers_;
    std::map<QTcpSocket*, std::string> pending_;
};
