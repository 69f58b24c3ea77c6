#pragma once
// libmodbus, the field's standard Modbus library, as an independent server for our framing: an
// RTU server on the master side of a pseudo-terminal pair (the program opens the slave side as
// its serial port) or a TCP server on a free loopback port. It serves from a thread of its own;
// the register tables are read and written under its lock.
#include <modbus.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace vantrel::testing {

class LibmodbusPeer {
 public:
  enum class Kind { Rtu, Tcp };
  // Holding and input registers 0x8000..0x87FF, all zero.
  explicit LibmodbusPeer(Kind kind);
  ~LibmodbusPeer();
  LibmodbusPeer(const LibmodbusPeer&) = delete;
  LibmodbusPeer& operator=(const LibmodbusPeer&) = delete;

  // What the program opens: the terminal's path (RTU) or "127.0.0.1:PORT" (TCP).
  const std::string& address() const { return address_; }
  bool ok() const { return !address_.empty(); }

  void setInputFloat(int reg, float value);
  void setHoldingFloat(int reg, float value);
  float holdingFloat(int reg);
  int requestsServed() const { return served_.load(); }

 private:
  void serve();

  Kind kind_;
  modbus_t* ctx_ = nullptr;
  modbus_mapping_t* map_ = nullptr;
  int master_ = -1, slave_ = -1, listener_ = -1;
  std::string address_;
  std::mutex lock_;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
};

}  // namespace vantrel::testing
