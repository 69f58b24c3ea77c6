/*
 * A child window around a LinkReceiver: an address list, a table of the received grid with a tick
 * in the mark column of enabled rows, and two status lines. Every window is listed in a static
 * registry that all() returns. A reception updates the time label and the table, and it refreshes
 * the Datalogger unless a transmitter window of this copy is serving; silence and mark clicks
 * always refresh it. A 500 ms status timer drives the silence and lock checks and a server probe
 * for the status line.
 */
#include "link/qt/receiver_window.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "base/qt/main_form_host.h"
#include "base/qt/message_boxes.h"
#include "link/qt/link_window_parts.h"
#include "link/qt/transmitter_window.h"

namespace vantrel {

namespace {

constexpr int kTimerMs = 500;
constexpr int kColumnWidth = 90;
constexpr int kTickWidth = 18, kTickHeight = 15;

// A function-local static, so the list exists before the first window registers.
QList<TCorvellReceiverWindow*>& registry() {
  static QList<TCorvellReceiverWindow*> windows;
  return windows;
}

QPixmap tickIcon() {
  QPixmap tick(kTickWidth, kTickHeight);
  tick.fill(Qt::transparent);
  QPainter p(&tick);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 128, 0), 2.5));
  p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(15, 3)}));
  return tick;
}

}  // namespace

TCorvellReceiverWindow::TCorvellReceiverWindow(MainFormHost* host, int deviceNumber, LinkKeys keys,
                                               LinkReceiver::NowMs now, QWidget* parent)
    : QWidget(parent), host_(host), deviceNumber_(deviceNumber), keys_(keys), receiver_(std::move(keys), std::move(now)) {
  setObjectName(QStringLiteral("TCorvellReceiverWindow"));
  // Removed again in the destructor.
  registry().append(this);
  auto* layout = new QVBoxLayout(this);
  auto* addressRow = new QFormLayout;
  addressList_ = new QComboBox(this);
  addressList_->setObjectName(QStringLiteral("AddressList"));
  for (int a = 1; a <= kLinkAddresses; ++a) addressList_->addItem(QString::number(a));
  addressList_->installEventFilter(this);  // typed keys are discarded: only a list choice counts
  addressRow->addRow(QStringLiteral("Address:"), addressList_);
  layout->addLayout(addressRow);

  // Starts with two rows; showRows sizes it to the grid.
  grid_ = new QTableWidget(2, kReceiverColumns, this);
  grid_->setObjectName(QStringLiteral("ReceiverGrid"));
  grid_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The mark column is only as wide as the tick.
  grid_->setColumnWidth(kReceiverMarkColumn, kTickWidth + 4);
  grid_->setIconSize(QSize(kTickWidth, kTickHeight));
  layout->addWidget(grid_, 1);
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column == kReceiverMarkColumn) toggleMark(row);
  });

  auto* status = new QFormLayout;
  otherApp_ = addStatusRow(status, QStringLiteral("Server:"));
  messageId_ = addStatusRow(status, QStringLiteral("Last received:"));
  layout->addLayout(status);
  messageId_->setText(QStringLiteral("Nothing received yet"));

  // Without the area this receiver hears the notices and ignores them; nothing is reported.
  receiver_.open();
  connect(&receiver_, &LinkReceiver::received, this, [this] {
    messageId_->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
    showRows();
    // While a transmitter window of this copy serves, a reception neither emits rowsChanged nor
    // refreshes the Datalogger.
    if (!thisCopyServes()) refreshDatalogger();
  });
  connect(&receiver_, &LinkReceiver::silenced, this, [this] {
    showRows();
    refreshDatalogger();
  });
  connect(addressList_, qOverload<int>(&QComboBox::activated), this, [this](int index) { chooseAddress(index + 1); });
  // Address 1 is taken at start; when it is held elsewhere, the warning appears and no address is
  // held.
  chooseAddress(1);
  showRows();
  connect(&statusTimer_, &QTimer::timeout, this, &TCorvellReceiverWindow::statusTick);
  statusTimer_.start(kTimerMs);
}

TCorvellReceiverWindow::~TCorvellReceiverWindow() { registry().removeAll(this); }

const QList<TCorvellReceiverWindow*>& TCorvellReceiverWindow::all() { return registry(); }

void TCorvellReceiverWindow::chooseAddress(int address) {
  QString error;
  if (!receiver_.listen(address, &error)) {
    messageBoxes().warning(this, error);
    // Back to the address held before, if any.
    if (address_ != 0) receiver_.listen(address_);
  } else {
    address_ = address;
  }
  const QSignalBlocker block(addressList_);
  // With nothing held, the list shows the request anyway. Example: address 3 is held elsewhere and
  // none was held before, so a warning appears, address_ stays 0 and 3 is shown.
  const int shownAddress = address_ != 0 ? address_ : address;
  addressList_->setCurrentIndex(shownAddress - 1);
  setWindowTitle(QString::fromStdString(LinkReceiverTitle(shownAddress)));
  // The frame exists only once the window is placed, so its title is copied on each change.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->setWindowTitle(windowTitle());
  setMainCaption(host_, latin1Text(LinkReceiverMainCaption(latin1Bytes(mainTitle()), shownAddress)));
}

void TCorvellReceiverWindow::toggleMark(int row) {
  receiver_.grid().toggleMark(row);
  showRows();
  refreshDatalogger();
}

void TCorvellReceiverWindow::statusTick() {
  receiver_.checkSilence();
  receiver_.checkArea();
  // A hung process holding the area's lock is the one thing to know while it lasts.
  if (receiver_.areaHeld()) return otherApp_->setText(receiver_.areaHeldMessage());
  // Shown only; reception does not depend on it.
  new LinkServerProbe(keys_, [this, label = QPointer<QLabel>(otherApp_)](bool found, const QString&) {
    // A lock found held while the probe was running takes precedence over its answer.
    if (!label || receiver_.areaHeld()) return;
    label->setText(found ? QStringLiteral("Link server found")
                         : QString::fromLatin1(kLookingText) + " " + QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
  }, this);
}

void TCorvellReceiverWindow::showRows() {
  showLinkGrid(grid_, rows());
  // The icon is drawn once, on the first call.
  static const QPixmap tick = tickIcon();
  // Row 0 is the heading; showLinkGrid has already created every cell these items come from.
  for (int r = 1; r < grid_->rowCount(); ++r) {
    QTableWidgetItem* mark = grid_->item(r, kReceiverMarkColumn);
    mark->setText(QString());
    mark->setIcon(receiver_.grid().marked(r) ? QIcon(tick) : QIcon());
  }
}

void TCorvellReceiverWindow::refreshDatalogger() {
  emit rowsChanged();
  if (!host_) return;
  // The Datalogger is found by its frame title and its interface.
  for (QMdiSubWindow* child : host_->childWindows())
    if (child->windowTitle() == QStringLiteral("Datalogger"))
      if (auto* datalogger = dynamic_cast<DataloggerCommands*>(child->widget())) datalogger->RefreshChannelTable();
}

bool TCorvellReceiverWindow::thisCopyServes() const {
  if (!host_) return false;
  for (QMdiSubWindow* child : host_->childWindows())
    if (auto* transmitter = qobject_cast<TCorvellTransmitterWindow*>(child->widget()))
      if (transmitter->serving()) return true;
  return false;
}

bool TCorvellReceiverWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only keys that type text are swallowed; arrows and other keys without text still move the
  // choice.
  if (watched == addressList_ && event->type() == QEvent::KeyPress &&
      !static_cast<QKeyEvent*>(event)->text().isEmpty())
    return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
