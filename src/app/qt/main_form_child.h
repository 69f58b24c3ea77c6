#pragma once
// What the main window asks of its child windows. A child window's widget implements the
// interfaces that fit it; the main window finds them with dynamic_cast, so a window that does not
// take part in a command simply does not implement it.

namespace vantrel {

// Any child window.
class MainFormChild {
 public:
  virtual ~MainFormChild() = default;
  // Once, after the window is added, translations are applied and before it is first shown.
  virtual void prepareFirstShow() {}
  // Each time a command brings the existing window forward.
  virtual void showHandler() {}
  // Show Tips: on = show balloon tips, off = remove them.
  virtual void setTipsShown(bool on) {}
};

// The datalogger window ("Datalogger").
class DataloggerCommands {
 public:
  virtual ~DataloggerCommands() = default;
  virtual bool loggingRunning() const = 0;
  virtual void RefreshChannelTable() = 0;
  virtual void loadTestSetup() = 0;
  virtual void loadDefaultTestSetup() = 0;
  virtual void saveDefaultTestSetup() = 0;
  virtual void saveTestSetup() = 0;
};

// The device selector ("Device Selector").
class InterfaceFileCommands {
 public:
  virtual ~InterfaceFileCommands() = default;
  virtual void loadInterface() = 0;
  virtual void loadDefaultInterface() = 0;
  virtual void saveDefaultInterface() = 0;
  virtual void saveInterface() = 0;
};

// The data viewer ("Data Viewer").
class ViewerCommands {
 public:
  virtual ~ViewerCommands() = default;
  virtual void openResultFile() = 0;
};

}  // namespace vantrel
