#pragma once
// The switchbox choices of an instrument's inputs, as its "Boxes" page holds them: per input the
// port and kind for a new master box, the chosen master box (a switchbox window's caption, or
// "None") and the slave box. The rules of the page live here so every member shares them.
#include <optional>
#include <string>
#include <vector>

#include "devices/precision/switchbox.h"

namespace vantrel {

class SwitchboxDirectory;

inline constexpr const char* kNoBox = "None";

struct BoxInput {
  std::string letter;                 // "A", "B" (the row names' letter)
  std::string port;                   // port chosen for a new master box
  BoxKind newKind = BoxKind::PRT;     // kind chosen for a new master box
  std::string master = kNoBox;        // caption of the master box
  std::string slave = kNoBox;         // "None", "Pt100", "Thermocouple" (or "Slave": same kind as the master)
};

// The kind of the slave box a choice names, or nothing for "None".
std::optional<BoxKind> slaveKind(const std::string& slave, BoxKind masterKind);

class SwitchboxChoices {
 public:
  explicit SwitchboxChoices(std::vector<std::string> letters);

  std::vector<BoxInput>& inputs() { return inputs_; }
  const std::vector<BoxInput>& inputs() const { return inputs_; }
  // The input whose rows start with `letter`, or nullptr.
  BoxInput* input(const std::string& letter);
  const BoxInput* input(const std::string& letter) const;

  // Chooses the master box of an input. The same box as master of two inputs would switch both
  // at once: refused with message 36's text. "None" also clears the slave. Returns empty when
  // taken, else the refusal.
  std::string chooseMaster(const std::string& letter, const std::string& caption);
  // "Add": places a box of the input's new kind on its chosen port and makes it the master.
  // Returns true when placed; `message` is then empty, otherwise the text still to show (empty
  // when the device selector has shown its refusal itself).
  bool addBox(const std::string& letter, SwitchboxDirectory& directory, std::string& message);
  // After a load: a master caption that no longer exists becomes "None" (with its slave).
  // Returns true when a choice changed.
  bool relink(const SwitchboxDirectory& directory);
  // A box was removed: choices naming it become "None". Returns true when one did.
  bool forget(const std::string& caption);
  // Channels the input's boxes provide: 0 without a master, 8, or 16 with a slave.
  int channelCount(const std::string& letter) const;

 private:
  std::vector<BoxInput> inputs_;
};

}  // namespace vantrel
