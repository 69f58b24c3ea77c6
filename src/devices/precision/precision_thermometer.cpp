/*
 * Implements the scan cycle shared by the four precision thermometer models. A dialect chosen by
 * the model's protocol supplies the wire commands, while this class keeps the row plan, the step
 * state and the switchbox links. begin rebuilds the rows, starts the master boxes and hands over
 * to the dialect. measure then switches a row's box channel and asks the dialect to configure it,
 * sendMeasure marks the row as on the wire, onReply routes each reply by step_, and advance
 * schedules the next enabled row. step_ and measuring_ decide whether a reply may become a
 * reading.
 */
#include "devices/precision/precision_thermometer.h"

#include <algorithm>

#include "base/app_state.h"
#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"
#include "devices/precision/precision_dialects.h"

namespace vantrel {

namespace {

using K = SettingDescriptor::Kind;

// These are the display texts of the kind choice; the getter and setter map them onto BoxKind::PRT
// and BoxKind::TC.
const std::vector<std::string> kBoxKinds = {"PRT", "Thermocouple"};
const std::vector<std::string> kExpansionKinds = {"PRT Expansion", "TC Expansion"};

// The serial format and terminator come from the model; every other value is the same for all four
// models.
InstrumentInfo precisionInfo(const PrecisionModel& m) {
  InstrumentInfo info;
  info.title = m.title;
  info.cycle = CycleKind::Scan;
  info.serial.dataBits = m.dataBits;
  info.serial.parity = m.parity;
  info.serial.clearFlowControl = false;  // flags kept
  info.serial.raiseRts = true;
  info.serial.queueSize = 2048;
  info.timerMs = 500;
  info.watchdogMs = 15000;
  info.toggles = true;
  info.tickColumn = 6;
  info.selectableUnits = true;
  info.framing.terminator = static_cast<std::uint8_t>(m.terminator);
  // Only a trailing CR or LF is cut, never a digit; the dialect names the bytes dropped besides.
  info.framing.cut = 1;
  return info;
}

bool isOneOf(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Fields not named keep the PrecisionModel defaults. The RT-37 is the only model with the
// expansion card, and it sends no start command.
const PrecisionModel& rt37Model() {
  static const PrecisionModel m{.catalogueName = "Brenlow RT-37",
                                .windowClass = "TRT37Window",
                                .title = "Brenlow RT-37 Thermometer",
                                .protocol = PrecisionProtocol::Scpi,
                                .dataBits = 8,
                                .parity = Parity::None,
                                .terminator = '\n',
                                .boxInputs = {"A", "B"},
                                .slaveChoices = {"None", "Thermocouple", "Pt100"},
                                .expansion = true,
                                .closeCommand = "SYSTEM:LOCAL",
                                .restartMessage = MessageId::RestartRt37Interface};
  return m;
}

const PrecisionModel& rt32Model() {
  static const PrecisionModel m{.catalogueName = "Brenlow RT-32",
                                .windowClass = "TRT32Window",
                                .title = "Brenlow RT-32 Thermometer",
                                .protocol = PrecisionProtocol::GetData,
                                .dataBits = 7,
                                .parity = Parity::Even,
                                .terminator = '\n',
                                .boxInputs = {"B"},
                                .slaveChoices = {"None", "Pt100"},
                                .startCommand = "GET DATA",
                                .restartMessage = MessageId::RestartRt37Interface};
  return m;
}

const PrecisionModel& rt52Model() {
  static const PrecisionModel m{.catalogueName = "Brenlow RT-52",
                                .windowClass = "TRT52Window",
                                .title = "Brenlow RT-52 Thermometer",
                                .protocol = PrecisionProtocol::GetData,
                                .dataBits = 7,
                                .parity = Parity::Even,
                                .terminator = '\n',
                                .boxInputs = {"B"},
                                .slaveChoices = {"None", "Pt100"},
                                .startCommand = "GET CONFIG",
                                .startReplyMs = 5000,
                                .restartMessage = MessageId::RestartRt37Interface};
  return m;
}

const PrecisionModel& martel3001Model() {
  static const PrecisionModel m{.catalogueName = "Martel 3001",
                                .windowClass = "TMartel3001Window",
                                .title = "Martel 3001 Calibrator",
                                .protocol = PrecisionProtocol::Martel,
                                .dataBits = 8,
                                .parity = Parity::None,
                                .terminator = '\r',
                                .boxInputs = {"A", "B"},
                                .slaveChoices = {"None", "PRT", "Thermocouple"},
                                .closeCommand = "SYSTEM:LOCAL",
                                .restartMessage = MessageId::RestartRt37Interface};
  return m;
}

// Holds pointers to the function-local statics above, each built on its first call.
const std::vector<const PrecisionModel*>& precisionModels() {
  static const std::vector<const PrecisionModel*> all{&rt37Model(), &rt32Model(), &rt52Model(), &martel3001Model()};
  return all;
}

const char* PrecisionThermometer::boxesHelp() {
  return "Connecting switchboxes\r\n\r\nStep 1  Select channel A or B\r\nStep 2  Select PRT or thermocouple\r\nStep 3  "
         "Select Serial Port and click 'Add'\r\nStep 4  Select switchbox from list";
}

// Members are built in declaration order, so dialect_ exists before the body asks it for the
// dropped bytes. The terminator's partner byte is passed: '\r' for the three models ending on
// '\n', and '\n' for the Martel 3001, which ends on '\r'.
PrecisionThermometer::PrecisionThermometer(const PrecisionModel& model, PrecisionTimings timings)
    : Instrument(precisionInfo(model)),
      model_(model),
      timings_(timings),
      dialect_(makeDialect(model.protocol, *this)),
      choices_(model.boxInputs) {
  // The other line-end byte is not stored.
  mutableInfo().framing.dropped = dialect_->droppedBytes(model.terminator == '\n' ? '\r' : '\n');
  // The four entries keep this order. inputSettings and the setting table look them up by these
  // exact names and fall back to the first entry.
  for (const char* who : {"Channel A", "Channel A Slave", "Channel B", "Channel B Slave"})
    inputs_.push_back({who, InputSettings{}});
}

PrecisionThermometer::~PrecisionThermometer() = default;

void PrecisionThermometer::attached() { rebuildRows(); }

void PrecisionThermometer::applySettings() {
  // A running window keeps its rows until the next Start (the restart message says so).
  if (!engine().portOpen()) rebuildRows();
}

// Row counts come from the switchbox choices. The expansion flags count only for a model with the
// card, so a stored flag on another model adds no rows. Every rebuilt row starts enabled, and no
// row is active.
void PrecisionThermometer::rebuildRows() {
  RowOptions o;
  o.boxChannelsA = choices_.channelCount("A");
  o.boxChannelsB = choices_.channelCount("B");
  o.expansionOnly = model_.expansion && expansionOnly_;
  o.expansionPlusBoxes = model_.expansion && expansionPlusBoxes_;
  plans_ = planRows(o);
  std::vector<std::string> names;
  for (const auto& p : plans_) names.push_back(p.name);
  DeviceEngine& e = engine();
  // Fresh rows: a reading of the old list must not show under a new name.
  e.setRows({});
  e.setRows(names);
  for (std::size_t r = 0; r < names.size(); ++r) e.setEnabled(static_cast<int>(r), true);
  e.setActiveChannel(-1);
  e.notifyRowsChanged();
}

// The dialect frames the text separately for the wire and for the log.
void PrecisionThermometer::command(const std::string& text) {
  engine().send(dialect_->bytes(text));
  engine().log(dialect_->logLine(text));
}

// Rows are rebuilt before the dialect starts, so any row index it uses refers to the current plan.
// Only masters the directory still finds are started; a missing box is reported later by measure,
// row by row.
void PrecisionThermometer::begin() {
  step_ = Step::Idle;
  measuring_ = -1;
  rebuildRows();
  if (directory_)
    for (const auto& in : choices_.inputs())
      if (in.master != kNoBox)
        if (SwitchboxControl* box = directory_->find(in.master)) box->startBox();
  dialect_->start();
}

// A negative or out-of-range result makes measure schedule another startScan, so an empty
// selection is polled every nextMs.
void PrecisionThermometer::startScan() { measure(engine().nextEnabledRow(-1)); }

// Returns null for a row without a box position, when there is no directory, for an input the
// model lacks, for an input with no master, or when the directory no longer finds the master's
// caption.
SwitchboxControl* PrecisionThermometer::boxOf(const RowPlan& plan) const {
  if (plan.boxPosition <= 0 || !directory_) return nullptr;
  const BoxInput* in = choices_.input(plan.input);
  return in && in->master != kNoBox ? directory_->find(in->master) : nullptr;
}

// Box positions 1 to 8 are the master's own channels and take its kind. Positions 9 and up sit on
// the slave, whose kind slaveKind derives from the slave choice and the master's kind, falling
// back to the master's kind. AS rows follow the expansion choice, and all other rows use the probe
// recorded for their input.
BoxKind PrecisionThermometer::probeOf(const RowPlan& plan, const SwitchboxControl* box) const {
  if (box && plan.boxPosition > 0) {
    if (plan.boxPosition <= 8) return box->boxKind();
    const BoxInput* in = choices_.input(plan.input);
    return slaveKind(in ? in->slave : kNoBox, box->boxKind()).value_or(box->boxKind());
  }
  if (plan.name.starts_with("AS")) return tcExpansion_ ? BoxKind::TC : BoxKind::PRT;
  return plan.input == "B" ? probeB_ : probeA_;
}

// Box positions above 8 use the slave settings: row B12 reads Channel B Slave, while B3 and B0
// read Channel B. An unmatched name falls back to Channel A's settings.
const InputSettings& PrecisionThermometer::inputSettings(const RowPlan& plan) const {
  const std::string who = "Channel " + plan.input + (plan.boxPosition > 8 ? " Slave" : "");
  for (const auto& [name, s] : inputs_)
    if (name == who) return s;
  return inputs_.front().second;
}

// Rows without a box get an empty string. A PRT channel sends the box's standard for that channel,
// and a thermocouple channel sends its type, each combined with the settings of its input or
// slave.
std::string PrecisionThermometer::configurationOf(const RowPlan& plan, const SwitchboxControl* box) const {
  if (!box || plan.boxPosition <= 0) return {};
  const InputSettings& s = inputSettings(plan);
  return probeOf(plan, box) == BoxKind::PRT ? prtConfiguration(box->channelStandard(plan.boxPosition), s)
                                            : tcConfiguration(box->channelType(plan.boxPosition), s);
}

// Uses the live box links, so the result changes when a box is removed or relinked.
std::vector<std::string> PrecisionThermometer::configurationStrings() const {
  std::vector<std::string> out;
  for (const auto& p : plans_) out.push_back(configurationOf(p, boxOf(p)));
  return out;
}

void PrecisionThermometer::logBoxSwitch(const RowPlan& plan, SwitchboxControl* box) {
  const BoxInput* in = choices_.input(plan.input);
  box->logLine("Box " + plan.input + std::to_string(plan.boxPosition) + " - " + (in ? in->master : std::string()));
}

// State is reset first, so a reply arriving during the switch or configuration is not taken as
// this row's reading. The active channel is set before the range check, so it becomes -1 when
// nothing is enabled.
void PrecisionThermometer::measure(int row) {
  DeviceEngine& e = engine();
  step_ = Step::Idle;
  measuring_ = -1;
  e.setActiveChannel(row);
  if (row < 0 || row >= static_cast<int>(plans_.size())) {
    // Nothing enabled: look again later, a row may be ticked meanwhile.
    e.after(timings_.nextMs, [this] { startScan(); });
    return;
  }
  const RowPlan& plan = plans_[static_cast<std::size_t>(row)];
  SwitchboxControl* box = nullptr;
  if (plan.boxPosition > 0) {
    box = boxOf(plan);
    // A box that is gone or cannot switch must not let the input's present sensor pass for
    // this row's.
    if (!box || !box->selectChannel(plan.boxPosition)) {
      e.log("Box " + plan.input + std::to_string(plan.boxPosition) + " cannot switch");
      publishReading(row, kInvalidReading, "");
      advance(row);
      return;
    }
    logBoxSwitch(plan, box);
  }
  // From here the dialect carries the cycle on; box stays null for rows without a box position.
  dialect_->configure(row, box);
}

// measuring_ records the row, so onReply can check that a reply answers this row and that the row
// is still active.
void PrecisionThermometer::sendMeasure(int row) {
  DeviceEngine& e = engine();
  // Whatever the input said before (a late reply of the previous channel, the configuration
  // query's answer) must not be credited to this row.
  e.purgeInput();
  step_ = Step::Measure;
  measuring_ = row;
  command(dialect_->measureCommand(plans_[static_cast<std::size_t>(row)]));
}

void PrecisionThermometer::publishReading(int row, const std::string& value, const std::string& units) {
  engine().publish(row, value, units);
}

// The dialect hears of the next row before the nextMs pause. When nothing further is enabled, next
// is negative, the dialect is not called, and measure turns -1 into a later startScan.
void PrecisionThermometer::advance(int row) {
  DeviceEngine& e = engine();
  step_ = Step::Idle;
  measuring_ = -1;
  const int next = e.nextEnabledRow(row);
  if (next >= 0) dialect_->beforeNext(plans_[static_cast<std::size_t>(next)]);
  e.after(timings_.nextMs, [this, next] { measure(next); });
}

// Every reply is shown whatever the step; only the step decides what the reply feeds. Identity,
// configuration and fetch replies go to the dialect unchecked.
void PrecisionThermometer::onReply(std::string_view reply) {
  DeviceEngine& e = engine();
  e.showReply(std::string(reply));
  switch (step_) {
    case Step::Identity:
      e.setIdentity(std::string(reply));
      return dialect_->identified();
    case Step::ConfA:
    case Step::ConfB:
    case Step::Fetch:
      return dialect_->reply(reply);
    case Step::Measure: {
      const int row = measuring_;
      // A measure reply counts only for the row sendMeasure recorded, only while that row is still
      // the active channel and within the current plan; anything else is dropped.
      if (row < 0 || row != e.activeChannel() || row >= static_cast<int>(plans_.size())) return;
      return dialect_->measured(row, plans_[static_cast<std::size_t>(row)], reply);
    }
    case Step::Idle:
    case Step::Settling:
      return;  // not the answer to a measurement
  }
}

// Pending steps and buffered input are discarded first. A timeout during identification or
// configuration, or when there are no rows, restarts the whole sequence. Any other timeout moves
// on to the next enabled row after the active one, and the timed-out row gets no reading.
void PrecisionThermometer::onWatchdog() {
  DeviceEngine& e = engine();
  e.cancelScheduled();
  e.purgeInput();
  if (step_ == Step::Identity || step_ == Step::ConfA || step_ == Step::ConfB || plans_.empty()) {
    begin();
    return;
  }
  measure(e.nextEnabledRow(e.activeChannel()));
}

void PrecisionThermometer::onClose() {
  // An empty closeCommand, as on the RT-32 and RT-52, sends nothing.
  if (*model_.closeCommand) command(model_.closeCommand);
}

// The index follows RowPlan::unitCode, 0 to 3; any other index, or a row outside the plan, is
// ignored.
void PrecisionThermometer::onUnitsChosen(int row, int index) {
  if (row < 0 || row >= static_cast<int>(plans_.size()) || index < 0 || index > 3) return;
  plans_[static_cast<std::size_t>(row)].unitCode = index;
}

// As in applySettings, a running window keeps its rows, but listeners are notified either way.
void PrecisionThermometer::relinkSwitchboxes() {
  if (directory_) choices_.relink(*directory_);
  if (!engine().portOpen()) rebuildRows();
  engine().notifyRowsChanged();
}

void PrecisionThermometer::switchboxRemoved(const std::string& caption) {
  DeviceEngine& e = engine();
  // rowsOnBox matches the caption against each input's master, so it runs before forget is called.
  // Only enabled rows get the invalid reading.
  const std::vector<std::size_t> rows = rowsOnBox(plans_, choices_, caption);
  for (std::size_t r : rows)
    if (e.enabledFlags()[r]) publishReading(static_cast<int>(r), kInvalidReading, "");
  const bool chosen = choices_.forget(caption);
  // Nothing more is done when the box fed no rows and forget reports that it was not chosen.
  if (rows.empty() && !chosen) return;
  // Whatever was scheduled for the box's rows (a settling wait, say) must not run on.
  e.cancelScheduled();
  step_ = Step::Idle;
  // At exit every window closes; nothing is restarted then.
  if (e.portOpen() && !appState().ClosingFlag) e.start();
  else rebuildRows();
}

// --- settings ----------------------------------------------------------------------------------

namespace {

// A stored file may hold an empty choice ("none"): the setting then keeps its value. Rows using
// this are open choices, so the empty value reaches their setter.
bool chooseOrKeep(const std::vector<std::string>& list, const std::string& value, std::string& target) {
  if (value.empty()) return true;
  // A value outside the list is refused, and the target keeps its value.
  if (!isOneOf(list, value)) return false;
  target = value;
  return true;
}

}  // namespace

const SettingTable<PrecisionThermometer>& PrecisionThermometer::settingTable() {
  using T = PrecisionThermometer;
  using R = SettingRow<T>;
  // The table is built once, on the first call, and shared by every instance. No row lambda
  // captures an instrument; each works only on the object passed to it.
  static const SettingTable<T> table([] {
    std::vector<R> rows;
    // The box choices of each input that can carry switchboxes.
    for (const std::string letter : {"A", "B"}) {
      const std::string ch = "Channel " + letter;
      // Rows of an input the model lacks are not listed, so neither read nor set.
      auto in = [letter](auto& t) -> auto& { return *t.choices_.input(letter); };
      auto hasInput = [letter](const T& t) { return t.choices_.input(letter) != nullptr; };
      // Any text is accepted as the port.
      rows.push_back(R{.name = ch + " Master Switchbox Port",
                       .kind = K::Text,
                       .get = [in](const T& t) { return in(t).port; },
                       .set = [in](T& t, const std::string& v) { return in(t).port = v, true; },
                       .label = ch + " port",
                       .listed = hasInput});
      rows.push_back(R{.name = ch + " Master Switchbox Kind",
                       .kind = K::Choice,
                       .choices = kBoxKinds,
                       .get = [in](const T& t) { return std::string(in(t).newKind == BoxKind::PRT ? "PRT" : "Thermocouple"); },
                       .set =
                           [in](T& t, const std::string& v) {
                             if (v.empty()) return true;  // kept, as chooseOrKeep does
                             if (!isOneOf(kBoxKinds, v)) return false;
                             in(t).newKind = v == "PRT" ? BoxKind::PRT : BoxKind::TC;
                             return true;
                           },
                       .label = ch + " kind",
                       .listed = hasInput,
                       .openChoice = true});
      // Open: a file names its boxes before they are placed again (relinkSwitchboxes sorts it out).
      rows.push_back(R{.name = ch + " Switchbox",
                       .kind = K::Choice,
                       .get = [in](const T& t) { return in(t).master; },
                       .set = [letter](T& t, const std::string& v) { return t.choices_.chooseMaster(letter, v).empty(); },
                       .label = ch + " switchbox",
                       .listed = hasInput,
                       .choicesOf =
                           [in](const T& t) {
                             // kNoBox comes first, then each caption the directory lists. A stored
                             // master that is no longer listed is appended, so the current value
                             // stays among the choices.
                             std::vector<std::string> masters = {kNoBox};
                             if (t.directory_)
                               for (auto& c : t.directory_->captions()) masters.push_back(c);
                             if (!isOneOf(masters, in(t).master)) masters.push_back(in(t).master);
                             return masters;
                           },
                       .openChoice = true});
      // Kept even before a master is chosen: a file restores its settings in any order. Without
      // a master the slave adds no rows.
      rows.push_back(R{.name = ch + " Slave Switchbox",
                       .kind = K::Choice,
                       .get = [in](const T& t) { return in(t).slave; },
                       .set = [in](T& t, const std::string& v) { return chooseOrKeep(t.model_.slaveChoices, v, in(t).slave); },
                       .label = ch + " slave",
                       .enabled = [in](const T& t) { return in(t).master != kNoBox; },
                       .listed = hasInput,
                       .choicesOf = [](const T& t) { return t.model_.slaveChoices; },
                       .openChoice = true});
    }

    // The expansion card and the PRT and thermocouple settings of every input.
    auto expansion = [](const T& t) { return t.model_.expansion; };
    // Adds a check row over a bool member. Only the exact text TRUE sets the flag; any other text
    // clears it.
    auto flag = [&](const char* name, bool T::*member) {
      rows.push_back(R{.name = name,
                       .kind = K::Check,
                       .get = [member](const T& t) { return onOffText(t.*member); },
                       .set = [member](T& t, const std::string& v) { return t.*member = v == "TRUE", true; },
                       .listed = expansion});
    };
    flag("Only Expansion Card Fitted", &T::expansionOnly_);
    flag("Expansion plus Switchboxes", &T::expansionPlusBoxes_);
    // Any value other than TC Expansion selects the PRT card.
    rows.push_back(R{.name = "Expansion",
                     .kind = K::Choice,
                     .choices = kExpansionKinds,
                     .get = [](const T& t) { return std::string(t.tcExpansion_ ? "TC Expansion" : "PRT Expansion"); },
                     .set = [](T& t, const std::string& v) { return t.tcExpansion_ = v == "TC Expansion", true; },
                     .enabled = [](const T& t) { return t.expansionPlusBoxes_; },
                     .listed = expansion});
    // Each entry is one per-input setting. Combined with the four input names, the entries yield
    // twenty rows named like Channel A Slave Wires.
    struct Field {
      const char* name;
      const char* label;
      std::string InputSettings::*member;
      const std::vector<std::string>& choices;
    };
    const Field fields[] = {{"Wires", "wires", &InputSettings::wires, wiresChoices()},
                            {"Current", "current", &InputSettings::current, currentChoices()},
                            {"Root 2", "root 2", &InputSettings::root2, root2Choices()},
                            {"Reference Junction Mode", "reference junction", &InputSettings::rjMode, rjModeChoices()},
                            {"Reference Junction Standard", "reference standard", &InputSettings::rjStandard,
                             rjStandardChoices()}};
    for (const std::string who : {"Channel A", "Channel A Slave", "Channel B", "Channel B Slave"}) {
      // This is the same lookup as inputSettings, written generically so the const getter and the
      // non-const setter can share it.
      auto settingsOf = [who](auto& t) -> auto& {
        for (auto& [name, s] : t.inputs_)
          if (name == who) return s;
        return t.inputs_.front().second;
      };
      for (const Field& f : fields) {
        const auto member = f.member;
        // f.choices refers to a function-local static list, so this pointer stays valid after
        // fields goes out of scope when the builder returns.
        const std::vector<std::string>* choices = &f.choices;
        rows.push_back(R{.name = who + " " + f.name,
                         .kind = K::Choice,
                         .choices = *choices,
                         .get = [settingsOf, member](const T& t) { return settingsOf(t).*member; },
                         .set = [settingsOf, member, choices](T& t, const std::string& v) {
                           return chooseOrKeep(*choices, v, settingsOf(t).*member);
                         },
                         .label = who + " " + f.label,
                         .listed = expansion,
                         .openChoice = true});
        // The reference standard counts only with an external reference junction.
        if (member == &InputSettings::rjStandard)
          rows.back().enabled = [settingsOf](const T& t) { return settingsOf(t).rjMode == "External"; };
      }
    }
    return rows;
  }());
  return table;
}

std::vector<SettingDescriptor> PrecisionThermometer::settings() const {
  std::vector<SettingDescriptor> list = settingTable().describe(*this);
  for (SettingDescriptor& d : dialect_->settings()) list.push_back(std::move(d));
  return list;
}

bool PrecisionThermometer::setSetting(const std::string& name, const std::string& value) {
  // The dialect sees a name only when the table's set returns false for it.
  return settingTable().set(*this, name, value) || dialect_->setSetting(name, value);
}

}  // namespace vantrel
