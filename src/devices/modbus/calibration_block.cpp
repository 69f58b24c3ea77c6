/*
 * Carries out the calibration page's commands on Modbus RTU addresses 1 (controller) and 2
 * (indicator, only when one is present). afterSetpointRead takes each request flag and queues
 * service requests in the page's order. Each request has a done callback that logs through note,
 * fills page fields and sets the pause before the next step. The queue runs requests in the order
 * given, so a read-back queued after its write sees the written value.
 */
#include "devices/modbus/calibration_block.h"

#include <cctype>
#include <cstdio>

#include "devices/framework/value_text.h"
#include "devices/modbus/register_values.h"

namespace vantrel::modbus {

namespace {

std::uint16_t u16At(std::string_view d, std::size_t i) {
  // Big-endian: bytes 0x12 0x34 give 0x1234. The caller must supply at least i + 2 bytes.
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(d[i]) << 8) | static_cast<std::uint8_t>(d[i + 1]));
}

bool eightDigits(const std::string& s) {
  // Exactly eight ASCII digits, so the stoi calls in writeSerial cannot fail.
  if (s.size() != 8) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

const std::array<CoefficientEntry, 15>& coefficientTable() {
  // The order of these entries is the order in which they are shown: entry i fills row i of
  // coefficients.
  static const std::array<CoefficientEntry, 15> table{{
      {"Adjust Point 1", 563}, {"Adjust Point 2", 562}, {"Adjust Point 3", 67},  {"Adjust Point 4", 66},
      {"Adjust Point 5", 12559}, {"Offset Point 1", 561}, {"Offset Point 2", 560}, {"Offset Point 3", 12558},
      {"Offset Point 4", 564}, {"Offset Point 5", 565}, {"CJC Offset", 204}, {"PV Offset", 141},
      {"Proportional Band;", 6}, {"Integral Time", 8}, {"Derivative Time", 9},
  }};
  return table;
}

// Parameter 6 gives register 0x800C.
std::uint16_t parameterRegister(int parameter) { return static_cast<std::uint16_t>(0x8000 + 2 * parameter); }

std::string serialNumberText(std::uint16_t high, std::uint16_t low) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04u", static_cast<unsigned>(low));
  // Only the low word is padded to four digits: high 12 and low 345 give "120345", and high 0 and
  // low 5 give "00005".
  return std::to_string(high) + buf;
}

CalibrationBlock::CalibrationBlock(const ModbusMember& member) : ModbusSource(member) {
  for (auto& entry : coefficients) entry = {"", ""};
}

void CalibrationBlock::note(const std::string& line) {
  // Each line goes both to the page's adjustment log and to the window's log.
  adjustmentLog.push_back(line);
  log(line);
}

void CalibrationBlock::afterSetpointRead() {
  // Each flag is cleared as it is taken, in the calibration page's order.
  BlockRequests& r = requests;
  const bool indicator = hasIndicator();
  if (r.controller) {
    // Each flag is cleared before its request is queued, so a later call does not queue it again.
    r.controller = false;
    readSerial(1, true);
  }
  if (r.indicator) {
    r.indicator = false;
    // Without an indicator, a request for the indicator is cleared and dropped.
    if (indicator) readSerial(2, true);
  }
  if (r.writeC) {
    r.writeC = false;
    writeSerial(1);
  }
  if (r.writeI) {
    r.writeI = false;
    if (indicator) writeSerial(2);
  }
  if (r.userCal) {
    r.userCal = false;
    const auto point = parseUserFloat(pointNumber);
    const auto value = parseUserFloat(pointValue);
    // The point must be a whole number from 1 to 5, so "2.5" and "6" are both refused.
    if (!point || *point != static_cast<int>(*point) || *point < 1 || *point > 5) {
      note("Point number must be 1 to 5: \"" + pointNumber + "\"; nothing written");
    } else if (!value || !encodeSetpoint(ValueKind::Float, *value)) {
      note("Point value is not a number: \"" + pointValue + "\"; nothing written");
    } else {
      const int n = static_cast<int>(*point);
      if (indicator) {
        // The table grows to n rows; rows below n that were never set stay empty.
        if (pointTable.size() < static_cast<std::size_t>(n)) pointTable.resize(static_cast<std::size_t>(n));
        pointTable[static_cast<std::size_t>(n - 1)] = {std::to_string(n), pointSetpoint, pointValue};
      }
      // The indicator (2) is written before the controller (1), and each address gets the point
      // number first and then its value.
      for (int address : indicator ? std::vector<int>{2, 1} : std::vector<int>{1}) {
        writeRegister533(address, static_cast<std::uint16_t>(n), std::to_string(n));
        writePointValue(address, static_cast<float>(*value));
      }
    }
  }
  if (r.send533) {
    r.send533 = false;
    for (int address : indicator ? std::vector<int>{2, 1} : std::vector<int>{1})
      writeRegister533(address, 1, "1 (ON)");
  }
  if (r.calCoeffsC || r.calCoeffsI) {
    // Only one coefficient read runs per call: the indicator's when it is asked for and present,
    // else the controller's. Both flags are cleared.
    const int address = r.calCoeffsI && indicator ? 2 : 1;
    r.calCoeffsC = r.calCoeffsI = false;
    readCoefficients(address);
  }
}

void CalibrationBlock::readSerial(int address, bool intoField) {
  Request req;
  req.address = address;
  req.frame = rtuRead(static_cast<std::uint8_t>(address), kReadHolding, 0x1000, 2);
  req.done = [this, address, intoField](const Reply* reply, std::string_view) {
    if (!reply || !reply->ok()) {
      // A null reply means no answer at all; any reply that is not ok is logged as an exception.
      note(std::string("No serial number from ") + who(address) + (reply ? "(exception)" : "(no reply)"));
      if (intoField) serialNumber.clear();
      return;
    }
    const std::string text = serialNumberText(u16At(reply->data, 0), u16At(reply->data, 2));
    note(std::string(who(address)) + "serial number " + text);
    if (intoField) serialNumber = text;
  };
  queueService(std::move(req));
}

void CalibrationBlock::writeSerial(int address) {
  const std::string joined = newSerialFirst + newSerialSecond;
  if (!eightDigits(joined)) {
    note("A serial number has exactly 8 digits: \"" + joined + "\"; nothing written");
    return;
  }
  // "12345678" is written as the two registers 1234 and 5678, the split that serialNumberText
  // joins back together.
  const auto first = static_cast<std::uint16_t>(std::stoi(joined.substr(0, 4)));
  const auto second = static_cast<std::uint16_t>(std::stoi(joined.substr(4, 4)));
  Request req;
  req.address = address;
  req.frame = rtuFrame(static_cast<std::uint8_t>(address), writeMultiplePdu(0x1000, u16Bytes(first) + u16Bytes(second)));
  req.done = [this, address](const Reply* reply, std::string_view) {
    if (reply && reply->ok()) note(std::string("Serial number written to ") + who(address));
    else note(std::string("Serial number not confirmed by ") + who(address));
    pauseNext(kStepPauseMs);
  };
  queueService(std::move(req));
  // The read-back is queued after the write, so it runs once the write's pause is over, and it
  // leaves the page field untouched.
  readSerial(address, false);  // read back, into the log only
}

void CalibrationBlock::writeRegister533(int address, std::uint16_t value, const std::string& shown) {
  Request req;
  req.address = address;
  req.frame = rtuFrame(static_cast<std::uint8_t>(address), writeMultiplePdu(kRegisterPoint, u16Bytes(value)));
  req.done = [this, address, shown](const Reply* reply, std::string_view) {
    if (reply && reply->ok()) note(std::string("Setting ") + who(address) + "533 to " + shown);
    else note(std::string("No confirmation from ") + who(address) + "for 533 = " + shown);
    pauseNext(kStepPauseMs);
  };
  queueService(std::move(req));
}

void CalibrationBlock::writePointValue(int address, float value) {
  Request req;
  req.address = address;
  req.frame = rtuFrame(static_cast<std::uint8_t>(address),
                       writeMultiplePdu(parameterRegister(kParameterValue), floatRegisters(value)));
  const std::string shown = formatGeneral(value);
  req.done = [this, address, shown](const Reply* reply, std::string_view) {
    if (reply && reply->ok()) note(std::string("Setting ") + who(address) + "146 to " + shown);
    else note(std::string("No confirmation from ") + who(address) + "for 146 = " + shown);
    pauseNext(kStepPauseMs);
  };
  queueService(std::move(req));
}

void CalibrationBlock::readCoefficients(int address) {
  // All 15 reads are queued at once; coefficientsShown stays false until the callback of the last
  // one has run.
  coefficientsShown = false;
  const auto& table = coefficientTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    Request req;
    req.address = address;
    req.frame = rtuRead(static_cast<std::uint8_t>(address), kReadInput, parameterRegister(table[i].parameter), 2);
    req.done = [this, address, i, last = i + 1 == table.size()](const Reply* reply, std::string_view) {
      const auto v = reply && reply->ok() ? decodeValue(ValueKind::Float, reply->data) : std::nullopt;
      char buf[64];
      if (v) std::snprintf(buf, sizeof buf, "%.2f", *v);
      // Column address - 1 holds the value: 0 for the controller, 1 for the indicator. A failed
      // read shows kNoReply.
      coefficients[i][static_cast<std::size_t>(address - 1)] = v ? std::string(buf) : std::string(kNoReply);
      pauseNext(kStepPauseMs);
      if (last) coefficientsShown = true;
    };
    queueService(std::move(req));
  }
}

}  // namespace vantrel::modbus
