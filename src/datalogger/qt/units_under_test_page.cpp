#include "datalogger/qt/units_under_test_page.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;

const QColor kEvenRowColour(247, 247, 247);
const QColor kHeadingColour(Qt::lightGray);
constexpr int kHeadingCaptions[UnitsUnderTestPage::kColumns] = {-1, 60, 61, 71, 72, 73};

}  // namespace

QStringList UnitsUnderTestPage::deviceTypes() {
  return {QStringLiteral("Type B"), QStringLiteral("Type C"), QStringLiteral("Type D"), QStringLiteral("Type E"),
          QStringLiteral("Type J"), QStringLiteral("Type K"), QStringLiteral("Type N"), QStringLiteral("Type R"),
          QStringLiteral("Type S"), QStringLiteral("Type T"), QStringLiteral("Pt100"),  QStringLiteral("Thermistor")};
}

UnitsUnderTestPage::UnitsUnderTestPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("UnitsUnderTestPage"));
  auto* layout = new QVBoxLayout(this);

  table_ = new QTableWidget(1, kColumns, this);
  table_->setObjectName(QStringLiteral("UnitsUnderTestGrid"));
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(kLabel, 220);
  layout->addWidget(table_, 1);

  // The device-type chooser floats over the cell it serves.
  types_ = new QComboBox(table_->viewport());
  types_->setObjectName(QStringLiteral("DeviceTypeList"));
  types_->addItems(deviceTypes());
  types_->setCurrentText(QStringLiteral("Pt100"));
  typeOk_ = new QPushButton(QStringLiteral("OK"), table_->viewport());
  typeOk_->setObjectName(QStringLiteral("DeviceTypeOkButton"));
  types_->hide();
  typeOk_->hide();

  auto* lower = new QHBoxLayout;
  auto* commentsForm = new QFormLayout;
  for (int i = 0; i < kTestComments; ++i) {
    comments_[i] = new QLineEdit(this);
    comments_[i]->setObjectName(QStringLiteral("TestComments%1").arg(i + 1));
    commentsForm->addRow(QStringLiteral("Test Comments %1:").arg(i + 1), comments_[i]);
  }
  lower->addLayout(commentsForm, 1);
  auto* memoLayout = new QVBoxLayout;
  memoLayout->addWidget(new QLabel(QStringLiteral("Test Memo"), this));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName(QStringLiteral("TestMemo"));
  memoLayout->addWidget(memo_);
  lower->addLayout(memoLayout, 1);
  layout->addLayout(lower);

  connect(table_, &QTableWidget::cellClicked, this, &UnitsUnderTestPage::clickCell);
  connect(typeOk_, &QPushButton::clicked, this, &UnitsUnderTestPage::pressTypeOk);
  retranslate();
  paintRows();
}

void UnitsUnderTestPage::retranslate() {
  for (int c = 0; c < kColumns; ++c) {
    auto* item = new QTableWidgetItem(kHeadingCaptions[c] < 0 ? QString() : captionText(kHeadingCaptions[c]));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(kHeadingColour);
    table_->setItem(0, c, item);
  }
}

void UnitsUnderTestPage::setLabels(const QStringList& labels) {
  const int oldRows = table_->rowCount();
  table_->setRowCount(int(labels.size()) + 1);
  for (int r = oldRows; r < table_->rowCount(); ++r)
    for (int c = 0; c < kColumns; ++c) table_->setItem(r, c, new QTableWidgetItem);
  for (int r = 1; r < table_->rowCount(); ++r) {
    QTableWidgetItem* label = table_->item(r, kLabel);
    label->setText(labels[r - 1]);
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Typing in the device-type column goes nowhere: the list sets it.
    table_->item(r, kDeviceType)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  if (typeRow_ >= table_->rowCount()) hideTypeChooser();
  paintRows();
}

void UnitsUnderTestPage::paintRows() {
  for (int r = 1; r < table_->rowCount(); ++r)
    for (int c = 0; c < kColumns; ++c)
      if (QTableWidgetItem* item = table_->item(r, c)) item->setBackground(r % 2 == 0 ? kEvenRowColour : QColor(Qt::white));
}

int UnitsUnderTestPage::dataRows() const { return table_->rowCount() - 1; }

QString UnitsUnderTestPage::cell(int row, int column) const {
  if (row < 1 || row >= table_->rowCount() || column < 0 || column >= kColumns) return {};
  const QTableWidgetItem* item = table_->item(row, column);
  return item ? item->text() : QString();
}

void UnitsUnderTestPage::setCell(int row, int column, const QString& text) {
  if (row < 1 || row >= table_->rowCount() || column < 0 || column >= kColumns) return;
  table_->item(row, column)->setText(text);
}

QString UnitsUnderTestPage::testComment(int i) const { return comments_.at(i)->text(); }
QString UnitsUnderTestPage::testMemo() const { return memo_->toPlainText(); }

void UnitsUnderTestPage::clickCell(int row, int column) {
  if (column != kDeviceType || row < 1 || row >= table_->rowCount()) {
    hideTypeChooser();
    return;
  }
  typeRow_ = row;
  const QRect cellRect = table_->visualRect(table_->model()->index(row, column));
  const int okWidth = 40;
  types_->setGeometry(cellRect.left(), cellRect.top(), std::max(cellRect.width() - okWidth, 60), cellRect.height() + 6);
  typeOk_->setGeometry(types_->geometry().right() + 1, cellRect.top(), okWidth, cellRect.height() + 6);
  types_->show();
  typeOk_->show();
  types_->raise();
  typeOk_->raise();
}

void UnitsUnderTestPage::pressTypeOk() {
  setCell(typeRow_, kDeviceType, types_->currentText());
  hideTypeChooser();
}

void UnitsUnderTestPage::hideTypeChooser() {
  types_->hide();
  typeOk_->hide();
}

bool UnitsUnderTestPage::typeChooserShown() const { return !types_->isHidden(); }

}  // namespace vantrel
