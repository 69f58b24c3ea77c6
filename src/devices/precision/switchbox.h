#pragma once
// The Brenlow PRT and thermocouple switchboxes: a box routes one of up to 16 sensors (a master box
// of 8 and a slave box of 8) to one input of a precision thermometer or bridge. Selecting channel
// n writes "C", n as two digits and "R" (master, n <= 8) or "T" (slave), without terminator; the
// box's replies are only logged.
#include <functional>
#include <string>
#include <vector>

#include "devices/framework/instrument.h"

namespace vantrel {

enum class BoxKind { PRT, TC };

template <class Owner>
struct SettingRow;
template <class Owner>
class SettingTable;

// "C03R", "C12T"; empty when n is outside 1..16.
std::string boxSelectCommand(int channel);

// The PRT standards a box channel or an input can be set to, and the thermocouple types.
const std::vector<std::string>& prtStandards();
const std::vector<std::string>& thermocoupleTypes();

// What a thermometer may ask of a switchbox window it found by caption. Never kept between
// uses: the box may be removed at any time.
class SwitchboxControl {
 public:
  virtual ~SwitchboxControl() = default;
  virtual BoxKind boxKind() const = 0;
  // 8, or 16 with a slave box.
  virtual int channelCount() const = 0;
  // Opens the box's port (its "Start"); returns OpenOk or the failure code.
  virtual int startBox() = 0;
  // Selects channel n (1-based); false when nothing was written (port not open, n out of range).
  virtual bool selectChannel(int n) = 0;
  virtual int selectedChannel() const = 0;
  // The channel's PRT standard and thermocouple type. A box keeps both for its slave channels
  // (9..16), whose box may be of the other kind.
  virtual std::string channelStandard(int n) const = 0;
  virtual std::string channelType(int n) const = 0;
  // A line in the box's communications log ("Box A3 - ...").
  virtual void logLine(const std::string& line) = 0;
};

class Switchbox final : public Instrument, public SwitchboxControl {
 public:
  static constexpr int kMaxChannels = 16;
  static constexpr const char* kPrtWindowClass = "TSwitchboxWindow";
  static constexpr const char* kTcWindowClass = "TTCSwitchboxWindow";

  explicit Switchbox(BoxKind kind);

  void begin() override;
  void onReply(std::string_view reply) override;
  std::vector<SettingDescriptor> settings() const override;
  bool setSetting(const std::string& name, const std::string& value) override;
  std::string settingsPageCaption() const override { return "Setup"; }

  BoxKind boxKind() const override { return kind_; }
  int channelCount() const override { return channels_; }
  int startBox() override;
  bool selectChannel(int n) override;
  int selectedChannel() const override { return selected_; }
  std::string channelStandard(int n) const override;
  std::string channelType(int n) const override;
  void logLine(const std::string& line) override;

  // The "Test" button: selects the channel of the position control.
  bool test() { return selectChannel(position_); }
  int position() const { return position_; }
  // The help text of the setup page.
  std::string setupHelp() const;
  // Told after every selection (the window's channel display).
  void setSelectionObserver(std::function<void()> observer) { selectionObserver_ = std::move(observer); }

 private:
  // The settings of the setup page, one row each; every channel has a row, listed while the box
  // shows it. The page lists the rows, the setter takes every row (see setterTable).
  static std::vector<SettingRow<Switchbox>> settingRows();
  static const SettingTable<Switchbox>& pageTable();
  static const SettingTable<Switchbox>& setterTable();

  BoxKind kind_;
  int channels_ = 8;
  int position_ = 1;
  int selected_ = 0;
  std::function<void()> selectionObserver_;
  std::vector<std::string> standards_;
  std::vector<std::string> types_;
};

}  // namespace vantrel
