/*
 * Forwards loopback TCP connections to a server port after a delay per connection, optionally
 * rewriting each answer's head. The constructor binds a listener and starts one acceptor thread;
 * the acceptor starts one relay thread per accepted client, and each relay sleeps, connects to the
 * server and copies bytes both ways until either side ends or `stopping_` is set. All threads
 * share `stopping_` and `opened_`, and `relays_` is guarded by `mutex_`. The destructor stops the
 * acceptor before it joins the relays.
 */
#pragma once
// A loopback stand-in for a server far away over TLS: every connection it
// takes costs a set delay before its first byte is relayed (the handshake's
// round trips), then the bytes go both ways to the real server unchanged.
// It counts the connections opened. Told to, it has every answer close its
// connection ("Connection: close" added to the answer's head), so each
// request pays a connection of its own, as when the client forbids reuse.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HandshakeProxy {
  public:
    HandshakeProxy(int serverPort, std::chrono::milliseconds handshake, bool closeAfterEachAnswer)
        : serverPort_(serverPort), handshake_(handshake), closeAfterEachAnswer_(closeAfterEachAnswer) {
        // Binding to port 0 lets the kernel choose a free port, which `getsockname` reads back
        // into `port_`.
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, SOMAXCONN);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, so `port_` and `listener_` are set before any connection is taken.
        acceptor_ = std::thread([this] { acceptAll(); });
    }
    ~HandshakeProxy() {
        // Ordered so that no relay is added after the acceptor is joined, and each relay ends
        // within one 20 ms poll.
        stopping_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (auto& relay : relays_) relay.join();
        ::close(listener_);
    }
    HandshakeProxy(const HandshakeProxy&) = delete;
    HandshakeProxy& operator=(const HandshakeProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int connectionsOpened() const { return opened_.load(); }

  private:
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void acceptAll() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms timeout bounds how long `stopping_` can go unseen.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // Counted on accept, before the delay, so a connection still in its handshake is
            // already counted.
            ++opened_;
            std::lock_guard lock(mutex_);
            relays_.emplace_back([this, client] { relay(client); });
        }
    }

    void relay(int client) {
        // The client's bytes wait in its socket buffer during the delay.
        std::this_thread::sleep_for(handshake_);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(serverPort_);
        // If the connect fails, both sockets are closed and the client just sees its connection
        // end.
        if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            bool headTold = false;
            char buffer[65536];
            while (!stopping_) {
                pollfd both[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
                if (::poll(both, 2, 20) <= 0) continue;
                if (both[0].revents) {
                    const auto got = ::read(client, buffer, sizeof buffer);
                    if (got <= 0 || !writeAll(server, buffer, std::size_t(got))) break;
                    // A new request re-arms the rewrite, so the next answer gets its own close
                    // header.
                    headTold = false;
                }
                if (both[1].revents) {
                    const auto got = ::read(server, buffer, sizeof buffer);
                    if (got <= 0) break;
                    std::string_view piece(buffer, std::size_t(got));
                    const auto lineEnd = piece.find("\r\n");
                    // Only a read holding the first CRLF of an answer is rewritten. For "HTTP/1.1
                    // 200 OK\r\n..." lineEnd is 15, so the first 17 bytes are kept, the header is
                    // inserted, and the rest follows.
                    if (closeAfterEachAnswer_ && !headTold && lineEnd != std::string_view::npos) {
                        // After the status line: the client closes once this answer is read.
                        std::string told(piece.substr(0, lineEnd + 2));
                        told += "Connection: close\r\n";
                        told += piece.substr(lineEnd + 2);
                        headTold = true;
                        if (!writeAll(client, told.data(), told.size())) break;
                    } else if (!writeAll(client, buffer, std::size_t(got))) {
                        break;
                    }
                }
            }
        }
        ::close(server);
        ::close(client);
    }

    // Loops because `send` may take only part of the data. MSG_NOSIGNAL makes a closed peer return
    // an error instead of raising SIGPIPE.
    static bool writeAll(int fd, const char* data, std::size_t size) {
        while (size > 0) {
            const auto put = ::send(fd, data, size, MSG_NOSIGNAL);
            if (put <= 0) return false;
            data += put;
            size -= std::size_t(put);
        }
        return true;
    }

    int serverPort_;
    std::chrono::milliseconds handshake_;
    bool closeAfterEachAnswer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> opened_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> relays_;
};
