#pragma once
// How the main window and its child windows meet, in both directions, without either including
// the other. Child windows reach the main window only through MainFormHost, which the main window
// implements. The main window asks its children through the interfaces below; a child window's
// widget implements the ones that fit it and the main window finds them with dynamic_cast, so a
// window that does not take part in a command simply does not implement it.
#include <QList>
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QWidget;

namespace vantrel {

// What a child window may ask of the main window.
class MainFormHost {
 public:
  virtual ~MainFormHost() = default;
  // The main window itself (parent of dialogs, area of screen captures).
  virtual QWidget* hostWidget() = 0;
  // The multiple-document area that holds the child windows.
  virtual QMdiArea* childArea() const = 0;
  // Adds `widget` as a child window captioned `caption`; borderless children have no frame. The
  // child is not shown; the caller shows it.
  virtual QMdiSubWindow* addChild(QWidget* widget, const QString& caption, bool borderless = false) = 0;
  // Open child windows in creation order.
  virtual QList<QMdiSubWindow*> childWindows() const = 0;
  // Height available to a full-height child.
  virtual int childClientHeight() const = 0;
  // Closes every child except "Device Selector" and "NoDevices", last to first.
  virtual void ClearAll() = 0;
  // The status panel under the tool bar.
  virtual void setStatusText(const QString& text) = 0;
  virtual QString statusText() const = 0;
  // A tool button by object name, or nullptr.
  virtual QToolButton* toolButton(const QString& objectName) const = 0;
  // The main window's caption.
  virtual QString caption() const = 0;
};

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
  // A setting of base/view_settings.h changed (View menu).
  virtual void viewSettingsChanged() {}
};

// The datalogger window ("Datalogger").
class DataloggerCommands {
 public:
  virtual ~DataloggerCommands() = default;
  virtual bool loggingRunning() const = 0;
  // A calibration test is running (not datalogging only).
  virtual bool testRunning() const { return loggingRunning(); }
  // Said before the program exits: what would be lost ("" when nothing).
  virtual QString exitNotice() const { return {}; }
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
