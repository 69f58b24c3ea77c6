#include "devices/modbus/modbus_detection.h"

#include "devices/framework/device_engine.h"
#include "devices/modbus/ei_bisynch.h"
#include "devices/modbus/modbus_source.h"

namespace vantrel::modbus {

namespace {

constexpr std::uint16_t kProbeRegister = 0x8004;

}  // namespace

void ProtocolDetection::start() {
  tries_ = 0;
  source_.engine().log("=> Checking for BiSync");
  source_.reopen(source_.bisynchLine());
  ModbusSource::Request probe;
  probe.kind = ModbusSource::Kind::Probe;
  probe.mnemonic = "SL";
  probe.frame = bisynch::poll(bisynch::unitDigits(0, 1), "SL");
  source_.send(std::move(probe));
}

void ProtocolDetection::probeModbus() {
  ++tries_;
  heard_ = false;
  ModbusSource::Request probe;
  probe.kind = ModbusSource::Kind::Probe;
  probe.frame = rtuRead(1, kReadInput, kProbeRegister, 2);
  source_.send(std::move(probe));
}

void ProtocolDetection::retryModbusProbe(const std::string& why) {
  source_.exchange_.clear();
  if (tries_ < kMaxTries) {
    source_.engine().log("=> " + why + " - probing again");
    probeModbus();
    return;
  }
  // Every probe drew bytes, none a whole answer: something speaks on the line. The cycle starts
  // and meets a line that keeps garbling as it meets silence, restarting until replies come.
  source_.engine().log("=> " + why + " - starting interface");
  source_.startModbus();
}

void ProtocolDetection::bisynchReply(std::string_view frame, std::string_view mnemonic) {
  source_.engine().log(bisynch::shown(frame));
  if (!bisynch::replyValue(frame, mnemonic)) return;  // noise: the probe waits on
  source_.engine().log("=> BiSync found - starting interface");
  source_.exchange_.clear();
  source_.startBisynch();
}

void ProtocolDetection::modbusReply(const Reply& reply) {
  if (!reply.ok() && reply.status != ReplyStatus::Exception) {
    retryModbusProbe(std::string("Probe reply refused (") + statusText(reply.status) + ")");
    return;
  }
  // An exception is an answer too: a Modbus controller is there.
  source_.engine().log("=> Modbus found - starting interface");
  source_.exchange_.clear();
  source_.startModbus();
}

void ProtocolDetection::silence(bool bisynch) {
  source_.exchange_.clear();
  DeviceEngine& engine = source_.engine();
  if (bisynch) {
    engine.log("=> BiSync not found - checking for Modbus");
    engine.log("Checking protocols");
    engine.log("=> MODBUS");
    source_.reopen(source_.modbusLine());
    probeModbus();
  } else if (heard_) {
    retryModbusProbe("Probe reply incomplete");
  } else {
    engine.log("=> Modbus not found - interface start failed");
  }
}

}  // namespace vantrel::modbus
