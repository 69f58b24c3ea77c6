#pragma once
// A simulated instrument: answers the bytes the program sends with the replies the real
// instrument would give. Profiles are plain C++ so tests can drive them without a terminal.
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::sim {

// Fault modes applied to every reply a profile writes.
// Exception: a Modbus RTU reply becomes the exception reply (function | 0x80, code 4) of its
// address and function; BadCrc: the last byte (a CRC or block check) is damaged.
enum class Fault { None, Silence, Garbage, Truncate, Overlong, Split, Exception, BadCrc };
bool parseFault(std::string_view name, Fault& fault);
const char* faultName(Fault fault);

using Options = std::map<std::string, std::string>;

// The simulated process: readings follow a configurable temperature with small noise.
struct Environment {
  double temperature = 25.0;
  double noise = 0.002;
  // Simulated seconds per real second: sources that heat and cool slowly run faster than real
  // time, so a whole calibration run can be tried in seconds.
  double timeScale = 1.0;
  std::mt19937 rng{12345};
  // When set, the temperature of the medium the probes sit in (a simulated bath or block),
  // followed instead of `temperature`.
  std::function<double()> medium;
  // The temperature of a channel: a small fixed offset per channel plus noise.
  double reading(int channel = 0);
};

// Where a profile's replies go. Writes are queued with a delay (milliseconds after now).
class Output {
 public:
  virtual ~Output() = default;
  virtual void write(std::string bytes, std::int64_t delayMs = 0) = 0;
};

class Profile {
 public:
  virtual ~Profile() = default;
  // Bytes arrived from the program.
  virtual void onInput(std::string_view bytes, Output& out) = 0;
  // Called about every 100 ms, for instruments that send by themselves.
  virtual void onTick(std::int64_t nowMs, Output& out) {}
  // Temperature sources: the temperature of the bath or block now, without noise.
  virtual std::optional<double> sourceTemperature() { return std::nullopt; }

  Environment env;
  // Option "vary=1" (every profile): the profile answers in the other forms its protocol allows
  // where the program must not rely on one of them (a status byte instead of the echoed command, a
  // bare number instead of "channel,value", other spacing), so tests cannot pin the program to the
  // simulator's own habits.
  bool vary = false;
};

// Accumulates input into commands ending with `terminator`; calls onCommand with the command
// without its terminator (and without a trailing CR).
class LineProfile : public Profile {
 public:
  explicit LineProfile(char terminator = '\n') : terminator_(terminator) {}
  void onInput(std::string_view bytes, Output& out) override;
  virtual void onCommand(const std::string& command, Output& out) = 0;

 private:
  char terminator_;
  std::string pending_;
};

using ProfileFactory = std::function<std::unique_ptr<Profile>(const std::string& name, const Options& options)>;

struct ProfileInfo {
  std::vector<std::string> names;  // catalogue names the profile serves
  std::string summary;
  ProfileFactory make;
};

// Every profile, in one list.
const std::vector<ProfileInfo>& profiles();
std::unique_ptr<Profile> makeProfile(const std::string& name, const Options& options);
// Whether the options ask for the varied forms ("vary" present and not "0").
bool varies(const Options& options);

// Applies a fault mode to replies before they reach the wire.
class FaultyOutput final : public Output {
 public:
  FaultyOutput(Output& wire, Fault fault, std::uint32_t seed = 99) : wire_(wire), fault_(fault), rng_(seed) {}
  void write(std::string bytes, std::int64_t delayMs = 0) override;
  void setFault(Fault fault) { fault_ = fault; }
  // An instrument slow to give its first reading (still in its own start sequence): everything
  // it writes within `ms` of its first write leaves at the end of that time, in order.
  void setFirstReplyDelay(std::int64_t ms) { firstReplyDelayMs_ = ms; }

 private:
  Output& wire_;
  Fault fault_;
  std::mt19937 rng_;
  std::int64_t firstReplyDelayMs_ = 0;
  std::int64_t holdUntilMs_ = -1;  // steady-clock time the held replies leave; -1 before the first
};

// Little helpers for profiles.
std::string fixed(double value, int decimals);
std::string floatBytesLE(float value);
std::string floatBytesBE(float value);

}  // namespace vantrel::sim
