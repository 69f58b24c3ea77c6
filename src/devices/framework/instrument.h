#pragma once
// An instrument protocol: what a device window adds to the framework. The engine owns the port,
// the timers, the receive buffer, the channel rows and the history; the instrument says what to
// send, how a reply ends and what a reply means.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "devices/framework/serial_port.h"

namespace vantrel {

class DeviceEngine;

enum class CycleKind { Block, Scan };

// The set-points a source takes, both ends included.
struct SetpointRange {
  double low;
  double high;
};
// The range of a temperature source that publishes none of its own: from below liquid nitrogen to
// the hottest furnace a calibration laboratory runs, so a typing slip of a few digits (99999999
// for 99.9) never sets a bath heading for it.
inline constexpr SetpointRange kDefaultTemperatureRange{-200.0, 1200.0};
// The same for a pressure controller, in its own units (bar, psi, kPa...): wide enough for any of
// them, still short of a slip of several digits.
inline constexpr SetpointRange kDefaultPressureRange{-1000.0, 100000.0};

// How received bytes become a reply.
struct Framing {
  bool byCount = false;           // binary replies: complete after expectedCount bytes
  std::uint8_t terminator = '\n';
  std::uint8_t orTerminator = 0;  // a second byte that also ends a reply (0: none)
  std::string dropped;            // bytes never stored (checked before the terminator test)
  std::size_t cut = 1;            // bytes removed from the end of a line, terminator included
  // A terminator that arrives before this many bytes are stored (itself included) is kept as
  // data: an instrument that may open its line with a stray LF ends a reply only after a text.
  std::size_t minLength = 0;
  // Two-byte ends: the terminator completes a reply only right after this byte (-1: any).
  int lead = -1;
};

struct InstrumentInfo {
  std::string title;              // shown in the title panel, e.g. "DOSTMANN P600"
  CycleKind cycle = CycleKind::Block;
  SerialSettings serial;
  int timerMs = 500;              // the poll timer (BlockTimer / Timer1)
  int watchdogMs = 0;             // 0: no watchdog
  bool hasGraph = true;
  bool toggles = false;           // a press on the tick column inverts the row's flag
  int tickColumn = 5;             // 5 or 6; the arrow of the active channel is in the other
  bool selectableUnits = false;   // the units cell opens the channel-units dialog
  bool unitsHandlerOnCancel = false;  // the units handler also runs, with -1, on Cancel
  bool setpointProvider = false;
  bool shiftOnPublish = true;     // publish() shifts the history; false: the instrument does it
  bool networked = false;         // reached over TCP: the port is "host:port" (portAddress())
  std::string pageCaptionPrefix;  // title used in page captions when it differs from `title`
  int removeMessage = 15;         // the question "Remove" asks before the window closes
  Framing framing;
};

// A setting shown on the instrument's settings page and stored in the interface file.
struct SettingDescriptor {
  enum class Kind { Choice, Check, Text };
  std::string name;               // key used by vantrel-cli --setting and the interface file
  std::string label;
  Kind kind = Kind::Choice;
  std::vector<std::string> choices;
  std::string value;              // current value (choice text, "TRUE"/"FALSE", or text)
  bool enabled = true;
  // False for a value shown beside the settings but derived from them (an ohms range from the
  // range and current): it is neither set nor saved.
  bool settable = true;
};

class Instrument {
 public:
  explicit Instrument(InstrumentInfo info) : info_(std::move(info)) {}
  virtual ~Instrument() = default;
  Instrument(const Instrument&) = delete;
  Instrument& operator=(const Instrument&) = delete;

  const InstrumentInfo& info() const { return info_; }

  // Called once when the engine takes the instrument: fixed-channel instruments set their rows.
  virtual void attached() {}
  // Enable flags set at every Start (default: every row).
  virtual std::vector<bool> defaultEnabled(std::size_t rows) const {
    return std::vector<bool>(rows, true);
  }
  // What the port opens for a port name: networked instruments turn the "Ethernet" port into
  // their configured host and port.
  virtual std::string portAddress(const std::string& portName) const { return portName; }
  // The port is open and configured: reset the exchange and send the first command.
  virtual void begin() = 0;
  // Before the waiting bytes are read in a tick; return false to leave them for now.
  virtual bool beforeDrain(std::size_t waiting) { return true; }
  // Every byte read, before framing (instruments that log raw bytes).
  virtual void onByte(std::uint8_t byte) {}
  // A complete reply, without its terminator and cut bytes.
  virtual void onReply(std::string_view reply) = 0;
  // The watchdog fired; the engine has logged "Restarted: " and cleared the buffer.
  virtual void onWatchdog() {}
  // The window closes: send the close bytes and purge as the instrument needs.
  virtual void onClose() {}
  // The channel-units dialog chose entry `index` (0..3, -1 for Cancel) for row `row` (0-based).
  virtual void onUnitsChosen(int row, int index) {}

  // Set-point providers. DeviceEngine::sendSetpoint() checks the set-point field and calls
  // refuseSetpoint() with the number and its instrument text (trimmed, "." as decimal separator,
  // no exponent); an empty result lets it through to sendSetpoint(), which writes that text at
  // once or marks it pending for the cycle. Anything else is the message the user sees, and
  // nothing reaches the instrument.
  virtual std::string refuseSetpoint(double value, const std::string& text) const { return {}; }
  // The source's set-point range (kDefaultTemperatureRange unless the instrument has its own).
  virtual SetpointRange setpointRange() const { return kDefaultTemperatureRange; }
  // Everything that refuses a set-point before it is sent: the instrument's own checks (its field
  // width, its own message), then the range. Empty: the set-point may go out.
  std::string setpointRefusal(double value, const std::string& text) const;
  // The instrument's own message for a set-point field that is no number; empty: the general one.
  virtual std::string notANumberMessage() const { return {}; }
  virtual void sendSetpoint(const std::string& text) {}

  // Settings page. apply() is the page's "Apply" button (and the interface loader).
  virtual std::vector<SettingDescriptor> settings() const { return {}; }
  virtual bool setSetting(const std::string& name, const std::string& value) { return false; }
  virtual void applySettings() {}
  // What a text setting's field shows while it is empty (the value in use when the setting is
  // left at its default); empty for none.
  virtual std::string settingHint(const std::string& name) const { return {}; }
  // Caption of the settings page ("Settings", "Expansions", ...), empty when none.
  virtual std::string settingsPageCaption() const { return settings().empty() ? "" : "Settings"; }

 protected:
  DeviceEngine& engine() { return *engine_; }
  const DeviceEngine& engine() const { return *engine_; }
  InstrumentInfo& mutableInfo() { return info_; }

 private:
  friend class DeviceEngine;
  InstrumentInfo info_;
  DeviceEngine* engine_ = nullptr;
};

using InstrumentFactory = std::function<std::unique_ptr<Instrument>(const std::string& catalogueName)>;

}  // namespace vantrel
