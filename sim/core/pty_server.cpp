/*
 * Serves simulated serial instruments over pseudo-terminals. add opens a raw pty per profile and
 * can link a chosen path to its slave side. runOnce polls every master, feeds received bytes to
 * the profile's onInput, calls onTick about every 100 ms, and writes queued replies once they fall
 * due. Profiles write through a FaultyOutput that forwards to a per-instrument queue stamped with
 * due times, so replies can be delayed without blocking the loop. Fault changes made from another
 * thread are stored in an atomic and applied on the serving thread at the next pass.
 */
#include "sim/core/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>

namespace vantrel::sim {

// Milliseconds from the steady clock, so due times are unaffected by wall-clock changes; the value
// only has meaning relative to other calls.
std::int64_t monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {

class QueueOutput final : public Output {
 public:
  struct Pending {
    std::int64_t due;
    std::uint64_t seq;
    std::string bytes;
  };
  // Each write is stamped with due = now + delay and a rising sequence number, so two writes due
  // at the same moment keep their order.
  void write(std::string bytes, std::int64_t delayMs) override {
    queue.push_back({monotonicMs() + delayMs, seq++, std::move(bytes)});
  }
  std::deque<Pending> queue;
  std::uint64_t seq = 0;
};

}  // namespace

struct PtyServer::Instrument {
  std::unique_ptr<Profile> profile;
  int master = -1;
  int slave = -1;  // kept open so the master never sees a hang-up when the program closes
  std::string slavePath;
  std::string link;
  QueueOutput wire;
  std::unique_ptr<FaultyOutput> faulty;
  // fault holds what setFault last asked for, possibly from another thread. appliedFault holds
  // what faulty currently uses, and runOnce brings the two together.
  std::atomic<int> fault{0};
  int appliedFault = 0;
  std::uint64_t received = 0;
  std::int64_t lastTick = 0;

  ~Instrument() {
    if (!link.empty()) ::unlink(link.c_str());
    if (master >= 0) ::close(master);
    if (slave >= 0) ::close(slave);
  }
};

PtyServer::PtyServer() = default;
PtyServer::~PtyServer() = default;

int PtyServer::add(std::unique_ptr<Profile> profile, const std::string& linkPath, Fault fault,
                   std::string& error) {
  auto inst = std::make_unique<Instrument>();
  char name[256] = {0};
  // If any step after openpty fails, the early return drops inst, and its destructor closes both
  // descriptors and any link already made.
  if (::openpty(&inst->master, &inst->slave, name, nullptr, nullptr) != 0) {
    error = std::string("cannot open a pseudo-terminal: ") + std::strerror(errno);
    return -1;
  }
  termios tio{};
  if (::tcgetattr(inst->slave, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(inst->slave, TCSANOW, &tio);
  }
  ::fcntl(inst->master, F_SETFL, ::fcntl(inst->master, F_GETFL) | O_NONBLOCK);
  inst->slavePath = name;
  // Any existing file at linkPath is removed first, so a link left from an earlier run is
  // replaced.
  if (!linkPath.empty()) {
    ::unlink(linkPath.c_str());
    if (::symlink(name, linkPath.c_str()) != 0) {
      error = "cannot create link " + linkPath + ": " + std::strerror(errno);
      return -1;
    }
    inst->link = linkPath;
  }
  inst->profile = std::move(profile);
  inst->fault = static_cast<int>(fault);
  inst->appliedFault = static_cast<int>(fault);
  inst->faulty = std::make_unique<FaultyOutput>(inst->wire, fault);
  instruments_.push_back(std::move(inst));
  // Indices are positions in instruments_, so the first instrument added is index 0.
  return static_cast<int>(instruments_.size()) - 1;
}

void PtyServer::setFault(int index, Fault fault) {
  instruments_.at(index)->fault = static_cast<int>(fault);
}

void PtyServer::setFirstReplyDelay(int index, std::int64_t ms) { instruments_.at(index)->faulty->setFirstReplyDelay(ms); }

const std::string& PtyServer::slavePath(int index) const { return instruments_.at(index)->slavePath; }

std::uint64_t PtyServer::bytesReceived(int index) const { return instruments_.at(index)->received; }

void PtyServer::runOnce(int timeoutMs) {
  // Wake early for the next queued write.
  const std::int64_t now = monotonicMs();
  // With timeoutMs 10 and a write due in 3 ms, poll waits 3 ms; an overdue write clamps the wait
  // to 0.
  int wait = timeoutMs;
  for (const auto& inst : instruments_)
    for (const auto& p : inst->wire.queue) wait = static_cast<int>(std::clamp<std::int64_t>(p.due - now, 0, wait));

  std::vector<pollfd> fds;
  for (const auto& inst : instruments_) fds.push_back({inst->master, POLLIN, 0});
  ::poll(fds.data(), fds.size(), wait);

  for (std::size_t i = 0; i < instruments_.size(); ++i) {
    Instrument& inst = *instruments_[i];
    const int wanted = inst.fault.load();
    if (wanted != inst.appliedFault) {
      inst.faulty->setFault(static_cast<Fault>(wanted));
      inst.appliedFault = wanted;
    }
    if (fds[i].revents & POLLIN) {
      char buf[512];
      // At most 512 bytes are read per pass; anything more waits for the next poll.
      const ssize_t n = ::read(inst.master, buf, sizeof buf);
      if (n > 0) {
        inst.received += static_cast<std::uint64_t>(n);
        inst.profile->onInput(std::string_view(buf, static_cast<std::size_t>(n)), *inst.faulty);
      }
    }
    const std::int64_t t = monotonicMs();
    if (t - inst.lastTick >= 100) {
      inst.lastTick = t;
      inst.profile->onTick(t, *inst.faulty);
    }
    // Due writes leave in the order they were queued.
    std::stable_sort(inst.wire.queue.begin(), inst.wire.queue.end(),
                     [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    while (!inst.wire.queue.empty() && inst.wire.queue.front().due <= t) {
      const std::string& bytes = inst.wire.queue.front().bytes;
      std::size_t off = 0;
      while (off < bytes.size()) {
        const ssize_t w = ::write(inst.master, bytes.data() + off, bytes.size() - off);
        if (w <= 0) break;  // the terminal is full: drop the rest, as a real line would
        off += static_cast<std::size_t>(w);
      }
      inst.wire.queue.pop_front();
    }
  }
}

void PtyServer::run(const std::atomic<bool>& stop) {
  while (!stop.load()) runOnce(10);
}

}  // namespace vantrel::sim
