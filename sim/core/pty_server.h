#pragma once
// Serves simulated instruments on pseudo-terminals. Each instrument gets a pty whose slave side
// is reachable through a symlink at a path the user chooses; the program opens that path as a
// serial port.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

class PtyServer {
 public:
  PtyServer();
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // Opens a pty for the profile and links `linkPath` to its slave. Returns the index of the
  // instrument, or -1 with `error` set.
  int add(std::unique_ptr<Profile> profile, const std::string& linkPath, Fault fault, std::string& error);
  // Thread-safe: changes the fault mode of instrument `index`.
  void setFault(int index, Fault fault);
  // Holds what instrument `index` writes within `ms` of its first write (vantrel-sim's
  // first-reply-delay key).
  void setFirstReplyDelay(int index, std::int64_t ms);
  const std::string& slavePath(int index) const;
  // Serves for at most `timeoutMs`; returns after handling what arrived.
  void runOnce(int timeoutMs);
  // Serves until `stop` becomes true.
  void run(const std::atomic<bool>& stop);
  std::size_t size() const { return instruments_.size(); }
  // Bytes received by instrument `index` so far (for logs and tests).
  std::uint64_t bytesReceived(int index) const;

 private:
  struct Instrument;
  std::vector<std::unique_ptr<Instrument>> instruments_;
};

std::int64_t monotonicMs();

}  // namespace vantrel::sim
