/*
 * Builds the Reference Standard page inside a scroll area and moves a ReferenceStandard between
 * its controls. showStandard writes a standard into every control with signals blocked and keeps
 * it in shown_. standard() starts from that copy and overwrites it with what the controls hold
 * now. The option, type, units, ITS-90 fields and serial raise standardEdited as they change. The
 * thermocouple and curve-fit fields are left to OK and Cancel. Each radio button's group id is its
 * ReferenceOption value, which is how the page maps options both ways.
 */
#include "datalogger/qt/reference_standard_page.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/qt/translatable_windows.h"
#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::bytes;
using datalogger_qt::captionText;
using datalogger_qt::latin1;

// These are the field labels in order; without their spaces they also form the object-name
// suffixes, such as "CoeffA".
const char* const kCoeffNames[] = {"Coeff A", "Coeff B", "Coeff C", "Coeff D"};

// A coefficient as a fit writes it ("-6.5432109876543e-10") is shown whole, its sign included.
QLineEdit* coeffField(QWidget* parent, const QString& name, const char* preset) {
  auto* edit = new QLineEdit(QString::fromLatin1(preset), parent);
  edit->setObjectName(name);
  // The width is measured from a sample of the longest expected text; the minimum adds 16 pixels
  // and the maximum adds 60.
  const int text = edit->fontMetrics().horizontalAdvance(QStringLiteral("-0.00000000000000e-00"));
  edit->setMinimumWidth(text + 16);
  edit->setMaximumWidth(text + 60);
  return edit;
}

// A group of "Coeff A" … fields in a form.
template <std::size_t N>
QGroupBox* coeffGroup(QWidget* parent, const QString& name, const QString& title, std::array<QLineEdit*, N>& fields,
                      const std::array<const char*, N>& presets) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(name);
  setComponentClassName(box, QStringLiteral("TGroupBox"));
  auto* form = new QFormLayout(box);
  for (std::size_t i = 0; i < N; ++i) {
    // The object name joins the group name and the label without spaces, so "AboveWaterTP" and
    // "Coeff A" give "AboveWaterTPCoeffA"; because kCoeffNames has four entries, N can be at most
    // 4.
    fields[i] = coeffField(box, name + QString::fromLatin1(kCoeffNames[i]).remove(' '), presets[i]);
    form->addRow(QString::fromLatin1(kCoeffNames[i]), fields[i]);
  }
  return box;
}

// Field text goes back to Latin-1 bytes through bytes(), the counterpart of latin1.
std::string text(const QLineEdit* edit) { return bytes(edit->text()); }

}  // namespace

ReferenceStandardPage::ReferenceStandardPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReferenceStandardPage"));
  // On a small screen the page scrolls: its fields keep the size they need to be typed in.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ReferenceStandardScroll"));
  // The content stretches with the page, and scroll bars appear only when the page is smaller than
  // the content's minimum size.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("ReferenceStandardContent"));
  scroll->setWidget(content);
  auto* layout = new QVBoxLayout(content);

  auto* serialRow = new QHBoxLayout;
  serialRow->addWidget(new QLabel(captionText(60), content));
  serial_ = new QLineEdit(content);
  serial_->setObjectName(QStringLiteral("ReferenceSerialNumber"));
  // The serial number is limited to 50 characters as typed.
  serial_->setMaxLength(50);
  serialRow->addWidget(serial_);
  serialRow->addStretch();
  layout->addLayout(serialRow);

  auto* conversion = new QGroupBox(QStringLiteral("Reference Temperature Conversion"), content);
  conversion->setObjectName(QStringLiteral("ReferenceConversionGroup"));
  setComponentClassName(conversion, QStringLiteral("TGroupBox"));
  // The options in one row above their fields; the fields in two columns (thermocouple over
  // curve-fit, ITS-90 beside them), so that the page fits an 800 x 600 screen's width.
  auto* grid = new QGridLayout(conversion);
  auto* optionRow = new QHBoxLayout;
  // The option row spans both field columns.
  grid->addLayout(optionRow, 0, 0, 1, 2);
  options_ = new QButtonGroup(this);
  const auto addOption = [&](ReferenceOption option, const char* name, const QString& caption) {
    auto* button = new QRadioButton(caption, conversion);
    button->setObjectName(QString::fromLatin1(name));
    // The enum value becomes the button's id, which standard() and showStandard cast back and
    // forth.
    options_->addButton(button, int(option));
    optionRow->addWidget(button);
  };
  addOption(ReferenceOption::None, "OptionNone", QStringLiteral("None"));
  addOption(ReferenceOption::Thermocouple, "OptionThermocouple", QStringLiteral("Thermocouple"));
  addOption(ReferenceOption::Its90, "OptionIts90", QStringLiteral("ITS-90"));
  addOption(ReferenceOption::CurveFit, "OptionCurveFit",
            QStringLiteral("Correct Standard Value - using regression polynomial curve-fit"));
  optionRow->addStretch();

  // Thermocouple.
  auto* tcBox = new QWidget(conversion);
  auto* tcLayout = new QFormLayout(tcBox);
  type_ = new QComboBox(tcBox);
  type_->setObjectName(QStringLiteral("ThermocoupleType"));
  // A list index equals its ThermocoupleType value, because the items are added in enum order from
  // 0.
  for (int t = 0; t < kThermocoupleTypeCount; ++t)
    type_->addItem(latin1(ThermocoupleTypeName(static_cast<ThermocoupleType>(t))));
  units_ = new QComboBox(tcBox);
  units_->setObjectName(QStringLiteral("OutputUnits"));
  // The unit items are captions 44 to 46 in EmfUnits order, and Volts is selected until a standard
  // is shown.
  units_->addItems({captionText(44), captionText(45), captionText(46)});
  units_->setCurrentIndex(int(EmfUnits::Volts));
  tcLayout->addRow(QStringLiteral("Type"), type_);
  tcLayout->addRow(QStringLiteral("Output Units"), units_);
  for (int i = 0; i < 3; ++i) {
    // The thermocouple takes three coefficients, A to C, each preset to "0".
    tc_[i] = coeffField(tcBox, QStringLiteral("Thermocouple") + QString::fromLatin1(kCoeffNames[i]).remove(' '), "0");
    tcLayout->addRow(QString::fromLatin1(kCoeffNames[i]), tc_[i]);
  }
  auto* note = new QLabel(QStringLiteral("Note:  Calibration Coefficients - must be calculated using MICROVOLTS"), tcBox);
  note->setObjectName(QStringLiteral("MicrovoltsNote"));
  note->setWordWrap(true);
  tcLayout->addRow(note);
  grid->addWidget(tcBox, 1, 0);

  // ITS-90.
  auto* itsBox = new QWidget(conversion);
  auto* itsLayout = new QVBoxLayout(itsBox);
  itsLayout->addWidget(coeffGroup<4>(itsBox, QStringLiteral("AboveWaterTP"), QStringLiteral("Above Water TP"), above_,
                                     {"0", "0", "0", "0"}));
  itsLayout->addWidget(coeffGroup<2>(itsBox, QStringLiteral("BelowWaterTP"), QStringLiteral("Below Water TP"), below_,
                                     {"0", "0"}));
  auto* itsForm = new QFormLayout;
  wAl_ = coeffField(itsBox, QStringLiteral("WAl"), "0");
  rwtp_ = coeffField(itsBox, QStringLiteral("Rwtp"), "0");
  itsForm->addRow(QStringLiteral("W Al"), wAl_);
  itsForm->addRow(QStringLiteral("Rwtp"), rwtp_);
  itsLayout->addLayout(itsForm);
  // The ITS-90 block spans rows 1 and 2 of column 1, beside the thermocouple and curve-fit blocks
  // stacked in column 0.
  grid->addWidget(itsBox, 1, 1, 2, 1);

  // Curve-fit.
  grid->addWidget(coeffGroup<4>(conversion, QStringLiteral("CurveFit"), QStringLiteral("Regression polynomial curve-fit"),
                                curveFit_, {"0", "0", "1", "0"}),
                  2, 0, Qt::AlignTop);
  // The empty third column takes the spare width, so the field columns keep their size.
  grid->setColumnStretch(2, 1);
  grid->setAlignment(tcBox, Qt::AlignTop);
  grid->setAlignment(itsBox, Qt::AlignTop);
  layout->addWidget(conversion);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(QStringLiteral("OK"), content);
  ok_->setObjectName(QStringLiteral("ReferenceOkButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), content);
  cancel_->setObjectName(QStringLiteral("ReferenceCancelButton"));
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  layout->addStretch();

  // None is checked before the signals are connected, so building the page raises no
  // standardEdited.
  options_->button(int(ReferenceOption::None))->setChecked(true);

  connect(ok_, &QPushButton::clicked, this, &ReferenceStandardPage::okPressed);
  connect(cancel_, &QPushButton::clicked, this, &ReferenceStandardPage::cancelPressed);
  // idToggled fires for both the button turned off and the one turned on; reacting only to "on"
  // gives one standardEdited per change.
  connect(options_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) emit standardEdited();
  });
  connect(type_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ReferenceStandardPage::standardEdited);
  connect(units_, qOverload<int>(&QComboBox::currentIndexChanged), this, &ReferenceStandardPage::standardEdited);
  // The thermocouple and curve-fit fields are not connected, so editing them raises nothing until
  // OK.
  for (QLineEdit* edit : {above_[0], above_[1], above_[2], above_[3], below_[0], below_[1], wAl_, rwtp_, serial_})
    connect(edit, &QLineEdit::textChanged, this, &ReferenceStandardPage::standardEdited);
}

QRadioButton* ReferenceStandardPage::optionButton(ReferenceOption option) const {
  return qobject_cast<QRadioButton*>(options_->button(int(option)));
}

ReferenceStandard ReferenceStandardPage::standard() const {
  // Starting from shown_ keeps every member the page has no control for as it was last shown.
  ReferenceStandard s = shown_;
  s.serialNumber = text(serial_);
  // checkedId is -1 when no button is checked, and max turns that into 0, the first enum value;
  // the lists' -1 when empty is mapped the same way.
  s.option = static_cast<ReferenceOption>(std::max(options_->checkedId(), 0));
  s.thermocoupleType = static_cast<ThermocoupleType>(std::max(type_->currentIndex(), 0));
  s.outputUnits = static_cast<EmfUnits>(std::max(units_->currentIndex(), 0));
  for (int i = 0; i < 3; ++i) s.thermocoupleCoeffs[i] = text(tc_[i]);
  for (int i = 0; i < 4; ++i) s.curveFitCoeffs[i] = text(curveFit_[i]);
  s.its90 = Its90Fields{text(above_[0]), text(above_[1]), text(above_[2]), text(above_[3]),
                        text(below_[0]), text(below_[1]), text(wAl_),      text(rwtp_)};
  return s;
}

void ReferenceStandardPage::showStandard(const ReferenceStandard& s) {
  // Blocking the group and the lists keeps showing a loaded standard from raising standardEdited;
  // each line edit is blocked inside set.
  const QSignalBlocker blockOptions(options_);
  const QSignalBlocker blockType(type_);
  const QSignalBlocker blockUnits(units_);
  // shown_ is replaced here, so a later standard() call carries this standard's members that have
  // no control.
  shown_ = s;
  const auto set = [](QLineEdit* edit, const std::string& value) {
    const QSignalBlocker block(edit);
    edit->setText(latin1(value));
    edit->setCursorPosition(0);  // a text longer than the field shows its start (and its sign)
  };
  set(serial_, s.serialNumber);
  // s.option must be one of the four ids added in the constructor, since button() finds no button
  // for any other id.
  options_->button(int(s.option))->setChecked(true);
  type_->setCurrentIndex(int(s.thermocoupleType));
  units_->setCurrentIndex(int(s.outputUnits));
  for (int i = 0; i < 3; ++i) set(tc_[i], s.thermocoupleCoeffs[i]);
  for (int i = 0; i < 4; ++i) set(curveFit_[i], s.curveFitCoeffs[i]);
  const Its90Fields& f = s.its90;
  // The two arrays pair each Its90Fields member with its field, in the same order that standard()
  // builds them.
  const std::array<const std::string*, 8> its{&f.aboveA, &f.aboveB, &f.aboveC, &f.aboveD,
                                              &f.belowA, &f.belowB, &f.wAl,    &f.rwtp};
  const std::array<QLineEdit*, 8> itsFields{above_[0], above_[1], above_[2], above_[3], below_[0], below_[1], wAl_, rwtp_};
  for (int i = 0; i < 8; ++i) set(itsFields[i], *its[i]);
}

}  // namespace vantrel
