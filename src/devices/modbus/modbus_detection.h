#pragma once
// Which protocol a controller speaks, found at Start: an EI-Bisynch poll for the set-point first,
// then the Modbus probe (input registers 0x8004.. at address 1). A Bisynch reply that fails its
// check is noise and the probe waits on; a Modbus probe that draws bytes but no whole, checked
// answer is sent again up to kMaxTries times, after which the cycle starts anyway (something
// speaks on the line). The probes are ordinary requests of the source's exchange.
#include <string>
#include <string_view>

#include "devices/modbus/modbus_frames.h"

namespace vantrel::modbus {

class ModbusSource;

class ProtocolDetection {
 public:
  explicit ProtocolDetection(ModbusSource& source) : source_(source) {}

  void start();
  // Bytes arrived while the Modbus probe was out.
  void heard() { heard_ = true; }
  // The whole reply to the Bisynch probe, and the checked reply to the Modbus probe.
  void bisynchReply(std::string_view frame, std::string_view mnemonic);
  void modbusReply(const Reply& reply);
  // The probe went unanswered: `bisynch` tells which one.
  void silence(bool bisynch);

 private:
  void probeModbus();
  // The Modbus probe again, after a reply that failed its check or bytes that never made a whole
  // frame: something answers, so the detection goes on as after silence in the cycle.
  void retryModbusProbe(const std::string& why);

  ModbusSource& source_;
  int tries_ = 0;       // Modbus probes sent in this detection
  bool heard_ = false;  // bytes arrived since the last Modbus probe
};

}  // namespace vantrel::modbus
