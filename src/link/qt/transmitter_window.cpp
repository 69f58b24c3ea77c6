#include "link/qt/transmitter_window.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTime>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "link/qt/link_window_parts.h"
#include "link/serving_devices.h"

namespace vantrel {

namespace {

constexpr int kTimerMs = 500;
constexpr int kColumnWidth = 90;

}  // namespace

TCorvellTransmitterWindow::TCorvellTransmitterWindow(MainFormHost* host, int deviceNumber, LinkKeys keys,
                                                     QWidget* parent)
    : QWidget(parent), host_(host), deviceNumber_(deviceNumber), keys_(keys), transmitter_(std::move(keys)) {
  setObjectName(QStringLiteral("TCorvellTransmitterWindow"));
  setWindowTitle(QString::fromLatin1(kTransmitterCaption));
  auto* layout = new QVBoxLayout(this);

  grid_ = new QTableWidget(static_cast<int>(state_.grid().size()), kTransmittedColumns, this);
  grid_->setObjectName(QStringLiteral("TransmitterGrid"));
  grid_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  layout->addWidget(grid_, 1);
  // The cells may be edited by hand; what is shown is what is published.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    LinkGrid grid = state_.grid();
    grid[item->row()][item->column()] = latin1Bytes(item->text());
    state_.copyGrid(grid);
  });

  auto* group = new QGroupBox(QStringLiteral("Transmitting Device"), this);
  group->setEnabled(false);  // set by the serving device windows, not by the user
  // Two columns, so that the window fits an 800x600 screen whole.
  auto* groupLayout = new QGridLayout(group);
  options_ = new QButtonGroup(this);
  options_->setExclusive(false);  // so that an unticked box can clear every option
  const int rows = (static_cast<int>(ServingOptionCaptions().size()) + 1) / 2;
  int slot = 0;
  for (std::string_view caption : ServingOptionCaptions()) {
    auto* option = new QRadioButton(latin1Text(std::string(caption)), group);
    groupLayout->addWidget(option, slot % rows, slot / rows);
    options_->addButton(option, slot++);
  }
  layout->addWidget(group);

  servingLabel_ = new QLabel(QStringLiteral("No Server"), this);
  servingLabel_->setObjectName(QStringLiteral("ServingLabel"));
  layout->addWidget(servingLabel_);
  auto* status = new QFormLayout;
  otherApp_ = addStatusRow(status, QStringLiteral("Clients:"));
  messageId_ = addStatusRow(status, QStringLiteral("Last sent:"));
  layout->addLayout(status);
  handles_ = new QPlainTextEdit(this);
  handles_->setReadOnly(true);
  handles_->setObjectName(QStringLiteral("ReceiverHandles"));
  // Ten short lines: a few show, the rest scroll, and the grid keeps the room.
  handles_->setMaximumHeight(6 * handles_->fontMetrics().lineSpacing() + 2 * handles_->frameWidth() + 8);
  layout->addWidget(handles_);

  if (!transmitter_.open(&openError_)) servingLabel_->setText(openError_);
  messageId_->setText(QStringLiteral("Nothing sent yet"));
  otherApp_->setText(QString::fromLatin1(kLookingText));
  showClients();
  showGrid();

  connect(&searchTimer_, &QTimer::timeout, this, &TCorvellTransmitterWindow::searchTick);
  connect(&serveTimer_, &QTimer::timeout, this, &TCorvellTransmitterWindow::serveTick);
  connect(&transmitter_, &LinkTransmitter::receiversChanged, this, &TCorvellTransmitterWindow::showClients);
  searchTimer_.start(kTimerMs);
  serveTimer_.start(kTimerMs);
}

void TCorvellTransmitterWindow::feedFromDevice(int option, bool ticked, const LinkGrid& grid) {
  state_.setOption(option, ticked);
  showOption();
  if (!ticked) return;
  state_.copyGrid(grid);
  showGrid();
}

void TCorvellTransmitterWindow::searchTick() {
  transmitter_.search();
  showClients();
}

void TCorvellTransmitterWindow::showClients() {
  const LinkPeers peers = transmitter_.peers();
  const QString summary = QString::fromStdString(LinkClientsText(peers));
  if (otherApp_->text() != summary) otherApp_->setText(summary);
  const QString list = QString::fromStdString(LinkClientListText(peers));
  if (handles_->toPlainText() != list) handles_->setPlainText(list);
}

void TCorvellTransmitterWindow::serveTick() {
  const QString caption = latin1Text(state_.mainCaption(appState().MainTitle));
  setMainCaption(host_, caption);
  transmitter_.setAnswer(caption);
  if (!state_.serving()) return;  // the serving label keeps its last text
  // A hung process holding the area's lock keeps the text from the receivers: the label says so
  // instead of the serving caption until the lock is free again.
  const LinkTransmitter::Publication publication = transmitter_.publish(state_.text());
  const bool held = publication == LinkTransmitter::Publication::Held && transmitter_.areaHeld();
  servingLabel_->setText(held ? transmitter_.areaHeldMessage() : latin1Text(state_.servingCaption()));
  if (publication == LinkTransmitter::Publication::Published)
    messageId_->setText(QLocale().toString(QTime::currentTime(), QLocale::LongFormat));
  showClients();
}

void TCorvellTransmitterWindow::showGrid() { showLinkGrid(grid_, state_.grid()); }

void TCorvellTransmitterWindow::showOption() {
  for (QAbstractButton* button : options_->buttons())
    button->setChecked(options_->id(button) == state_.selectedOption());
}

}  // namespace vantrel
