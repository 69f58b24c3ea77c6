#pragma once
// The SCPI readouts: Fluke 1586A Super-DAQ, HART Black Stack and Fluke 1551A STIK. One
// implementation configured by a model row: the three identify themselves, find out their
// channels (options reply, module replies, or a single fixed channel) and then read their
// enabled channels in turn.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

template <class Owner>
class SettingTable;

// How a readout finds out which channels it has after "*IDN?".
enum class ScpiDiscovery {
  Options,  // "*OPT?": scanner modules in slot 1 and 2 (Super-DAQ)
  Modules,  // "SYST:CONF:MNUM?" then one "SYST:CONF:MODn:INF?" per module (Black Stack)
  Fixed,    // one channel (STIK)
};

struct ScpiReadoutModel {
  const char* catalogueName;
  const char* windowClass;
  const char* title;
  int timerMs;
  int watchdogMs;
  char terminator;             // end of a reply
  bool byteAtATime;            // the command is written one byte per write
  ScpiDiscovery discovery;
  const char* selectCommand;   // sent before the read, "{ch}" = the row's channel entry; "" none
  int readDelayMs;             // pause between the selection and the read command
  const char* readCommand;     // "{ch}" = the row's channel entry
  const char* ohmsReadCommand; // read command when the "Ohms" setting is ticked; "" when none
};

const ScpiReadoutModel& superDaqModel();
const ScpiReadoutModel& blackStackModel();
const ScpiReadoutModel& stikModel();
const std::vector<const ScpiReadoutModel*>& scpiReadoutModels();

// A readout channel: its row name and the entry its commands name ("001", "101", "5", ...).
struct ScpiChannel {
  std::string name;
  std::string entry;
};

// Super-DAQ: the options reply's 11th and 23rd characters tell whether slot 1 and slot 2 hold a
// scanner module ("1").
struct SuperDaqSlots {
  bool slot1 = false, slot2 = false;
  int modules() const { return int(slot1) + int(slot2); }
};
SuperDaqSlots parseSuperDaqOptions(std::string_view reply);
std::vector<ScpiChannel> superDaqChannels(const SuperDaqSlots& slots);

// Black Stack modules.
struct BlackStackModule {
  int model;       // 2560 ... 2568
  int channels;
  int modelClass;  // 0: thermocouple module; 1 or 3 otherwise
};
// The module table row of the model a module reply names, or nullptr.
const BlackStackModule* blackStackModuleOf(std::string_view reply);
// The module count reply (0..8), or nothing when the reply is not a count.
std::optional<int> parseModuleCount(std::string_view reply);
std::vector<ScpiChannel> blackStackChannels(const std::vector<int>& channelsPerModule);

// A reading reply as the value text (shortest float text, user's decimal separator), or "-1000".
std::string parseScpiReading(std::string_view reply);

class ScpiReadout final : public Instrument {
 public:
  static constexpr int kShiftEvery = 5;   // readings per trend-history point
  static constexpr int kMaxModules = 8;

  explicit ScpiReadout(const ScpiReadoutModel& model);

  void attached() override;
  std::vector<bool> defaultEnabled(std::size_t rows) const override;
  void begin() override;
  void onByte(std::uint8_t byte) override;
  void onReply(std::string_view reply) override;
  void onWatchdog() override;

  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;

  const ScpiReadoutModel& model() const { return model_; }
  const std::vector<ScpiChannel>& channels() const { return channels_; }

 private:
  enum class Step { Identify, Options, ModuleCount, ModuleInfo, Reading };

  static const SettingTable<ScpiReadout>& settingTable();
  void sendCommand(const std::string& command, bool isRead = false);
  void setChannels(std::vector<ScpiChannel> channels);
  void readRow(int row);
  std::string readCommandOf(int row) const;

  const ScpiReadoutModel& model_;
  Step step_ = Step::Identify;
  std::vector<ScpiChannel> channels_;
  std::string lastCommand_;
  bool readPending_ = false;    // the last command sent asks for a reading
  bool ohms_ = false;
  int readings_ = 0;
  // What discovery found, listed on the settings page.
  std::string options_;
  SuperDaqSlots slots_;
  int moduleCount_ = 0;
  int moduleIndex_ = 0;
  std::vector<int> moduleChannels_;
  std::vector<int> moduleModels_;
};

}  // namespace vantrel
