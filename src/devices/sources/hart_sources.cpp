#include "devices/sources/hart_sources.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"
#include "devices/sources/source_common.h"

namespace vantrel {

namespace {

// The catalogue entry of the dry-well that has the reference probe and the user input.
constexpr const char* kUserChannelsEntry = "Fluke 9142P Well";

constexpr int kSetPoll = 0, kTemperaturePoll = 1, kReferencePoll = 2, kUserInputPoll = 3;

InstrumentInfo hartInfo(const HartSourceModel& model, const std::string& catalogueName) {
  SourceLine line;
  line.baudRate = model.baudRate;
  line.timerMs = 1000;
  line.watchdogMs = HartSource::kReplyTimeoutMs;
  line.terminator = '\n';
  line.dropped = std::string("\0\r ", 3);
  line.cut = 1;
  // The title belongs to the model's first entry; the Fluke entries of the dry-well show their
  // catalogue name.
  const bool ownEntry = catalogueName == model.catalogueNames.front();
  InstrumentInfo info = sourceInfo(ownEntry ? model.title : catalogueName, line);
  info.shiftOnPublish = false;  // once per five replies
  return info;
}

}  // namespace

const HartSourceModel& hartWellModel() {
  static const HartSourceModel m{
      .windowClass = "THartWellWindow",
      .catalogueNames = {"Hart Dry-Well Calibrator", "Fluke 9142P Well", "Fluke Compact Bath", "Fluke Micro Bath"},
      .title = "HART Dry Well",
      .baudRate = 2400,
      .cycle = HartCycle::Well};
  return m;
}

const HartSourceModel& hartFurnaceModel() {
  static const HartSourceModel m{.windowClass = "THartFurnaceWindow",
                                 .catalogueNames = {"Hart Furnace"},
                                 .title = "HART Furnace",
                                 .baudRate = 2400,
                                 .cycle = HartCycle::Furnace};
  return m;
}

const HartSourceModel& hart7012Model() {
  static const HartSourceModel m{.windowClass = "THart7012Window",
                                 .catalogueNames = {"Hart 7012 Calibration Bath"},
                                 .title = "HART 7012 Bath",
                                 .baudRate = 9600,
                                 .cycle = HartCycle::Furnace};
  return m;
}

const HartSourceModel& hartSurfaceProbeModel() {
  static const HartSourceModel m{.windowClass = "THartSurfaceProbeWindow",
                                 .catalogueNames = {"Hart Surface Probe Calibrator"},
                                 .title = "HART Surface Probe Calibrator",
                                 .baudRate = 2400,
                                 .cycle = HartCycle::Furnace};
  return m;
}

const std::vector<const HartSourceModel*>& hartSourceModels() {
  static const std::vector<const HartSourceModel*> all{&hartWellModel(), &hartFurnaceModel(), &hart7012Model(),
                                                       &hartSurfaceProbeModel()};
  return all;
}

HartReading parseHartReading(std::string_view stored) {
  // Value: after the first ":" (from the start when there is none) up to the unit character.
  const auto colon = stored.find(':');
  const std::size_t from = colon == std::string_view::npos ? 0 : colon + 1;
  if (stored.size() < from + 2) return {kInvalidReading, ""};
  return {toUserDecimal(stored.substr(from, stored.size() - 1 - from)), std::string(1, stored.back())};
}

std::string parseHartReference(std::string_view stored) {
  return stored.empty() ? std::string(kInvalidReading) : toUserDecimal(stored);
}

std::string hartSetpointCommand(const std::string& text) { return "s=" + text + "\r"; }

const HartSource::Poll HartSource::kPolls[4] = {
    {"s", 0}, {"t", 1}, {"CALC1:DATA?", 2}, {"CALC2:DATA?", 3}};

HartSource::HartSource(const HartSourceModel& model, const std::string& catalogueName)
    : Instrument(hartInfo(model, catalogueName)), model_(model) {
  if (model.cycle == HartCycle::Well && catalogueName == kUserChannelsEntry) {
    userChannels_ = true;
    referenceProbe_ = true;
    rowNames_ = {"Setpoint", "Proc Var", "Ref Sens", "Ext Input"};
  } else {
    rowNames_ = setpointAndProcessRows();
  }
}

void HartSource::attached() { engine().setRows(rowNames_); }

void HartSource::begin() {
  pending_ = false;
  replies_ = 0;
  awaiting_ = -1;
  if (model_.cycle == HartCycle::Well) step_ = 0;
  sendPoll();
}

int HartSource::nextWellStep(int step) const {
  switch (step) {
    case kSetPoll: return kTemperaturePoll;
    case kTemperaturePoll:
      if (!referenceProbe_) return kSetPoll;
      return referenceSensor_ ? kReferencePoll : userInput_ ? kUserInputPoll : kSetPoll;
    case kReferencePoll: return userInput_ ? kUserInputPoll : kSetPoll;
    default: return kSetPoll;
  }
}

void HartSource::log(const std::string& line) { engine().log(line); }

void HartSource::sendPoll() {
  int poll = step_;
  if (model_.cycle == HartCycle::Furnace) {
    poll = step_ == 0 ? kTemperaturePoll : kSetPoll;
    step_ ^= 1;
  }
  awaiting_ = poll;
  engine().send(std::string(kPolls[poll].command) + "\r");
  if (model_.cycle == HartCycle::Well) log(kPolls[poll].command);
}

void HartSource::next() {
  if (!pending_) {
    sendPoll();
    return;
  }
  pending_ = false;
  awaiting_ = -1;
  engine().send(hartSetpointCommand(pendingText_));
  if (model_.cycle == HartCycle::Well) log("s=" + pendingText_);
  engine().after(kSetpointPauseMs, [this] { sendPoll(); });
}

// A reply names what it answers ("set:", "t:"). A reply left over from an earlier exchange (a
// program that was stopped mid-question) would otherwise put every later value one row off for
// good: the set-point in the process-value row and the other way round.
int HartSource::pollAnswered(std::string_view reply) const {
  if (reply.starts_with("set:")) return kSetPoll;
  if (reply.starts_with("t:")) return kTemperaturePoll;
  return awaiting_;
}

void HartSource::onReply(std::string_view reply) {
  log(std::string(reply) + engine().nowTimeText());
  if (awaiting_ < 0) return;  // nothing was asked (an echo of the set-point command)
  const int answered = pollAnswered(reply);
  const Poll& poll = kPolls[answered];
  const auto& rows = engine().rows();
  if (answered == kReferencePoll) {
    const std::string units = poll.row < static_cast<int>(rows.size()) ? rows[poll.row].units : std::string();
    engine().publish(poll.row, parseHartReference(reply), units);
  } else {
    const HartReading r = parseHartReading(reply);
    engine().publish(poll.row, r.value, r.units);
  }
  if (poll.row < static_cast<int>(rows.size())) engine().setActiveChannel(poll.row);
  if (++replies_ >= kShiftEvery) {
    engine().shiftHistory();
    replies_ = 0;
  }
  if (model_.cycle == HartCycle::Well) step_ = nextWellStep(awaiting_);
  awaiting_ = -1;
  next();
}

void HartSource::onWatchdog() {
  // The reply was lost: ask again (a pending set-point goes first), rather than wait for Start.
  if (awaiting_ >= 0 && !pending_) {
    const int poll = awaiting_;
    engine().send(std::string(kPolls[poll].command) + "\r");
    if (model_.cycle == HartCycle::Well) log(kPolls[poll].command);
    return;
  }
  if (awaiting_ >= 0 && model_.cycle == HartCycle::Furnace) step_ ^= 1;  // the lost command comes again
  awaiting_ = -1;
  next();
}

std::string HartSource::refuseSetpoint(double, const std::string& text) const {
  if (text.size() <= kMaxSetpointText) return {};
  return text + " is too long for the instrument's set-point command (at most " +
         std::to_string(kMaxSetpointText) + " characters).";
}

void HartSource::sendSetpoint(const std::string& text) {
  pendingText_ = text;
  pending_ = true;
}

// Which of the reference probe's polls the dry-well cycle makes.
const SettingTable<HartSource>& HartSource::settingTable() {
  using K = SettingDescriptor::Kind;
  using R = SettingRow<HartSource>;
  const auto flag = [](const char* name, bool HartSource::*on) {
    return R{.name = name, .kind = K::Check,
             .get = [on](const HartSource& h) { return onOffText(h.*on); },
             .set = [on](HartSource& h, const std::string& v) { h.*on = v == "TRUE"; return true; }};
  };
  static const SettingTable<HartSource> table({
      flag(kReferenceProbe, &HartSource::referenceProbe_),
      flag(kReferenceSensor, &HartSource::referenceSensor_),
      flag(kUserInput, &HartSource::userInput_),
  });
  return table;
}

std::vector<SettingDescriptor> HartSource::settings() const {
  // Only the entry with the reference probe shows the page. The others still take the settings,
  // so an interface that ticks the probe on a plain dry-well polls it as before.
  if (!userChannels_) return {};
  return settingTable().describe(*this);
}

bool HartSource::setSetting(const std::string& name, const std::string& value) {
  return settingTable().set(*this, name, value);
}

std::string HartSource::settingsPageCaption() const { return userChannels_ ? "User Channels" : ""; }

}  // namespace vantrel
