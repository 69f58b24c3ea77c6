// The channel table: rebuilt from the device windows after every reading, with the set-point
// hand-over, the reference correction, the row formats and the trigger channel.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "base/text_tables.h"
#include "datalogger/datalogger.h"
#include "datalogger/device_kinds.h"
#include "datalogger/number_text.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

constexpr const char* kFallbackFormat = "0.000000";

struct Visit {
  int device;
  std::size_t index;
  ChannelSource* source;
};

// Texts of a data row: is this a set-point or process-variable row (never a trigger)?
bool isSetpointOrProcessRow(std::string_view label) {
  return ContainsLower(label, "setpoint") || ContainsLower(label, "proc var");
}

bool isProbeUnits(std::string_view units) {
  return ContainsLower(units, "probe") || ContainsLower(units, "ohm") || ContainsLower(units, "volt");
}

class Reentry {
 public:
  explicit Reentry(bool& flag) : flag_(flag) { flag_ = true; }
  ~Reentry() { flag_ = false; }
  Reentry(const Reentry&) = delete;
  Reentry& operator=(const Reentry&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Datalogger::Datalogger(const Clock& clock, DataloggerHost& host, LogFiles& files)
    : clock_(clock), host_(host), files_(files), table_(2), keys_(2) {
  // Nothing is handed over before the first Start; the set-point waits at the parking value.
  currentSetpoint_ = parseUserFloat(settings_.parkingTemperature).value_or(25.0);
  loadDecimalDefaults();
  refreshHeadings();
  rowFormats_.resize(1);
  units_.resize(1);
  referenceBanner_ = Caption(8);
  setpointBanner_ = Caption(9);
  nextScanDue_ = Caption(13);
}

Datalogger::~Datalogger() = default;

void Datalogger::setTrendFeed(TrendFeed* feed) {
  trend_ = feed;
  if (trend_) trend_->resize(dataRowCount());
}

void Datalogger::setReferenceCorrection(std::function<double(double)> correction,
                                        std::string referenceUnits) {
  correction_ = std::move(correction);
  referenceUnits_ = std::move(referenceUnits);
}

void Datalogger::notify() { host_.displayChanged(); }

// ---------------------------------------------------------------------------------------------

void Datalogger::RefreshChannelTable(const std::vector<ChannelSource*>& sources) {
  // A source may react to the hand-over by publishing at once; that reading is collected by the
  // next rebuild rather than by a nested one that would rewrite the table under this one.
  if (appState().ClosingFlag || rebuilding_) return;
  const int referenceBefore = referenceRow_, setpointBefore = setpointRow_;
  {
    Reentry guard(rebuilding_);
    rebuild(sources);
  }
  logLostRows(referenceBefore, setpointBefore);
  notify();
}

void Datalogger::rebuild(const std::vector<ChannelSource*>& sources) {
  std::vector<Visit> order;
  order.reserve(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (sources[i]) order.push_back({sources[i]->deviceNumber(), i, sources[i]});
  // By device number; windows sharing a number last to first of the child list.
  std::sort(order.begin(), order.end(), [](const Visit& a, const Visit& b) {
    return a.device != b.device ? a.device < b.device : a.index > b.index;
  });

  std::swap(keys_, scratchKeys_);  // scratchKeys_: the keys of the previous rebuild
  const std::string handOverText = setpointInForce_ ? formatGeneral(currentSetpoint_) : std::string();
  std::size_t n = 1;
  auto ensureRow = [&](std::size_t row) {
    if (table_.size() <= row) table_.resize(row + 1);
    if (keys_.size() <= row) keys_.resize(row + 1);
    if (rawValues_.size() <= row) {
      rawValues_.resize(row + 1);
      formattedWith_.resize(row + 1);
    }
  };

  presentDevices_.clear();
  for (const Visit& visit : order) {
    ChannelSource& source = *visit.source;
    const DeviceKind* kind = FindDeviceKind(source.kind());
    if (!kind) continue;
    const std::string port = source.portCaption();
    presentDevices_.push_back(PresentDevice{std::string(kind->windowClass), port, source.caption(), source.started()});
    const std::string indicatorText = source.activeIndicator();
    const std::optional<long long> indicator = ParseInteger(indicatorText);

    for (std::size_t r = 0; r < source.rows().size(); ++r) {
      const ChannelRow& grid = source.rows()[r];
      if (!grid.isEnabled()) continue;
      ensureRow(n);
      ChannelTableRow& row = table_[n];
      std::string& label = row[0];
      label.clear();
      if (kind->label != LabelForm::NameOnly) {
        AppendInteger(label, static_cast<long long>(n));
        label += kind->tag;
      }
      label += grid.name;
      if (kind->label == LabelForm::NumberTagNamePort) {
        label += ' ';
        label += port;
      }
      row[2] = grid.units;
      row[3] = grid.time;
      row[4] = grid.date;
      for (int c = 5; c < kChannelTableColumns; ++c) row[static_cast<std::size_t>(c)].clear();

      ChannelKey& key = keys_[n];
      key.device = visit.device;
      key.channel = grid.name;
      key.port = port;
      key.kind = kind->windowClass;
      key.gridRow = static_cast<int>(r);
      if (key.label != label) key.label = label;
      // A value the same channel showed last time keeps its formatted text: most rows do not
      // change between two rebuilds, and formatting is most of a rebuild's work.
      const bool sameChannel = n < scratchKeys_.size() && scratchKeys_[n] == key;
      if (!sameChannel || rawValues_[n] != grid.value || formattedWith_[n].empty()) {
        rawValues_[n] = grid.value;
        row[1] = grid.value;
        formattedWith_[n].clear();
      }

      // Eligibility: a label matching both rules is a set-point row.
      bool referenceMatch = kind->everyRowIsReference();
      for (std::string_view rule : kind->referenceRule)
        if (!rule.empty() && label.find(rule) != std::string::npos) referenceMatch = true;
      if (referenceMatch) {
        row[6] = "TRUE";
        row[7] = "FALSE";
      }
      const bool setpointLabel = kind->setpointKind && label.find("Setpoint") != std::string::npos;
      if (setpointLabel) {
        row[6] = "FALSE";
        row[7] = "TRUE";
      }

      // Hand-over to the chosen set-point channel itself (never to whatever now sits in its old
      // row), forced back at every rebuild once a set-point is in force.
      if (kind->handsOver && setpointLabel && setpointInForce_ && key == setpointKey_ &&
          source.setpointField() != handOverText) {
        source.handOverSetpoint(handOverText);
      }

      switch (kind->marker) {
        case MarkerConvention::Row:
        case MarkerConvention::IndexPlusOne:
          if (indicator) row[5] = (*indicator == static_cast<long long>(r + 1)) ? "*" : "";
          break;
        case MarkerConvention::RowOrStarWhenNotInteger:
          row[5] = (!indicator || *indicator == static_cast<long long>(r + 1)) ? "*" : "";
          break;
        case MarkerConvention::AlwaysStar: row[5] = "*"; break;
        case MarkerConvention::Never: break;
      }
      ++n;
    }
  }

  // Fewer than two channels leave the row count as it was (the grid keeps a data row), but no
  // row keeps the text of a channel that is gone.
  if (n > 2) {
    table_.resize(n);
  }
  keys_.resize(table_.size());
  rawValues_.resize(table_.size());
  formattedWith_.resize(table_.size());
  for (std::size_t r = n; r < table_.size(); ++r) {
    for (std::string& cell : table_[r]) cell.clear();
    keys_[r] = ChannelKey{};
    rawValues_[r].clear();
    formattedWith_[r].clear();
  }

  followRenamedRows();
  carryRowState(scratchKeys_);
  // A chosen row whose channel leaves the table is remembered: it is named when the choice is
  // asked for again, and chosen again if the channel comes back.
  const auto follow = [&](int& row, ChannelKey& key, std::string& label,
                          std::optional<KeptTestSetup::Channel>& lost, std::size_t column) {
    if (key.empty()) return;
    row = findRow(key);
    if (row > 0 && table_[static_cast<std::size_t>(row)][column] == "TRUE") {
      label = table_[static_cast<std::size_t>(row)][0];
      return;
    }
    lost = KeptTestSetup::Channel{key.kind, key.channel, key.port, label, {}, {}};
    row = 0;
    key = ChannelKey{};
  };
  follow(setpointRow_, setpointKey_, setpointLabel_, lostSetpoint_, 7);
  follow(referenceRow_, referenceKey_, referenceLabel_, lostReference_, 6);
  restoreKeptChannels();
  findSilentDevices(sources);

  applyRowFormats();
  applyReference();
  // Numeric values in their row's format; other texts stay as the device shows them.
  for (std::size_t r = 1; r < table_.size(); ++r) {
    const std::string& format = rowFormats_[r - 1];
    if (static_cast<int>(r) == referenceRow_ || formattedWith_[r] == format) continue;
    if (const auto value = parseUserFloat(rawValues_[r]))
      FormatWithPatternInto(table_[r][1], *value, format);
    else
      table_[r][1] = rawValues_[r];
    formattedWith_[r] = format;
  }
  refreshSetpointBanner();
  chooseTrigger();
  refreshHeadings();
  if (trend_) trend_->resize(dataRowCount());
}

int Datalogger::findRow(const ChannelKey& key) const {
  if (key.empty()) return 0;
  for (std::size_t r = 1; r < keys_.size(); ++r)
    if (keys_[r] == key) return static_cast<int>(r);
  return 0;
}

// A channel the instrument renamed is the same channel: a readout that has learnt its modules
// calls its placeholder "Ch 1" "Chan 1" from then on, and the reference chosen on it, its
// records, format and unit under test stay with it. A rename is a new name at the grid place of
// a name the same device no longer shows. Every key that named the old channel names the new one.
void Datalogger::followRenamedRows() {
  const std::vector<ChannelKey>& before = scratchKeys_;
  bool same = before.size() == keys_.size();
  for (std::size_t r = 1; same && r < keys_.size(); ++r) same = before[r] == keys_[r];
  if (same) return;
  std::vector<std::pair<ChannelKey, ChannelKey>> renames;
  for (std::size_t r = 1; r < keys_.size(); ++r) {
    const ChannelKey& now = keys_[r];
    if (now.empty() || now.gridRow < 0 || rowNear(before, now, static_cast<int>(r)) != 0) continue;
    for (std::size_t o = 1; o < before.size(); ++o) {
      const ChannelKey& old = before[o];
      if (old.empty() || old.gridRow != now.gridRow || old.device != now.device || old.port != now.port ||
          old.kind != now.kind || old.channel == now.channel)
        continue;
      if (rowNear(keys_, old, static_cast<int>(o)) == 0) renames.emplace_back(old, now);
      break;
    }
  }
  for (const auto& [old, now] : renames) {
    for (ChannelKey* key : {&setpointKey_, &referenceKey_})
      if (*key == old) *key = now;
    for (std::vector<ChannelKey>* keys : {&scratchKeys_, &recordKeys_, &lastScanKeys_})
      for (ChannelKey& key : *keys)
        if (key == old) key = now;
  }
}

// Row formats and units-under-test entries belong to their channel: when rows shift, they move
// with it; rows of new channels start empty.
void Datalogger::carryRowState(const std::vector<ChannelKey>& oldKeys) {
  const std::size_t rows = table_.size() - 1;
  bool same = oldKeys.size() == keys_.size();
  for (std::size_t r = 1; same && r < keys_.size(); ++r) same = oldKeys[r] == keys_[r];
  if (same && rowFormats_.size() == rows && units_.size() == rows) return;

  std::vector<std::string> formats(rows);
  std::vector<UnitUnderTest> units(rows);
  std::vector<bool> moved(oldKeys.size(), false);
  std::size_t cursor = 1;  // channels usually keep their order: search on from the last match
  for (std::size_t r = 1; r <= rows; ++r) {
    std::size_t from = 0;
    const ChannelKey& key = keys_[r];
    if (key.empty()) {
      if (r < oldKeys.size() && oldKeys[r].empty()) from = r;
    } else if (r < oldKeys.size() && oldKeys[r] == key) {
      from = r;
    } else {
      for (std::size_t step = 0; step + 1 < oldKeys.size() && !from; ++step) {
        const std::size_t o = 1 + (cursor - 1 + step) % (oldKeys.size() - 1);
        if (oldKeys[o] == key) from = o;
      }
    }
    if (from) {
      moved[from] = true;
      cursor = from + 1 < oldKeys.size() ? from + 1 : 1;
      if (from - 1 < rowFormats_.size()) formats[r - 1] = std::move(rowFormats_[from - 1]);
      if (from - 1 < units_.size()) units[r - 1] = std::move(units_[from - 1]);
    }
  }
  // A channel that left the table (its device window closed, or closes before the datalogger
  // does when an interface is loaded) keeps what was typed for it: it waits with the kept
  // channels and comes back with its channel, and the next datalogger takes it over.
  for (std::size_t o = 1; o < oldKeys.size(); ++o) {
    if (moved[o] || oldKeys[o].empty()) continue;
    KeptTestSetup::Channel channel{oldKeys[o].kind, oldKeys[o].channel, oldKeys[o].port, oldKeys[o].label, {}, {}};
    if (o - 1 < units_.size()) channel.unit = std::move(units_[o - 1]);
    if (o - 1 < rowFormats_.size() && rowFormats_[o - 1] != kFallbackFormat && !decimals_.useForAllChannels)
      channel.format = std::move(rowFormats_[o - 1]);
    if (!channel.unit.blank() || !channel.format.empty()) parkChannel(std::move(channel));
  }
  rowFormats_ = std::move(formats);
  units_ = std::move(units);
}

void Datalogger::parkChannel(KeptTestSetup::Channel channel) {
  const auto same = [&](const KeptTestSetup::Channel& c) {
    return c.kind == channel.kind && c.channel == channel.channel && c.port == channel.port;
  };
  std::erase_if(keptChannels_, same);
  keptChannels_.push_back(std::move(channel));
}

void Datalogger::applyRowFormats() {
  for (std::size_t r = 1; r < table_.size(); ++r) {
    std::string& format = rowFormats_[r - 1];
    if (decimals_.useForAllChannels)
      format = isProbeUnits(table_[r][2]) ? decimals_.probeFormat : decimals_.valueFormat;
    else if (format.empty())
      format = kFallbackFormat;
    table_[r][8] = format;
  }
}

void Datalogger::applyReference() {
  correctedReference_.reset();
  if (referenceRow_ < 1) {
    uncorrectedRaw_.clear();
    uncorrectedShown_.clear();
    referenceBanner_ = Caption(8);
    return;
  }
  ChannelTableRow& row = table_[static_cast<std::size_t>(referenceRow_)];
  const std::string& format = rowFormats_[static_cast<std::size_t>(referenceRow_) - 1];
  uncorrectedRaw_ = rawValues_[static_cast<std::size_t>(referenceRow_)];
  // The row shows a corrected value: formatted afresh at every rebuild, also once it is no
  // longer the reference.
  formattedWith_[static_cast<std::size_t>(referenceRow_)].clear();
  if (!referenceUnits_.empty()) row[2] = referenceUnits_;
  const auto raw = ValidReading(uncorrectedRaw_);
  if (const auto parsed = parseUserFloat(uncorrectedRaw_))
    FormatWithPatternInto(uncorrectedShown_, *parsed, format);
  else
    uncorrectedShown_ = uncorrectedRaw_;
  if (!raw) {
    // An invalid reading stays invalid: it must never look like a steady 0 to the test.
    row[1] = kInvalidReading;
    referenceBanner_ = Caption(7);
    return;
  }
  double corrected = *raw;
  if (correction_) {
    try {
      corrected = correction_(*raw);
    } catch (...) {
      corrected = -5000.0;
    }
  }
  if (!std::isfinite(corrected)) corrected = -5000.0;
  FormatWithPatternInto(row[1], corrected, format);
  if (!ValidReading(row[1])) {
    referenceBanner_ = Caption(7);  // a correction fault shows its code in the row
    return;
  }
  correctedReference_ = corrected;
  // The reference with the decimals its row shows, not the default "Temperature" decimals: a
  // 0.001 °C standard read to one decimal hides what the test is judged on.
  referenceBanner_ = Caption(6) + FormatWithPattern(corrected, format);
}

std::string Datalogger::currentPointListText() const {
  const auto index = static_cast<std::size_t>(testPointIndex_);
  if (!setpointList_.empty()) return index < setpointList_.size() ? setpointList_[index] : std::string();
  return index < settings_.setpoints.size() ? settings_.setpoints[index] : std::string();
}

void Datalogger::refreshSetpointBanner() {
  if (setpointRow_ > 0)
    setpointBanner_ = "Setpoint = " + table_[static_cast<std::size_t>(setpointRow_)][1];
  else if (settings_.setTemperatureManually)
    setpointBanner_ = "Setpoint = " + currentPointListText();
  else
    setpointBanner_ = Caption(9);
}

void Datalogger::chooseTrigger() {
  triggerRow_ = 2;
  for (std::size_t r = 1; r < table_.size(); ++r) {
    if (!isSetpointOrProcessRow(table_[r][0]) && table_[r][1].find(kInvalidReading) == std::string::npos) {
      triggerRow_ = static_cast<int>(r);
      break;
    }
  }
  const auto t = static_cast<std::size_t>(triggerRow_);
  const std::string& value = t < table_.size() ? table_[t][1] : std::string();
  // In "Immediate" mode a new trigger value asks for a scan at the next tick.
  if (value != triggerValue_ && state_ == State::Running && settings_.loggingInterval == 0)
    scanNowRequested_ = true;
  triggerValue_ = value;
  triggerStatus_ = "Datalogger trigger channel: ";
  if (t < table_.size()) triggerStatus_ += table_[t][0];
}

void Datalogger::refreshHeadings() {
  ChannelTableRow& heading = table_[0];
  heading[1] = Caption(23);
  heading[2] = Caption(24);
  heading[3] = Caption(25);
  heading[4] = Caption(26);
  heading[6] = Caption(27);
  heading[7] = Caption(28);
  heading[8] = Caption(29);
}

// ---------------------------------------------------------------------------------------------
// Choices on the table.

bool Datalogger::chooseSetpointRow(int row) {
  if (row < 1 || row > dataRowCount() || table_[static_cast<std::size_t>(row)][7] != "TRUE") return false;
  setpointRow_ = row;
  setpointKey_ = keys_[static_cast<std::size_t>(row)];
  setpointLabel_ = table_[static_cast<std::size_t>(row)][0];
  lostSetpoint_.reset();
  refreshSetpointBanner();
  notify();
  return true;
}

bool Datalogger::chooseReferenceRow(int row) {
  if (row < 1 || row > dataRowCount() || table_[static_cast<std::size_t>(row)][6] != "TRUE") return false;
  referenceRow_ = row;
  referenceKey_ = keys_[static_cast<std::size_t>(row)];
  referenceLabel_ = table_[static_cast<std::size_t>(row)][0];
  lostReference_.reset();
  notify();
  return true;
}

void Datalogger::clearChoices() {
  setpointRow_ = referenceRow_ = 0;
  setpointKey_ = referenceKey_ = ChannelKey{};
  lostSetpoint_.reset();
  lostReference_.reset();
  refreshSetpointBanner();
  referenceBanner_ = Caption(8);
  notify();
}

Datalogger::CellClick Datalogger::clickCell(int row, int column, bool rightButton) {
  if (rightButton && row >= 1 && column >= 1 &&
      host_.askYesNo("Clear All Setpoints and References ?")) {
    clearChoices();
    return CellClick::Cleared;
  }
  if (row < 1 || row > dataRowCount()) return CellClick::Nothing;
  if (column == 6) return chooseReferenceRow(row) ? CellClick::ChoiceChanged : CellClick::Nothing;
  if (column == 7) return chooseSetpointRow(row) ? CellClick::ChoiceChanged : CellClick::Nothing;
  if (column == 8) return CellClick::OpenDecimalDialog;
  return CellClick::Nothing;
}

std::string Datalogger::decimalDialogText(int row) const {
  std::string text = Caption(30) + " \n";
  if (row >= 1 && row <= dataRowCount()) text += table_[static_cast<std::size_t>(row)][0];
  return text + "\n\n\n\n\n";
}

std::string Datalogger::rowFormat(int row) const {
  if (row < 1 || row > static_cast<int>(rowFormats_.size())) return {};
  return rowFormats_[static_cast<std::size_t>(row) - 1];
}

void Datalogger::setRowFormat(int row, const std::string& format) {
  if (row < 1 || row > static_cast<int>(rowFormats_.size())) return;
  rowFormats_[static_cast<std::size_t>(row) - 1] = format;
  table_[static_cast<std::size_t>(row)][8] = format;
  notify();
}

// ---------------------------------------------------------------------------------------------
// The set-up across a change of devices, and the devices that do not answer.

KeptTestSetup::Channel Datalogger::keptChannel(int row) const {
  const auto r = static_cast<std::size_t>(row);
  const ChannelKey& key = keys_[r];
  KeptTestSetup::Channel channel{key.kind, key.channel, key.port, table_[r][0], {}, {}};
  if (r - 1 < units_.size()) channel.unit = units_[r - 1];
  if (r - 1 < rowFormats_.size()) channel.format = rowFormats_[r - 1];
  return channel;
}

KeptTestSetup Datalogger::keptSetup() const {
  KeptTestSetup kept;
  kept.settings = settings_;
  kept.comments = comments_;
  kept.memo = memo_;
  for (int row = 1; row <= dataRowCount(); ++row)
    if (!keys_[static_cast<std::size_t>(row)].empty()) kept.channels.push_back(keptChannel(row));
  // Channels still waiting from an earlier hand-over go on waiting in the next datalogger.
  kept.channels.insert(kept.channels.end(), keptChannels_.begin(), keptChannels_.end());
  kept.setpoint = setpointRow_ > 0 ? std::optional(keptChannel(setpointRow_)) : lostSetpoint_;
  kept.reference = referenceRow_ > 0 ? std::optional(keptChannel(referenceRow_)) : lostReference_;
  return kept;
}

void Datalogger::adoptSetup(const KeptTestSetup& setup) {
  setSettings(setup.settings);
  comments_ = setup.comments;
  memo_ = setup.memo;
  keptChannels_ = setup.channels;
  if (setpointRow_ == 0 && !settings_.setTemperatureManually) lostSetpoint_ = setup.setpoint;
  if (referenceRow_ == 0) lostReference_ = setup.reference;
  restoreKeptChannels();
  notify();
}

// Rows of channels a kept set-up names get their unit under test and format, once; a lost
// set-point or reference channel that is back, and may still be chosen, is chosen again.
void Datalogger::restoreKeptChannels() {
  if (!keptChannels_.empty()) {
    for (std::size_t r = 1; r < keys_.size() && r - 1 < units_.size(); ++r) {
      const auto it = std::find_if(keptChannels_.begin(), keptChannels_.end(),
                                   [&](const KeptTestSetup::Channel& c) { return keys_[r].sameChannel(c); });
      if (it == keptChannels_.end()) continue;
      units_[r - 1] = std::move(it->unit);
      if (!it->format.empty() && !decimals_.useForAllChannels) {
        rowFormats_[r - 1] = std::move(it->format);
        formattedWith_[r].clear();
      }
      keptChannels_.erase(it);
    }
  }
  const auto again = [&](std::optional<KeptTestSetup::Channel>& lost, std::size_t column) {
    if (!lost) return 0;
    for (std::size_t r = 1; r < keys_.size(); ++r)
      if (keys_[r].sameChannel(*lost) && table_[r][column] == "TRUE") return static_cast<int>(r);
    return 0;
  };
  if (const int row = again(lostSetpoint_, 7); row > 0 && setpointRow_ == 0) {
    setpointRow_ = row;
    setpointKey_ = keys_[static_cast<std::size_t>(row)];
    setpointLabel_ = table_[static_cast<std::size_t>(row)][0];
    lostSetpoint_.reset();
  }
  if (const int row = again(lostReference_, 6); row > 0 && referenceRow_ == 0) {
    referenceRow_ = row;
    referenceKey_ = keys_[static_cast<std::size_t>(row)];
    referenceLabel_ = table_[static_cast<std::size_t>(row)][0];
    lostReference_.reset();
  }
}

namespace {
// The device of a channel's kind on its port, among the devices of the last rebuild.
template <class Devices>
auto findDevice(const Devices& devices, const KeptTestSetup::Channel& channel) {
  return std::find_if(devices.begin(), devices.end(),
                      [&](const auto& d) { return d.kind == channel.kind && d.port == channel.port; });
}

std::string channelName(const KeptTestSetup::Channel& c) {
  if (!c.label.empty()) return c.label;
  return c.port.empty() ? c.channel : c.channel + " on " + c.port;
}
}  // namespace

bool Datalogger::choiceDeviceGone() const {
  for (const auto* lost : {&lostSetpoint_, &lostReference_})
    if (*lost && findDevice(presentDevices_, **lost) == presentDevices_.end()) return true;
  return false;
}

std::string Datalogger::lostChoicesText() const {
  std::string text;
  const auto tell = [&](const std::optional<KeptTestSetup::Channel>& lost, const char* what, const std::string& cell) {
    if (!lost) return;
    if (!text.empty()) text += "\r\n";
    const auto device = findDevice(presentDevices_, *lost);
    if (device == presentDevices_.end()) {
      text += std::string("The ") + what + " row \"" + lost->label +
              "\" is no longer in the channel table: its device was removed or the interface was loaded "
              "again without it. Choose the " + what + " row again with its \"" + cell + "\" cell.";
      return;
    }
    const std::string name = device->caption.empty() ? lost->port : device->caption;
    text += std::string("The ") + what + " row \"" + lost->label + "\" is not in the channel table yet: " +
            (device->started ? "its device (" + name + ") has not given that row yet."
                             : "its device (" + name + ") has not started yet; press Start in its window.") +
            " It is chosen again as soon as the row is there.";
  };
  tell(lostSetpoint_, "set-point", Caption(28));
  tell(lostReference_, "reference", Caption(27));
  return text;
}

std::string Datalogger::unplacedUnitsText() const {
  std::string text;
  for (const KeptTestSetup::Channel& c : keptChannels_) {
    if (c.unit.blank()) continue;
    std::string what = c.unit.serialNumber.empty() ? std::string() : "serial " + c.unit.serialNumber;
    for (const std::string* detail : {&c.unit.deviceType, &c.unit.model, &c.unit.jobReference})
      if (what.empty() && !detail->empty()) what = *detail;
    if (what.empty()) what = c.unit.comments;
    text += (text.empty() ? "" : "; ") + what + " (" + channelName(c) + ")";
  }
  if (text.empty()) return text;
  return "Units under test whose channel is not in the channel table (their details wait for it, by device, "
         "channel and port): " + text + ".";
}

// A device whose every ticked row is blank (no good reply yet) or an invalid mark (the watchdog
// gave up on a reply) is not answering; the status line names it.
void Datalogger::findSilentDevices(const std::vector<ChannelSource*>& sources) {
  std::vector<std::pair<int, std::string>> silent, notStarted;
  for (ChannelSource* source : sources) {
    if (!source || !FindDeviceKind(source->kind())) continue;
    bool anyRow = false, answering = false;
    for (const ChannelRow& row : source->rows()) {
      if (!row.isEnabled()) continue;
      anyRow = true;
      if (!row.value.empty() && !IsInvalidMark(row.value)) answering = true;
    }
    const bool started = source->started();
    if (started && (!anyRow || answering)) continue;
    std::string name = source->caption();
    if (name.empty()) {
      name = "Device " + std::to_string(source->deviceNumber());
      if (const std::string port = source->portCaption(); !port.empty()) name += " on " + port;
    }
    (started ? silent : notStarted).emplace_back(source->deviceNumber(), std::move(name));
  }
  const auto names = [](std::vector<std::pair<int, std::string>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& entry : list) out.push_back(std::move(entry.second));
    return out;
  };
  std::vector<std::string> silentNames = names(silent), notStartedNames = names(notStarted);
  if (silentNames == silentDevices_ && notStartedNames == notStartedDevices_) return;
  if (state_ != State::Off) {
    // An instrument that stops answering mid-run, and again when it answers: the night's story.
    const auto among = [](const std::vector<std::string>& list, const std::string& name) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const std::string& name : silentNames)
      if (!among(silentDevices_, name)) logEvent(EventKind::Silent, name + " is silent");
    for (const std::string& name : silentDevices_)
      if (!among(silentNames, name)) logEvent(EventKind::Back, name + " answers again");
  }
  silentDevices_ = std::move(silentNames);
  notStartedDevices_ = std::move(notStartedNames);
  silentDevicesText_.clear();
  for (const std::string& name : notStartedDevices_)
    silentDevicesText_ += (silentDevicesText_.empty() ? "Not started yet: " : ", ") + name;
  std::string noReply;
  for (const std::string& name : silentDevices_) noReply += (noReply.empty() ? "No reply from: " : ", ") + name;
  if (!noReply.empty()) silentDevicesText_ += (silentDevicesText_.empty() ? "" : ". ") + noReply;
}

void Datalogger::setUnitUnderTest(int row, const UnitUnderTest& unit) {
  if (row < 1 || row > static_cast<int>(units_.size())) return;
  units_[static_cast<std::size_t>(row) - 1] = unit;
}

void Datalogger::setSettings(const TestSettings& settings) {
  const bool manualTicked = settings.setTemperatureManually && !settings_.setTemperatureManually;
  settings_ = settings;
  settings_.numberOfTestPoints = std::clamp(settings_.numberOfTestPoints, 2, TestSettings::kMaxTestPoints);
  settings_.readingsAfterStability = std::clamp(settings_.readingsAfterStability, 2, 20);
  settings_.stabilityCount = std::clamp(settings_.stabilityCount, 2, 20);
  settings_.loggingInterval = std::clamp(settings_.loggingInterval, 0, kLoggingIntervalCount - 1);
  settings_.setpoints.resize(TestSettings::kMaxTestPoints);
  if (manualTicked) {
    // The operator sets the source by hand: no channel takes set-points any more.
    setpointRow_ = 0;
    setpointKey_ = ChannelKey{};
    lostSetpoint_.reset();
  }
  refreshSetpointBanner();
  notify();
}

// ---------------------------------------------------------------------------------------------
// "dps.txt": temperature format, probe-output format, "1"/"0" for all channels.

void Datalogger::loadDecimalDefaults() {
  decimals_ = DecimalDefaults{};
  const auto bytes = readWholeFile(readPath(kDecimalDefaultsFileName), kSettingFileLimit);
  if (!bytes) return;
  std::istringstream in(*bytes);
  std::string lines[3];
  for (std::string& line : lines) {
    if (!std::getline(in, line)) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  const auto& choices = DefaultDecimalChoices();
  auto known = [&](const std::string& text) {
    return std::find(choices.begin(), choices.end(), text) != choices.end();
  };
  if (known(lines[0])) decimals_.valueFormat = lines[0];
  if (known(lines[1])) decimals_.probeFormat = lines[1];
  decimals_.useForAllChannels = lines[2] == "1";
}

bool Datalogger::saveDecimalDefaults(const DecimalDefaults& defaults) {
  // Written whole or not at all: a full disk leaves the saved places as they were.
  const std::string bytes = defaults.valueFormat + "\r\n" + defaults.probeFormat + "\r\n" +
                            (defaults.useForAllChannels ? "1" : "0") + "\r\n";
  if (!writeFileAtomically(writePath(kDecimalDefaultsFileName), bytes)) return false;
  loadDecimalDefaults();
  notify();
  return true;
}

}  // namespace vantrel
