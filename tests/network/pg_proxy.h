#pragma once
// A TCP proxy between the program and a PostgreSQL server, on 127.0.0.1 and a port of its own,
// copying both ways on a thread of its own. It counts the client's protocol messages (the startup
// message and every typed message after it) and can cut the link at a chosen one:
// - ServerAway: message n never leaves; both sides are closed and new connections refused until
//   release().
// - ReplyLost: message n goes to the server, the server's answer (up to its ReadyForQuery, or a
//   short quiet) is dropped and both sides are closed; with refuseAfter, new connections are
//   refused until release().
// - Hold: from message n on nothing is forwarded either way and both sides stay open, as behind a
//   cut cable; dropClients() then closes the client sides only (the server's sessions stay, idle
//   in their transactions).
// Each connection's messages count from one shared counter, reset by startCounting().

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vitalora::test {

class PgProxy {
public:
    enum class Cut { None, ServerAway, ReplyLost, Hold };

    explicit PgProxy(int serverPort);
    ~PgProxy();
    PgProxy(const PgProxy&) = delete;
    PgProxy& operator=(const PgProxy&) = delete;

    int port() const { return port_; }
    void startCounting();
    int counted() const { return counted_.load(); }
    // Cuts at the n-th message counted from startCounting (1 is the first).
    void cutAt(int n, Cut cut, bool refuseAfter = false);
    // Cuts at the message right after the first simple query whose text begins with text, on that
    // query's own connection (the COMMIT after a save's last select, whatever another connection
    // sends in between).
    void cutAfterQuery(const std::string& text, Cut cut, bool refuseAfter = false);
    // Cuts now, before any further message: ServerAway or Hold.
    void cutNow(Cut cut);
    // Ends a cut: forwarding and new connections as before (held connections are closed).
    void release();
    void dropClients();
    bool cutDone() const { return cutDone_.load(); }

private:
    struct Link {
        int client = -1;
        int server = -1;
        std::vector<unsigned char> fromClient;   // bytes not yet forwarded
        bool startupSeen = false;
        bool held = false;
        bool cutNext = false;   // its next message is the one cutAfterQuery cuts
        bool dropReply = false;
        long long dropUntilMs = 0;
    };
    void loop();
    void closeLink(Link& link);
    // Forwards whole client messages, applying the cut; false when the link is to be closed.
    bool forwardClient(Link& link);
    bool forwardServer(Link& link);

    int listener_ = -1;
    int serverPort_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Link> links_;
    std::atomic<int> counted_{0};
    int cutAt_ = 0;
    std::string cutText_;
    Cut cut_ = Cut::None;
    bool refuseAfter_ = false;
    bool refusing_ = false;
    bool holding_ = false;
    bool dropClients_ = false;
    bool releaseHeld_ = false;
    std::atomic<bool> cutDone_{false};
};

}  // namespace vitalora::test
