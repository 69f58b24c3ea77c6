/*
 * Builds one group box per thermometer input, each with port and kind lists, an "Add" button,
 * master and slave lists and a "Select" button. Each button or list calls add, chooseMaster or
 * selectSlave with the input's index. Those actions change the user's SwitchboxChoices or the
 * instrument's settings, then call refresh. refresh refills every list from the directory and the
 * choices with signals blocked. It also runs at construction and on every show, so the lists
 * follow boxes opened or closed elsewhere. inputs_ runs in step with the choices' inputs, and
 * refresh walks only the shorter of the two.
 */
#include "devices/precision/qt/boxes_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "devices/framework/qt/device_window.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/precision/switchbox_choices.h"
#include "devices/precision/switchbox_directory.h"

namespace vantrel {

namespace {

// Both directions use Latin-1, so text in that range keeps its bytes; QString characters outside
// Latin-1 do not survive toLatin1.
QString latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }
std::string latin1(const QString& s) { return s.toLatin1().toStdString(); }

void fill(QComboBox* combo, const std::vector<std::string>& items, const std::string& current) {
  // Blocking signals keeps the clear, the adds and the new selection from reaching connected slots
  // as though the user had chosen. If current is not in items, setCurrentText on a non-editable
  // combo leaves the first item shown.
  const QSignalBlocker block(combo);
  combo->clear();
  for (const auto& i : items) combo->addItem(latin1(i));
  combo->setCurrentText(latin1(current));
}

// The slave list of the instrument's settings (its members differ).
std::vector<std::string> slaveChoicesOf(const DeviceWindow& window, const std::string& letter) {
  // For letter "A" this looks for the setting "Channel A Slave Switchbox" and uses that setting's
  // choices. When no such setting exists, only kNoBox is offered.
  for (const auto& d : window.engine().instrument().settings())
    if (d.name == "Channel " + letter + " Slave Switchbox") return d.choices;
  return {kNoBox};
}

}  // namespace

BoxesPage::BoxesPage(DeviceWindow& window, SwitchboxUser& user, SwitchboxDirectory& directory)
    : window_(window), user_(user), directory_(directory) {
  setObjectName(QStringLiteral("BoxesPage"));
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(QString::fromLatin1(PrecisionThermometer::boxesHelp()), this);
  help->setWordWrap(true);
  layout->addWidget(help);
  const auto& inputs = user_.switchboxChoices().inputs();
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const int index = static_cast<int>(i);
    const QString letter = latin1(inputs[i].letter);
    auto* group = new QGroupBox(QStringLiteral("Channel ") + letter, this);
    auto* form = new QFormLayout(group);
    InputControls c;
    c.port = new QComboBox(group);
    c.kind = new QComboBox(group);
    // Index 0 is PRT and index 1 is Thermocouple; refresh and add both rely on this order.
    c.kind->addItems({QStringLiteral("PRT"), QStringLiteral("Thermocouple")});
    c.master = new QComboBox(group);
    c.slave = new QComboBox(group);
    c.port->setObjectName("Port" + letter);
    c.kind->setObjectName("Kind" + letter);
    c.master->setObjectName("SBox" + letter);
    c.slave->setObjectName("Slave" + letter);
    auto* addButton = new QPushButton(QStringLiteral("Add"), group);
    addButton->setObjectName("Add" + letter);
    auto* selectButton = new QPushButton(QStringLiteral("Select"), group);
    selectButton->setObjectName("Select" + letter);
    form->addRow(QStringLiteral("Serial port"), c.port);
    form->addRow(QStringLiteral("Switchbox type"), c.kind);
    form->addRow(addButton);
    form->addRow(QStringLiteral("Master switchbox"), c.master);
    form->addRow(QStringLiteral("Slave switchbox"), c.slave);
    form->addRow(selectButton);
    layout->addWidget(group);
    // Each lambda captures the index, not the local InputControls. The combos are read through
    // inputs_ when the signal fires, after the push_back below has run.
    connect(addButton, &QPushButton::clicked, this, [this, index] { add(index); });
    // activated is emitted only for a choice made by the user, not when fill sets the text.
    connect(c.master, &QComboBox::activated, this,
            [this, index](int) { chooseMaster(index, inputs_[static_cast<std::size_t>(index)].master->currentText()); });
    connect(selectButton, &QPushButton::clicked, this,
            [this, index] { selectSlave(index, inputs_[static_cast<std::size_t>(index)].slave->currentText()); });
    inputs_.push_back(c);
  }
  layout->addStretch(1);
  refresh();
}

void BoxesPage::showEvent(QShowEvent* event) {
  refresh();
  QWidget::showEvent(event);
}

void BoxesPage::refresh() {
  const auto& inputs = user_.switchboxChoices().inputs();
  // The master list starts with kNoBox and then lists the caption of every open box window.
  std::vector<std::string> masters = {kNoBox};
  for (auto& c : directory_.captions()) masters.push_back(c);
  for (std::size_t i = 0; i < inputs.size() && i < inputs_.size(); ++i) {
    const BoxInput& in = inputs[i];
    const InputControls& c = inputs_[i];
    fill(c.port, directory_.ports(), in.port);
    {
      const QSignalBlocker block(c.kind);
      // The kind list shows the stored kind: PRT selects index 0 and anything else selects 1.
      c.kind->setCurrentIndex(in.newKind == BoxKind::PRT ? 0 : 1);
    }
    fill(c.master, masters, in.master);
    fill(c.slave, slaveChoicesOf(window_, in.letter), in.slave);
    // A slave can only be chosen once the input has a master.
    c.slave->setEnabled(in.master != kNoBox);
  }
}

void BoxesPage::add(int input) {
  auto& inputs = user_.switchboxChoices().inputs();
  if (input < 0 || input >= static_cast<int>(inputs.size())) return;
  BoxInput& in = inputs[static_cast<std::size_t>(input)];
  const InputControls& c = inputs_[static_cast<std::size_t>(input)];
  // addBox reads the port and the kind from the BoxInput, so the widgets' values are copied in
  // first.
  in.port = latin1(c.port->currentText());
  in.newKind = c.kind->currentIndex() == 1 ? BoxKind::TC : BoxKind::PRT;
  const std::string letter = in.letter;
  std::string message;
  // Placing creates and starts the box window, which may run the event loop.
  const bool placed = user_.switchboxChoices().addBox(letter, directory_, message);
  // refresh runs before any message box, so a newly placed box already appears in the lists.
  // message may carry a refusal from placing even when nothing was placed.
  refresh();
  if (!message.empty()) messageBoxes().information(this, latin1(message));
  // Only a placed box changes the rows and calls for a restart of the thermometer.
  if (placed) {
    window_.engine().notifyRowsChanged();
    messageBoxes().information(this, latin1(Message(user_.restartMessage())));
  }
}

void BoxesPage::chooseMaster(int input, const QString& caption) {
  auto& choices = user_.switchboxChoices();
  if (input < 0 || input >= static_cast<int>(choices.inputs().size())) return;
  const std::string letter = choices.inputs()[static_cast<std::size_t>(input)].letter;
  const std::string refusal = choices.chooseMaster(letter, latin1(caption));
  // refresh runs whether or not the choice was refused, so a refused choice puts the list back to
  // the stored master.
  refresh();
  if (!refusal.empty()) {
    messageBoxes().information(this, latin1(refusal));
    return;
  }
  window_.engine().notifyRowsChanged();
  messageBoxes().information(this, latin1(Message(user_.restartMessage())));
}

void BoxesPage::selectSlave(int input, const QString& slave) {
  const auto& inputs = user_.switchboxChoices().inputs();
  if (input < 0 || input >= static_cast<int>(inputs.size())) return;
  Instrument& instrument = window_.engine().instrument();
  // For input "B" the setting written is "Channel B Slave Switchbox". refresh then shows whatever
  // value the instrument holds.
  instrument.setSetting("Channel " + inputs[static_cast<std::size_t>(input)].letter + " Slave Switchbox", latin1(slave));
  refresh();
  window_.engine().notifyRowsChanged();
}

}  // namespace vantrel
