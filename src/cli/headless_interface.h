#pragma once
// An interface file brought up without windows: the device selector's own loader places every
// device, and each device gets the poll engine its window would run, on the real port. Used by
// the unattended commands (log, run), which need a Qt event loop but no display.
#include <memory>
#include <string>
#include <vector>

#include "devices/framework/qt/engine_driver.h"
#include "interface/device_selector.h"

namespace vantrel::cli {

struct HeadlessDevice {
  WindowId id = kNoWindow;
  int number = 0;            // device number, as a window would get it
  std::string windowClass;   // the window the engine stands in for
  std::string caption;       // catalogue name + " on " + port
  std::string port;
  std::unique_ptr<EngineDriver> driver;
  bool opened = false;       // its port opened at startAll()
};

class HeadlessInterface final : public SelectorHost {
 public:
  HeadlessInterface();
  ~HeadlessInterface() override;

  // Loads the interface file; problems are in the report (and messages the loader would show
  // are collected in messages()).
  LoadReport load(const std::string& path);
  // Opens every device's port and starts polling; returns one line per device that failed.
  std::vector<std::string> startAll();

  std::vector<HeadlessDevice>& devices() { return devices_; }
  const std::vector<HeadlessDevice>& devices() const { return devices_; }
  const std::vector<std::string>& messages() const { return messages_; }

  // SelectorHost
  std::vector<std::string> systemSerialPorts() override;
  void showInformation(const std::string& text) override { messages_.push_back(text); }
  int childWindowCount() override;
  std::vector<DeviceWindowInfo> deviceWindows() override;
  WindowId createDeviceWindow(const WindowRequest& request) override;
  void showWindow(WindowId) override {}
  void showF250View(WindowId, F250View) override {}
  void attachF250Switchbox(WindowId, F250Channel, int) override {}
  void clearAll() override;
  void refreshChannelTable() override {}
  SettingsMap readSettings(WindowId window) override;
  void writeSettings(WindowId window, const SettingsMap& settings) override;
  void relinkSwitchboxes(WindowId, const std::string&) override {}

 private:
  HeadlessDevice* find(WindowId id);

  std::unique_ptr<DeviceSelector> selector_;
  std::vector<HeadlessDevice> devices_;
  std::vector<std::string> messages_;
  std::vector<std::string> namedPorts_;
  WindowId nextId_ = 1;
};

}  // namespace vantrel::cli
