/*
 * Polls a Druck block over serial. begin asks for the serial number (step 0). After that, each
 * reply triggers the next write, so the set-point (step 1) and the block temperature (step 2)
 * alternate with no timer between them. The watchdog resends the current step's command.
 * sendSetpoint holds the poll, writes "*00OP=" with the typed text, reads whatever bytes have
 * arrived a second later, logs them, and then resumes the poll at the same step.
 */
#include "devices/calibrators/druck_dbc.h"

#include "base/text_tables.h"
#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

InstrumentInfo druckInfo() {
  SourceLine line;
  line.timerMs = 500;
  line.watchdogMs = DruckDbc::kReplyTimeoutMs;
  line.terminator = '\r';
  line.dropped = " ";
  line.cut = 2;
  InstrumentInfo info = sourceInfo("Druck DBC Calibration Block", line);
  info.framing.lead = '\n';  // LF then CR
  info.shiftOnPublish = false;  // one shift per pass, after the set-point
  return info;
}

// Takes the text after the first "=": "*00SN=1234" gives "1234". With no "=" the view is empty,
// and onReply then shows the whole reply instead.
std::string_view afterEquals(std::string_view line) {
  const auto eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

}  // namespace

std::string druckReading(std::string_view line) {
  const auto eq = line.find('=');
  // A line without "=" never reaches the number parser.
  if (eq == std::string_view::npos) return kInvalidReading;
  return shownNumberOrInvalid(line.substr(eq + 1));
}

std::string DruckDbc::command(int step) {
  static const char* const kCommands[] = {"*00SN?\r\n", "*00OP?\r\n", "*00OR?\r\n"};
  // Any step outside 0..2 falls back to the serial-number query rather than indexing past the
  // table.
  return kCommands[step < 0 || step > 2 ? 0 : step];
}

DruckDbc::DruckDbc() : Instrument(druckInfo()) {}

void DruckDbc::attached() { engine().setRows(setpointAndProcessRows()); }

void DruckDbc::writeStep() { engine().send(command(step_)); }

void DruckDbc::begin() {
  step_ = 0;
  writeStep();
}

void DruckDbc::onReply(std::string_view reply) {
  if (step_ == 0) {
    const std::string_view number = afterEquals(reply);
    // An empty value, from a reply with no "=" or nothing after it, shows the raw reply as the
    // identity.
    engine().setIdentity("Serial No: " + std::string(number.empty() ? reply : number));
  } else {
    const int row = step_ == 1 ? kSetpointRow : kProcessRow;
    engine().publish(row, druckReading(reply), "");
    engine().setActiveChannel(row);
    if (step_ == 1) engine().shiftHistory();
  }
  engine().logReply(reply);
  // Steps go 0→1→2→1→2…, so the serial number is asked again only through begin.
  step_ = step_ == 1 ? 2 : 1;
  writeStep();
}

void DruckDbc::onWatchdog() {
  showSilence(engine());
  // The same step is written again, so a lost serial-number reply is asked for again rather than
  // skipped.
  writeStep();
}

std::string DruckDbc::notANumberMessage() const { return Message(MessageId::NotAValidNumber); }

void DruckDbc::sendSetpoint(const std::string& text) {
  // With the timer off, no poll write can interleave with the set-point exchange. The lambda
  // copies text, because the caller's string may be gone after kHoldMs.
  engine().setTimerEnabled(false);
  engine().after(kHoldMs, [this, text] {
    // Discards any poll reply still arriving, so the read kReplyWaitMs later sees only the block's
    // answer to the set-point.
    engine().purgeInput();
    engine().send("*00OP=" + text + "\r\n");
    engine().log("Sending setpoint");
    engine().after(kReplyWaitMs, [this] {
      std::string answer;
      SerialPort& port = engine().port();
      // Reads only the byte count waiting at this moment (none if the port is closed) and stops
      // early if readByte reports failure.
      for (std::size_t n = port.isOpen() ? port.bytesWaiting() : 0; n > 0; --n) {
        const int b = port.readByte();
        if (b < 0) break;
        answer += static_cast<char>(b);
      }
      while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
      engine().log(answer.empty() ? std::string("No reply from unit") : "Received: " + answer);
      engine().clearBuffer();
      // Resends the command of the step that was interrupted, then re-enables the timer, so the
      // poll picks up where it stopped.
      writeStep();
      engine().setTimerEnabled(true);
    });
  });
}

}  // namespace vantrel
