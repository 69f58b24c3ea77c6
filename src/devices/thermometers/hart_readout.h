#pragma once
// HART 1502 readout (one channel) and HART 1529 (four channels): SCPI-style text commands ended
// by CR, replies ended by LF. Both identify themselves first and, once identified, mark the
// reading "-1000" on every poll tick that finds the line silent.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "devices/framework/instrument.h"

namespace vantrel {

// The 1502 reading: the reply's digits, signs and points in order, with the user's decimal
// separator; "-1000" when they do not make a number.
std::string parseHart1502Reading(std::string_view reply);

// The 1529 reading of a channel with unit code `code`: probe output (3) is field 1 with unit
// "Probe"; otherwise field 3 with the unit text of field 4 (fields 0-based, split at ",").
// Missing fields or a value that is not a number give {"-1000", ""}.
std::pair<std::string, std::string> parseHart1529Reading(std::string_view reply, int code);

// What the two readouts share: line settings, framing, commands ended by CR, the identity and
// the silent-tick rule.
class HartReadout : public Instrument {
 public:
  static constexpr int kTickMs = 2000;

  void begin() override;
  bool beforeDrain(std::size_t waiting) override;
  void onReply(std::string_view reply) override;

  bool identitySeen() const { return identitySeen_; }

 protected:
  HartReadout(std::string title, bool selectableUnits);

  void command(const std::string& text);
  void commandAfter(std::int64_t ms, const std::string& text);
  // The last command sent, without its CR.
  std::string lastCommandText() const;

  // The port is open: send the opening commands.
  virtual void opening() = 0;
  virtual void handleReply(std::string_view reply, const std::string& lastCommand) = 0;
  // A poll tick found no bytes waiting after the instrument had identified itself.
  virtual void silentTick() = 0;

 private:
  bool identitySeen_ = false;
};

class Hart1502 final : public HartReadout {
 public:
  static constexpr const char* kCatalogueName = "Hart 1502 Readout";
  static constexpr const char* kWindowClass = "THART1520Window";

  Hart1502();
  void attached() override;

 protected:
  void opening() override;
  void handleReply(std::string_view reply, const std::string& lastCommand) override;
  void silentTick() override;
};

class Hart1529 final : public HartReadout {
 public:
  static constexpr const char* kCatalogueName = "Hart 1529 Chub";
  static constexpr const char* kWindowClass = "THART1529Window";
  static constexpr int kChannels = 4;
  static constexpr int kCommandGapMs = 50;

  Hart1529();
  void attached() override;
  void onUnitsChosen(int row, int index) override;

  int unitCode(int row) const { return unitCodes_.at(row); }
  // The command that reads row (0-based) in its unit code.
  std::string measureCommand(int row) const;

 protected:
  void opening() override;
  void handleReply(std::string_view reply, const std::string& lastCommand) override;
  void silentTick() override;

 private:
  // Moves to the next enabled channel, sets its units and reads it; waits when none is enabled.
  void advanceAndMeasure();

  std::array<int, kChannels> unitCodes_{};
};

}  // namespace vantrel
