/*
 * Builds a page whose table has a grey heading row 0 and one data row per channel label, holding
 * each unit's serial number, device type, model, job reference and comments, with six comment
 * lines and a memo below. Programmatic writes set `showing_` or use QSignalBlocker, so
 * `unitEdited` and `notesEdited` fire only for user changes. Rows and their items come from
 * `setLabels`, and `cell`/`setCell` rely on every data-row cell having an item. The device-type
 * cell cannot be typed into: `clickCell` lays a list and an "OK" button over it and remembers the
 * row in `typeRow_`, and `pressTypeOk` writes the choice back into that row.
 */
#include "datalogger/qt/units_under_test_page.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "datalogger/qt/latin1_text.h"

namespace vantrel {
namespace {

using datalogger_qt::captionText;

const QColor kEvenRowColour(247, 247, 247);
const QColor kHeadingColour(Qt::lightGray);
// Column 0's heading stays blank (-1). Each other entry is a caption number passed to captionText
// by `retranslate`.
constexpr int kHeadingCaptions[UnitsUnderTestPage::kColumns] = {-1, 60, 61, 71, 72, 73};

}  // namespace

QStringList UnitsUnderTestPage::deviceTypes() {
  QStringList out;
  for (const std::string& name : DeviceTypeNames()) out.append(datalogger_qt::latin1(name));
  return out;
}

UnitsUnderTestPage::UnitsUnderTestPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("UnitsUnderTestPage"));
  auto* layout = new QVBoxLayout(this);

  // Only the heading row exists at first; `setLabels` adds the data rows.
  table_ = new QTableWidget(1, kColumns, this);
  table_->setObjectName(QStringLiteral("UnitsUnderTestGrid"));
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(kLabel, 220);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  layout->addWidget(table_, 1);
  unplaced_ = new QLabel(this);
  unplaced_->setObjectName(QStringLiteral("UnplacedUnits"));
  unplaced_->setWordWrap(true);
  unplaced_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); font-weight: bold;"));
  unplaced_->hide();
  layout->addWidget(unplaced_);

  // The device-type chooser floats over the cell it serves.
  types_ = new QComboBox(table_->viewport());
  types_->setObjectName(QStringLiteral("DeviceTypeList"));
  types_->addItems(deviceTypes());
  types_->setCurrentText(QStringLiteral("Pt100"));
  typeOk_ = new QPushButton(QStringLiteral("OK"), table_->viewport());
  typeOk_->setObjectName(QStringLiteral("DeviceTypeOkButton"));
  types_->hide();
  typeOk_->hide();

  // Comments and memo sit below the grid in three lines (comments in two columns, the memo beside
  // them, no taller than they are) so that on a small screen the grid keeps most of the page.
  auto* notes = new QWidget(this);
  notes->setObjectName(QStringLiteral("TestNotes"));
  auto* lower = new QHBoxLayout(notes);
  lower->setContentsMargins(0, 0, 0, 0);
  auto* commentsGrid = new QGridLayout;
  commentsGrid->setVerticalSpacing(2);
  for (int i = 0; i < kTestComments; ++i) {
    comments_[i] = new QLineEdit(notes);
    comments_[i]->setObjectName(QStringLiteral("TestComments%1").arg(i + 1));
    // Fills the grid down, then across. For example, i = 4 (comment 5) goes to row 1, with its
    // label in column 2 and its field in column 3. Comments 1 to 3 form the left pair of columns
    // and 4 to 6 the right pair.
    const int row = i % 3, column = (i / 3) * 2;
    commentsGrid->addWidget(new QLabel(QStringLiteral("Test Comments %1:").arg(i + 1), notes), row, column);
    commentsGrid->addWidget(comments_[i], row, column + 1);
  }
  // Only the field columns 1 and 3 stretch; the label columns keep their natural width.
  commentsGrid->setColumnStretch(1, 1);
  commentsGrid->setColumnStretch(3, 1);
  lower->addLayout(commentsGrid, 2);
  auto* memoLayout = new QVBoxLayout;
  memoLayout->setSpacing(1);
  memoLayout->addWidget(new QLabel(QStringLiteral("Test Memo"), notes));
  memo_ = new QPlainTextEdit(notes);
  memo_->setObjectName(QStringLiteral("TestMemo"));
  memo_->setMaximumHeight(commentsGrid->sizeHint().height());
  memoLayout->addWidget(memo_, 1);
  lower->addLayout(memoLayout, 1);
  notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(notes, 0);
  connect(table_, &QTableWidget::cellClicked, this, &UnitsUnderTestPage::clickCell);
  // itemChanged also fires for flag, background and text changes made by this class. The row and
  // column test drops the heading row and the label column, and `showing_` drops writes made while
  // showing. `setCell` from `pressTypeOk` runs outside `showing_`, so choosing a type does emit
  // `unitEdited`.
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!showing_ && item->row() >= 1 && item->column() >= kSerialNumber) emit unitEdited(item->row());
  });
  for (QLineEdit* edit : comments_) connect(edit, &QLineEdit::textChanged, this, &UnitsUnderTestPage::notesEdited);
  connect(memo_, &QPlainTextEdit::textChanged, this, &UnitsUnderTestPage::notesEdited);
  connect(typeOk_, &QPushButton::clicked, this, &UnitsUnderTestPage::pressTypeOk);
  // The heading row must exist before `paintRows`, which starts at row 1 anyway.
  retranslate();
  paintRows();
}

void UnitsUnderTestPage::retranslate() {
  for (int c = 0; c < kColumns; ++c) {
    // Replaces row 0's items with new ones. With only ItemIsEnabled set, a heading can be neither
    // selected nor edited.
    auto* item = new QTableWidgetItem(kHeadingCaptions[c] < 0 ? QString() : captionText(kHeadingCaptions[c]));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(kHeadingColour);
    table_->setItem(0, c, item);
  }
}

UnitUnderTest UnitsUnderTestPage::unit(int row) const {
  using datalogger_qt::bytes;
  // The field order here must match the Column enum. Rows outside the table yield empty strings,
  // because `cell` returns empty there.
  return {bytes(cell(row, kSerialNumber)), bytes(cell(row, kDeviceType)), bytes(cell(row, kModel)),
          bytes(cell(row, kJobReference)), bytes(cell(row, kComments))};
}

void UnitsUnderTestPage::showUnits(const QStringList& labels, const std::vector<UnitUnderTest>& units) {
  using datalogger_qt::latin1;
  showing_ = true;
  setLabels(labels);
  for (int r = 1; r <= dataRows(); ++r) {
    // Rows beyond `units` are overwritten from a default-constructed unit.
    const UnitUnderTest none;
    const UnitUnderTest& u = r - 1 < int(units.size()) ? units[r - 1] : none;
    // Indexed by `c - kSerialNumber`, so this order must follow columns 1 to 5.
    const std::string* texts[] = {&u.serialNumber, &u.deviceType, &u.model, &u.jobReference, &u.comments};
    for (int c = kSerialNumber; c < kColumns; ++c) {
      // An open editor keeps what is being typed; it reaches the cell when the edit ends.
      const QString text = latin1(*texts[c - kSerialNumber]);
      if (cell(r, c) != text) setCell(r, c, text);
    }
  }
  showing_ = false;
}

std::array<std::string, UnitsUnderTestPage::kTestComments> UnitsUnderTestPage::testComments() const {
  std::array<std::string, kTestComments> out;
  for (int i = 0; i < kTestComments; ++i) out[i] = datalogger_qt::bytes(comments_[i]->text());
  return out;
}

void UnitsUnderTestPage::setLabels(const QStringList& labels) {
  // Restores the previous value rather than clearing it, so a call from inside `showUnits` leaves
  // that call still quiet when this returns.
  const bool wasShowing = std::exchange(showing_, true);
  const int oldRows = table_->rowCount();
  // One extra row for the heading. Shrinking removes the trailing rows together with their items.
  table_->setRowCount(int(labels.size()) + 1);
  // Only newly added rows get fresh items, so rows that stay keep their text. This is also what
  // lets `setCell` dereference `item()` without a check.
  for (int r = oldRows; r < table_->rowCount(); ++r)
    for (int c = 0; c < kColumns; ++c) table_->setItem(r, c, new QTableWidgetItem);
  for (int r = 1; r < table_->rowCount(); ++r) {
    QTableWidgetItem* label = table_->item(r, kLabel);
    if (label->text() != labels[r - 1]) label->setText(labels[r - 1]);
    // Flags are reapplied to every row, old or new, so the label column never becomes editable.
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Typing in the device-type column goes nowhere: the list sets it.
    table_->item(r, kDeviceType)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
  // If the chooser's row has just been removed, it is hidden. For example, with `typeRow_` = 5 and
  // three labels, rowCount is 4.
  if (typeRow_ >= table_->rowCount()) hideTypeChooser();
  // Stripes are redone only when the row count changes. Odd data rows are white and even ones
  // grey.
  if (oldRows != table_->rowCount()) paintRows();
  showing_ = wasShowing;
}

void UnitsUnderTestPage::paintRows() {
  // Row 0 is skipped, so the heading keeps its own colour.
  for (int r = 1; r < table_->rowCount(); ++r)
    for (int c = 0; c < kColumns; ++c)
      if (QTableWidgetItem* item = table_->item(r, c)) item->setBackground(r % 2 == 0 ? kEvenRowColour : QColor(Qt::white));
}

int UnitsUnderTestPage::dataRows() const { return table_->rowCount() - 1; }

QString UnitsUnderTestPage::cell(int row, int column) const {
  // Row 0 counts as outside, so the heading captions are never returned as cell text.
  if (row < 1 || row >= table_->rowCount() || column < 0 || column >= kColumns) return {};
  const QTableWidgetItem* item = table_->item(row, column);
  return item ? item->text() : QString();
}

void UnitsUnderTestPage::setCell(int row, int column, const QString& text) {
  if (row < 1 || row >= table_->rowCount() || column < 0 || column >= kColumns) return;
  table_->item(row, column)->setText(text);
}

void UnitsUnderTestPage::showNotes(const std::array<std::string, kTestComments>& comments, const QString& memo) {
  // The blockers suppress textChanged, so `notesEdited` stays silent. Each comment field's blocker
  // lasts only for its own loop pass.
  const QSignalBlocker quietMemo(memo_);
  for (int i = 0; i < kTestComments; ++i) {
    const QSignalBlocker quiet(comments_[i]);
    comments_[i]->setText(datalogger_qt::latin1(comments[i]));
  }
  memo_->setPlainText(memo);
}

void UnitsUnderTestPage::showUnplaced(const QString& text) {
  if (unplaced_->text() != text) unplaced_->setText(text);
  // Touches visibility only when it would change; an empty text hides the line.
  if (unplaced_->isHidden() != text.isEmpty()) unplaced_->setHidden(text.isEmpty());
}

QString UnitsUnderTestPage::unplacedText() const { return unplaced_->text(); }

// at() throws std::out_of_range for i outside 0 to 5.
QString UnitsUnderTestPage::testComment(int i) const { return comments_.at(i)->text(); }
QString UnitsUnderTestPage::testMemo() const { return memo_->toPlainText(); }

void UnitsUnderTestPage::clickCell(int row, int column) {
  // A click anywhere else, including on the heading row, closes the chooser without writing
  // anything.
  if (column != kDeviceType || row < 1 || row >= table_->rowCount()) {
    hideTypeChooser();
    return;
  }
  typeRow_ = row;
  // visualRect is in viewport coordinates, which are the same coordinates as the parent of the
  // list and the button.
  const QRect cellRect = table_->visualRect(table_->model()->index(row, column));
  const int okWidth = 40;
  // The list takes the cell width minus the button, but never less than 60. For a cell 150 wide,
  // the list is 110 wide and its right() is left + 109, so OK starts at left + 110. Both are 6
  // pixels taller than the cell.
  types_->setGeometry(cellRect.left(), cellRect.top(), std::max(cellRect.width() - okWidth, 60), cellRect.height() + 6);
  typeOk_->setGeometry(types_->geometry().right() + 1, cellRect.top(), okWidth, cellRect.height() + 6);
  types_->show();
  typeOk_->show();
  // Raised so they sit above the other viewport children, such as an open cell editor.
  types_->raise();
  typeOk_->raise();
}

void UnitsUnderTestPage::pressTypeOk() {
  // Writes to the row of the last device-type click; `setCell` ignores a row that no longer
  // exists.
  setCell(typeRow_, kDeviceType, types_->currentText());
  hideTypeChooser();
}

void UnitsUnderTestPage::hideTypeChooser() {
  types_->hide();
  typeOk_->hide();
}

// The list and its button are shown and hidden together, so the list alone answers.
bool UnitsUnderTestPage::typeChooserShown() const { return !types_->isHidden(); }

}  // namespace vantrel
