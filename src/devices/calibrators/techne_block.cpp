/*
 * Drives Techne calibration blocks through the engine. techneInfo sets up a line ending in LF, a
 * one-second timer and the ten-second watchdog. Every reply and every watchdog firing leads to
 * writeStep, which paces the current step's command out a byte at a time. step_ starts at 0 in
 * begin and flips on each reply. Step 0 always reads "T"; step 1 writes the last set-point sent,
 * or reads "T" again when none has been sent. The set-point letter and the replies it matches
 * follow hSeries_, which comes from the catalogue name and can be changed through the H-Series
 * setting.
 */
#include "devices/calibrators/techne_block.h"

#include <cmath>

#include "devices/calibrators/calibrator_common.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

constexpr const char* kTitle = "Techne Calibration Block";
constexpr const char* kUnits = "CEL";
// The largest magnitude four integer digits and two decimals can hold; techneSetpointCommand
// returns nothing for anything larger.
constexpr double kLargest = 9999.99;  // what "0000.00" holds

InstrumentInfo techneInfo() {
  SourceLine line;
  line.timerMs = 1000;
  line.watchdogMs = TechneBlock::kReplyTimeoutMs;
  line.terminator = '\n';
  line.cut = 1;
  InstrumentInfo info = sourceInfo(kTitle, line);
  info.shiftOnPublish = false;  // every reply shifts, read or not
  return info;
}

char setpointLetter(bool hSeries) { return hSeries ? 'S' : 'o'; }

}  // namespace

std::string techneSetpointCommand(double value, bool hSeries) {
  // Rounding comes before the range check, so 9999.994 becomes 9999.99 and is accepted, while
  // 9999.996 rounds to 10000 and is refused.
  const double rounded = std::round(value * 100.0) / 100.0;
  // The negated comparison also refuses NaN, since every comparison with NaN is false;
  // refuseSetpoint relies on this empty result.
  if (!(std::abs(rounded) <= kLargest)) return {};
  std::string digits = pointFixed(std::abs(rounded), 2);
  // Pads on the left to seven characters: 25 gives "25.00", which becomes "0025.00".
  digits.insert(0, 7 - digits.size(), '0');
  // -0.004 rounds to -0.0, which is not below zero, so it goes out with "+".
  return std::string(1, setpointLetter(hSeries)) + (rounded < 0 ? "-" : "+") + digits + "\r\n";
}

std::optional<TechneReading> techneReading(std::string_view line, bool hSeries) {
  // The value is read from after the two-letter prefix, with two decimals, and goes to the process
  // row.
  if (line.starts_with("TB")) return TechneReading{kProcessRow, bathReading(line.substr(2), 2)};
  // Only the configured series' letter counts, so an "o..." reply on an H-series block is no
  // reading and publishes nothing.
  if (!line.empty() && line.front() == setpointLetter(hSeries))
    return TechneReading{kSetpointRow, bathReading(line.substr(1), 2)};
  return std::nullopt;
}

// Only the exact name "Techne H-Block" starts in H-series mode.
TechneBlock::TechneBlock(const std::string& catalogueName)
    : Instrument(techneInfo()), hSeries_(catalogueName == "Techne H-Block") {}

void TechneBlock::attached() { engine().setRows(setpointAndProcessRows()); }

std::string TechneBlock::command() const {
  // Until a set-point has been sent, both steps read the block temperature.
  if (step_ == 1 && setpoint_) return techneSetpointCommand(*setpoint_, hSeries_);
  return "T";
}

void TechneBlock::writeStep() {
  // A command still going out byte by byte (a reply came early) must not interleave with this one.
  engine().cancelScheduled();
  const std::string c = command();
  writePaced(engine(), c, kBytePauseMs);
  // Only the text before the first CR is logged, so a set-point command shows without its CR LF.
  engine().logReply(std::string_view(c).substr(0, c.find('\r')));
}

void TechneBlock::begin() {
  step_ = 0;
  writeStep();
}

void TechneBlock::onReply(std::string_view reply) {
  const std::string_view line = withoutTrailingCr(reply);
  if (const auto reading = techneReading(line, hSeries_)) {
    engine().publish(reading->row, reading->value, kUnits);
    engine().setActiveChannel(reading->row);
  }
  // Runs for every line, reading or not, because techneInfo turns off the shift on publish.
  engine().shiftHistory();
  engine().logReply(line);
  // Alternates between the read step and the set-point step; begin resets it to 0.
  step_ ^= 1;
  writeStep();
}

void TechneBlock::onWatchdog() {
  showSilence(engine());
  // No reply came, so the same step is written again rather than advanced.
  writeStep();
}

std::string TechneBlock::refuseSetpoint(double value, const std::string& text) const {
  // This covers only the seven-character limit; Instrument::setpointRefusal then checks
  // setpointRange.
  if (!techneSetpointCommand(value, hSeries_).empty()) return {};
  return text + " does not fit the block's set-point (-9999.99 to 9999.99).";
}

// Replaces any earlier set-point; every later step 1 writes this value until another is sent.
void TechneBlock::sendSetpoint(const std::string& text) { setpoint_ = parseInstrumentFloat(text); }

// The H-series takes "S" for the set-point where the other blocks take "o".
const SettingTable<TechneBlock>& TechneBlock::settingTable() {
  using R = SettingRow<TechneBlock>;
  static const SettingTable<TechneBlock> table({
      R{.name = kHSeries, .kind = SettingDescriptor::Kind::Check,
        .get = [](const TechneBlock& t) { return onOffText(t.hSeries_); },
        .set = [](TechneBlock& t, const std::string& v) { t.hSeries_ = v == "TRUE"; return true; }},
  });
  return table;
}

std::vector<SettingDescriptor> TechneBlock::settings() const { return settingTable().describe(*this); }

bool TechneBlock::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

}  // namespace vantrel
