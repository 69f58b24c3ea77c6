#pragma once
// The Hart dry-wells, furnace, 7012 bath and surface-probe calibrator. One implementation
// configured by a model row: they share the receive filter, the reply parse, the five-reply
// history shift and the set-point command, and differ in speed, title and poll cycle.
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

enum class HartCycle {
  Well,     // "s", "t" and, with the reference probe, "CALC1:DATA?" / "CALC2:DATA?"
  Furnace,  // "t" and "s" alternating; the step advances when the command is written
};

struct HartSourceModel {
  const char* windowClass;
  std::vector<const char*> catalogueNames;
  const char* title;  // of the first catalogue entry; the others show their catalogue name
  int baudRate;
  HartCycle cycle;
};

const HartSourceModel& hartWellModel();
const HartSourceModel& hartFurnaceModel();
const HartSourceModel& hart7012Model();
const HartSourceModel& hartSurfaceProbeModel();
const std::vector<const HartSourceModel*>& hartSourceModels();

// A reply to "s", "t" or "CALC2:DATA?" as stored (no NUL, CR, space, LF): the value between the
// first ":" and the unit character, with the user's decimal separator, and the unit character.
// A reply too short to hold a value gives {"-1000", ""}.
struct HartReading {
  std::string value;
  std::string units;
};
HartReading parseHartReading(std::string_view stored);
// A reply to "CALC1:DATA?": the whole line, with the user's decimal separator ("-1000" if empty).
std::string parseHartReference(std::string_view stored);
// The command that writes a set-point text ("." decimal separator already).
std::string hartSetpointCommand(const std::string& text);

class HartSource final : public Instrument {
 public:
  static constexpr int kShiftEvery = 5;          // replies per history point
  static constexpr int kReplyTimeoutMs = 10000;  // a lost reply: the command is sent again
  static constexpr int kSetpointPauseMs = 100;   // after the set-point command
  static constexpr std::size_t kCommandBytes = 21;
  // "s=" + text + CR, and the closing zero of the instrument's command buffer.
  static constexpr std::size_t kMaxSetpointText = kCommandBytes - 4;

  static constexpr const char* kReferenceProbe = "Reference Probe (P model)";
  static constexpr const char* kReferenceSensor = "Reference Sensor (CALC1:DATA)";
  static constexpr const char* kUserInput = "User Input (CALC2:DATA)";

  HartSource(const HartSourceModel& model, const std::string& catalogueName);

  void attached() override;
  void begin() override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;
  std::string refuseSetpoint(double value, const std::string& text) const override;
  void sendSetpoint(const std::string& text) override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  std::string settingsPageCaption() const override;

  const HartSourceModel& model() const { return model_; }
  bool setpointPending() const { return pending_; }

 private:
  static const SettingTable<HartSource>& settingTable();

  struct Poll {
    const char* command;
    int row;  // 0-based
  };
  static const Poll kPolls[4];

  int nextWellStep(int step) const;
  int pollAnswered(std::string_view reply) const;
  // Writes the pending set-point, if any, then the poll command of the current step.
  void next();
  void sendPoll();
  void log(const std::string& line);

  const HartSourceModel& model_;
  std::vector<std::string> rowNames_;
  bool userChannels_ = false;      // the dry-well's reference probe rows exist
  bool referenceProbe_ = false;
  bool referenceSensor_ = true;
  bool userInput_ = true;

  int step_ = 0;                   // well: the step to poll next; furnace: alternates 0, 1
  int awaiting_ = -1;              // index into kPolls of the reply expected, -1 for none
  int replies_ = 0;
  bool pending_ = false;
  std::string pendingText_;
};

}  // namespace vantrel
