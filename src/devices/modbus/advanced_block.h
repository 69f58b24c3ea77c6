#pragma once
// The Brenlow advanced calibration block, reached over Modbus TCP. It reads four blocks of eight
// holding registers in turn (0x8400: process value and set-point; 0x8200, 0x8208, 0x8210: the
// three channels) and writes a set-point as a float to 0x8404. One request is outstanding at a
// time, each with its own transaction id that its reply must carry; a write's reply is followed
// by the next read of the same chain, never a second chain. Ten seconds without an answer
// reconnect, the first time with unit identifier 255.
#include <cstdint>
#include <optional>
#include <string>

#include "devices/framework/instrument.h"
#include "devices/modbus/modbus_exchange.h"

namespace vantrel {
template <class Owner>
class SettingTable;
}  // namespace vantrel

namespace vantrel::modbus {

class AdvancedBlock final : public Instrument {
 public:
  static constexpr const char* kWindowClass = "TBrenlowAdvancedWindow";
  static constexpr const char* kUnitFF = "Add = FF";
  static constexpr const char* kIpAddress = "IP Address";
  static constexpr int kPollMs = 500;
  static constexpr int kReplyTimeoutMs = 1000;
  static constexpr int kReconnectMs = 10000;
  static constexpr std::uint16_t kBlocks[4] = {0x8400, 0x8200, 0x8208, 0x8210};

  AdvancedBlock();

  void attached() override;
  std::string portAddress(const std::string& portName) const override;
  void begin() override;
  bool beforeDrain(std::size_t waiting) override;
  void onByte(std::uint8_t byte) override;
  void onReply(std::string_view reply) override;
  void onClose() override { exchange_.clear(); }
  std::string refuseSetpoint(double value, const std::string& text) const override;
  void sendSetpoint(const std::string& text) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  // The address field, while no address is saved, shows the default address the block is
  // reached at.
  std::string settingHint(const std::string& name) const override;

  int pollIndex() const { return poll_; }
  std::uint8_t unit() const { return unitFF_ ? 255 : 1; }

 private:
  struct Request {
    std::string frame;
    bool write = false;
  };

  // "Add = FF" and the block's address.
  static const SettingTable<AdvancedBlock>& settingTable();

  void sendNext();
  void send(std::string frame, bool write);
  void logSent();
  void scheduleNext(int ms);
  void silence();

  int poll_ = 0;
  bool unitFF_ = false;
  Exchange<Request> exchange_;
  std::int64_t lastDataMs_ = 0;
  std::optional<float> pending_;
  int replies_ = 0;
};

}  // namespace vantrel::modbus
