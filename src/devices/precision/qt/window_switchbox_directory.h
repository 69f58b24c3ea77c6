#pragma once
// The switchbox directory of the running program: boxes are the open device windows whose
// instrument is a switchbox, found by caption; "Add" goes through the device selector.
#include <functional>
#include <string>
#include <vector>

#include "devices/precision/switchbox_directory.h"

namespace vantrel {

class DeviceWindow;

class WindowSwitchboxDirectory final : public SwitchboxDirectory {
 public:
  using PortLister = std::function<std::vector<std::string>()>;
  using Placer = std::function<std::string(const std::string& port, BoxKind kind, std::string& refusal)>;

  WindowSwitchboxDirectory(PortLister ports, Placer placer);
  // Thermometers still open forget the directory.
  ~WindowSwitchboxDirectory() override;

  std::vector<std::string> captions() const override;
  SwitchboxControl* find(const std::string& caption) const override;
  std::vector<std::string> ports() const override;
  std::string place(const std::string& port, BoxKind kind, std::string& refusal) override;

  // A device window was created. A thermometer that drives boxes gets the directory and its
  // "Boxes" page; a box is started and tested, and tells the thermometers when it closes.
  void adopt(DeviceWindow* window);
  // After an interface file was loaded: the window re-attaches to its boxes by caption.
  static void relink(DeviceWindow* window);

 private:
  PortLister ports_;
  Placer placer_;
};

// Gives the device windows of every device selector their switchbox parts through a directory of
// their own: the thermometers' "Boxes" page, the boxes' channel display and their start.
void registerSwitchboxPages();

}  // namespace vantrel
