/*
 * A page of two decimal-format lists, one for temperatures and one for probe outputs, plus a
 * use-for-all check box and OK and Cancel buttons whose clicks are passed on as okPressed and
 * cancelPressed. The page keeps no copy of the values: the getters read the widgets, and
 * showSettings writes them, skipping any format the lists do not hold.
 */
#include "datalogger/qt/default_decimals_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vantrel {
namespace {

// Both lists offer the same six formats and cannot be typed into; a preset not among them leaves
// the first item chosen.
QComboBox* formatList(QWidget* parent, const char* name, const QString& preset) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setEditable(false);  // typing into the lists is ignored
  list->addItems(DefaultDecimalsPage::formats());
  list->setCurrentText(preset);
  return list;
}

}  // namespace

QStringList DefaultDecimalsPage::formats() {
  // One to six decimal places, in that order.
  return {QStringLiteral("0.0"),    QStringLiteral("0.00"),    QStringLiteral("0.000"),
          QStringLiteral("0.0000"), QStringLiteral("0.00000"), QStringLiteral("0.000000")};
}

DefaultDecimalsPage::DefaultDecimalsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("DefaultDecimalPlacesPage"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The presets are one place for temperatures and three for probe outputs; the check box starts
  // unchecked.
  value_ = formatList(this, "TemperatureDecimals", QStringLiteral("0.0"));
  probe_ = formatList(this, "ProbeOutputDecimals", QStringLiteral("0.000"));
  form->addRow(QStringLiteral("Temperature"), value_);
  form->addRow(QStringLiteral("Probe Output"), probe_);
  layout->addLayout(form);
  all_ = new QCheckBox(QStringLiteral("Use Default Settings for ALL channels"), this);
  all_->setObjectName(QStringLiteral("UseDefaultSettings"));
  layout->addWidget(all_);
  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("DecimalsOkButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("DecimalsCancelButton"));
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();
  connect(ok_, &QPushButton::clicked, this, &DefaultDecimalsPage::okPressed);
  connect(cancel_, &QPushButton::clicked, this, &DefaultDecimalsPage::cancelPressed);
}

QString DefaultDecimalsPage::valueFormat() const { return value_->currentText(); }
QString DefaultDecimalsPage::probeFormat() const { return probe_->currentText(); }
bool DefaultDecimalsPage::useForAll() const { return all_->isChecked(); }

void DefaultDecimalsPage::showSettings(const QString& valueFormat, const QString& probeFormat, bool useForAll) {
  // A format not in the list leaves that list's choice as it was, while the check box is always
  // set.
  if (const int i = value_->findText(valueFormat); i >= 0) value_->setCurrentIndex(i);
  if (const int i = probe_->findText(probeFormat); i >= 0) probe_->setCurrentIndex(i);
  all_->setChecked(useForAll);
}

}  // namespace vantrel
