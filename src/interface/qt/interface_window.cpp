#include "interface/qt/interface_window.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "base/qt/balloon_tips.h"
#include "base/qt/logging_guard.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/view_settings.h"
#include "base/text_tables.h"
#include "devices/framework/setting_table.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/qt/device_window_factory.h"
#include "interface/qt/connected_devices_view.h"
#include "interface/qt/device_palette.h"
#include "interface/qt/system_ports.h"
#include "link/qt/link_commands.h"

namespace vantrel {
namespace {

// The device selector leaves this much of the main window's width to the device windows.
constexpr int kRoomForDeviceWindows = 470;  // a device window at the desktop's font
const char* const kFrameClosing = "vantrelFrameClosing";
const char* const kDefaultInterface = "default.int";

QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string latin1(const QString& text) { return text.toLatin1().toStdString(); }
std::string localPath(const QString& path) { return path.toLocal8Bit().toStdString(); }
QString fromLocal(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }

QColor rgb(Rgb c) { return QColor(c.r, c.g, c.b); }

// Tabs that carry the palette's general tip, and the one that carries the video tip.
const QStringList kPaletteTipTabs = {"ASL", "Brenlow", "Anville", "Labfacility", "Rotronic", "Fluke Calibration"};
const QString kVideoTipTab = QStringLiteral("Webcam");
const char* const kEveryInstrumentTip =
    "Not every maker's instruments are shown at first: View > Show every instrument shows them all.";

QLabel* panelHeader(const QString& text, const QString& name, QWidget* parent) {
  auto* header = new QLabel(text, parent);
  header->setObjectName(name);
  header->setAlignment(Qt::AlignCenter);
  header->setAutoFillBackground(true);
  QPalette pal = header->palette();
  pal.setColor(QPalette::Window, rgb(PanelColour));
  header->setPalette(pal);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setMinimumHeight(24);
  setComponentClassName(header, QStringLiteral("TPanel"));
  return header;
}

}  // namespace

TInterfaceWindow::TInterfaceWindow(MainFormHost& form, InterfaceWindowOptions options)
    : form_(form),
      options_(std::move(options)),
      selector_(*this, options_.comportsPath.empty() ? readPath("comports.txt") : options_.comportsPath),
      extensions_(createSelectorWindowExtensions(
          {[this] { return selector_.ports(); },
           [this](const std::string& port, bool thermocouple, std::string& refusal) {
             return placeSwitchbox(port, thermocouple, refusal);
           }})) {
  setObjectName(QStringLiteral("InterfaceWindow"));
  setWindowClassName(this, QStringLiteral("TInterfaceWindow"));
  if (!options_.windowExists) options_.windowExists = [](const std::string& c) { return deviceWindowExists(c); };
  if (!options_.systemPorts) options_.systemPorts = systemSerialPortNames;

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(4);

  auto* paletteSide = new QVBoxLayout;
  paletteHeader_ = panelHeader(QStringLiteral("Device Palette"), QStringLiteral("PaletteHeader"), this);
  palette_ = new DevicePalette(options_.windowExists, this, viewSettings().showEveryInstrument);
  paletteSide->addWidget(paletteHeader_);
  paletteSide->addWidget(palette_, 1);
  // Palette and tree share the room alike: a narrow selector still shows which port and device
  // each node is.
  layout->addLayout(paletteSide, 1);

  auto* treeSide = new QVBoxLayout;
  treeHeader_ = panelHeader(QStringLiteral("Connected Devices"), QStringLiteral("TreeHeader"), this);
  tree_ = new ConnectedDevicesView(selector_.tree(), this);
  auto* linkButtons = new QHBoxLayout;
  client_ = new QPushButton(QStringLiteral("Client"), this);
  client_->setObjectName(QStringLiteral("ClientButton"));
  server_ = new QPushButton(QStringLiteral("Server"), this);
  server_->setObjectName(QStringLiteral("ServerButton"));
  linkButtons->addWidget(client_);
  linkButtons->addWidget(server_);
  linkButtons->addStretch(1);
  // The link between running copies is a calibration-service feature; its buttons appear only
  // in that mode, decided once here.
  client_->setVisible(appState().CalibrationServiceMode);
  server_->setVisible(appState().CalibrationServiceMode);
  treeSide->addWidget(treeHeader_);
  treeSide->addWidget(tree_, 1);
  treeSide->addLayout(linkButtons);
  layout->addLayout(treeSide, 1);

  connect(palette_, &DevicePalette::hovered, this, [this](const QString& hint) {
    form_.setStatusText(QString());
    if (!hint.isEmpty()) form_.setStatusText(hint);
  });
  connect(palette_, &DevicePalette::dragStarting, this,
          [this](const QString& name) { selector_.DraggedDeviceName = latin1(name); });
  connect(tree_, &ConnectedDevicesView::paletteDropped, this, &TInterfaceWindow::dropFromPalette);
  connect(tree_, &ConnectedDevicesView::nodeClicked, this, &TInterfaceWindow::clickNode);
  connect(tree_, &ConnectedDevicesView::hovered, this, [this] { form_.setStatusText(latin1(Caption(5))); });
  connect(client_, &QPushButton::clicked, this, [this] {
    ShowLinkReceiver(form_, palette_->tabs()->width() + 4, LinkKeys::forUser(options_.linkName));
  });
  connect(server_, &QPushButton::clicked, this, [this] {
    ShowLinkTransmitter(form_, palette_->tabs()->width() + 4, LinkKeys::forUser(options_.linkName));
  });

  selector_.BuildPortList();
}

TInterfaceWindow::~TInterfaceWindow() { selector_.tree().setObserver(nullptr); }

// ---------------------------------------------------------------------------------------------
// Placement.

QMdiSubWindow* TInterfaceWindow::ownFrame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// The device windows' room: the designed room, or more when a device window cannot be as narrow.
int TInterfaceWindow::roomForDeviceWindows() const {
  int room = kRoomForDeviceWindows;
  for (const auto& [id, created] : windows_)
    if (created.frame) room = std::max(room, created.frame->minimumSizeHint().width() + 1);
  return room;
}

// Left 0, top 0, all the main window's width but the device windows' room, full child height;
// the device windows follow beside it, so that a smaller main window never leaves them out of
// sight behind the "NoDevices" panel.
void TInterfaceWindow::placeSelf() {
  QMdiSubWindow* frame = ownFrame();
  if (!frame || !frame->mdiArea()) return;
  const int width = std::max(frame->mdiArea()->width() - roomForDeviceWindows(), 200);
  frame->setGeometry(0, 0, width, form_.childClientHeight());
  for (const auto& [id, created] : windows_) placeDeviceWindow(created);
}

// Beside the device selector, from the top, full child height, across the whole room: the
// windows lie stacked exactly on one another, so none peeks out from under the one in front.
void TInterfaceWindow::placeDeviceWindow(const Created& created) {
  QMdiSubWindow* frame = created.frame;
  if (!frame) return;
  const QMdiSubWindow* own = ownFrame();
  const int left = own ? own->width() + 1 : 0;
  // The area itself: while it is being resized its viewport may still have the old size.
  const int room = frame->mdiArea() ? frame->mdiArea()->width() - left : created.designedWidth;
  frame->setGeometry(left, 0, std::max(room, frame->minimumSizeHint().width()), form_.childClientHeight());
}

void TInterfaceWindow::prepareFirstShow() {
  placeSelf();
  // Follow the main window's size. Installed after the main window's own filter, this one runs
  // first, so the "NoDevices" panel is placed beside the new width.
  if (QMdiSubWindow* frame = ownFrame(); frame && frame->mdiArea()) frame->mdiArea()->installEventFilter(this);
  setTipsShown(appState().TipsOn);
  // The default interface comes after the rest of the start-up, so that its device windows are
  // numbered after the windows the start-up creates and lie above them.
  if (options_.loadDefaultAtStart) QTimer::singleShot(0, this, &TInterfaceWindow::loadDefaultAtStartup);
}

bool TInterfaceWindow::eventFilter(QObject* watched, QEvent* event) {
  QMdiSubWindow* frame = ownFrame();
  if (frame && watched == frame->mdiArea() && event->type() == QEvent::Resize) placeSelf();
  if (event->type() == QEvent::Close)
    if (auto* closing = qobject_cast<QMdiSubWindow*>(watched)) closing->setProperty(kFrameClosing, true);
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Tree events.

void TInterfaceWindow::showTree() { tree_->showSelected(selector_.selected()); }

void TInterfaceWindow::dropFromPalette(NodeId target, const QString& catalogueName) {
  selector_.DraggedDeviceName = latin1(catalogueName);
  selector_.drop(target);
  showTree();
}

void TInterfaceWindow::clickNode(NodeId node) {
  selector_.select(node);
  showTree();
}

DeviceWindow* TInterfaceWindow::windowOfNode(NodeId node) const {
  const TreeNode* n = selector_.tree().node(node);
  if (!n) return nullptr;
  auto it = windows_.find(n->window);
  return it == windows_.end() ? nullptr : it->second.window.data();
}

QMdiSubWindow* TInterfaceWindow::frameOf(const DeviceWindow* window) const {
  for (const auto& [id, created] : windows_)
    if (created.window == window) return created.frame;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Tips.

void TInterfaceWindow::setTipsShown(bool on) {
  if (!on) return RemoveBalloonTips(this);
  BalloonTips& tips = CreateBalloonTips(this);
  const std::string title = "Information";
  // Instruments of the makers' tabs kept out of sight are one menu item away.
  const std::string paletteTip = BalloonTip(0) + "\r\n\r\n" + kEveryInstrumentTip;
  QTabWidget* tabs = palette_->tabs();
  for (int i = 0; i < tabs->count(); ++i) {
    const QString caption = tabs->tabText(i);
    if (kPaletteTipTabs.contains(caption)) tips.AddBalloonTip(tabs, i, kInformationIcon, title, paletteTip);
    else if (caption == kVideoTipTab) tips.AddBalloonTip(tabs, i, kInformationIcon, title, BalloonTip(1));
  }
  tips.AddBalloonTip(tree_, kInformationIcon, title, BalloonTip(2));
}

void TInterfaceWindow::viewSettingsChanged() {
  palette_->setShowEveryInstrument(viewSettings().showEveryInstrument);
  // The balloon tips hang on the tabs, which were built again.
  if (appState().TipsOn) {
    RemoveBalloonTips(this);
    setTipsShown(true);
  }
}

// ---------------------------------------------------------------------------------------------
// Interface file commands.

QString TInterfaceWindow::chooseFile(bool save) {
  if (options_.chooseFile) return options_.chooseFile(save);
  QFileDialog dialog(this, save ? QStringLiteral("Save Interface File") : QStringLiteral("Open Interface File"),
                     fromLocal(programFolder()));
  dialog.setNameFilter(QStringLiteral("Tevra Interface File (*.int)"));
  dialog.setDefaultSuffix(QStringLiteral("int"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

void TInterfaceWindow::loadInterfaceFile(const QString& path) {
  if (!mayChangeDevices(this)) return;
  selector_.LoadInterface(localPath(path));
  showTree();
}

void TInterfaceWindow::loadInterface() {
  const QString path = chooseFile(false);
  if (!path.isEmpty()) loadInterfaceFile(path);
}

void TInterfaceWindow::saveInterface() {
  const QString path = chooseFile(true);
  if (!path.isEmpty()) selector_.SaveInterface(localPath(path));
}

void TInterfaceWindow::loadDefaultInterface() {
  const std::string path = readPath(kDefaultInterface);
  if (QFileInfo::exists(fromLocal(path))) loadInterfaceFile(fromLocal(path));
  else messageBoxes().information(this, fromLocal(cannotFindDefaultText(path)));
}

void TInterfaceWindow::saveDefaultInterface() {
  const std::string path = writePath(kDefaultInterface);
  if (QFileInfo::exists(fromLocal(path)) && !messageBoxes().confirm(this, fromLocal(replaceDefaultQuestion(path))))
    return;
  selector_.SaveInterface(path);
}

void TInterfaceWindow::loadDefaultAtStartup() {
  const std::string path = readPath(kDefaultInterface);
  if (!QFileInfo::exists(fromLocal(path))) return;
  startupLoad_ = true;
  loadInterfaceFile(fromLocal(path));
  startupLoad_ = false;
}

// ---------------------------------------------------------------------------------------------
// SelectorHost.

std::vector<std::string> TInterfaceWindow::systemSerialPorts() { return options_.systemPorts(); }

void TInterfaceWindow::showInformation(const std::string& text) { messageBoxes().information(this, latin1(text)); }

void TInterfaceWindow::showSaved(const std::string& text) { form_.setStatusText(latin1(text)); }

int TInterfaceWindow::childWindowCount() { return static_cast<int>(form_.childWindows().size()); }

std::vector<DeviceWindowInfo> TInterfaceWindow::deviceWindows() {
  std::vector<DeviceWindowInfo> out;
  for (const auto& [id, created] : windows_)
    if (created.window)
      out.push_back({id, created.window->deviceNumber(), latin1(created.window->caption()),
                     latin1(created.window->windowClass())});
    else if (created.plain)
      out.push_back(created.plainInfo);
  return out;
}

WindowId TInterfaceWindow::createDeviceWindow(const WindowRequest& request) {
  const QString caption = latin1(request.caption);
  DeviceWindow* window = vantrel::createDeviceWindow(request.entry->windowClass, request.entry->name, caption,
                                                     latin1(request.portName), request.deviceNumber);
  if (!window) return addPlainWindow(request);
  const int designedWidth = window->width();
  QMdiSubWindow* frame = form_.addChild(window, caption, true);
  frame->installEventFilter(this);
  const WindowId id = nextWindow_++;
  windows_[id] = Created{window, frame, nullptr, {}, designedWidth};
  placeDeviceWindow(windows_[id]);
  connect(window, &DeviceWindow::closing, this, [this, id] { windowClosing(id); });
  frame->show();
  frame->raise();
  if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
  // The modules' parts: switchbox windows start and test themselves, thermometers get their
  // "Boxes" page, calibration blocks their "Cal" page in calibration-service mode.
  for (const auto& extension : extensions_) extension->adopt(window);
  return id;
}

std::string TInterfaceWindow::placeSwitchbox(const std::string& port, bool thermocouple, std::string& refusal) {
  refusal.clear();  // the selector shows its own refusal
  const auto result = selector_.PlaceSwitchbox(port, thermocouple ? SwitchboxKind::TC : SwitchboxKind::PRT);
  showTree();
  if (result == DeviceSelector::PlaceResult::NoSuchPort) refusal = port + " is not a serial port of this computer.";
  if (result != DeviceSelector::PlaceResult::Placed) return {};
  DeviceWindow* box = windowOfNode(selector_.selected());
  return box ? latin1(box->caption()) : std::string();
}

WindowId TInterfaceWindow::addPlainWindow(const WindowRequest& request) {
  const QString caption = latin1(request.caption);
  QWidget* window = createPlainWindow(request.entry->windowClass, caption, latin1(request.portName), request.deviceNumber);
  if (!window) return kNoWindow;
  const int designedWidth = window->sizeHint().width();
  QMdiSubWindow* frame = form_.addChild(window, caption, true);
  const WindowId id = nextWindow_++;
  windows_[id] = Created{nullptr, frame, window,
                         DeviceWindowInfo{id, request.deviceNumber, request.caption, request.entry->windowClass},
                         designedWidth};
  placeDeviceWindow(windows_[id]);
  // It reports no closing of its own: its end (with its frame, which is going too) is the end
  // of its node.
  connect(window, &QObject::destroyed, this, [this, id] {
    if (auto it = windows_.find(id); it != windows_.end()) it->second.frame = nullptr;
    windowClosing(id);
  });
  frame->show();
  frame->raise();
  if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
  return id;
}

void TInterfaceWindow::windowClosing(WindowId id) {
  auto it = windows_.find(id);
  QPointer<QMdiSubWindow> frame = it != windows_.end() ? it->second.frame : nullptr;
  if (it != windows_.end()) windows_.erase(it);
  selector_.windowClosed(id);
  showTree();
  // A window that closed itself (its "Remove" button) takes its frame with it, once its own
  // close has finished.
  if (frame && !frame->property(kFrameClosing).toBool()) {
    frame->setProperty(kFrameClosing, true);
    QTimer::singleShot(0, frame, [frame] {
      if (frame) frame->close();
    });
  }
}

void TInterfaceWindow::showWindow(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end() || !it->second.frame) return;
  QMdiSubWindow* frame = it->second.frame;
  frame->show();
  frame->raise();
  if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
}

// The F250 window shows its switchbox rows in its own grid; there is no separate page to switch.
void TInterfaceWindow::showF250View(WindowId, F250View) {}

// The F250 learns of a switchbox through its settings ("Configuration", "16 Channel A/B"), as
// the interface loader and the command line set them, and rebuilds its rows.
void TInterfaceWindow::attachF250Switchbox(WindowId id, F250Channel channel, int channels) {
  auto it = windows_.find(id);
  if (it == windows_.end() || !it->second.window) return;
  Instrument& instrument = it->second.window->engine().instrument();
  std::string configuration;
  for (const SettingDescriptor& d : instrument.settings())
    if (d.name == "Configuration") configuration = d.value;
  instrument.setSetting("Configuration", f250ConfigurationAfterAttach(configuration, channel));
  instrument.setSetting(channel == F250Channel::A ? "16 Channel A" : "16 Channel B", channels == 16 ? "TRUE" : "FALSE");
  instrument.applySettings();
  it->second.window->engine().notifyRowsChanged();
}

void TInterfaceWindow::clearAll() {
  if (!startupLoad_) {
    form_.ClearAll();
    return;
  }
  // The default interface loaded at start-up replaces no interface of the user's: the windows
  // the start-up has just opened (the datalogger among them) stay.
  std::vector<QPointer<QMdiSubWindow>> frames;
  for (const auto& [id, created] : windows_) frames.push_back(created.frame);
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    if (*it) (*it)->close();
}

void TInterfaceWindow::refreshChannelTable() {
  for (QMdiSubWindow* child : form_.childWindows())
    if (child->windowTitle() == QStringLiteral("Datalogger"))
      if (auto* logger = dynamic_cast<DataloggerCommands*>(child->widget())) logger->RefreshChannelTable();
}

SettingsMap TInterfaceWindow::readSettings(WindowId id) {
  SettingsMap settings;
  auto it = windows_.find(id);
  if (it == windows_.end() || !it->second.window) return settings;
  for (const SettingDescriptor& d : it->second.window->engine().instrument().settings()) settings[d.name] = d.value;
  return settings;
}

void TInterfaceWindow::writeSettings(WindowId id, const SettingsMap& settings) {
  auto it = windows_.find(id);
  if (it == windows_.end() || !it->second.window) return;
  DeviceWindow* window = it->second.window;
  applyStoredSettings(window->engine().instrument(), settings);
  // The window's grid and settings page follow the instrument.
  window->engine().notifyRowsChanged();
}

void TInterfaceWindow::relinkSwitchboxes(WindowId id, const std::string&) {
  auto it = windows_.find(id);
  if (it != windows_.end() && it->second.window)
    for (const auto& extension : extensions_) extension->relink(it->second.window);
}

}  // namespace vantrel
