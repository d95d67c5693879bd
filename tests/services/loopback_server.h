/*
 * Serves canned replies over plain blocking sockets from inside the test process. The constructor
 * has the socket listening before it starts the accept thread, so url() can be used as soon as the
 * object exists. serve() waits for connections and passes each to a new answer() thread, which
 * reads the request, picks a reply by its path and closes the connection. The threads share the
 * stop_ flag: the destructor sets it, joins the accept thread and then the answer threads, an
 * order that lets the list of threads do without a lock.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the remote-configuration tests: each path has a canned
// answer. "/slow" sends its headers and then stalls; "/late" answers like "/good" after 300 ms;
// "/huge" sends a large body. Each answer has a thread of its own, all joined before the server
// goes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/time.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace straddle::testing {

// The threads keep a pointer to this object, so it must stay where it was built; its atomic member
// already rules out copying and moving.
class LoopbackServer {
public:
    LoopbackServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so test runs side by side do not compete for
        // one. getsockname() reads the choice back below.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, because serve() uses fd_ at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        // The accept thread has ended by now, so the vector can no longer grow while it is walked.
        for (auto& t : answers_) t.join();
        ::close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waiting at most 50 ms at a time lets the loop notice stop_ soon; a bare accept()
            // would block until another client came. A timeout or an error just goes round again.
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            timeval patience{2, 0};  // a client that connects and says nothing cannot hold the server
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            // `client` is captured by value, since the variable is gone by the next turn. From
            // here on the new thread owns the descriptor and closes it.
            answers_.emplace_back([this, client] { answer(client); });
        }
    }
    void answer(int client) {
        char buffer[4096];
        ssize_t n = ::recv(client, buffer, sizeof buffer - 1, 0);
        // A failed or empty read gives an empty string, which the length check below turns away.
        std::string request(buffer, n > 0 ? static_cast<size_t>(n) : 0);
        // substr(4) throws on a shorter text, and an exception leaving a thread would end the
        // whole test program.
        if (request.size() < 4) {
            ::close(client);
            return;
        }
        // Skips the four characters of "GET ". In "GET /good HTTP/1.1" the next space is at 9, so
        // 9 - 4 = 5 characters remain: "/good".
        std::string path = request.substr(4, request.find(' ', 4) - 4);
        // MSG_NOSIGNAL makes a write to a client that has hung up return an error; otherwise
        // SIGPIPE could kill the test process.
        auto send = [&](const std::string& s) { ::send(client, s.data(), s.size(), MSG_NOSIGNAL); };
        auto ok = [&](const std::string& body) {
            send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body);
        };
        if (path == "/good") ok(R"({"AdsOnSetting": true, "BannerId": "b-1", "Level": 3, "Speed": 1.5})");
        else if (path == "/500") send("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        else if (path == "/malformed") ok(R"({"AdsOnSetting": tru)");
        else if (path == "/wrongtype") ok(R"({"AdsOnSetting": "true", "MoreApps": "https://example.org/more"})");
        else if (path == "/nested") ok(R"({"AdsOnSetting": {"value": true}, "MoreApps": "https://example.org/more"})");
        else if (path == "/mixed")
            ok(R"({"AdsOnSetting": true, "BannerId": 5, "EnableDelayForLevelSelectionLoadingPanel": 1.0,)"
               R"( "MoreApps": "https://example.org/more"})");
        else if (path == "/array") ok(R"([true, false])");
        else if (path == "/huge") ok("{\"pad\": \"" + std::string(200 * 1024, 'x') + "\"}");
        else if (path == "/late") {
            // Six naps of 50 ms make up the 300 ms, and checking stop_ between them keeps the
            // destructor from waiting for the rest.
            for (int i = 0; i < 6 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ok(R"({"AdsOnSetting": true, "BannerId": "b-late"})");
        } else if (path == "/slow") {
            // Promises 100 bytes but sends one, so a client waiting for the full body has to rely
            // on its own time limit.
            send("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{");
            // Holds the connection open for up to 100 * 50 ms = 5 s, or until the server stops.
            for (int i = 0; i < 100 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } else send("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        ::close(client);
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> answers_;  ///< only the serving thread adds, only the destructor joins
};

}  // namespace straddle::testing
