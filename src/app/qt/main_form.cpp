/*
 * Implements the main window: an MDI area that holds the child windows, with menus, a tool bar and
 * a one-label status panel whose commands create the children or bring them forward. Children come
 * from factories the caller sets. addChild wraps each one in a sub-window and tracks it in
 * children_ until it closes or is destroyed. Later code finds a child by its caption and reaches
 * its command hooks by dynamic_cast on the child's widget. updateCommandStates enables each
 * command when a factory or an open window serves it, and it runs again whenever a factory is set
 * or the child list changes.
 */
#include "app/qt/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "app/qt/about_box.h"
#include "app/qt/apply_translations.h"
#include "app/qt/artwork.h"
#include "base/qt/logging_guard.h"
#include "base/qt/main_form_host.h"
#include "base/qt/message_boxes.h"
#include "app/qt/named_marker.h"
#include "app/qt/no_devices_panel.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "base/view_settings.h"
#include "translator/qt/password_dialog.h"
#include "translator/qt/password_setting.h"
#include "translator/qt/translator_window.h"

namespace vantrel {
namespace {

// These captions are also the keys used to find child windows, so a child must keep the caption
// addChild gave it.
const QString kDeviceSelector = QStringLiteral("Device Selector");
const QString kNoDevices = QStringLiteral("NoDevices");
const QString kDatalogger = QStringLiteral("Datalogger");
const QString kDataViewer = QStringLiteral("Data Viewer");
const QString kHelpWindow = QStringLiteral("HelpHTMLWindow");

// Set on a full-area child that the Interface command made narrow and sent to the back.
const char* const kParked = "vantrelParked";

// Only these three windows are refitted on resize and parked by the Interface command.
bool isFullAreaChild(const QString& caption) {
  return caption == kDatalogger || caption == kDataViewer || caption == kHelpWindow;
}

// StartupTimer can only fire once the event loop runs after the constructor has returned, so
// factories set on the new window are in place by then.
constexpr int kStartupDelayMs = 200;
constexpr int kToolButtonWidth = 129;
constexpr int kToolButtonHeight = 26;
constexpr int kStatusPanelHeight = 26;

// Tool buttons, in tool bar order.
const QString kInterfaceButton = QStringLiteral("ToolButton1");
const QString kDataloggerButton = QStringLiteral("ToolButton2");
const QString kViewerButton = QStringLiteral("ToolButton3");
const QString kClearAllButton = QStringLiteral("ToolButton4");
const QString kOpenResultButton = QStringLiteral("ToolButton5");
const QString kTipsButton = QStringLiteral("ToolButton6");

QColor windowColour() { return QColor(WindowColour.r, WindowColour.g, WindowColour.b); }

QString latin1(const std::string& text) { return QString::fromLatin1(text); }
QString localPath(const std::string& path) { return QString::fromLocal8Bit(path); }

// A child window frame that tells the main window the moment it has really closed (the child's
// own close handler may refuse), so the child list never shows a window that is on its way out.
class ChildSubWindow : public QMdiSubWindow {
 public:
  // Starts without a parent; the area adopts the frame in addSubWindow.
  ChildSubWindow(Qt::WindowFlags flags, std::function<void(QMdiSubWindow*)> onClosed)
      : QMdiSubWindow(nullptr, flags), onClosed_(std::move(onClosed)) {}

 protected:
  void closeEvent(QCloseEvent* event) override {
    QMdiSubWindow::closeEvent(event);
    // A refused close leaves the event ignored and the callback is not run.
    if (event->isAccepted() && onClosed_) onClosed_(this);
  }

 private:
  std::function<void(QMdiSubWindow*)> onClosed_;
};

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowClassName(this, QStringLiteral("TMainForm"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, windowColour());
  setPalette(pal);
  appState().ClosingFlag = false;

  // Installed before the loads that follow, so any translation failure they report reaches the
  // information box.
  InstallTranslationFailureBox();
  FillDefaults();
  LoadCaptionTable();
  reloadViewSettings();

  // Tells the builder that this program is running, for as long as the window lives.
  runningMarker_ = std::make_unique<NamedMarker>(QString::fromLatin1(kRunningMarkerName));

  const QString title = QStringLiteral("Brenlow Vantrel");
  setWindowTitle(title);
  QApplication::setApplicationDisplayName(title);
  appState().BuilderName = "Vantrel Builder";
  appState().MainTitle = title.toLatin1().toStdString();

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("ClientArea"));
  mdi_->setBackground(windowColour());
  // Resizes of the area are watched so the backdrop panel can be placed again and the full-area
  // windows refitted (see eventFilter).
  mdi_->installEventFilter(this);
  setCentralWidget(mdi_);

  buildMenus();
  buildToolBar();
  buildStatusPanel();
  background_ = backgroundTile();

  startupTimer_ = new QTimer(this);
  startupTimer_->setSingleShot(true);
  startupTimer_->setInterval(kStartupDelayMs);
  connect(startupTimer_, &QTimer::timeout, this, &TMainForm::StartupTimer);

  registerTranslatableWindow(this);
  // Fill the screen also where no window manager honours the maximised state.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  setWindowState(Qt::WindowMaximized);
  startupTimer_->start();
  appState().ViewerOpened = false;
  // ShowView dereferences the Open Result File item and button, so it may run only after
  // buildMenus and buildToolBar.
  ShowView(1);
  updateCommandStates();
}

TMainForm::~TMainForm() {
  // The base class frees the child windows after this object's members are gone; they must not
  // report back to it then.
  mdi_->removeEventFilter(this);
  for (QMdiSubWindow* child : mdi_->findChildren<QMdiSubWindow*>()) disconnect(child, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Construction.

QAction* TMainForm::addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> command) {
  auto* item = new QAction(caption, menu);
  item->setObjectName(name);
  // An empty command leaves the item unconnected, for items driven by another signal, such as
  // toggled.
  if (command) connect(item, &QAction::triggered, this, [command] { command(); });
  menu->addAction(item);
  // Kept by object name for enableCommands, ShowView and menuItem.
  items_.insert(name, item);
  return item;
}

QToolButton* TMainForm::addButton(const QString& name, const QString& caption, int icon, std::function<void()> command) {
  auto* button = new QToolButton(toolBar_);
  button->setObjectName(name);
  button->setText(caption);
  // The int is cast back to ToolIcon, so it must be one of that enum's values.
  button->setIcon(toolIcon(static_cast<ToolIcon>(icon)));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setFixedSize(kToolButtonWidth, kToolButtonHeight);
  connect(button, &QToolButton::clicked, this, [command] { command(); });
  toolBar_->addWidget(button);
  buttons_.insert(name, button);
  return button;
}

template <class Command>
std::function<void()> TMainForm::forwardTo(const QString& caption, void (Command::*command)()) {
  // The child is looked up when the command runs, not when the menu is built. With no such window,
  // or a widget that lacks the Command interface, the item does nothing.
  return [this, caption, command] {
    if (QMdiSubWindow* child = findChildWindow(caption))
      if (Command* target = hookOf<Command>(child)) (target->*command)();
  };
}

void TMainForm::buildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("File1"));
  addItem(file, "LoadInterface1", "&Load Interface", forwardTo(kDeviceSelector, &InterfaceFileCommands::loadInterface));
  addItem(file, "LoadDefaultInterface1", "Load &Default Interface",
          forwardTo(kDeviceSelector, &InterfaceFileCommands::loadDefaultInterface));
  addItem(file, "SaveAsDefaultInterface1", "Save &As Default Interface",
          forwardTo(kDeviceSelector, &InterfaceFileCommands::saveDefaultInterface));
  addItem(file, "SaveInterface1", "Sa&ve Interface", forwardTo(kDeviceSelector, &InterfaceFileCommands::saveInterface));
  addItem(file, "LoadTestSetup1", "L&oad Test Setup", forwardTo(kDatalogger, &DataloggerCommands::loadTestSetup));
  addItem(file, "LoadDefaultTestSetup1", "Load De&fault Test Setup",
          forwardTo(kDatalogger, &DataloggerCommands::loadDefaultTestSetup));
  addItem(file, "SaveasDefaultTestSetup1", "Save as Default &Test Setup",
          forwardTo(kDatalogger, &DataloggerCommands::saveDefaultTestSetup));
  addItem(file, "SaveTestSetup1", "Save T&est Setup", forwardTo(kDatalogger, &DataloggerCommands::saveTestSetup));
  addItem(file, "ClearALLDevicesfromInterface1", "&Clear ALL Devices from Interface", [this] {
    if (mayChangeDevices(this)) ClearAll();
  });
  addItem(file, "OpenResultFile1", "Open &Result File", [this] { OpenResultFileCommand(); });
  file->addSeparator();
  addItem(file, "RunBuilder1", "Run &Builder", [this] { RunBuilderCommand(); })
      ->setText(QStringLiteral("Run ") + latin1(appState().BuilderName));
  file->addSeparator();
  addItem(file, "Exit1", "E&xit", [this] { close(); });

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View1"));
  addItem(view, "Interface1", "&Interface", [this] { InterfaceCommand(); });
  addItem(view, "Datalogger1", "&Datalogger", [this] { DataloggerCommand(); });
  addItem(view, "Viewer1", "&Viewer", [this] { ViewerCommand(); });
  view->addSeparator();
  QAction* every = addItem(view, "ShowEveryInstrument1", "Show &every instrument", nullptr);
  every->setCheckable(true);
  every->setChecked(viewSettings().showEveryInstrument);
  // Connected to toggled rather than triggered, so the handler receives the new checked state.
  connect(every, &QAction::toggled, this, [this](bool on) { ShowEveryInstrumentCommand(on); });

  buildWindowMenu();

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  // Built from the window title, which the constructor sets before buildMenus runs.
  addItem(help, "HelpItem1", windowTitle() + QStringLiteral(" Help"), [this] { HelpCommand(); });
  addItem(help, "ViewPDFManualPart11", "View PDF Manual Part 1", [this] { PdfManualCommand(1); });
  addItem(help, "ViewPDFManualPart21", "View PDF Manual Part 2", [this] { PdfManualCommand(2); });
  addItem(help, "About1", QStringLiteral("About ") + windowTitle(), [this] { AboutCommand(); });
  // The translator is for whoever localises an installation: its item stays out of sight and
  // Ctrl+Shift+T reaches it.
  QAction* translator = addItem(help, "Translator1", "&Translator", [this] { TranslatorCommand(); });
  translator->setVisible(false);
  auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")), this);
  connect(shortcut, &QShortcut::activated, this, [this] { TranslatorCommand(); });
}

// Every child window, by caption, the active one checked: a window that others cover (a link
// window behind the device selector, a device window behind the datalogger) is one click away.
// The list is made each time the menu opens, so it never names a closed window.
void TMainForm::buildWindowMenu() {
  QMenu* windows = menuBar()->addMenu(QStringLiteral("&Window"));
  windows->setObjectName(QStringLiteral("Window1"));
  connect(windows, &QMenu::aboutToShow, this, [this, windows] { fillWindowMenu(windows); });
  // Filled once here as well, so the menu already has items before it first opens.
  fillWindowMenu(windows);
}

void TMainForm::fillWindowMenu(QMenu* menu) {
  menu->clear();
  const QMdiSubWindow* active = mdi_->activeSubWindow();
  int number = 0;
  // Taken from children_, which drops a window at its accepted close, while subWindowList keeps
  // listing it until it is deleted.
  const QList<QMdiSubWindow*> open = childWindows();
  for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    // The panel behind the device windows is a backdrop, not a window to work in; a closed
    // window waits in the area's list until it is deleted.
    if (child->windowTitle() == kNoDevices || !open.contains(child)) continue;
    ++number;
    const QString caption = child->windowTitle();
    // Access keys 1 to 9, as the desktop's own window lists give them; "&" in a caption is text.
    QString text = QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Example: a third listed window captioned "Data & Results" reads "&3 Data && Results". The
    // tenth window and later ones get no number.
    if (number <= 9) text = QStringLiteral("&%1 ").arg(number) + text;
    // Unnamed: a window's caption is no text of the program's to translate.
    QAction* item = menu->addAction(text);
    item->setData(caption);
    item->setCheckable(true);
    item->setChecked(child == active);
    // Guarded, because the window may be deleted between building the menu and choosing the item.
    QPointer<QMdiSubWindow> target(child);
    connect(item, &QAction::triggered, this, [this, target] {
      if (target) bringToFront(target);
    });
  }
  if (number == 0) menu->addAction(QStringLiteral("(no windows)"))->setEnabled(false);
}

void TMainForm::bringToFront(QMdiSubWindow* child) {
  // The main windows come forward through their commands, which also leave their views as the
  // tool bar does.
  const QString caption = child->windowTitle();
  if (caption == kDeviceSelector) return InterfaceCommand();
  if (caption == kDatalogger) return DataloggerCommand();
  if (caption == kDataViewer) return ViewerCommand();
  if (caption == kHelpWindow) return HelpCommand();
  // Other windows, such as device or link windows, are restored if minimised or hidden, then
  // raised and focused.
  if (child->isMinimized() || child->isHidden()) child->showNormal();
  showChild(child);
  if (QWidget* widget = child->widget()) widget->setFocus(Qt::OtherFocusReason);
}

void TMainForm::buildToolBar() {
  toolBar_ = addToolBar(QStringLiteral("Commands"));
  toolBar_->setObjectName(QStringLiteral("ToolBar1"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  addButton(kInterfaceButton, "Interface", int(ToolIcon::Interface), [this] {
    // The Interface and Datalogger buttons clear the status text that ViewerCommand sets to the
    // viewer's caption.
    setStatusText({});
    InterfaceCommand();
  });
  addButton(kDataloggerButton, "Datalogger", int(ToolIcon::Datalogger), [this] {
    setStatusText({});
    DataloggerCommand();
  });
  addButton(kViewerButton, "Viewer", int(ToolIcon::Viewer), [this] { ViewerCommand(); });
  addButton(kClearAllButton, "Clear All", int(ToolIcon::ClearAll), [this] {
    if (mayChangeDevices(this)) ClearAll();
  });
  addButton(kOpenResultButton, "Open Result File", int(ToolIcon::OpenResultFile), [this] { OpenResultFileCommand(); });
  addButton(kTipsButton, "Show Tips", int(ToolIcon::ShowTips), [this] { ShowTipsCommand(); });
}

void TMainForm::buildStatusPanel() {
  statusBar()->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->setFixedHeight(kStatusPanelHeight);
  statusBar()->setSizeGripEnabled(false);
  statusPanel_ = new QLabel(statusBar());
  statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
  // A stretch factor of 1 lets the label take the full width of the status bar.
  statusBar()->addWidget(statusPanel_, 1);
}

// ---------------------------------------------------------------------------------------------
// Child windows.

QMdiSubWindow* TMainForm::addChild(QWidget* widget, const QString& caption, bool borderless) {
  // Borderless children, such as the device selector, the backdrop panel and the help viewer, get
  // no frame. All others get the default frame.
  auto* child = new ChildSubWindow(borderless ? Qt::FramelessWindowHint : Qt::WindowFlags(),
                                   [this](QMdiSubWindow* closed) { forgetChild(closed); });
  // Deleted on close, so its QPointer in children_ turns null and its destroyed signal fires.
  child->setAttribute(Qt::WA_DeleteOnClose);
  widget->setWindowTitle(caption);
  child->setWidget(widget);
  child->setWindowTitle(caption);
  if (borderless) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, windowColour());
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
  }
  mdi_->addSubWindow(child);
  // A second route to forgetChild, so a child deleted without a close event is still forgotten. A
  // repeat call for the same child finds nothing and changes nothing.
  connect(child, &QObject::destroyed, this, [this, child] { forgetChild(child); });
  // A window minimised or restored changes the room the full-area windows have; the area places
  // a minimised window once the change is done.
  connect(child, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    if ((before & Qt::WindowMinimized) != (now & Qt::WindowMinimized))
      QTimer::singleShot(0, this, [this] { fitFullAreaChildren(); });
  });
  children_.append(child);
  // Registered so that later ApplyTranslations calls rename this widget's captions.
  registerTranslatableWindow(widget);
  updateCommandStates();
  return child;
}

void TMainForm::forgetChild(QMdiSubWindow* child) {
  const auto before = children_.size();
  // Also drops any entry whose window is already gone.
  children_.removeIf([child](const QPointer<QMdiSubWindow>& p) { return p.isNull() || p.data() == child; });
  // Commands are re-evaluated only when the list actually shrank.
  if (children_.size() != before) updateCommandStates();
}

QList<QMdiSubWindow*> TMainForm::childWindows() const {
  QList<QMdiSubWindow*> out;
  for (const auto& p : children_)
    if (p) out.append(p.data());
  return out;
}

QMdiSubWindow* TMainForm::findChildWindow(const QString& caption) const {
  for (QMdiSubWindow* child : childWindows())
    if (child->windowTitle() == caption) return child;
  return nullptr;
}

QWidget* TMainForm::findChildWidget(const QString& caption) const {
  QMdiSubWindow* child = findChildWindow(caption);
  return child ? child->widget() : nullptr;
}

template <class Hook>
Hook* TMainForm::hookOf(QMdiSubWindow* child) const {
  // Null when there is no child, or when its widget does not implement Hook.
  return child ? dynamic_cast<Hook*>(child->widget()) : nullptr;
}

// The central area is exactly the client height less the tool bar and the status panel, and less
// the strip of minimised windows along its bottom: a full-area window never lies under them (a
// minimised link receiver would cover the datalogger's Start and Pause).
int TMainForm::childClientHeight() const {
  int bottom = mdi_->height() - 4;
  // Example: an area 600 high gives 596, and a visible minimised window at y 570 lowers that to
  // 570.
  for (QMdiSubWindow* child : childWindows())
    if (child->isVisible() && child->isMinimized()) bottom = std::min(bottom, child->y());
  return std::max(0, bottom);
}

void TMainForm::showChild(QMdiSubWindow* child) {
  // Back from the Interface command's strip: the whole area again.
  if (child->property(kParked).toBool())
    child->setGeometry(0, 0, mdi_->width(), childClientHeight());
  child->setProperty(kParked, false);
  child->show();
  child->raise();
  mdi_->setActiveSubWindow(child);
}

void TMainForm::placeNoDevicesPanel() {
  QMdiSubWindow* panel = findChildWindow(kNoDevices);
  if (!panel) return;
  const QMdiSubWindow* selector = findChildWindow(kDeviceSelector);
  // Example: a selector at x 0 that is 300 wide, in a viewport 1000 wide, gives left 301 and width
  // 699. The width never drops below 100, and without a selector the panel starts at 0.
  const int left = selector ? selector->x() + selector->width() + 1 : 0;
  const int width = std::max(mdi_->viewport()->width() - left, 100);
  panel->setGeometry(left, 0, width, childClientHeight());
}

// The datalogger, the viewer and the help viewer fill the area while in use: when the main
// window changes size they follow it, so none stays a narrow strip over the others' controls.
// One parked by the Interface command stays parked at the back until its command shows it.
void TMainForm::fitFullAreaChildren() {
  for (QMdiSubWindow* child : childWindows())
    if (isFullAreaChild(child->windowTitle()) && !child->property(kParked).toBool())
      child->setGeometry(0, 0, mdi_->width(), childClientHeight());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mdi_ && event->type() == QEvent::Resize) {
    placeNoDevicesPanel();
    fitFullAreaChildren();
  }
  // The event is always passed on and never consumed.
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Status panel, factories, command states.

void TMainForm::setStatusText(const QString& text) { statusPanel_->setText(text); }
QString TMainForm::statusText() const { return statusPanel_->text(); }

// Each setter re-evaluates the commands, because a factory alone is enough to enable its command.
void TMainForm::setDeviceSelectorFactory(ChildFactory factory) {
  deviceSelectorFactory_ = std::move(factory);
  updateCommandStates();
}
void TMainForm::setDataloggerFactory(ChildFactory factory) {
  dataloggerFactory_ = std::move(factory);
  updateCommandStates();
}
void TMainForm::setViewerFactory(ChildFactory factory) {
  viewerFactory_ = std::move(factory);
  updateCommandStates();
}
void TMainForm::setHelpFactory(ChildFactory factory) {
  helpFactory_ = std::move(factory);
  updateCommandStates();
}

// Without a starter RunBuilderCommand uses QProcess::startDetached, and without an opener
// PdfManualCommand uses QDesktopServices::openUrl.
void TMainForm::setProgramStarter(std::function<bool(const QString&)> starter) { startProgram_ = std::move(starter); }
void TMainForm::setDocumentOpener(std::function<bool(const QString&)> opener) { openDocument_ = std::move(opener); }

void TMainForm::enableCommands(const QStringList& names, bool enabled) {
  for (const QString& name : names) {
    // Names missing from a map are skipped, so one list can mix menu item names and tool button
    // names.
    if (QAction* item = items_.value(name)) item->setEnabled(enabled);
    if (QToolButton* button = buttons_.value(name)) button->setEnabled(enabled);
  }
}

// A command whose window nobody provides yet is offered disabled rather than doing nothing.
void TMainForm::updateCommandStates() {
  // The interface, datalogger, viewer and help commands work with either a factory or an already
  // open window. The test setup and PDF manual items need an open datalogger. Example: with no
  // datalogger factory and none open, the Datalogger button and menu item are disabled.
  const bool selector = deviceSelectorFactory_ || findChildWindow(kDeviceSelector);
  const bool dataloggerOpen = findChildWindow(kDatalogger) != nullptr;
  enableCommands({kInterfaceButton, "Interface1", "LoadInterface1", "LoadDefaultInterface1", "SaveAsDefaultInterface1",
              "SaveInterface1"},
             selector);
  enableCommands({kDataloggerButton, "Datalogger1"}, dataloggerFactory_ || dataloggerOpen);
  enableCommands({"LoadTestSetup1", "LoadDefaultTestSetup1", "SaveasDefaultTestSetup1", "SaveTestSetup1",
              "ViewPDFManualPart11", "ViewPDFManualPart21"},
             dataloggerOpen);
  enableCommands({kViewerButton, "Viewer1"}, viewerFactory_ || findChildWindow(kDataViewer));
  enableCommands({"HelpItem1"}, helpFactory_ || findChildWindow(kHelpWindow));
}

QAction* TMainForm::menuItem(const QString& objectName) const { return items_.value(objectName); }
QToolButton* TMainForm::toolButton(const QString& objectName) const { return buttons_.value(objectName); }

// ---------------------------------------------------------------------------------------------
// Operations.

void TMainForm::ShowView(int view) {
  // Only view 3, after the viewer has been opened at least once, offers Open Result File; views 1
  // and 2 withdraw it.
  const bool offer = view == 3 && appState().ViewerOpened;
  // Withdrawn by disabling, never by hiding: the File menu keeps every item in its place in every
  // view, so a click where "Exit" was never runs another command.
  items_.value(QStringLiteral("OpenResultFile1"))->setEnabled(offer);
  buttons_.value(kOpenResultButton)->setEnabled(offer);
}

void TMainForm::ClearAll() {
  const QList<QMdiSubWindow*> children = childWindows();
  // Children close newest first. The device selector and the backdrop panel stay, and so does any
  // child that refuses to close.
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    const QString caption = (*it)->windowTitle();
    if (caption != kDeviceSelector && caption != kNoDevices) (*it)->close();
  }
}

void TMainForm::TileBackground(QPainter& painter) const {
  const int w = background_.width(), h = background_.height();
  const QRect client = rect();
  // Tiles from the top left. Example: a client 50 wide gets tiles at x 0, 24 and 48, and the last
  // one overhangs the edge.
  for (int y = 0; y < client.height(); y += h)
    for (int x = 0; x < client.width(); x += w) painter.drawPixmap(x, y, background_);
}

bool TMainForm::tipsOn() const { return appState().TipsOn; }

// ---------------------------------------------------------------------------------------------
// Commands.

void TMainForm::InterfaceCommand() {
  // Each datalogger hook that reports a running test brings one warning, and the view changes
  // anyway.
  for (QMdiSubWindow* child : childWindows())
    // Only a calibration test is spoiled by a change of channels; datalogging just goes on.
    if (auto* logger = hookOf<DataloggerCommands>(child); logger && logger->testRunning())
      messageBoxes().warning(this, latin1(Message(MessageId::TestRunningChannelsWarning)));
  ShowView(1);
  for (QMdiSubWindow* child : childWindows()) {
    const QString caption = child->windowTitle();
    if (isFullAreaChild(caption)) {
      // A parked window keeps its height, shrinks to 50 pixels wide and goes to the back.
      // showChild restores the full area when its command brings it forward.
      child->resize(50, child->height());
      child->lower();
      child->setProperty(kParked, true);
    }
  }
  if (QMdiSubWindow* selector = findChildWindow(kDeviceSelector)) showChild(selector);
}

void TMainForm::DataloggerCommand() {
  ShowView(2);
  if (QMdiSubWindow* existing = findChildWindow(kDatalogger)) {
    // An existing datalogger refreshes its channel table before it is shown again.
    if (auto* logger = hookOf<DataloggerCommands>(existing)) logger->RefreshChannelTable();
    showChild(existing);
    if (auto* child = hookOf<MainFormChild>(existing)) child->showHandler();
    return;
  }
  if (!dataloggerFactory_) return;
  QWidget* widget = dataloggerFactory_(*this);
  if (!widget) return;
  QMdiSubWindow* created = addChild(widget, kDatalogger);
  // Runs after addChild has registered the widget, so the new window's captions are translated
  // before it first shows.
  ApplyTranslations();
  if (auto* child = hookOf<MainFormChild>(created)) child->prepareFirstShow();
  if (auto* logger = hookOf<DataloggerCommands>(created)) logger->RefreshChannelTable();
  showChild(created);
}

void TMainForm::ViewerCommand() {
  // The status panel names the viewer until the Interface or Datalogger button clears it.
  setStatusText(kDataViewer);
  if (QMdiSubWindow* existing = findChildWindow(kDataViewer)) {
    showChild(existing);
    if (auto* child = hookOf<MainFormChild>(existing)) child->showHandler();
    ShowView(3);
    return;
  }
  if (!viewerFactory_) return;
  QWidget* widget = viewerFactory_(*this);
  if (!widget) return;
  QMdiSubWindow* created = addChild(widget, kDataViewer);
  ApplyTranslations();
  if (auto* child = hookOf<MainFormChild>(created)) child->prepareFirstShow();
  // Set before ShowView(3) so that call offers Open Result File. Nothing later in this window
  // resets it.
  appState().ViewerOpened = true;
  ShowView(3);
  showChild(created);
}

void TMainForm::OpenResultFileCommand() {
  for (QMdiSubWindow* child : childWindows())
    if (child->windowTitle() == kDataViewer)
      if (auto* viewer = hookOf<ViewerCommands>(child)) viewer->openResultFile();
}

void TMainForm::ShowTipsCommand() {
  QToolButton* button = buttons_.value(kTipsButton);
  // The button alternates between Caption(4) and Caption(3), and tips are on while it shows
  // Caption(3). Example: after StartupTimer it shows Caption(4), and one click switches it to
  // Caption(3) and turns tips on, provided the two captions differ.
  const QString show = latin1(Caption(4));
  button->setText(button->text() != show ? show : latin1(Caption(3)));
  appState().TipsOn = button->text() != show;
  // Every child that has the hook receives the new state.
  for (QMdiSubWindow* child : childWindows())
    if (auto* hooks = hookOf<MainFormChild>(child)) hooks->setTipsShown(appState().TipsOn);
}

void TMainForm::ShowEveryInstrumentCommand(bool on) {
  ViewSettings settings = viewSettings();
  settings.showEveryInstrument = on;
  std::string error;
  // A failed save is reported but not undone; the new setting is still applied to the children.
  if (!saveViewSettings(settings, &error))
    messageBoxes().warning(this, QStringLiteral("The setting holds until the program closes: ") +
                                     QString::fromLocal8Bit(error.c_str()));
  if (QAction* item = items_.value(QStringLiteral("ShowEveryInstrument1")); item && item->isChecked() != on) {
    // Blocked so that re-checking the item does not emit toggled and run this command again.
    const QSignalBlocker quiet(item);
    item->setChecked(on);
  }
  for (QMdiSubWindow* child : childWindows())
    if (auto* hooks = hookOf<MainFormChild>(child)) hooks->viewSettingsChanged();
}

void TMainForm::RunBuilderCommand() {
  const QString name = latin1(appState().BuilderName);
  // Only the builder's own marker counts as it already running; in that case nothing is started.
  if (NamedMarker::exists(QString::fromLatin1(kBuilderMarkerName))) {
    messageBoxes().information(this, name + QStringLiteral(" is already running."));
    return;
  }
  const QString path = localPath(programFolder()) + QString::fromLatin1(kBuilderFileName);
  const QFileInfo program(path);
  // The path is the program folder followed by the builder's file name. A missing or
  // non-executable file is reported together with that path.
  if (!program.isFile() || !program.isExecutable()) {
    messageBoxes().information(this, name + QStringLiteral(" cannot be started: the program \"") + path +
                                         QStringLiteral("\" is not installed."));
    return;
  }
  const bool started = startProgram_ ? startProgram_(path) : QProcess::startDetached(path, {});
  if (!started) messageBoxes().information(this, name + QStringLiteral(" could not be started."));
}

void TMainForm::HelpCommand() {
  if (QMdiSubWindow* existing = findChildWindow(kHelpWindow)) {
    showChild(existing);
    if (auto* child = hookOf<MainFormChild>(existing)) child->showHandler();
    return;
  }
  if (!helpFactory_) return;
  QWidget* widget = helpFactory_(*this);
  if (!widget) return;
  // The help viewer is borderless and, unlike the datalogger and the viewer, gets no
  // ApplyTranslations call here.
  QMdiSubWindow* created = addChild(widget, kHelpWindow, true);
  if (auto* child = hookOf<MainFormChild>(created)) child->prepareFirstShow();
  showChild(created);
}

void TMainForm::PdfManualCommand(int part) {
  // Does nothing without a datalogger, which matches updateCommandStates disabling these items in
  // that case.
  if (!findChildWindow(kDatalogger)) return;
  // Part 1 opens the interface manual, and any other part number opens the builder manual.
  const QString path = localPath(programFolder()) + QStringLiteral("PDFHandbooks/") +
                       (part == 1 ? QStringLiteral("VantrelInterface.pdf") : QStringLiteral("VantrelBuilder.pdf"));
  const auto open = [this](const QString& p) {
    return openDocument_ ? openDocument_(p) : QDesktopServices::openUrl(QUrl::fromLocalFile(p));
  };
  // A missing file and a failed open give the same message.
  if (!QFileInfo(path).isFile() || !open(path)) messageBoxes().information(this, QStringLiteral("Cannot Locate Manual."));
}

void TMainForm::TranslatorCommand() {
  if (!passwordAccepted()) {
    TPasswordDialog password(this);
    // Checked again after the dialog, so an accepted dialog without an accepted password still
    // stops here.
    if (password.exec() != QDialog::Accepted || !passwordAccepted()) return;
  }
  // The datalogger's and the viewer's captions are listed too, so both exist first.
  DataloggerCommand();
  ViewerCommand();
  TTranslatorWindow translator(this);
  translator.exec();
}

void TMainForm::AboutCommand() {
  // Owned here, so the box is freed when the modal dialog returns.
  std::unique_ptr<QDialog> box(createAboutBox(this));
  box->adjustSize();
  // Centred on the screen's available area. Example: a centre of (960, 540) and a 300 by 120 box
  // give a top left of (810, 480).
  if (const QScreen* screen = this->screen())
    box->move(screen->availableGeometry().center() - QPoint(box->width() / 2, box->height() / 2));
  box->exec();
}

// ---------------------------------------------------------------------------------------------
// Start-up and exit.

void TMainForm::StartupTimer() {
  startupTimer_->stop();
  QMdiSubWindow* selector = findChildWindow(kDeviceSelector);
  // The device selector is made only when none exists and a factory is set. If the factory returns
  // null, the selector stays absent.
  if (!selector && deviceSelectorFactory_) {
    if (QWidget* widget = deviceSelectorFactory_(*this)) {
      selector = addChild(widget, kDeviceSelector, true);
      if (auto* child = hookOf<MainFormChild>(selector)) child->prepareFirstShow();
    }
  }
  if (selector) selector->show();
  if (!findChildWindow(kNoDevices)) {
    // The borderless backdrop panel, placed to the right of the selector and reaching down to the
    // minimised-window strip.
    QMdiSubWindow* panel = addChild(new NoDevicesPanel, kNoDevices, true);
    placeNoDevicesPanel();
    panel->show();
  }
  ApplyTranslations();
  // The tips button starts on Caption(4), the caption that ShowTipsCommand treats as tips off.
  buttons_.value(kTipsButton)->setText(latin1(Caption(4)));
  // The datalogger is created and then parked by InterfaceCommand, so the program starts on the
  // interface view with the datalogger behind it.
  DataloggerCommand();
  InterfaceCommand();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A test point being measured is not recorded: the question says so first.
  QString question = latin1(Message(MessageId::ExitQuestion));
  // Each datalogger's exit notice is placed before the question, separated by a blank line.
  for (QMdiSubWindow* child : childWindows())
    if (auto* logger = hookOf<DataloggerCommands>(child))
      if (const QString notice = logger->exitNotice(); !notice.isEmpty()) question = notice + "\r\n\r\n" + question;
  if (!messageBoxes().confirm(this, question)) {
    event->ignore();
    return;
  }
  // Set only after the user confirms, and before any child is closed.
  appState().ClosingFlag = true;
  // Device windows, the viewer and the help viewer go first: while they close they may still
  // hand readings to the datalogger, which therefore closes last.
  const QList<QMdiSubWindow*> children = childWindows();
  // The other children close newest first.
  for (auto it = children.crbegin(); it != children.crend(); ++it)
    if ((*it)->windowTitle() != kDatalogger) (*it)->close();
  for (QMdiSubWindow* child : childWindows())
    if (child->windowTitle() == kDatalogger) child->close();
  // The main window closes even if a child refused to close.
  event->accept();
}

}  // namespace vantrel
