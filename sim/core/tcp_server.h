#pragma once
// Serves simulated networked instruments on loopback TCP ports, as the pseudo-terminal server does
// for serial ones: each port takes one client at a time (a new connection replaces the old) and
// hands its bytes to the profile; replies leave after their delay.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/sim_profile.h"

namespace vantrel::sim {

class TcpServer {
 public:
  TcpServer();
  ~TcpServer();
  TcpServer(const TcpServer&) = delete;
  TcpServer& operator=(const TcpServer&) = delete;

  // Listens on 127.0.0.1:port (0: any free port), and on [::1] at the same port where the machine
  // has IPv6. Returns the index, or -1 with `error` set.
  int add(std::unique_ptr<Profile> profile, int port, Fault fault, std::string& error);
  int port(int index) const;
  Profile& profile(int index);
  void setFault(int index, Fault fault);
  // Holds what instrument `index` writes within `ms` of its first write (vantrel-sim's
  // first-reply-delay key).
  void setFirstReplyDelay(int index, std::int64_t ms);
  void runOnce(int timeoutMs);
  std::size_t size() const { return endpoints_.size(); }

 private:
  struct Endpoint;
  std::vector<std::unique_ptr<Endpoint>> endpoints_;
};

}  // namespace vantrel::sim
