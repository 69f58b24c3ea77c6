#pragma once
// The main window: a maximised multiple-document frame whose children are the device selector,
// the "NoDevices" panel, the device windows, the datalogger, the data viewer and the help viewer.
// It keeps no document of its own; every command opens or brings forward a child window or
// forwards to that window. Child windows are found by caption (their window title).
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "base/qt/main_form_host.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPainter;
class QTimer;
class QToolBar;
class QToolButton;

namespace vantrel {

class NamedMarker;
class TMainForm;

// Creates one kind of child window; the main window adds it under its caption.
using ChildFactory = std::function<QWidget*(MainFormHost&)>;

class TMainForm : public QMainWindow, public MainFormHost {
  Q_OBJECT

 public:
  // Fills the text tables, loads the caption table, marks the program as running, builds the
  // menus and tool bar and starts the 200 ms start-up timer.
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // --- Child windows -----------------------------------------------------------------------
  // Adds `widget` as a child window captioned `caption` (its window title) and registers it for
  // static caption translation. Borderless children (device selector, "NoDevices", help viewer,
  // device windows) have no frame. The child is not shown; the caller shows it.
  QMdiSubWindow* addChild(QWidget* widget, const QString& caption, bool borderless = false) override;
  // Open child windows in creation order (closed ones are gone at once).
  QList<QMdiSubWindow*> childWindows() const override;
  // The first open child window with this caption, or nullptr.
  QMdiSubWindow* findChildWindow(const QString& caption) const;
  QWidget* findChildWidget(const QString& caption) const;
  // Height available to a full-height child: client height less tool bar, status panel and 4.
  int childClientHeight() const override;
  QWidget* hostWidget() override { return this; }
  QMdiArea* childArea() const override { return mdi_; }
  QString caption() const override { return windowTitle(); }

  // --- Status panel ------------------------------------------------------------------------
  void setStatusText(const QString& text) override;
  QString statusText() const override;

  // --- Windows that other modules provide ---------------------------------------------------
  // Until a factory is set, its commands do nothing and their buttons and menu items are
  // disabled. Children take part in commands through the interfaces of main_form_child.h.
  void setDeviceSelectorFactory(ChildFactory factory);  // "Device Selector", borderless
  void setDataloggerFactory(ChildFactory factory);      // "Datalogger"
  void setViewerFactory(ChildFactory factory);          // "Data Viewer"
  void setHelpFactory(ChildFactory factory);            // "HelpHTMLWindow", borderless

  // Starts the builder program. Replaceable so that tests start nothing; returns false when the
  // program could not be started.
  void setProgramStarter(std::function<bool(const QString& program)> starter);
  // Opens a document with the desktop's viewer; replaceable likewise.
  void setDocumentOpener(std::function<bool(const QString& path)> opener);

  // --- Operations other windows call --------------------------------------------------------
  // 1 interface, 2 datalogger, 3 viewer: "Open Result File" is offered only in the viewer view
  // once the viewer has been opened.
  void ShowView(int view);
  // Closes every child except "Device Selector" and "NoDevices", last to first.
  void ClearAll() override;
  // Paints the background tile over an area as large as the main window's client area.
  void TileBackground(QPainter& painter) const;
  bool tipsOn() const;

  // --- Commands (menu items and tool buttons) ------------------------------------------------
  void InterfaceCommand();
  void DataloggerCommand();
  void ViewerCommand();
  void OpenResultFileCommand();
  void ShowTipsCommand();
  // View > "Show every instrument": saves the setting and tells the children.
  void ShowEveryInstrumentCommand(bool on);
  void RunBuilderCommand();
  void HelpCommand();
  void PdfManualCommand(int part);  // 1 or 2
  void AboutCommand();
  // Asks the password once per run, then opens the translator editor modally over the datalogger
  // and the viewer.
  void TranslatorCommand();

  // The start-up timer's work: device selector, "NoDevices", translations, Datalogger and
  // Interface commands. Public so that tests need not wait for the timer.
  void StartupTimer();

  // The Window menu's choice: brings a child window to the front, active, as its own command
  // would (the device selector, datalogger, viewer and help viewer through their commands).
  void bringToFront(QMdiSubWindow* child);

  // Menu items and tool buttons by object name (tests and translation tooling).
  QAction* menuItem(const QString& objectName) const;
  QToolButton* toolButton(const QString& objectName) const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenus();
  void buildWindowMenu();
  void fillWindowMenu(class QMenu* menu);
  void buildToolBar();
  void buildStatusPanel();
  QAction* addItem(class QMenu* menu, const QString& name, const QString& caption, std::function<void()> command);
  QToolButton* addButton(const QString& name, const QString& caption, int icon, std::function<void()> command);
  void updateCommandStates();
  void showChild(QMdiSubWindow* child);
  void placeNoDevicesPanel();
  void fitFullAreaChildren();
  void forgetChild(QMdiSubWindow* child);
  template <class Hook>
  Hook* hookOf(QMdiSubWindow* child) const;
  template <class Command>
  std::function<void()> forwardTo(const QString& caption, void (Command::*command)());
  void enableCommands(const QStringList& names, bool enabled);

  QMdiArea* mdi_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QLabel* statusPanel_ = nullptr;
  QTimer* startupTimer_ = nullptr;
  QHash<QString, QAction*> items_;
  QHash<QString, QToolButton*> buttons_;
  QList<QPointer<QMdiSubWindow>> children_;
  ChildFactory deviceSelectorFactory_, dataloggerFactory_, viewerFactory_, helpFactory_;
  std::function<bool(const QString&)> startProgram_;
  std::function<bool(const QString&)> openDocument_;
  std::unique_ptr<NamedMarker> runningMarker_;
  QPixmap background_;
};

// File name of the builder program in the program folder.
inline constexpr const char* kBuilderFileName = "vantrel-builder";

}  // namespace vantrel
