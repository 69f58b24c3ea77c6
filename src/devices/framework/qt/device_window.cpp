/*
 * Builds and runs the window for one instrument. It owns an EngineDriver around the instrument and
 * relays the driver's signals into the channel grid, trend graph, communications log, status
 * labels and settings form. Each window joins a process-wide list in its constructor and leaves it
 * in its destructor, so all() and findByCaption() see only existing windows. The built-in pages
 * sit in one stacked widget in a fixed order (communications, data, graph, settings), and
 * addPage() adds further pages after them. Published readings, history and log changes go through
 * CoalescedRefresh objects, while rowsUpdated refreshes at once and cancels the pending grid
 * refresh.
 */
#include "devices/framework/qt/device_window.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "base/qt/balloon_tips.h"
#include "base/qt/coalesced_refresh.h"
#include "base/qt/logging_guard.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "base/text_tables.h"
#include "devices/framework/open_failure.h"
#include "devices/framework/qt/channel_grid.h"
#include "devices/framework/qt/device_window_factory.h"
#include "devices/framework/qt/select_units_dialog.h"
#include "devices/framework/qt/setpoint_dialog.h"
#include "devices/framework/qt/running_state_label.h"
#include "devices/framework/qt/trend_graph_widget.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

QList<DeviceWindow*>& registry() {
  static QList<DeviceWindow*> windows;
  return windows;
}

// Each byte becomes one character, and the length comes from the string's size rather than from a
// terminator.
QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

QColor colour(Rgb c) { return QColor(c.r, c.g, c.b); }

// These indices hold only because buildUi() adds the four pages in exactly this order.
enum Page { kComms = 0, kData = 1, kGraph = 2, kSettings = 3 };

constexpr int kDesignedWidth = 366;

}  // namespace

DeviceWindow::DeviceWindow(std::unique_ptr<Instrument> instrument, const QString& windowClass,
                           const QString& caption, const QString& portName, int deviceNumber, QWidget* parent,
                           SerialPort* port)
    : QWidget(parent),
      driver_(std::make_unique<EngineDriver>(std::move(instrument), portName.toStdString(), nullptr, port)),
      windowClass_(windowClass),
      caption_(caption),
      portName_(portName),
      deviceNumber_(deviceNumber) {
  setObjectName(windowClass);
  setWindowTitle(caption);
  setProperty("vantrelClass", windowClass);
  registry().append(this);
  buildUi();
  range_.choose(0);
  // Until a range is chosen the graph fits its readings; the range boxes show what it took.
  connect(graph_, &TrendGraphWidget::scaleFitted, this, &DeviceWindow::showFittedRange);

  // A full rows update refreshes the grid and the settings page at once, unlike the coalesced
  // refresh after each published reading.
  connect(driver_.get(), &EngineDriver::rowsUpdated, this, &DeviceWindow::refreshGrid);
  gridRefresh_ = new CoalescedRefresh(grid_, [this] { grid_->refresh(); });
  graphRefresh_ = new CoalescedRefresh(graph_, [this] { graph_->update(); });
  // Each published reading requests a grid refresh and passes this window, so one slot can serve
  // many windows.
  connect(driver_.get(), &EngineDriver::published, this, [this](int) {
    gridRefresh_->request();
    emit readingPublished(this);
  });
  connect(driver_.get(), &EngineDriver::historyUpdated, this, [this] { graphRefresh_->request(); });
  logRefresh_ = new CoalescedRefresh(log_, [this] { appendLog(); });
  connect(driver_.get(), &EngineDriver::logUpdated, this, [this] { logRefresh_->request(); });
  connect(driver_.get(), &EngineDriver::statusUpdated, this, &DeviceWindow::refreshStatus);
  connect(driver_.get(), &EngineDriver::silenceUpdated, this, [this] { emit silenceChanged(this); });
  connect(driver_.get(), &EngineDriver::replyReceived, this, [this](const QString& r) { lastReply_->setText(r); });
  // Fills the grid and the status once now instead of waiting for the first driver signal.
  refreshGrid();
  refreshStatus();
  // Tips are built once, from the tips state at creation.
  if (appState().TipsOn) refreshTips();
}

DeviceWindow::~DeviceWindow() {
  registry().removeAll(this);
  // The driver ends here, before the other members and before QWidget deletes the child widgets
  // that its connected lambdas use.
  driver_.reset();
}

const QList<DeviceWindow*>& DeviceWindow::all() { return registry(); }

// Returns the first window in creation order whose caption matches, or nullptr when none does.
DeviceWindow* DeviceWindow::findByCaption(const QString& caption) {
  for (DeviceWindow* w : registry())
    if (w->caption() == caption) return w;
  return nullptr;
}

void DeviceWindow::buildUi() {
  const InstrumentInfo& info = engine().info();
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour(WindowColour));
  setPalette(pal);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  title_ = new QLabel(latin1(info.title), this);
  title_->setObjectName("TitlePanel");
  setComponentClassName(title_, "TPanel");
  title_->setAlignment(Qt::AlignCenter);
  title_->setStyleSheet(QString("background: %1; font-weight: bold; padding: 4px;").arg(colour(PanelColour).name()));
  layout->addWidget(title_);

  portPanel_ = new QLabel(portName_, this);
  portPanel_->setObjectName("PortPanel");
  setComponentClassName(portPanel_, "TPanel");
  portPanel_->setAlignment(Qt::AlignCenter);
  portPanel_->setCursor(Qt::PointingHandCursor);
  portPanel_->setStyleSheet("background: #dde6f5; padding: 2px;");
  // The filter turns a press on the port panel into a switch to the communications page (see
  // eventFilter).
  portPanel_->installEventFilter(this);
  layout->addWidget(portPanel_);
  status_ = new QLabel(this);
  identity_ = new QLabel(this);
  identity_->setWordWrap(true);
  layout->addWidget(status_);
  layout->addWidget(identity_);

  auto* buttons = new QHBoxLayout;
  // Each caption comes from the caption table by number. The object name is what refreshTips
  // matches tips against.
  auto button = [&](const char* name, int caption) {
    auto* b = new QPushButton(latin1(Caption(caption)), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  QPushButton* interfaceButton = button("InterfaceButton", 67);
  QPushButton* removeButton = button("RemoveButton", 68);
  QPushButton* startButton = button("StartButton", 69);
  QPushButton* graphButton = button("GraphButton", 70);
  // Present for every instrument, shown once the instrument has settings (some learn theirs from
  // the instrument's replies).
  settingsButton_ = new QPushButton(this);
  settingsButton_->setObjectName("SettingsButton");
  buttons->addWidget(settingsButton_);
  buttonRow_ = buttons;
  layout->addLayout(buttons);
  layout->addWidget(new RunningStateLabel(*driver_, this));
  if (info.setpointProvider) layout->addWidget(new SetpointControls(this));
  // Parts of the modules built on the framework (the link's "I am the server" box).
  for (QWidget* part : createDeviceWindowParts(*this)) layout->addWidget(part);

  pages_ = new QStackedWidget(this);
  // Communications page.
  auto* comms = new QWidget;
  auto* commsLayout = new QVBoxLayout(comms);
  lastReply_ = new QLabel(comms);
  log_ = new QPlainTextEdit(comms);
  log_->setReadOnly(true);
  log_->setObjectName("CommsLog");
  commsLayout->addWidget(lastReply_);
  commsLayout->addWidget(log_);
  pages_->addWidget(comms);
  // Channel data page.
  grid_ = new ChannelGrid(engine(), pages_);
  pages_->addWidget(grid_);
  // Graph page.
  auto* graphPage = new QWidget;
  auto* graphLayout = new QVBoxLayout(graphPage);
  graph_ = new TrendGraphWidget(engine().history(), graphPage);
  graphLayout->addWidget(graph_, 1);
  // Two rows, so that the window keeps its designed width with room for typed limits.
  auto* controls = new QGridLayout;
  rangeList_ = new QComboBox(graphPage);
  // The list's order must follow GraphRange's indices, because chooseRange passes the combo index
  // straight to range_.choose().
  for (const auto& e : GraphRange::entries()) rangeList_->addItem(latin1(e));
  decimalsList_ = new QComboBox(graphPage);
  for (const auto& d : GraphRange::decimals()) decimalsList_->addItem(latin1(d));
  maxEdit_ = new QLineEdit("100", graphPage);
  minEdit_ = new QLineEdit("0", graphPage);
  maxEdit_->setObjectName("MaxEdit");
  minEdit_->setObjectName("MinEdit");
  // Room for a typed limit such as "-1234.56789", however narrow the window.
  for (QLineEdit* edit : {maxEdit_, minEdit_})
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-1234.56789")) + 16);
  auto* apply = new QPushButton("Apply", graphPage);
  controls->addWidget(rangeList_, 0, 0);
  controls->addWidget(new QLabel("Max", graphPage), 0, 1);
  controls->addWidget(maxEdit_, 0, 2);
  controls->addWidget(apply, 0, 3);
  controls->addWidget(decimalsList_, 1, 0);
  controls->addWidget(new QLabel("Min", graphPage), 1, 1);
  controls->addWidget(minEdit_, 1, 2);
  controls->setColumnStretch(2, 1);
  graphLayout->addLayout(controls);
  pages_->addWidget(graphPage);
  settingsPage_ = new QWidget;
  new QVBoxLayout(settingsPage_);
  pages_->addWidget(settingsPage_);
  layout->addWidget(pages_, 1);
  // Without a graph only the button is disabled; the graph page still exists and showPage(kGraph)
  // can still reach it.
  if (!info.hasGraph) graphButton->setEnabled(false);

  connect(interfaceButton, &QPushButton::clicked, this, [this] { showPage(kData); });
  connect(graphButton, &QPushButton::clicked, this, [this] { showPage(kGraph); });
  connect(settingsButton_, &QPushButton::clicked, this, [this] { showPage(kSettings); });
  connect(startButton, &QPushButton::clicked, this, &DeviceWindow::pressStart);
  connect(removeButton, &QPushButton::clicked, this, &DeviceWindow::pressRemove);
  connect(rangeList_, qOverload<int>(&QComboBox::activated), this, &DeviceWindow::chooseRange);
  connect(apply, &QPushButton::clicked, this, [this] { applyRange(maxEdit_->text(), minEdit_->text()); });
  // Combo index i sets i + 1 decimals, so index 0 means one decimal. showFittedRange reverses this
  // by selecting decimals - 1.
  connect(decimalsList_, qOverload<int>(&QComboBox::activated), this, [this](int i) {
    GraphScale s = graph_->scale();
    s.decimals = i + 1;
    graph_->setScale(s);
  });
  connect(grid_, &ChannelGrid::tickPressed, this, [this](int row) { engine().pressTickColumn(row); });
  connect(grid_, &ChannelGrid::commsRequested, this, [this] { showPage(kComms); });
  connect(grid_, &ChannelGrid::unitsReleased, this, [this](int row) {
    SelectUnitsDialog::instance().run(this, row);
  });
  connect(grid_, &ChannelGrid::valueReleased, this, [this](int row) {
    const auto& rows = engine().rows();
    // A row past the end of the rows opens the dialog with an empty value.
    SetpointDialog::instance().run(this, row < static_cast<int>(rows.size()) ? latin1(rows[row].value) : QString());
  });
  refreshSettingsPage();
  // refreshSettingsPage has already set the settings button's visibility before the window is
  // sized below.
  showPage(kData);
  // The designed width, or what the grid and buttons need with the desktop's font.
  const int gridWidth = [this] {
    // The grid needs both frames, 24 spare pixels and every column. With a frame of 1 and columns
    // summing to 400 it needs 426, and the window takes the largest of 366, that width and the
    // layout's hint.
    int w = 2 * grid_->frameWidth() + 24;
    for (int c = 0; c < grid_->columnCount(); ++c) w += grid_->columnWidth(c);
    return w;
  }();
  resize(std::max({kDesignedWidth, gridWidth, minimumSizeHint().width()}), 560);
}

void DeviceWindow::refreshSettingsPage() {
  const std::vector<SettingDescriptor> settings = engine().instrument().settings();
  // This is checked again on each refresh, so the button appears once the instrument reports
  // settings.
  settingsButton_->setVisible(!settings.empty());
  settingsButton_->setText(latin1(engine().instrument().settingsPageCaption()));
  std::vector<std::string> names;
  for (const auto& d : settings) names.push_back(d.name);
  // The form is rebuilt only when the ordered list of setting names changes. A change of value,
  // choices or enabled state alone keeps the same widgets.
  if (names != settingNames_) {
    // Deleting the old form also takes it out of the settings page's layout before the new form is
    // added.
    delete settingsForm_;
    settingsForm_ = buildSettingsForm(settings);
    settingsPage_->layout()->addWidget(settingsForm_);
    settingNames_ = names;
    return;
  }
  // Same controls: bring their values, choices and enabled state up to date without re-entering
  // the change handlers.
  for (const SettingDescriptor& d : settings) {
    QWidget* editor = settingsForm_->findChild<QWidget*>(latin1(d.name));
    if (!editor) continue;
    const QSignalBlocker block(editor);
    editor->setEnabled(d.enabled);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      QStringList choices;
      for (const auto& c : d.choices) choices << latin1(c);
      QStringList current;
      for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
      if (choices != current) {
        combo->clear();
        combo->addItems(choices);
      }
      combo->setCurrentText(latin1(d.value));
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
      // Check values are the strings "TRUE" and "FALSE", the same ones the check box stores.
      check->setChecked(d.value == "TRUE");
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      // A field the user is typing in keeps its text, so a refresh does not overwrite an edit in
      // progress.
      if (!edit->hasFocus()) edit->setText(latin1(d.value));
      showSettingHint(edit, d.name);
    }
  }
}

QWidget* DeviceWindow::buildSettingsForm(const std::vector<SettingDescriptor>& settings) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // store writes one setting and then queues a page refresh. Queuing lets refreshSettingsPage run
  // after the editor's signal returns, since that refresh may delete the form holding the editor.
  auto store = [this](const QString& name, const std::string& value) {
    engine().instrument().setSetting(name.toStdString(), value);
    // A choice may enable or disable others (a check box that needs a thermocouple, say).
    QMetaObject::invokeMethod(this, &DeviceWindow::refreshSettingsPage, Qt::QueuedConnection);
  };
  for (const SettingDescriptor& d : settings) {
    const QString name = latin1(d.name);
    QWidget* editor = nullptr;
    if (d.kind == SettingDescriptor::Kind::Choice) {
      auto* combo = new QComboBox(page);
      for (const auto& c : d.choices) combo->addItem(latin1(c));
      // The value is set before the connection is made, so the initial value does not call store.
      combo->setCurrentText(latin1(d.value));
      connect(combo, &QComboBox::currentTextChanged, this,
              [store, name](const QString& v) { store(name, v.toLatin1().toStdString()); });
      editor = combo;
    } else if (d.kind == SettingDescriptor::Kind::Check) {
      auto* check = new QCheckBox(page);
      check->setChecked(d.value == "TRUE");
      connect(check, &QCheckBox::toggled, this, [store, name](bool on) { store(name, on ? "TRUE" : "FALSE"); });
      editor = check;
    } else {
      auto* edit = new QLineEdit(latin1(d.value), page);
      // A line edit stores its text only when editing finishes, not on each keystroke.
      connect(edit, &QLineEdit::editingFinished, this,
              [store, name, edit] { store(name, edit->text().toLatin1().toStdString()); });
      showSettingHint(edit, d.name);
      editor = edit;
    }
    editor->setObjectName(name);
    editor->setEnabled(d.enabled);
    form->addRow(latin1(d.label), editor);
  }
  auto* apply = new QPushButton("Apply", page);
  apply->setObjectName("ApplySettings");
  // Apply sends the stored settings to the instrument and then has the engine announce that its
  // rows changed.
  connect(apply, &QPushButton::clicked, this, [this] {
    engine().instrument().applySettings();
    engine().notifyRowsChanged();
  });
  form->addRow(apply);
  return page;
}

// An empty field says what is in use instead (a default address, say), also as its tooltip.
void DeviceWindow::showSettingHint(QLineEdit* edit, const std::string& name) {
  const QString hint = latin1(engine().instrument().settingHint(name));
  edit->setPlaceholderText(hint);
  edit->setToolTip(hint);
}

QString DeviceWindow::pageTitle(const char* suffix) const {
  const InstrumentInfo& info = engine().info();
  // A non-empty pageCaptionPrefix replaces the title. With title "X", an empty prefix and suffix "
  // - Settings", the result is "X - Settings".
  const std::string& prefix = info.pageCaptionPrefix.empty() ? info.title : info.pageCaptionPrefix;
  return latin1(prefix) + suffix;
}

void DeviceWindow::showPage(int page) {
  // An index outside the stacked widget is ignored.
  if (page < 0 || page >= pages_->count()) return;
  pages_->setCurrentIndex(page);
  if (page > kSettings) return;  // an instrument's own page keeps the title
  // Only block-cycle instruments retitle per page. kSuffix is indexed by page, so its order
  // follows the Page enum.
  if (engine().info().cycle == CycleKind::Block) {
    static const char* kSuffix[] = {" - Interface", " - Channel Data", " - Channel Graph", " - Settings"};
    title_->setText(pageTitle(kSuffix[page]));
  }
  if (page == kGraph) graph_->update();
}

int DeviceWindow::currentPage() const { return pages_->currentIndex(); }

int DeviceWindow::addPage(QWidget* page, const QString& buttonCaption, const QString& buttonName) {
  // Added pages get indices after the four built-in ones, and each gets its own button in the
  // button row. The returned index is what showPage takes.
  const int index = pages_->addWidget(page);
  auto* button = new QPushButton(buttonCaption, this);
  button->setObjectName(buttonName);
  buttonRow_->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this, index] { showPage(index); });
  return index;
}

QString DeviceWindow::titleText() const { return title_->text(); }

void DeviceWindow::pressStart() {
  // On success only the title may change, with a suffix taken from the engine.
  const int result = engine().pressStart();
  if (result == OpenOk) {
    if (!engine().titleSuffix().empty()) title_->setText(pageTitle(engine().titleSuffix().c_str()));
    return;
  }
  const DeviceEngine& e = engine();
  // Block-cycle instruments show the fixed message text in an information box. Others show the
  // text for the result code in a warning box. Both add the failing port and the reason.
  if (e.info().cycle == CycleKind::Block)
    messageBoxes().information(this, latin1(openFailureMessage(Message(MessageId::SerialPortNotOpened), e.openFailurePort(), e.openFailureReason())));
  else
    messageBoxes().warning(this, latin1(openFailureMessage(openFailureText(result), e.openFailurePort(), e.openFailureReason())));
}

void DeviceWindow::pressRemove() {
  // Removal needs the user's confirmation and then mayChangeDevices(), in that order. Only then is
  // the engine's timer switched off and the window closed.
  if (messageBoxes().confirm(this, latin1(Message(engine().info().removeMessage))) && mayChangeDevices(this)) {
    engine().setTimerEnabled(false);
    close();
  }
}

void DeviceWindow::chooseRange(int index) {
  // When choose() returns false, nothing is applied to the edits or the graph, and focus moves to
  // the Max edit for typed limits.
  if (range_.choose(index)) {
    maxEdit_->setText(latin1(formatGeneral(range_.maximum())));
    minEdit_->setText(latin1(formatGeneral(range_.minimum())));
    GraphScale s = graph_->scale();
    s.maximum = range_.maximum();
    s.minimum = range_.minimum();
    graph_->setScale(s);
  } else {
    maxEdit_->setFocus();
  }
}

void DeviceWindow::showFittedRange(const GraphScale& scale) {
  // The fitted limits are stored in the range as if typed. The edits show them with the scale's
  // decimals, and the lists switch to the specify entry and the matching decimals.
  range_.apply(formatGeneral(scale.maximum), formatGeneral(scale.minimum));
  maxEdit_->setText(latin1(formatFixed(scale.maximum, scale.decimals)));
  minEdit_->setText(latin1(formatFixed(scale.minimum, scale.decimals)));
  rangeList_->setCurrentIndex(GraphRange::kSpecify);
  decimalsList_->setCurrentIndex(scale.decimals - 1);
}

bool DeviceWindow::applyRange(const QString& maxText, const QString& minText) {
  // Rejected limits put the range's current values back in the edits and leave the graph scale
  // unchanged.
  if (!range_.apply(maxText.toLatin1().toStdString(), minText.toLatin1().toStdString())) {
    maxEdit_->setText(latin1(formatGeneral(range_.maximum())));
    minEdit_->setText(latin1(formatGeneral(range_.minimum())));
    messageBoxes().information(this, latin1(Message(MessageId::RangeNotValid)));
    return false;
  }
  GraphScale s = graph_->scale();
  s.maximum = range_.maximum();
  s.minimum = range_.minimum();
  graph_->setScale(s);
  return true;
}

void DeviceWindow::refreshGrid() {
  grid_->refresh();
  // The full refresh just done makes any pending coalesced grid refresh redundant, so it is
  // cancelled.
  gridRefresh_->cancel();
  refreshSettingsPage();
}

void DeviceWindow::refreshStatus() {
  refreshSettingsPage();
  status_->setText(latin1(engine().statusLine()));
  status_->setVisible(!engine().statusLine().empty());
  identity_->setText(latin1(engine().identity()));
  identity_->setVisible(!engine().identity().empty());
  if (!engine().titleSuffix().empty()) title_->setText(pageTitle(engine().titleSuffix().c_str()));
}

void DeviceWindow::appendLog() {
  const CommsLog& log = engine().commsLog();
  const auto& lines = log.lines();
  const std::uint64_t fresh = log.added() - shownLogAdded_;
  // Extended since it was last shown: append the new lines. Cleared in between: show it anew.
  const bool extended = fresh < lines.size() && lines.size() - fresh == shownLogLines_;
  if (!extended) log_->clear();
  for (std::size_t i = extended ? lines.size() - fresh : 0; i < lines.size(); ++i) log_->appendPlainText(latin1(lines[i]));
  shownLogAdded_ = log.added();
  shownLogLines_ = lines.size();
}

void DeviceWindow::refreshTips() {
  // With tips off, any existing tips are removed; the constructor calls this only when tips are
  // on.
  if (!appState().TipsOn) return RemoveBalloonTips(this);
  BalloonTips& tips = CreateBalloonTips(this);
  const QString title = QStringLiteral("Information");
  const QHash<QString, QString> buttonTips = {
      {"RemoveButton",
       "Click to completely remove the instrument from the interface\r\n\r\nNote:\r\n\r\nYou should not do this "
       "whilst a test is in progress"},
      {"StartButton", "Click to open the port and start reading the instrument"},
      {"GraphButton", "Click to show the trend graph of the last 100 readings"},
      {"InterfaceButton", "Click to show the channel data"},
  };
  for (QPushButton* b : findChildren<QPushButton*>())
    if (buttonTips.contains(b->objectName())) tips.AddBalloonTip(b, kInformationIcon, title, buttonTips[b->objectName()]);
  tips.AddBalloonTip(portPanel_, kInformationIcon, title, QStringLiteral("Click to show the communications page"));
  tips.AddBalloonTip(grid_, kInformationIcon, title,
                     QStringLiteral("Click the tick column to choose the channels the datalogger records"));
}

bool DeviceWindow::eventFilter(QObject* watched, QEvent* event) {
  // The base filter's result is returned, so the label still receives the press.
  if (watched == portPanel_ && event->type() == QEvent::MouseButtonPress) showPage(kComms);
  return QWidget::eventFilter(watched, event);
}

void DeviceWindow::closeEvent(QCloseEvent* event) {
  // closed_ makes the closing signal and the engine's close happen only once, even when close
  // events repeat.
  if (!closed_) {
    closed_ = true;
    emit closing(this);
    engine().close();
  }
  QWidget::closeEvent(event);
}

}  // namespace vantrel
