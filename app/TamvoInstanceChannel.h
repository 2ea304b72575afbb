#pragma once
// How a later `tamvo-shop --open-url URL` or `--push FILE` reaches the
// program that already runs: one line of JSON over a Unix socket in a folder
// that only this user may enter. The listening side takes messages only from
// processes of the same user; the sending side hands a message only to a
// socket that belongs to that user. A message reaches the receiver on the
// main queue, as the platform delivers URLs and pushes.
//
// The listening side serves its connections together on the main run loop:
// the listening socket and every open connection are descriptors the loop
// waits on, so a connection is taken and its line read the moment it
// arrives, however idle the program is. Only what has arrived is read, so a
// peer that connects and sends nothing holds up no other: at most
// kMaxConnections are open (a new one closes the one open longest), and one
// that has not sent its line within kReadSeconds of the run loop's clock is
// closed.
//
// A sender that reached a listening program never gives its message to a
// second one: once connected, a receipt that does not come is a failure to
// report, not a sign that no program runs.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunLoop.h"
#include "sys/Application.h"

class TamvoInstanceChannel {
  public:
    struct Message {
        enum class Kind { openURL, push };
        Kind kind = Kind::openURL;
        std::string url;
        sys::NotificationPayload payload;

        std::string encoded() const;
        static std::optional<Message> decode(std::string_view line);
        bool operator==(const Message&) const = default;
    };
    using Receiver = std::function<void(const Message&)>;

    // A message is one line of at most this many bytes.
    static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
    // Connections served at once.
    static constexpr std::size_t kMaxConnections = 16;
    // Seconds a connection has to send its whole line.
    static constexpr double kReadSeconds = 2;

    // $XDG_RUNTIME_DIR/tamvo-shop/instance.sock, or the same name in the
    // caches folder when there is no runtime folder.
    static std::filesystem::path defaultPath();

    explicit TamvoInstanceChannel(std::filesystem::path socketPath);
    // Stops listening and removes the socket.
    ~TamvoInstanceChannel();
    TamvoInstanceChannel(const TamvoInstanceChannel&) = delete;
    TamvoInstanceChannel& operator=(const TamvoInstanceChannel&) = delete;

    // Starts taking messages; false (logged) when another running program
    // listens already or the folder is not this user's alone.
    bool listen(Receiver receiver);
    bool isListening() const { return listener_ >= 0; }
    // Connections accepted and not yet answered or closed.
    std::size_t openConnections() const { return connections_.size(); }

    // Seconds a sender waits for the receipt once it reached a program.
    static constexpr double kReceiptSeconds = 10;

    enum class Handover {
        handed,       // the running program confirmed it
        noProgram,    // nothing listens there: the message may go to a new program
        unconfirmed,  // a program was reached but did not confirm the message
    };
    // Hands `message` to the program listening at `socketPath` and waits for
    // its receipt.
    static Handover hand(const std::filesystem::path& socketPath, const Message& message,
                         double receiptSeconds = kReceiptSeconds);
    // Whether hand() was confirmed.
    static bool send(const std::filesystem::path& socketPath, const Message& message,
                     double receiptSeconds = kReceiptSeconds) {
        return hand(socketPath, message, receiptSeconds) == Handover::handed;
    }

    // A push payload from a JSON object: texts as they are, other values as JSON text.
    static std::optional<sys::NotificationPayload> payloadFromJson(std::string_view text);

  private:
    struct Connection {
        int fd = -1;
        double openedAt = 0;
        std::string received;
    };

    // The listening socket polled ready: takes every waiting connection.
    void acceptWaiting();
    // A connection polled ready (or was just taken): reads what arrived and
    // closes it once it is done with.
    void serve(int fd);
    // Reads what has arrived; true once the connection is done with
    // (answered, refused, or gone).
    bool readFrom(Connection& connection);
    // Stops watching and closes; the connection after it.
    std::vector<Connection>::iterator close(std::vector<Connection>::iterator connection);
    void closeOverdue();
    // Keeps the time-limit timer on the earliest open connection's limit.
    void scheduleOverdueCheck();

    std::filesystem::path path_;
    Receiver receiver_;
    int listener_ = -1;
    std::vector<Connection> connections_;
    std::shared_ptr<base::Timer> overdueTimer_;
};
