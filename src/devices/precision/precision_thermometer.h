#pragma once
// The precision thermometers that drive switchboxes: RT-37, RT-32, RT-52 and Martel 3001. One
// implementation configured by a model row, speaking its model's protocol through a dialect
// (precision_dialects.h). Each reads its rows in turn: it selects the row's box channel (when the
// row has one), configures the input, lets it settle, measures, and publishes only the reply to
// that measurement. Waits are scheduled engine steps, which Start, Remove and Close cancel.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"
#include "devices/precision/precision_rows.h"
#include "devices/precision/switchbox_choices.h"
#include "devices/precision/switchbox_directory.h"

namespace vantrel {

template <class Owner>
class SettingTable;

enum class PrecisionProtocol {
  Scpi,     // RT-37: "CONF:CHAN", configuration string, "MEASURE:CHANNEL?", "FETCH:..."
  GetData,  // RT-32, RT-52: "GET DATA", reply fields "T1=", "T2=", "R1=", "R2="
  Martel,   // Martel 3001: sensor, reference and measure commands, then "VAL?"
};

// Rows are written with designated initializers; a field left out takes the default here.
struct PrecisionModel {
  const char* catalogueName = nullptr;
  const char* windowClass = nullptr;
  const char* title = nullptr;
  PrecisionProtocol protocol = PrecisionProtocol::Scpi;
  int dataBits = 8;
  Parity parity = Parity::None;
  char terminator = '\n';                 // end of a reply
  std::vector<std::string> boxInputs;     // inputs that can carry switchboxes ("A", "B")
  std::vector<std::string> slaveChoices;  // the slave list; the first means no slave
  bool expansion = false;                 // expansion options and per-input PRT/TC settings
  const char* startCommand = "";          // GetData: sent at start, its reply is the identity
  int startReplyMs = 0;                   // reply timer until the start command is answered; 0: as usual
  const char* closeCommand = "";          // sent on close; "" for none
  MessageId restartMessage = MessageId::RestartRt37Interface;  // shown after a box choice changed
};

const PrecisionModel& rt37Model();
const PrecisionModel& rt32Model();
const PrecisionModel& rt52Model();
const PrecisionModel& martel3001Model();
const std::vector<const PrecisionModel*>& precisionModels();

// The pauses of the cycle; tests over a real port shorten them.
struct PrecisionTimings {
  int remoteGapMs = 500;   // "System:Remote" to "*IDN?"
  int confGapMs = 300;     // "CONF:CHAN" to the configuration string
  int settleMs = 1000;     // configuration string (or box switch) to the measurement
  int nextMs = 1000;       // a reading to the next row's measurement (Timer2)
  int commandGapMs = 100;  // between the Martel's set-up commands
};

class PrecisionThermometer final : public Instrument, public SwitchboxUser {
 public:
  explicit PrecisionThermometer(const PrecisionModel& model, PrecisionTimings timings = {});
  ~PrecisionThermometer() override;

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  void onClose() override;
  void onUnitsChosen(int row, int index) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  void applySettings() override;
  std::string settingsPageCaption() const override { return "Settings"; }

  void setSwitchboxDirectory(SwitchboxDirectory* directory) override { directory_ = directory; }
  SwitchboxChoices& switchboxChoices() override { return choices_; }
  void relinkSwitchboxes() override;
  void switchboxRemoved(const std::string& caption) override;
  MessageId restartMessage() const override { return model_.restartMessage; }

  const PrecisionModel& model() const { return model_; }
  const std::vector<RowPlan>& plans() const { return plans_; }
  // The configuration string each row would be sent now ("" for rows sent none).
  std::vector<std::string> configurationStrings() const;
  // The explanation on the "Boxes" page.
  static const char* boxesHelp();

 private:
  enum class Step { Idle, Identity, ConfA, ConfB, Settling, Measure, Fetch };

  class Dialect;
  class ScpiDialect;
  class GetDataDialect;
  class MartelDialect;
  static std::unique_ptr<Dialect> makeDialect(PrecisionProtocol protocol, PrecisionThermometer& owner);

  void rebuildRows();
  void command(const std::string& text);
  void startScan();
  void measure(int row);
  void sendMeasure(int row);
  void advance(int row);
  void publishReading(int row, const std::string& value, const std::string& units);
  SwitchboxControl* boxOf(const RowPlan& plan) const;
  BoxKind probeOf(const RowPlan& plan, const SwitchboxControl* box) const;
  std::string configurationOf(const RowPlan& plan, const SwitchboxControl* box) const;
  const InputSettings& inputSettings(const RowPlan& plan) const;
  void logBoxSwitch(const RowPlan& plan, SwitchboxControl* box);
  // The settings of the model's inputs, boxes and expansion card; the dialect adds its own.
  static const SettingTable<PrecisionThermometer>& settingTable();

  const PrecisionModel& model_;
  PrecisionTimings timings_;
  std::unique_ptr<Dialect> dialect_;
  SwitchboxChoices choices_;
  SwitchboxDirectory* directory_ = nullptr;
  std::vector<RowPlan> plans_;
  Step step_ = Step::Idle;
  int measuring_ = -1;  // the row whose measurement is on the wire

  // Per-input settings: "Channel A", "Channel A Slave", "Channel B", "Channel B Slave".
  std::vector<std::pair<std::string, InputSettings>> inputs_;
  bool expansionOnly_ = false;
  bool expansionPlusBoxes_ = false;
  bool tcExpansion_ = false;
  BoxKind probeA_ = BoxKind::PRT, probeB_ = BoxKind::PRT;  // from the "CONF?" replies
};

}  // namespace vantrel
