#pragma once
// Brenlow Dravik MS precision thermometer: channels 1 and 3 plus eight channels per attached
// scanner, each read with a "MONITOR" command that averages over the monitoring time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/bridges/bridge_common.h"
#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// The number of scanners a "DRAV:STAR?" reply names ("40" four ... "10" one, else none).
int dravikScannerCount(std::string_view reply);
// "CHAN 1", eight rows per scanner ("CHAN 10" ... "CHAN 17", "CHAN 20" ...), "CHAN 3".
std::vector<std::string> dravikChannels(int scanners);
// "MONITOR10? 10" for "CHAN 10" and 10 s; empty for a row name without a channel number.
std::string dravikMonitorCommand(std::string_view rowName, int seconds);
std::string dravikMonitorCommand(int channel, int seconds);

struct DravikReading {
  std::string value;  // user's decimal separator, or "-5000"
  std::string units;
};
// The reply is split at its first "," before "." becomes the user's decimal separator, so a ","
// separator cannot split it in the wrong place; no "," or a value that is not a number: "-5000".
DravikReading parseDravikReply(std::string_view reply);

class Dravik : public Instrument {
 public:
  static constexpr int kTimerMs = 2000;
  static constexpr int kScanTimerMs = 500;
  static constexpr int kNextReadingDelayMs = 250;
  static constexpr int kWatchdogMarginMs = 5000;
  static constexpr const char* kTitle = "Brenlow Dravik Precision Thermometer MS";
  static constexpr const char* kInvalid = "-5000";

  Dravik();
  explicit Dravik(InstrumentInfo info);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  int monitoringSeconds() const { return monitoringSeconds_; }

 protected:
  // After the identity: "DRAV:STAR?" asks for the scanners, or the rows are set at once.
  virtual bool asksForScanners() const { return true; }
  virtual std::vector<BridgeRow> rowsFor(int scanners) const;
  // Runs `read` once the row's box channel is selected and has settled; without boxes at once.
  virtual void prepareRow(int row, std::function<void()> read) { read(); }
  // Sends the reading command of the row and marks a reading as awaited.
  virtual void sendRead(int row);
  void sendCommand(const std::string& command);
  void readRow(int row);
  void expectReading() { readPending_ = true; }
  const std::vector<BridgeRow>& bridgeRows() const { return rows_; }
  void setChannels(std::vector<BridgeRow> rows);

 private:
  enum class Step { Identify, Scanners, Reading };
  static const SettingTable<Dravik>& settingTable();
  void startReading();

  std::vector<BridgeRow> rows_;
  int monitoringSeconds_ = 10;
  Step step_ = Step::Identify;
  bool readPending_ = false;
};

// Monitoring time choices: "5", "10", ... "100".
const std::vector<std::string>& dravikMonitoringChoices();

}  // namespace vantrel
