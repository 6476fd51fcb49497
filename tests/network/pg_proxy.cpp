/*
 * Relays PostgreSQL traffic between clients on a loopback port and the real server, and breaks it
 * at a chosen moment. One thread runs loop(), which pairs each accepted client with a server
 * socket in a Link and passes bytes both ways; client bytes are split into protocol messages so
 * that a cut can fall on an exact one. The test's thread arms or makes cuts through the public
 * methods, and mutex_ guards the links and cut settings both threads use. An armed cut fires once,
 * and release() lets new connections through again.
 */
#include "pg_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace vitalora::test {

namespace {

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A proxy left running by a test that forgot it stops on its own after this long.
constexpr long long kLongestRunMs = 15LL * 60 * 1000;
// How long a dropped answer is waited for when the message cut was not one the server answers at
// once (a Bind before its Sync).
constexpr long long kQuietMs = 60;

// Lengths in the protocol are big-endian: bytes 0, 0, 1, 2 give 258. Each byte is widened before
// its shift so that a high first byte cannot overflow a signed int.
uint32_t readLength(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL makes a write to a closed
// peer return an error here; SIGPIPE would end the whole test program.
bool sendAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PgProxy::PgProxy(int serverPort) : serverPort_(serverPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port 0 lets the system pick a free port, which getsockname() reads back. The thread starts
    // last, so the socket listens and port_ is set before loop() runs.
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0)
        throw std::runtime_error("the proxy cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { loop(); });
}

PgProxy::~PgProxy()
{
    // The join must come before the links are closed, because closeLink() is called here without
    // the mutex. The loop wakes from its poll within about 20 ms and sees stop_.
    stop_ = true;
    thread_.join();
    for (Link& link : links_)
        closeLink(link);
    ::close(listener_);
}

void PgProxy::startCounting()
{
    std::lock_guard lock(mutex_);
    counted_ = 0;
}

// Messages are numbered from 1 across all links, startup messages included, so cutAt(3) cuts the
// third since startCounting(). Arming a cut does not reset that count.
void PgProxy::cutAt(int n, Cut cut, bool refuseAfter)
{
    std::lock_guard lock(mutex_);
    cutAt_ = n;
    for (Link& link : links_)
        link.cutNext = false;
    cutText_.clear();
    cut_ = cut;
    refuseAfter_ = refuseAfter;
    cutDone_ = false;
}

void PgProxy::cutAfterQuery(const std::string& text, Cut cut, bool refuseAfter)
{
    std::lock_guard lock(mutex_);
    // No message has the number 0, so the text is the only trigger left.
    cutAt_ = 0;
    for (Link& link : links_)
        link.cutNext = false;
    cutText_ = text;
    cut_ = cut;
    refuseAfter_ = refuseAfter;
    cutDone_ = false;
}

// Hold leaves both sockets open but unread, so the server keeps the session and its locks, as with
// a dead cable. ServerAway closes both ends and turns new clients away.
void PgProxy::cutNow(Cut cut)
{
    std::lock_guard lock(mutex_);
    cutDone_ = true;
    if (cut == Cut::Hold) {
        holding_ = true;
        for (Link& link : links_)
            link.held = true;
    } else if (cut == Cut::ServerAway) {
        refusing_ = true;
        for (Link& link : links_)
            closeLink(link);
    }
}

void PgProxy::release()
{
    std::lock_guard lock(mutex_);
    cut_ = Cut::None;
    refusing_ = false;
    holding_ = false;
    // Held links are closed, not resumed: their clients have to connect again.
    for (Link& link : links_)
        if (link.held)
            closeLink(link);
}

// Closes only the client's end of a held link: its next statement fails while the server's session
// stays open with its locks.
void PgProxy::dropClients()
{
    std::lock_guard lock(mutex_);
    for (Link& link : links_)
        if (link.held && link.client >= 0) {
            ::close(link.client);
            link.client = -1;
        }
}

// Needs the mutex, or a loop that has ended. The -1 makes a second call harmless and marks the
// link for loop() to erase.
void PgProxy::closeLink(Link& link)
{
    if (link.client >= 0)
        ::close(link.client);
    if (link.server >= 0)
        ::close(link.server);
    link.client = link.server = -1;
}

// Returns false when the link is to be closed. An incomplete message stays in the buffer until
// more bytes arrive.
bool PgProxy::forwardClient(Link& link)
{
    for (;;) {
        auto& buffer = link.fromClient;
        size_t size = 0;
        // The first message has no type byte, only a length that counts itself; later ones put a
        // type byte before the length. The query SELECT 1 has length 13 (4 + 8 + a closing zero)
        // and so size 14.
        if (!link.startupSeen) {
            if (buffer.size() < 4)
                return true;
            size = readLength(buffer.data());
        } else {
            if (buffer.size() < 5)
                return true;
            size = 1 + size_t(readLength(buffer.data() + 1));
        }
        if (buffer.size() < size)
            return true;
        const int n = ++counted_;
        // The matching query is itself forwarded; cutNext marks the following message on this same
        // link, so another session's traffic cannot take the cut. The text starts at byte 5, after
        // type and length.
        if (cut_ != Cut::None && link.startupSeen && !cutText_.empty() && buffer[0] == 'Q' &&
            size >= 5 + cutText_.size() && std::equal(cutText_.begin(), cutText_.end(), buffer.begin() + 5)) {
            cutText_.clear();
            link.cutNext = true;
        } else if (cut_ != Cut::None && (n == cutAt_ || link.cutNext)) {
            link.cutNext = false;
            cutDone_ = true;
            const Cut cut = std::exchange(cut_, Cut::None);
            if (cut == Cut::ServerAway) {
                refusing_ = true;
                return false;
            }
            if (cut == Cut::Hold) {
                // The message stays in the buffer and does not reach the server.
                link.held = true;
                holding_ = true;
                return true;
            }
            // ReplyLost: the message goes, its answer does not come back.
            sendAll(link.server, buffer.data(), size);
            buffer.erase(buffer.begin(), buffer.begin() + long(size));
            link.dropReply = true;
            link.dropUntilMs = nowMs() + kQuietMs;
            refusing_ = refuseAfter_;
            return true;
        }
        if (!sendAll(link.server, buffer.data(), size))
            return false;
        buffer.erase(buffer.begin(), buffer.begin() + long(size));
        link.startupSeen = true;
    }
}

bool PgProxy::forwardServer(Link& link)
{
    unsigned char data[65536];
    const ssize_t got = ::recv(link.server, data, sizeof data, 0);
    if (got <= 0)
        return false;
    if (link.dropReply) {
        // Dropped up to the server's ReadyForQuery ('Z', length 5, a status byte); then both go.
        for (ssize_t i = 0; i + 5 < got; ++i)
            if (data[i] == 'Z' && readLength(data + i + 1) == 5)
                return false;
        return true;
    }
    return link.client < 0 || sendAll(link.client, data, size_t(got));
}

void PgProxy::loop()
{
    const long long started = nowMs();
    while (!stop_ && nowMs() - started < kLongestRunMs) {
        std::vector<pollfd> fds;
        {
            // Descriptors are copied under the lock but polled without it, so the test's thread
            // can cut meanwhile. A held link's entries are -1, which poll() ignores, keeping link
            // i at places 1 + 2i and 2 + 2i.
            std::lock_guard lock(mutex_);
            fds.push_back({listener_, POLLIN, 0});
            for (const Link& link : links_) {
                const bool live = !link.held;
                fds.push_back({live ? link.client : -1, POLLIN, 0});
                fds.push_back({live ? link.server : -1, POLLIN, 0});
            }
        }
        ::poll(fds.data(), nfds_t(fds.size()), 20);
        std::lock_guard lock(mutex_);
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client >= 0) {
                // The listener stays open while refusing, so a client is accepted and then closed
                // at once.
                if (refusing_) {
                    ::close(client);
                } else {
                    Link link;
                    link.client = client;
                    link.server = connectTo(serverPort_);
                    // A client that arrives during a hold connects but gets no answer.
                    link.held = holding_;
                    if (link.server < 0)
                        ::close(client);
                    else
                        links_.push_back(std::move(link));
                }
            }
        }
        // Only the links polled above are read (a link added now waits for the next round).
        const size_t polled = (fds.size() - 1) / 2;
        for (size_t i = 0; i < polled && i < links_.size(); ++i) {
            Link& link = links_[i];
            if (link.client < 0 && link.server < 0)
                continue;
            bool keep = true;
            const pollfd& fromClient = fds[1 + 2 * i];
            const pollfd& fromServer = fds[2 + 2 * i];
            if (!link.held && fromClient.fd >= 0 && (fromClient.revents & (POLLIN | POLLHUP | POLLERR))) {
                unsigned char data[65536];
                const ssize_t got = ::recv(link.client, data, sizeof data, 0);
                if (got <= 0)
                    keep = false;
                else if (!link.dropReply) {
                    link.fromClient.insert(link.fromClient.end(), data, data + got);
                    keep = forwardClient(link);
                }
            }
            if (keep && !link.held && fromServer.fd >= 0 && (fromServer.revents & (POLLIN | POLLHUP | POLLERR)))
                keep = forwardServer(link);
            if (keep && link.dropReply && nowMs() > link.dropUntilMs)
                keep = false;
            if (keep && !link.held && !link.dropReply && !link.fromClient.empty())
                keep = forwardClient(link);
            if (!keep)
                closeLink(link);
        }
        // Erased only after the pass, because fds and links_ are matched by index.
        std::erase_if(links_, [](const Link& link) { return link.client < 0 && link.server < 0; });
    }
}

}  // namespace vitalora::test
