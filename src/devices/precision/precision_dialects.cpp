/*
 * Provides the three protocols of the precision thermometers, and makeDialect picks one from the
 * model's protocol. Each dialect frames and logs commands and filters reply bytes. It drives the
 * owner's step_ through start, identity, row configuration and measurement. It reads and writes
 * the owner's state through t_ (plans_, probeA_/probeB_, measuring_, timings_) and hands control
 * back through startScan, sendMeasure, publishReading and advance. Timed steps are chained through
 * engine().after, so each wait's callback sends the next command.
 */
#include "devices/precision/precision_dialects.h"

#include <algorithm>
#include <memory>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

using K = SettingDescriptor::Kind;

// The code is clamped to 0..3, so -1 gives "C" and 7 gives "Probe". This order matches the "CFK"
// letters the RT-37 sends and unit code 3, which means probe units.
std::string unitText(int code) {
  static const char* kUnits[] = {"C", "F", "K", "Probe"};
  return kUnits[std::clamp(code, 0, 3)];
}

// What a "CONF?" reply tells about an input.
BoxKind probeOfConfiguration(std::string_view reply, BoxKind current) {
  // "TC" is tested first, so a reply holding both "TC" and "PT100" gives TC. A reply holding
  // neither keeps the kind passed in.
  if (reply.find("TC") != std::string_view::npos) return BoxKind::TC;
  if (reply.find("PT100") != std::string_view::npos) return BoxKind::PRT;
  return current;
}

// Strips any run of CR and LF from the end, so "X\r\n" becomes "X"; empty text stays empty.
std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The SCPI-like members and the Martel drop NUL and blanks besides the other line-end byte.
std::string lineEndNulAndBlank(char other) { return std::string(1, other) + std::string("\0 ", 2); }

}  // namespace

// --- RT-37: "CONF:CHAN", configuration string, "MEASURE:CHANNEL?", "FETCH:..." -----------------

class PrecisionThermometer::ScpiDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  std::string droppedBytes(char other) const override { return lineEndNulAndBlank(other); }
  // Commands are framed with LF only.
  std::string bytes(const std::string& text) const override { return text + "\n"; }
  std::string logLine(const std::string& text) const override { return withoutLineEnd(text); }

  void start() override {
    // This text carries its own CR LF.
    t_.command("System:Remote\r\n");
    // step_ becomes Identity only when "*IDN?" is sent, one remoteGapMs after the remote command.
    t_.engine().after(t_.timings_.remoteGapMs, [this] {
      t_.step_ = Step::Identity;
      t_.command("*IDN?");
    });
  }

  // Queries channel A's configuration; its reply arrives in reply() under ConfA.
  void identified() override {
    t_.step_ = Step::ConfA;
    t_.command("CONF:CHAN A0");
    t_.engine().after(t_.timings_.confGapMs, [this] { t_.command("CONF?"); });
  }

  // A ConfA reply updates probeA_ and starts the same query for B0. A ConfB reply updates probeB_
  // and starts the scan. A Fetch reply is dropped unless the row being measured is still the
  // engine's active channel. Replies in any other step are ignored here.
  void reply(std::string_view reply) override {
    if (t_.step_ == Step::ConfA || t_.step_ == Step::ConfB) {
      const bool a = t_.step_ == Step::ConfA;
      (a ? t_.probeA_ : t_.probeB_) = probeOfConfiguration(reply, a ? t_.probeA_ : t_.probeB_);
      if (!a) return t_.startScan();
      t_.step_ = Step::ConfB;
      t_.command("CONF:CHAN B0");
      t_.engine().after(t_.timings_.confGapMs, [this] { t_.command("CONF?"); });
      return;
    }
    if (t_.step_ == Step::Fetch) {
      const int row = t_.measuring_;
      if (row < 0 || row != t_.engine().activeChannel()) return;
      const std::string value = parseFetchReply(reply);
      t_.publishReading(row, value, value == kInvalidReading ? "" : "Probe");
      return t_.advance(row);
    }
  }

  // The configuration string is captured by value because the callback runs one confGapMs later.
  // An empty configuration measures at once; otherwise the input gets settleMs to settle first.
  void configure(int row, SwitchboxControl* box) override {
    const RowPlan& plan = t_.plans_[static_cast<std::size_t>(row)];
    t_.command("CONF:CHAN " + plan.confChannel);
    const std::string configuration = t_.configurationOf(plan, box);
    t_.engine().after(t_.timings_.confGapMs, [this, row, configuration] {
      if (configuration.empty()) return t_.sendMeasure(row);
      t_.command(configuration);
      // The configuration query's answer arrives while the input settles; it is not a reading.
      t_.step_ = Step::Settling;
      t_.engine().after(t_.timings_.settleMs, [this, row] { t_.sendMeasure(row); });
    });
  }

  std::string measureCommand(const RowPlan& plan) const override { return "MEASURE:CHANNEL? " + plan.measured; }

  // Unit codes 0, 1 and 2 index "CFK", so code 1 sends "SENSE:TEMP:UNIT F". Code 3 and any other
  // code send nothing.
  void beforeNext(const RowPlan& next) override {
    const int code = next.unitCode;
    if (code >= 0 && code <= 2) t_.command(std::string("SENSE:TEMP:UNIT ") + "CFK"[code] + "\n");
  }

  // For unit codes 0 to 2, or an invalid value, the reading is published with its unit and the
  // scan moves on. For probe units, pending input is purged and a raw fetch follows: resistance
  // for a PRT, voltage otherwise. Its reply comes back through reply() under Fetch.
  void measured(int row, const RowPlan& plan, std::string_view reply) override {
    const std::string value = parseMeasureReply(reply);
    if (plan.unitCode != 3 || value == kInvalidReading) {
      t_.publishReading(row, value, value == kInvalidReading ? "" : unitText(plan.unitCode));
      return t_.advance(row);
    }
    t_.step_ = Step::Fetch;
    t_.engine().purgeInput();
    t_.command(t_.probeOf(plan, t_.boxOf(plan)) == BoxKind::PRT ? "FETCH:FRES?" : "FETCH:VOLT?");
  }
};

// --- RT-32, RT-52: "GET DATA", reply fields "T1=", "T2=", "R1=", "R2=" -------------------------

class PrecisionThermometer::GetDataDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  // "GET DATA" replies keep blanks, which separate their fields.
  std::string droppedBytes(char other) const override { return std::string(1, other) + '\0'; }
  // Framed with CR LF.
  std::string bytes(const std::string& text) const override { return text + "\r\n"; }
  // "GET DATA: " and the time.
  std::string logLine(const std::string& text) const override { return text + ": " + t_.engine().nowTimeText(); }

  // A model with startReplyMs > 0 gets that timer interval only while it waits for the start
  // reply. identified() puts info().timerMs back.
  void start() override {
    if (t_.model_.startReplyMs > 0) t_.engine().setTimerInterval(t_.model_.startReplyMs);
    t_.step_ = Step::Identity;
    t_.command(t_.model_.startCommand);
  }

  void identified() override {
    if (t_.model_.startReplyMs > 0) t_.engine().setTimerInterval(t_.info().timerMs);
    t_.startScan();
  }

  // Without a box, the measurement goes out at once. With one, it waits settleMs under Settling.
  void configure(int row, SwitchboxControl* box) override {
    if (!box) return t_.sendMeasure(row);
    t_.step_ = Step::Settling;
    t_.engine().after(t_.timings_.settleMs, [this, row] { t_.sendMeasure(row); });
  }

  std::string measureCommand(const RowPlan&) const override { return "GET DATA"; }

  // One "GET DATA" reply serves both inputs. Input "A" reads the first field, and any other input
  // reads the second; for example, input "B" with unit 0 reads "T2=" as "C". Unit 3 reads
  // "R1="/"R2=" as "Probe".
  void measured(int row, const RowPlan& plan, std::string_view reply) override {
    const bool a = plan.input == "A";
    const std::string marker = plan.unitCode == 3 ? (a ? "R1=" : "R2=") : (a ? "T1=" : "T2=");
    t_.publishReading(row, parseFieldValue(reply, marker), plan.unitCode == 3 ? "Probe" : unitText(plan.unitCode));
    t_.advance(row);
  }
};

// --- Martel 3001: sensor, reference and measure commands, then "VAL?" ---------------------------

namespace {

// The setting table accepts only these exact, case-sensitive strings.
const std::vector<std::string> kMartelSensors = {"RTD", "Thermocouple", "Isolated"};
const std::vector<std::string> kMartelResistance = {"PT385_100", "PT385_200", "PT385_500", "PT385_1000",
                                                    "PT392_100", "PTJIS_100", "CU10",      "NI120",
                                                    "YSI_400",   "OHMS_HIGH", "OHMS_LOW"};
const std::vector<std::string> kMartelTcTypes = {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T", "Thermocouple mV"};
const std::vector<std::string> kMartelIsolated = {"DC10V", "DC100V", "DCI"};

bool isOneOf(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

class PrecisionThermometer::MartelDialect final : public Dialect {
 public:
  using Dialect::Dialect;

  std::string droppedBytes(char other) const override { return lineEndNulAndBlank(other); }
  std::string bytes(const std::string& text) const override { return text + "\n"; }
  std::string logLine(const std::string& text) const override { return withoutLineEnd(text); }

  // No identity exchange: the scan starts at once.
  void start() override { t_.startScan(); }

  // The commands go out commandGapMs apart, starting at 0, and the measurement follows one gap
  // after the last, plus settleMs when a box is used. For example, three RTD commands with no box
  // are sent at 0, g and 2g, and "VAL?" at 3g.
  void configure(int row, SwitchboxControl* box) override {
    const RowPlan& plan = t_.plans_[static_cast<std::size_t>(row)];
    const std::vector<std::string> list = commands(plan, box);
    t_.step_ = Step::Settling;
    std::int64_t at = 0;
    for (const std::string& c : list) {
      t_.engine().after(at, [this, c] { t_.command(c); });
      at += t_.timings_.commandGapMs;
    }
    t_.engine().after(at + (box ? t_.timings_.settleMs : 0), [this, row] { t_.sendMeasure(row); });
  }

  std::string measureCommand(const RowPlan&) const override { return "VAL?"; }

  // The unit is always "C".
  void measured(int row, const RowPlan&, std::string_view reply) override {
    t_.publishReading(row, parsePlainValue(reply), "C");
    t_.advance(row);
  }

  std::vector<SettingDescriptor> settings() const override { return settingTable().describe(*this); }
  bool setSetting(const std::string& name, const std::string& value) override {
    return settingTable().set(*this, name, value);
  }

 private:
  // With a box, its probe kind overrides the stored sensor, giving "RTD" for a PRT and
  // "Thermocouple" otherwise, and the box channel gives the type. So "Isolated" is chosen only
  // without a box. Any sensor other than "Isolated" or "RTD" takes the thermocouple path. External
  // junction with type "K" gives five commands: "TSENS_TYPE TC", "TC_TYPE K", "TC_REF EXT",
  // "CJC_REF_TEMP 22.123", "TC_MEAS CEL".
  std::vector<std::string> commands(const RowPlan& plan, const SwitchboxControl* box) const {
    std::string sensor = sensor_;
    std::string type = tcType_;
    if (box) {
      sensor = t_.probeOf(plan, box) == BoxKind::PRT ? "RTD" : "Thermocouple";
      type = box->channelType(plan.boxPosition);
    }
    if (sensor == "Isolated") return {"ISO_MEAS " + isolatedInput_};
    if (sensor == "RTD") return {"TSENS_TYPE RTD", "RTD_TYPE " + resistanceInput_, "RTD_MEAS"};
    std::vector<std::string> list = {"TSENS_TYPE TC", "TC_TYPE " + type, externalCj_ ? "TC_REF EXT" : "TC_REF INT"};
    if (externalCj_) list.push_back("CJC_REF_TEMP " + cjcTemperature_);
    list.push_back("TC_MEAS CEL");
    return list;
  }

  // Built once and shared by every Martel dialect; getters and setters act on the instance passed
  // in. The external cold junction turns on only for the exact text "TRUE".
  static const SettingTable<MartelDialect>& settingTable() {
    using D = MartelDialect;
    using R = SettingRow<D>;
    // A stored file may hold an empty input choice ("none"): the input then keeps its value.
    auto input = [](std::string D::*member, const std::vector<std::string>& list) {
      // The list is held by pointer; the lists passed in are namespace-scope constants that
      // outlive the table.
      return [member, list = &list](D& d, const std::string& v) {
        if (v.empty()) return true;
        if (!isOneOf(*list, v)) return false;
        d.*member = v;
        return true;
      };
    };
    auto text = [](std::string D::*member) { return [member](const D& d) { return d.*member; }; };
    static const SettingTable<D> table({
        R{.name = "Sensor",
          .kind = K::Choice,
          .choices = kMartelSensors,
          .get = text(&D::sensor_),
          .set = [](D& d, const std::string& v) { return d.sensor_ = v, true; }},
        R{.name = "Resistance Input",
          .kind = K::Choice,
          .choices = kMartelResistance,
          .get = text(&D::resistanceInput_),
          .set = input(&D::resistanceInput_, kMartelResistance),
          .label = "Resistance input",
          .openChoice = true},
        R{.name = "Thermocouple Type",
          .kind = K::Choice,
          .choices = kMartelTcTypes,
          .get = text(&D::tcType_),
          .set = input(&D::tcType_, kMartelTcTypes),
          .label = "Thermocouple type",
          .openChoice = true},
        R{.name = "Voltage/Current Input",
          .kind = K::Choice,
          .choices = kMartelIsolated,
          .get = text(&D::isolatedInput_),
          .set = input(&D::isolatedInput_, kMartelIsolated),
          .label = "Isolated input",
          .openChoice = true},
        R{.name = "External Cold Junction",
          .kind = K::Check,
          .get = [](const D& d) { return onOffText(d.externalCj_); },
          .set = [](D& d, const std::string& v) { return d.externalCj_ = v == "TRUE", true; },
          .label = "External cold junction"},
        R{.name = "CJC Reference Temperature",
          .kind = K::Text,
          .get = text(&D::cjcTemperature_),
          .set =
              [](D& d, const std::string& v) {
                // Sent as typed, so it must be a plain number with "." as the decimal point.
                const auto n = parseInstrumentFloat(v);
                // Refused when the text does not parse, is longer than 10 characters, or lies
                // outside -50 to 100. For example, "150" is refused. The text is kept as typed
                // because it is sent verbatim.
                if (!n || v.size() > 10 || *n < -50 || *n > 100) return false;
                d.cjcTemperature_ = v;
                return true;
              },
          .label = "CJC reference temperature",
          .enabled = [](const D& d) { return d.externalCj_; }},
    });
    return table;
  }

  std::string sensor_ = "RTD";  // "RTD", "Thermocouple", "Isolated"
  std::string resistanceInput_ = "PT385_100";
  std::string tcType_ = "K";
  std::string isolatedInput_ = "DC10V";
  bool externalCj_ = false;
  std::string cjcTemperature_ = "22.123";
};

// The Martel case breaks out to the final return, which also catches any value outside the listed
// protocols.
std::unique_ptr<PrecisionThermometer::Dialect> PrecisionThermometer::makeDialect(PrecisionProtocol protocol,
                                                                                 PrecisionThermometer& owner) {
  switch (protocol) {
    case PrecisionProtocol::Scpi: return std::make_unique<ScpiDialect>(owner);
    case PrecisionProtocol::GetData: return std::make_unique<GetDataDialect>(owner);
    case PrecisionProtocol::Martel: break;
  }
  return std::make_unique<MartelDialect>(owner);
}

}  // namespace vantrel
