#include "devices/modbus/qt/libmodbus_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace vantrel::testing {

namespace {
constexpr int kFirst = 0x8000;
constexpr int kCount = 0x800;

// A float in two registers, most significant word first (each register goes out most significant
// byte first). libmodbus 3.1.6's own modbus_set_float_abcd swaps the bytes on little-endian
// hosts, a fault of that release, so the bits are placed here.
void putFloat(float value, std::uint16_t* dest) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  dest[0] = static_cast<std::uint16_t>(bits >> 16);
  dest[1] = static_cast<std::uint16_t>(bits & 0xFFFF);
}

float getFloat(const std::uint16_t* src) {
  const std::uint32_t bits = (static_cast<std::uint32_t>(src[0]) << 16) | src[1];
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace

LibmodbusPeer::LibmodbusPeer(Kind kind) : kind_(kind) {
  map_ = modbus_mapping_new_start_address(0, 0, 0, 0, kFirst, kCount, kFirst, kCount);
  if (kind == Kind::Rtu) {
    char name[256] = {0};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    // libmodbus serves on the master side through the descriptor it is handed.
    ctx_ = modbus_new_rtu(name, 9600, 'N', 8, 1);
    modbus_set_socket(ctx_, master_);
    address_ = name;
  } else {
    ctx_ = modbus_new_tcp("127.0.0.1", 0);
    listener_ = modbus_tcp_listen(ctx_, 1);
    if (listener_ < 0) return;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    address_ = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
  modbus_set_slave(ctx_, 1);
  modbus_set_indication_timeout(ctx_, 0, 100000);  // the thread looks at its stop flag
  thread_ = std::thread([this] { serve(); });
}

LibmodbusPeer::~LibmodbusPeer() {
  stop_ = true;
  if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);  // wakes a pending accept
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
  if (kind_ == Kind::Rtu) modbus_set_socket(ctx_, -1);
  if (ctx_) {
    modbus_close(ctx_);
    modbus_free(ctx_);
  }
  if (master_ >= 0) ::close(master_);
  if (slave_ >= 0) ::close(slave_);
  modbus_mapping_free(map_);
}

void LibmodbusPeer::serve() {
  if (kind_ == Kind::Tcp && modbus_tcp_accept(ctx_, &listener_) < 0) return;
  std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
  while (!stop_) {
    const int rc = modbus_receive(ctx_, query);
    if (rc > 0) {
      std::lock_guard<std::mutex> hold(lock_);
      modbus_reply(ctx_, query, rc, map_);
      ++served_;
    } else if (rc < 0 && kind_ == Kind::Tcp && errno != ETIMEDOUT && errno != EMBBADCRC) {
      if (errno == ECONNRESET || errno == EPIPE) return;  // the program closed the connection
    }
  }
}

void LibmodbusPeer::setInputFloat(int reg, float value) {
  std::lock_guard<std::mutex> hold(lock_);
  putFloat(value, &map_->tab_input_registers[reg - kFirst]);
}

void LibmodbusPeer::setHoldingFloat(int reg, float value) {
  std::lock_guard<std::mutex> hold(lock_);
  putFloat(value, &map_->tab_registers[reg - kFirst]);
}

float LibmodbusPeer::holdingFloat(int reg) {
  std::lock_guard<std::mutex> hold(lock_);
  return getFloat(&map_->tab_registers[reg - kFirst]);
}

}  // namespace vantrel::testing
