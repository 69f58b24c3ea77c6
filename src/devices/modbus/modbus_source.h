#pragma once
// A serial Modbus controller as a device window's instrument: protocol detection at Start
// (EI-Bisynch, then Modbus RTU), the read cycle through the member's registers, set-point writes
// served between reads, and the way silence is met. One request is outstanding at a time; its
// reply is cut at its own length and checked (address, function, byte count, CRC or BCC and
// mnemonic) before anything is shown. Every wait is a scheduled step of the engine, so Start,
// Remove and Close cancel it, and all state is this window's own.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/modbus/correction_settings.h"
#include "devices/modbus/modbus_detection.h"
#include "devices/modbus/modbus_exchange.h"
#include "devices/modbus/modbus_frames.h"
#include "devices/modbus/modbus_members.h"

namespace vantrel {
template <class Owner>
class SettingTable;
}  // namespace vantrel

namespace vantrel::modbus {

enum class Protocol { Undetected = 0, Bisynch = 1, Modbus = 2 };

class ModbusSource : public Instrument {
 public:
  explicit ModbusSource(const ModbusMember& member);

  void attached() override;
  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  bool beforeDrain(std::size_t waiting) override;
  void onByte(std::uint8_t byte) override;
  void onReply(std::string_view reply) override;
  void onClose() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  // In "Pressure" mode the set-point is a pressure, otherwise a temperature.
  SetpointRange setpointRange() const override { return pressure_ ? kDefaultPressureRange : kDefaultTemperatureRange; }
  void sendSetpoint(const std::string& text) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;

  const ModbusMember& member() const { return member_; }
  Protocol protocol() const { return protocol_; }
  const Correction& correction() const { return correction_.correction(); }
  bool writePending() const { return pending_.has_value(); }
  // The address the cycle reads now (FFi "Currently Reading:").
  int currentAddress() const;
  // The value written for a set-point in the protocol running now (after the correction, where
  // the member applies it).
  double valueSent(double setpoint) const;

  // FFi settings.
  static constexpr const char* kHighestAddress = "Select Highest Address:";
  static constexpr const char* kMode = "Mode";
  static constexpr const char* kVariant = "35xx";

 protected:
  // One exchange with the instrument.
  enum class Kind { Probe, Read, Write, StartWrite, Service, BisynchPoll, BisynchWrite };
  struct Request {
    Kind kind = Kind::Read;
    std::string frame;
    int row = -1;               // Read / BisynchPoll: the row the value goes to
    int address = 1;
    std::string mnemonic;       // BisynchPoll
    // Service: the checked reply, or nullptr when none came.
    std::function<void(const Reply*, std::string_view raw)> done;
  };

  // After a phase-1 reply (the blocks serve their requests there).
  virtual void afterSetpointRead() {}
  // Queues a request served before the next read.
  void queueService(Request request);
  // Pause before the next request (a block's service writes pause between steps).
  void pauseNext(int ms) { pauseMs_ = std::max(pauseMs_, ms); }
  // Log lines of the exchange (the blocks also keep an adjustment log).
  void log(const std::string& line);
  ValueKind readKind() const;

 private:
  friend class ProtocolDetection;

  // "35xx", the correction fields, and the FFi mode and addresses, as the member has them.
  static const SettingTable<ModbusSource>& settingTable();

  struct Poll {
    int address;
    std::uint16_t reg;
    int row;
  };
  struct BisynchPoll {
    std::string digits;
    std::string mnemonic;
    int row;
  };

  SerialSettings modbusLine() const;
  SerialSettings bisynchLine() const;
  void reopen(const SerialSettings& line);
  std::vector<std::string> rowNames() const;
  void buildPlans();

  void startModbus();
  void startBisynch();
  void scheduleNext();
  void sendNext();
  void send(Request request);
  void logSent();
  // A reply failed its check: asked again, or after kMaxTries met as silence.
  void refused();
  void handleSilence(bool givenUp);
  // Whether the bytes on the line are EI-Bisynch: the answer to a Bisynch poll, write or
  // detection probe. Both the cutting of a reply and its reading ask this one question.
  bool bisynchOnLine() const;
  void handleModbusReply(std::string_view frame);
  void handleBisynchReply(std::string_view frame);
  void publishValue(int row, std::optional<double> value);
  void countReply();
  void markRowsInvalid(int address);
  void restart(const std::string& logLine);
  int timeoutMs() const;
  Request modbusWrite(double value) const;
  Request readRequest(const Poll& poll) const;

  const ModbusMember& member_;
  CorrectionSettings correction_;
  bool variant_ = false;        // "35xx"
  bool pressure_ = false;       // FFi2 "Pressure" mode
  int highestAddress_ = 1;
  std::vector<bool> addressTicked_;  // [0] is address 1

  Protocol protocol_ = Protocol::Undetected;
  std::vector<Poll> polls_;
  std::vector<BisynchPoll> bisynchPolls_;
  std::size_t phase_ = 0;
  Exchange<Request> exchange_;
  ProtocolDetection detection_{*this};
  std::deque<Request> startWrites_;
  std::deque<Request> services_;
  std::optional<double> pending_;  // set-point to write, as typed (corrected when written)
  int replies_ = 0;
  int pauseMs_ = 0;
};

}  // namespace vantrel::modbus
