#pragma once
// How thermometers and bridges meet their switchbox windows. They find a box by its caption at
// each use, never through a stored pointer, so a box removed meanwhile is simply not found. The
// device selector's host implements the directory over the open windows; tests and the
// command-line tool use SwitchboxList.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/text_tables.h"
#include "devices/precision/switchbox.h"

namespace vantrel {

class SwitchboxChoices;

class SwitchboxDirectory {
 public:
  virtual ~SwitchboxDirectory() = default;
  // Captions of the switchbox windows open now, in creation order.
  virtual std::vector<std::string> captions() const = 0;
  // The box with this caption now, or nullptr.
  virtual SwitchboxControl* find(const std::string& caption) const = 0;
  // Serial ports the "Add" button offers.
  virtual std::vector<std::string> ports() const = 0;
  // "Add": places a new box of `kind` on `port` through the device selector (which creates,
  // starts and tests its window). Returns the new box's caption, or empty with `refusal` set to
  // what is still to be shown (empty when the selector has shown it, as it does for "COM5 is
  // already occupied by Brenlow PRT Switch").
  virtual std::string place(const std::string& port, BoxKind kind, std::string& refusal) = 0;
};

// A thermometer or bridge that drives switchboxes.
class SwitchboxUser {
 public:
  virtual ~SwitchboxUser() = default;
  virtual void setSwitchboxDirectory(SwitchboxDirectory* directory) = 0;
  virtual SwitchboxChoices& switchboxChoices() = 0;
  // After an interface file is loaded: re-attach to the boxes by caption; a caption that no
  // longer exists becomes "None".
  virtual void relinkSwitchboxes() = 0;
  // A box window is being removed: its rows read "-1000", choices naming it become "None" and
  // a running instrument restarts without it.
  virtual void switchboxRemoved(const std::string& caption) = 0;
  // Text table message shown after a box choice changed (message 29 for the RT-37).
  virtual MessageId restartMessage() const { return MessageId::RestartRt37Interface; }
};

// A directory of boxes registered by hand: tests and the command-line tool.
class SwitchboxList final : public SwitchboxDirectory {
 public:
  using Placer = std::function<std::string(const std::string& port, BoxKind kind, std::string& refusal)>;

  void add(const std::string& caption, SwitchboxControl* box);
  // Forgets the box and tells every registered user, as a closing box window does.
  void remove(const std::string& caption);
  void addUser(SwitchboxUser* user) { users_.push_back(user); }
  void setPorts(std::vector<std::string> ports) { ports_ = std::move(ports); }
  void setPlacer(Placer placer) { placer_ = std::move(placer); }

  std::vector<std::string> captions() const override;
  SwitchboxControl* find(const std::string& caption) const override;
  std::vector<std::string> ports() const override { return ports_; }
  std::string place(const std::string& port, BoxKind kind, std::string& refusal) override;

 private:
  std::vector<std::pair<std::string, SwitchboxControl*>> boxes_;
  std::vector<SwitchboxUser*> users_;
  std::vector<std::string> ports_;
  Placer placer_;
};

}  // namespace vantrel
