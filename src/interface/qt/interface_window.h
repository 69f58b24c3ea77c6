#pragma once
// The device selector window ("Device Selector"): the device palette on the left, the
// connected-devices tree on the right. It is the window layer of DeviceSelector: it turns drops
// and clicks into DeviceSelector calls and gives DeviceSelector the windows, message boxes and
// ports it asks for. Device windows it creates become child windows of the main window.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/qt/main_form_host.h"
#include "devices/framework/qt/device_window_factory.h"
#include "interface/device_selector.h"

class QLabel;
class QMdiSubWindow;
class QPushButton;

namespace vantrel {

class ConnectedDevicesView;
class DevicePalette;
class DeviceWindow;
class MainFormHost;

struct InterfaceWindowOptions {
  // The system's serial ports; empty: systemSerialPortNames().
  std::function<std::vector<std::string>()> systemPorts;
  // "comports.txt"; empty: the program folder's.
  std::string comportsPath;
  // Asks for an interface file to open (save false) or to save to; an empty answer cancels.
  // Empty: the file dialogs.
  std::function<QString(bool save)> chooseFile;
  // Whether the palette can build a window class; empty: deviceWindowExists.
  std::function<bool(const std::string&)> windowExists;
  // Load "default.int" once the start-up has finished, when the file exists.
  bool loadDefaultAtStart = true;
  // The link the "Client" and "Server" buttons join: this user's one unless a test gives its own.
  std::string linkName = "ArdisCorvellMappingConstant";
};

class TInterfaceWindow : public QWidget,
                         public MainFormChild,
                         public InterfaceFileCommands,
                         private SelectorHost {
  Q_OBJECT
 public:
  explicit TInterfaceWindow(MainFormHost& form, InterfaceWindowOptions options = {});
  ~TInterfaceWindow() override;

  DeviceSelector& selector() { return selector_; }
  DevicePalette* palette() const { return palette_; }
  ConnectedDevicesView* treeView() const { return tree_; }
  QPushButton* clientButton() const { return client_; }
  QPushButton* serverButton() const { return server_; }
  // The device window a node created, or nullptr.
  DeviceWindow* windowOfNode(NodeId node) const;
  // The frame of a device window this selector created.
  QMdiSubWindow* frameOf(const DeviceWindow* window) const;

  // A palette icon carrying `catalogueName` dropped on the node `target` (the tree's drop
  // handler, once the drop point is known to be on a node).
  void dropFromPalette(NodeId target, const QString& catalogueName);
  // A click on a node.
  void clickNode(NodeId node);
  // Loads an interface file and shows the new tree.
  void loadInterfaceFile(const QString& path);

  // MainFormChild
  void prepareFirstShow() override;
  void setTipsShown(bool on) override;
  void viewSettingsChanged() override;

  // InterfaceFileCommands
  void loadInterface() override;
  void loadDefaultInterface() override;
  void saveDefaultInterface() override;
  void saveInterface() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // SelectorHost
  std::vector<std::string> systemSerialPorts() override;
  void showInformation(const std::string& text) override;
  void showSaved(const std::string& text) override;
  int childWindowCount() override;
  std::vector<DeviceWindowInfo> deviceWindows() override;
  WindowId createDeviceWindow(const WindowRequest& request) override;
  void showWindow(WindowId window) override;
  void showF250View(WindowId window, F250View view) override;
  void attachF250Switchbox(WindowId window, F250Channel channel, int channels) override;
  void clearAll() override;
  void refreshChannelTable() override;
  SettingsMap readSettings(WindowId window) override;
  void writeSettings(WindowId window, const SettingsMap& settings) override;
  void relinkSwitchboxes(WindowId window, const std::string& windowClass) override;

  struct Created {
    QPointer<DeviceWindow> window;
    QPointer<QMdiSubWindow> frame;
    // A window that drives no instrument (the webcam window) and what the selector knows of it.
    QPointer<QWidget> plain;
    DeviceWindowInfo plainInfo;
    int designedWidth = 0;
  };

  QMdiSubWindow* ownFrame() const;
  void placeSelf();
  void placeDeviceWindow(const Created& created);
  int roomForDeviceWindows() const;
  void windowClosing(WindowId id);
  WindowId addPlainWindow(const WindowRequest& request);
  void showTree();
  // PlaceSwitchbox for a thermometer's "Add": the new box window's caption, or empty.
  std::string placeSwitchbox(const std::string& port, bool thermocouple, std::string& refusal);
  void loadDefaultAtStartup();
  QString chooseFile(bool save);

  MainFormHost& form_;
  InterfaceWindowOptions options_;
  DeviceSelector selector_;
  DevicePalette* palette_ = nullptr;
  ConnectedDevicesView* tree_ = nullptr;
  QLabel* paletteHeader_ = nullptr;
  QLabel* treeHeader_ = nullptr;
  QPushButton* client_ = nullptr;
  QPushButton* server_ = nullptr;
  std::map<WindowId, Created> windows_;
  // What the modules built on the framework add to the windows this selector creates (a
  // thermometer's "Add" on its "Boxes" page places boxes here).
  std::vector<std::unique_ptr<SelectorWindowExtension>> extensions_;
  WindowId nextWindow_ = 1;
  bool startupLoad_ = false;
};

}  // namespace vantrel
