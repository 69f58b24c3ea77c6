/*
 * Each endpoint holds a profile, an IPv4 listener, an optional IPv6 listener on the same port, at
 * most one client and a queue of timed writes. `add` opens the sockets and returns the endpoint's
 * index. `runOnce` polls every endpoint and then, per endpoint, applies a pending fault change,
 * accepts connections, feeds received bytes to the profile, calls its tick, and sends the queued
 * replies that are due. Profiles write through a `FaultyOutput` whose wire is the endpoint itself,
 * so faulted replies land in the endpoint's queue.
 */
#include "sim/core/tcp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "sim/core/pty_server.h"

namespace vantrel::sim {

struct TcpServer::Endpoint final : Output {
  std::unique_ptr<Profile> profile;
  int listener = -1;
  int listener6 = -1;  // the same port on [::1], where the machine has IPv6
  int client = -1;
  int port = 0;
  // `setFault` stores here atomically, and `runOnce` compares against `appliedFault`, so the
  // `FaultyOutput` changes only inside `runOnce`.
  std::atomic<int> fault{0};
  int appliedFault = 0;
  std::unique_ptr<FaultyOutput> faulty;
  struct Pending {
    std::int64_t due;
    // Orders writes that share the same due time by the order they were made.
    std::uint64_t seq;
    std::string bytes;
  };
  std::deque<Pending> queue;
  std::uint64_t seq = 0;
  std::int64_t lastTick = 0;

  void write(std::string bytes, std::int64_t delayMs) override {
    queue.push_back({monotonicMs() + delayMs, seq++, std::move(bytes)});
  }
  void dropClient() {
    if (client >= 0) ::close(client);
    client = -1;
    // Clearing the queue keeps replies meant for the old client from reaching the next one.
    queue.clear();
  }
  ~Endpoint() override {
    dropClient();
    if (listener >= 0) ::close(listener);
    if (listener6 >= 0) ::close(listener6);
  }
};

TcpServer::TcpServer() = default;
TcpServer::~TcpServer() = default;

int TcpServer::add(std::unique_ptr<Profile> profile, int port, Fault fault, std::string& error) {
  auto e = std::make_unique<Endpoint>();
  e->listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (e->listener < 0) {
    error = std::string("cannot open a socket: ") + std::strerror(errno);
    return -1;
  }
  const int yes = 1;
  ::setsockopt(e->listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // On failure `e` is destroyed and its destructor closes the listener; with port 0 the kernel
  // picks a port, which is read back below.
  if (::bind(e->listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(e->listener, 4) != 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno);
    return -1;
  }
  socklen_t len = sizeof addr;
  ::getsockname(e->listener, reinterpret_cast<sockaddr*>(&addr), &len);
  e->port = ntohs(addr.sin_port);
  ::fcntl(e->listener, F_SETFL, ::fcntl(e->listener, F_GETFL) | O_NONBLOCK);
  // The same port on the IPv6 loopback, so an address such as "[::1]:PORT" reaches the
  // instrument too; a machine without IPv6 keeps the IPv4 one only.
  e->listener6 = ::socket(AF_INET6, SOCK_STREAM, 0);
  if (e->listener6 >= 0) {
    ::setsockopt(e->listener6, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(e->listener6, IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    sockaddr_in6 addr6{};
    addr6.sin6_family = AF_INET6;
    addr6.sin6_addr = in6addr_loopback;
    addr6.sin6_port = htons(static_cast<std::uint16_t>(e->port));
    // An IPv6 failure is not an error; the endpoint keeps IPv4 only.
    if (::bind(e->listener6, reinterpret_cast<sockaddr*>(&addr6), sizeof addr6) != 0 || ::listen(e->listener6, 4) != 0) {
      ::close(e->listener6);
      e->listener6 = -1;
    } else {
      ::fcntl(e->listener6, F_SETFL, ::fcntl(e->listener6, F_GETFL) | O_NONBLOCK);
    }
  }
  e->profile = std::move(profile);
  e->fault = static_cast<int>(fault);
  e->appliedFault = static_cast<int>(fault);
  e->faulty = std::make_unique<FaultyOutput>(*e, fault);
  endpoints_.push_back(std::move(e));
  // The index is the endpoint's position in `endpoints_`; the accessors use `at()` and throw on a
  // bad index.
  return static_cast<int>(endpoints_.size()) - 1;
}

int TcpServer::port(int index) const { return endpoints_.at(index)->port; }
Profile& TcpServer::profile(int index) { return *endpoints_.at(index)->profile; }
void TcpServer::setFault(int index, Fault fault) { endpoints_.at(index)->fault = static_cast<int>(fault); }

void TcpServer::setFirstReplyDelay(int index, std::int64_t ms) { endpoints_.at(index)->faulty->setFirstReplyDelay(ms); }

void TcpServer::runOnce(int timeoutMs) {
  const std::int64_t now = monotonicMs();
  int wait = timeoutMs;
  std::vector<pollfd> fds;
  for (const auto& e : endpoints_) {
    // Shortens the wait to the earliest due write, clamped to between 0 and `timeoutMs`; a write
    // due in 2 ms with a timeout of 5 waits 2.
    for (const auto& p : e->queue) wait = static_cast<int>(std::clamp<std::int64_t>(p.due - now, 0, wait));
    fds.push_back({e->listener, POLLIN, 0});
    fds.push_back({e->client, POLLIN, 0});  // a negative descriptor is skipped
    fds.push_back({e->listener6, POLLIN, 0});
  }
  ::poll(fds.data(), fds.size(), wait);
  for (std::size_t i = 0; i < endpoints_.size(); ++i) {
    Endpoint& e = *endpoints_[i];
    const int wanted = e.fault.load();
    if (wanted != e.appliedFault) {
      e.faulty->setFault(static_cast<Fault>(wanted));
      e.appliedFault = wanted;
    }
    for (const std::size_t at : {3 * i, 3 * i + 2}) {
      if (!(fds[at].revents & POLLIN)) continue;
      const int c = ::accept(fds[at].fd, nullptr, nullptr);
      if (c >= 0) {
        // A new connection replaces the old one: its socket is closed and its queue emptied.
        e.dropClient();
        e.client = c;
      }
    }
    // The descriptor check skips revents that belong to a client replaced by an accept earlier in
    // this pass.
    if (e.client >= 0 && fds[3 * i + 1].fd == e.client && (fds[3 * i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[512];
      const ssize_t n = ::read(e.client, buf, sizeof buf);
      if (n > 0) e.profile->onInput(std::string_view(buf, static_cast<std::size_t>(n)), *e.faulty);
      else if (n == 0 || (errno != EAGAIN && errno != EINTR)) e.dropClient();
    }
    const std::int64_t t = monotonicMs();
    // Ticks every 100 ms per endpoint whether or not a client is connected.
    if (t - e.lastTick >= 100) {
      e.lastTick = t;
      e.profile->onTick(t, *e.faulty);
    }
    // Replies with different delays are queued out of order; for example, a write with delay 150
    // followed by one with delay 20 sends the second first.
    std::stable_sort(e.queue.begin(), e.queue.end(),
                     [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    while (!e.queue.empty() && e.queue.front().due <= t) {
      // With no client connected, due bytes are discarded.
      if (e.client >= 0) {
        const std::string& bytes = e.queue.front().bytes;
        // MSG_NOSIGNAL avoids SIGPIPE from a closed peer; dropping the client empties the queue,
        // hence the break.
        if (::send(e.client, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) {
          e.dropClient();
          break;
        }
      }
      e.queue.pop_front();
    }
  }
}

}  // namespace vantrel::sim
