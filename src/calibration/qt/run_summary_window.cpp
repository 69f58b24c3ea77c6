/*
 * Builds the Run Summary window: a budget-file row and a status line above a read-only table of
 * seven columns. Browse hands a chosen path to setBudgetFile, and the field's editingFinished
 * calls refresh. refresh loads the budget file, rebuilds the whole summary from the run's files
 * and refills the table, so each change of the budget path reads every file again. showRunSummary
 * deletes any earlier summary window of the same parent and shows a new one.
 */
#include "calibration/qt/run_summary_window.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The length is passed explicitly, so the whole std::string is converted, including any embedded
// zero bytes.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

RunSummaryWindow::RunSummaryWindow(std::vector<std::string> dataFiles, std::string referenceLabel, QWidget* parent)
    : QWidget(parent, Qt::Window), files_(std::move(dataFiles)), referenceLabel_(std::move(referenceLabel)) {
  setObjectName(QStringLiteral("RunSummaryWindow"));
  setWindowTitle(QStringLiteral("Run Summary"));
  auto* layout = new QVBoxLayout(this);
  auto* budgetRow = new QHBoxLayout;
  budgetRow->addWidget(new QLabel(QStringLiteral("Budget file"), this));
  budget_ = new QLineEdit(this);
  budget_->setObjectName(QStringLiteral("SummaryBudgetFile"));
  budget_->setPlaceholderText(QStringLiteral("none: no uncertainty stated"));
  budgetRow->addWidget(budget_, 1);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("SummaryBudgetBrowse"));
  budgetRow->addWidget(browse);
  layout->addLayout(budgetRow);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("SummaryBudgetStatus"));
  status_->setWordWrap(true);
  layout->addWidget(status_);
  table_ = new QTableWidget(0, 7, this);
  table_->setObjectName(QStringLiteral("SummaryTable"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Unit"), QStringLiteral("Serial"), QStringLiteral("Point"),
                                     QStringLiteral("Set-point"), QStringLiteral("Error (°C)"), QStringLiteral("U (°C)"),
                                     QStringLiteral("Result")});
  table_->verticalHeader()->setVisible(false);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Columns 0 to 5 size to their text, and the Result column takes the remaining width.
  for (int c = 0; c < 6; ++c) table_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
  layout->addWidget(table_, 1);
  connect(browse, &QPushButton::clicked, this, &RunSummaryWindow::browse);
  connect(budget_, &QLineEdit::editingFinished, this, &RunSummaryWindow::refresh);
  resize(760, 420);
  // This comes last because refresh reads budget_, status_ and table_, which must exist by now;
  // with the field still empty it shows the summary without U.
  refresh();
}

void RunSummaryWindow::browse() {
  // Tests set chooseBudgetFile to answer without a dialog. An empty path, as from a cancelled
  // dialog, leaves the field and the table as they were.
  const QString path = chooseBudgetFile ? chooseBudgetFile()
                                        : QFileDialog::getOpenFileName(this, QStringLiteral("Budget file"), QString(),
                                                                       QStringLiteral("Budget files (*.txt *.budget);;All files (*)"));
  if (!path.isEmpty()) setBudgetFile(path);
}

void RunSummaryWindow::setBudgetFile(const QString& path) {
  budget_->setText(path);
  // setText does not emit editingFinished, so the table is rebuilt here explicitly.
  refresh();
}

void RunSummaryWindow::refresh() {
  std::optional<BudgetFile> budget;
  const std::string budgetPath = budget_->text().trimmed().toStdString();
  QString status;
  if (!budgetPath.empty()) {
    // A budget file that fails to load does not stop the summary: the points are shown without U,
    // and the status line carries the loader's message.
    const BudgetSpecLoad load = LoadBudgetFile(budgetPath);
    if (load.ok) budget = load.budgetFile;
    else status = QStringLiteral("The budget file is not used: ") + utf8(load.message);
  }
  // The path is passed even when loading failed; the summary records it as its budget file name
  // only when a budget was loaded.
  summary_ = BuildRunSummary(files_, referenceLabel_, budget, budgetPath);
  if (status.isEmpty())
    status = budget ? QStringLiteral("U from ") + utf8(budgetPath)
                    : QStringLiteral("Choose a budget file to see each point's expanded uncertainty U.");
  status_->setText(status);

  int rows = 0;
  // A unit without points still takes one row, for its unreadable-file line.
  for (const RunSummaryUnit& unit : summary_.units) rows += std::max<int>(1, static_cast<int>(unit.points.size()));
  table_->setRowCount(rows);
  int row = 0;
  // The table takes ownership of each item. A point that is no result, or an unreadable unit, is
  // drawn in dark red, and the point, set-point, error and U columns are right-aligned.
  const auto put = [this](int r, int c, const QString& text, bool spoiled) {
    auto* item = new QTableWidgetItem(text);
    if (spoiled) item->setForeground(QColor(192, 0, 0));
    if (c >= 2 && c <= 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_->setItem(r, c, item);
  };
  for (const RunSummaryUnit& unit : summary_.units) {
    if (unit.points.empty()) {
      put(row, 0, utf8(unit.label), true);
      put(row, 1, utf8(unit.serial), true);
      for (int c = 2; c < 6; ++c) put(row, c, {}, true);
      put(row, 6, QStringLiteral("unreadable: ") + utf8(unit.problem), true);
      ++row;
      continue;
    }
    for (const RunSummaryPoint& p : unit.points) {
      const bool spoiled = !p.result;
      put(row, 0, utf8(unit.label), spoiled);
      put(row, 1, utf8(unit.serial), spoiled);
      put(row, 2, utf8(p.point), spoiled);
      put(row, 3, utf8(p.setpoint), spoiled);
      put(row, 4, utf8(p.error), spoiled);
      put(row, 5, utf8(p.uncertainty), spoiled);
      put(row, 6, utf8(p.outcome), spoiled);
      ++row;
    }
  }
}

QString RunSummaryWindow::budgetStatus() const { return status_->text(); }

void showRunSummary(QWidget* parent, const std::vector<std::string>& dataFiles, const std::string& referenceLabel) {
  // Only a direct child of parent counts, so each parent has at most one summary window; with no
  // parent, no earlier window is looked for.
  RunSummaryWindow* window = parent ? parent->findChild<RunSummaryWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (window) delete window;  // the files of another test: a fresh window
  window = new RunSummaryWindow(dataFiles, referenceLabel, parent);
  // Closing the window deletes it, so a later call finds none and builds a new one.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
}

}  // namespace vantrel
