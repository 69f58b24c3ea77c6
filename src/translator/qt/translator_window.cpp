/*
 * Builds the modal translator dialog: a tab bar holding a captions grid, four text-table pages and
 * a List page, all editing the copies held in work_. The constructor builds every page before
 * LoadWorkTables fills them, so each page exists when reload and fillLists run. The captions page
 * keeps its own current row in captionRow_, apart from the grid's selection. filling_ blocks the
 * grid's currentCellChanged handler while the code itself rebuilds or moves the grid, so only the
 * user's moves reach selectCaptionRow and its save question. SaveChanges copies the grid cells
 * back into work_ before writing the files and refreshing the List page.
 */
#include "translator/qt/translator_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "base/qt/message_boxes.h"
#include "base/qt/translatable_windows.h"
#include "translator/qt/live_controls.h"
#include "translator/qt/text_table_page.h"

namespace vantrel {
namespace {

// Also used for the header's minimum height: 2 × 18 gives 36 pixels, room for two lines.
constexpr int kCaptionRowHeight = 18;
// One width per CaptionColumn, in the same order; the loop in buildCaptionsPage reads exactly
// five.
constexpr int kCaptionColumnWidths[] = {125, 133, 133, 300, 300};
// Grid column indices; paintCaptionRow, captionCell and setCurrentCell address cells by these.
enum CaptionColumn { kComponent = 0, kClass = 1, kParent = 2, kOriginal = 3, kNew = 4 };

// A page over one of the 512-byte work tables.
TextColumn entriesOf(std::vector<TextEntry>& table) {
  // The lambdas hold a reference to the vector, so the page reads and writes work_ directly. The
  // reference stays good across LoadWorkTables, because assigning a new WorkTables replaces the
  // vector's contents, not the vector object.
  return TextColumn{[&table] { return static_cast<int>(table.size()); },
                    [&table](int i) { return table[std::size_t(i)].defaultText; },
                    [&table](int i) { return table[std::size_t(i)].currentText; },
                    [&table](int i, const std::string& t) { table[std::size_t(i)].currentText = t; }};
}

// On the balloon page, originalCaption plays the default text and newCaption the new text.
TextColumn balloonsOf(std::vector<TranslationRecord>& tips) {
  return TextColumn{[&tips] { return static_cast<int>(tips.size()); },
                    [&tips](int i) { return tips[std::size_t(i)].originalCaption; },
                    [&tips](int i) { return tips[std::size_t(i)].newCaption; },
                    [&tips](int i, const std::string& t) { tips[std::size_t(i)].newCaption = t; }};
}

// Gives one line per text, e.g. {"a", "b"} gives "a\nb"; an empty vector gives an empty string.
QString joinLines(const std::vector<std::string>& texts) {
  QStringList lines;
  for (const std::string& t : texts) lines << fromTableText(t);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

TTranslatorWindow::TTranslatorWindow(QWidget* parent, std::function<std::vector<LiveControl>()> liveControls)
    : QDialog(parent), liveControls_(std::move(liveControls)) {
  // With no function given, the registered windows are surveyed, so liveControls_ can always be
  // called in LoadWorkTables and CheckForNewCaptions.
  if (!liveControls_) liveControls_ = LiveTranslatableControls;
  setObjectName(QStringLiteral("TranslatorWindow"));
  setWindowClassName(this, QStringLiteral("TTranslatorWindow"));
  setWindowTitle(QStringLiteral("Translator"));
  setModal(true);
  resize(1100, 700);

  save_ = new QPushButton(QStringLiteral("Save Changes"), this);
  save_->setObjectName(QStringLiteral("SaveChanges"));
  check_ = new QPushButton(QStringLiteral("Check for New Captions"), this);
  check_->setObjectName(QStringLiteral("CheckForNewCaptions"));
  // With auto-default off, pressing Enter in an editor field does not trigger Save or Check.
  for (QPushButton* b : {save_, check_}) b->setAutoDefault(false);
  connect(save_, &QPushButton::clicked, this, &TTranslatorWindow::SaveChanges);
  connect(check_, &QPushButton::clicked, this, &TTranslatorWindow::CheckForNewCaptions);

  pages_ = new QTabWidget(this);
  pages_->addTab(buildCaptionsPage(), QStringLiteral("Menus and Static Captions"));
  // Each page is bound to one work_ vector; only the balloon page uses TranslationRecord fields.
  tablePages_[0] = new TextTablePage(QStringLiteral("BalloonTips"), balloonsOf(work_.balloonTips), this);
  tablePages_[1] = new TextTablePage(QStringLiteral("Messages"), entriesOf(work_.messages), this);
  tablePages_[2] = new TextTablePage(QStringLiteral("DynamicCaptions"), entriesOf(work_.captions), this);
  tablePages_[3] = new TextTablePage(QStringLiteral("PropertyWindows"), entriesOf(work_.propertyCaptions), this);
  pages_->addTab(tablePages_[0], QStringLiteral("Balloon-Tips"));
  pages_->addTab(tablePages_[1], QStringLiteral("Messages"));
  pages_->addTab(tablePages_[2], QStringLiteral("Dynamic Captions"));
  pages_->addTab(tablePages_[3], QStringLiteral("Property Windows"));
  // Tabs are added in the order of the Page enum, so setCurrentIndex can take those values as tab
  // indices.
  pages_->addTab(buildListPage(), QStringLiteral("List"));

  auto* bar = new QHBoxLayout;
  bar->addWidget(save_);
  bar->addWidget(check_);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(pages_);

  // This has to come after every page is built, since it reloads each table page and fills both
  // list boxes.
  LoadWorkTables();
  pages_->setCurrentIndex(kStaticCaptions);
}

QWidget* TTranslatorWindow::buildCaptionsPage() {
  auto* page = new QWidget(this);
  captionsGrid_ = new QTableWidget(page);
  captionsGrid_->setObjectName(QStringLiteral("CaptionsGrid"));
  captionsGrid_->setColumnCount(5);
  captionsGrid_->setHorizontalHeaderLabels(
      {QStringLiteral("Component"), QStringLiteral("Class"), QStringLiteral("Parent"), QStringLiteral("Original Caption"),
       QStringLiteral("New Caption")});
  captionsGrid_->horizontalHeader()->setMinimumHeight(2 * kCaptionRowHeight);
  for (int c = 0; c < 5; ++c) captionsGrid_->setColumnWidth(c, kCaptionColumnWidths[c]);
  captionsGrid_->verticalHeader()->setDefaultSectionSize(kCaptionRowHeight);
  captionsGrid_->verticalHeader()->hide();
  // Cells are never edited in place; a new caption goes through the New field and OK.
  captionsGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  captionsGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Grid row r, counted from 0, becomes caption row r + 1. A current row of -1 (no row) is
  // ignored.
  connect(captionsGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (!filling_ && row >= 0) selectCaptionRow(row + 1);
  });

  newCaption_ = new QLineEdit(page);
  newCaption_->setObjectName(QStringLiteral("NewCaption"));
  defaultCaption_ = new QLineEdit(page);
  defaultCaption_->setObjectName(QStringLiteral("DefaultCaption"));
  defaultCaption_->setReadOnly(true);
  // Pairs each button caption with the member function its click calls.
  struct Button {
    const char* caption;
    void (TTranslatorWindow::*action)();
  };
  const Button buttons[] = {{"OK", &TTranslatorWindow::pressCaptionOk},
                            {"Cancel", &TTranslatorWindow::pressCaptionCancel},
                            {"Change OLD", &TTranslatorWindow::pressChangeOld},
                            {"Read-Only OFF", &TTranslatorWindow::pressReadOnlyOff}};
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("New:"), page), 0, 0);
  fields->addWidget(newCaption_, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("Default:"), page), 1, 0);
  fields->addWidget(defaultCaption_, 1, 1);
  auto* row = new QHBoxLayout;
  for (const Button& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), page);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, b.action);
    row->addWidget(button);
  }
  row->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(captionsGrid_);
  layout->addLayout(fields);
  layout->addLayout(row);
  return page;
}

QWidget* TTranslatorWindow::buildListPage() {
  auto* page = new QWidget(this);
  defaultsList_ = new QPlainTextEdit(page);
  newTextsList_ = new QPlainTextEdit(page);
  // defaultsRead and newTextsRead are filled in pairs, so with no wrapping, line i of each box
  // comes from the same entry.
  for (QPlainTextEdit* box : {defaultsList_, newTextsList_}) box->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(defaultsList_);
  layout->addWidget(newTextsList_);
  return page;
}

TextTablePage* TTranslatorWindow::tablePage(Page page) const {
  // Maps pages 1 to 4 onto array slots 0 to 3, e.g. kMessages (2) gives tablePages_[1]; the
  // captions and List pages give nullptr.
  return page >= kBalloonTips && page <= kPropertyWindows ? tablePages_[std::size_t(page - kBalloonTips)] : nullptr;
}

// ---------------------------------------------------------------------------------------------

void TTranslatorWindow::LoadWorkTables() {
  // Qualified to call the free loader rather than this member function.
  const WorkTablesLoad load = vantrel::LoadWorkTables(textTables(), appState().MainTitle, work_);
  // Without a captions file, the grid lists the running program's controls.
  if (!load.staticCaptionsFromFile) work_.staticCaptions = SurveyCaptions(liveControls_());
  fillCaptionsGrid();
  // The pages are filled even after a load error, so the texts read before the failing file are
  // shown.
  for (TextTablePage* page : tablePages_) page->reload();
  fillLists();
  if (!load.error.empty()) messageBoxes().warning(this, QString::fromLatin1(load.error));
}

void TTranslatorWindow::CheckForNewCaptions() {
  // The grid is rebuilt afterwards, and that moves the current caption row back to 1.
  work_.staticCaptions = vantrel::CheckForNewCaptions(liveControls_(), work_.staticCaptions);
  fillCaptionsGrid();
}

void TTranslatorWindow::SaveChanges() {
  // Stops at the shorter of the grid and the table. An empty "New Caption" cell saves the
  // original, e.g. original "File" with new "" stores "File".
  for (int r = 1; r <= captionsGrid_->rowCount() && r <= int(work_.staticCaptions.size()); ++r)
    work_.staticCaptions[std::size_t(r - 1)].newCaption = SavedNewCaption(captionCell(r, kOriginal), captionCell(r, kNew));
  const SaveOutcome saved = SaveTranslations(work_);
  // On failure the List page is not refreshed and no restart message is shown.
  if (!saved.ok) {
    messageBoxes().warning(this, QString::fromLocal8Bit(saved.message));
    return;
  }
  // The List page is replaced with what the written files now hold.
  ListSavedTranslations(work_);
  fillLists();
  messageBoxes().information(this, fromTableText(Message(MessageId::RestartApplication)));
}

void TTranslatorWindow::fillLists() {
  defaultsList_->setPlainText(joinLines(work_.defaultsRead));
  newTextsList_->setPlainText(joinLines(work_.newTextsRead));
}

// ---------------------------------------------------------------------------------------------
// "Menus and Static Captions".

void TTranslatorWindow::setCaptionCell(int gridRow, int column, const std::string& text) {
  // Grid rows count from 1 but items from 0. The item is created when missing, because
  // clearContents removes every item.
  auto* item = captionsGrid_->item(gridRow - 1, column);
  if (!item) captionsGrid_->setItem(gridRow - 1, column, item = new QTableWidgetItem);
  item->setText(fromTableText(text));
}

std::string TTranslatorWindow::captionCell(int gridRow, int column) const {
  const auto* item = captionsGrid_->item(gridRow - 1, column);
  // A cell with no item reads as an empty string.
  return item ? toTableText(item->text()) : std::string();
}

void TTranslatorWindow::paintCaptionRow(int gridRow) {
  const TranslationRecord& r = work_.staticCaptions[std::size_t(gridRow - 1)];
  setCaptionCell(gridRow, kComponent, r.componentName);
  setCaptionCell(gridRow, kClass, r.componentClass);
  setCaptionCell(gridRow, kParent, r.ownerClass);
  setCaptionCell(gridRow, kOriginal, r.originalCaption);
  setCaptionCell(gridRow, kNew, r.newCaption);
  // Runtime captions are drawn in red, all others in the palette's text colour.
  const QColor ink = IsRuntimeCaption(r) ? QColor(Qt::red) : palette().text().color();
  // All five items exist here, since setCaptionCell created any missing ones just above.
  for (int c = 0; c < 5; ++c) captionsGrid_->item(gridRow - 1, c)->setForeground(ink);
}

void TTranslatorWindow::fillCaptionsGrid() {
  // Without filling_, setCurrentCell below would call selectCaptionRow and compare the New field
  // against a table that has just been replaced.
  filling_ = true;
  captionsGrid_->clearContents();
  captionsGrid_->setRowCount(static_cast<int>(work_.staticCaptions.size()));
  for (int r = 1; r <= captionsGrid_->rowCount(); ++r) paintCaptionRow(r);
  // With an empty table, row 1 is out of range, so loadCaptionFields clears both fields.
  captionRow_ = 1;
  if (captionsGrid_->rowCount() > 0) captionsGrid_->setCurrentCell(0, kNew);
  filling_ = false;
  loadCaptionFields();
}

void TTranslatorWindow::loadCaptionFields() {
  if (captionRow_ < 1 || captionRow_ > int(work_.staticCaptions.size())) {
    newCaption_->clear();
    defaultCaption_->clear();
    return;
  }
  const TranslationRecord& r = work_.staticCaptions[std::size_t(captionRow_ - 1)];
  newCaption_->setText(fromTableText(r.newCaption));
  defaultCaption_->setText(fromTableText(r.originalCaption));
}

void TTranslatorWindow::selectCaptionRow(int row) {
  if (row < 1 || row > int(work_.staticCaptions.size())) return;
  // Asks only while the current row is valid and the New field differs from its stored caption. On
  // Yes the edit is stored; on No it is lost, because loadCaptionFields overwrites the field.
  if (captionRow_ >= 1 && captionRow_ <= int(work_.staticCaptions.size()) &&
      toTableText(newCaption_->text()) != work_.staticCaptions[std::size_t(captionRow_ - 1)].newCaption &&
      messageBoxes().confirm(this, fromTableText(Message(MessageId::SaveChangesQuestion))))
    pressCaptionOk();
  captionRow_ = row;
  // The grid is moved only when this was called directly, not from the grid; filling_ keeps that
  // move from coming back in here.
  if (captionsGrid_->currentRow() != row - 1) {
    filling_ = true;
    captionsGrid_->setCurrentCell(row - 1, kNew);
    filling_ = false;
  }
  loadCaptionFields();
}

void TTranslatorWindow::pressCaptionOk() {
  if (captionRow_ < 1 || captionRow_ > int(work_.staticCaptions.size())) return;
  // The grid cell is updated too, because SaveChanges reads the text from the cells, not from
  // work_.
  work_.staticCaptions[std::size_t(captionRow_ - 1)].newCaption = toTableText(newCaption_->text());
  setCaptionCell(captionRow_, kNew, toTableText(newCaption_->text()));
}

void TTranslatorWindow::pressCaptionCancel() { loadCaptionFields(); }

void TTranslatorWindow::pressChangeOld() {
  if (captionRow_ < 1 || captionRow_ > int(work_.staticCaptions.size())) return;
  work_.staticCaptions[std::size_t(captionRow_ - 1)].originalCaption = toTableText(defaultCaption_->text());
  // The whole row is repainted, since a changed original can change both the Original cell and the
  // row's red marking.
  paintCaptionRow(captionRow_);
}

// Nothing in this file makes the Default field read-only again until the dialog is rebuilt.
void TTranslatorWindow::pressReadOnlyOff() { defaultCaption_->setReadOnly(false); }

}  // namespace vantrel
