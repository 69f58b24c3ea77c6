/*
 * A dialog with serial and model fields, a Show button, a table of points, a plot and a status
 * line. reload opens a fresh connection each time, reads the unit's history into points_, fills
 * the table, writes the drift per set-point into the status line and renders the plot.
 * registerUnitHistoryCommand adds the data viewer command, which takes the serial and model from
 * the open file's first record and opens the dialog on the resolved record.
 */
#include "record/qt/unit_history_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/qt/message_boxes.h"
#include "record/history_table.h"
#include "record/qt/history_plot_painter.h"
#include "record/record_connection.h"
#include "viewer/ctd_file.h"
#include "viewer/qt/viewer_file_actions.h"

namespace vantrel {

namespace {

// Cells are read-only. The table owns each item once it is set.
QTableWidgetItem* cell(const std::string& text) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

}  // namespace

UnitHistoryWindow::UnitHistoryWindow(QWidget* parent, const RecordLocation& location, const std::string& serial,
                                     const std::string& model)
    : QDialog(parent), location_(location) {
  setObjectName("UnitHistory");
  setWindowTitle("Unit History - " + QString::fromStdString(location.displayName()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  serial_ = new QLineEdit(QString::fromLatin1(serial.c_str()), this);
  model_ = new QLineEdit(QString::fromLatin1(model.c_str()), this);
  form->addRow("Serial number", serial_);
  form->addRow("Model", model_);
  layout->addLayout(form);
  auto* show = new QPushButton("Show", this);
  connect(show, &QPushButton::clicked, this, &UnitHistoryWindow::reload);
  layout->addWidget(show);
  auto* body = new QHBoxLayout;
  table_ = new QTableWidget(0, 3, this);
  table_->setHorizontalHeaderLabels({"Date", "Set-point / °C", "Error / °C"});
  table_->horizontalHeader()->setStretchLastSection(true);
  body->addWidget(table_, 1);
  plot_ = new QLabel(this);
  plot_->setMinimumSize(480, 300);
  body->addWidget(plot_, 2);
  layout->addLayout(body, 1);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  layout->addWidget(status_);
  resize(1000, 520);
  // Reading once in the constructor makes the window open already showing the given unit.
  reload();
}

QString UnitHistoryWindow::status() const { return status_->text(); }

void UnitHistoryWindow::reload() {
  // Clearing first means a failed read leaves an empty table, never the previous unit's rows.
  points_.clear();
  table_->setRowCount(0);
  const std::string serial = serial_->text().toStdString(), model = model_->text().toStdString();
  std::string problem;
  // The connection lives only for this reload and closes when `record` goes out of scope.
  auto record = RecordConnection::open(location_, problem);
  // An empty model field passes no model to UnitHistory.
  if (record && !UnitHistory(*record, serial, model.empty() ? std::nullopt : std::optional<std::string>(model), points_,
                             problem))
    record.reset();
  if (!record) {
    status_->setText(QString::fromStdString(problem));
    // The empty plot shows its "no calibration" text in place of a stale image.
    plot_->setPixmap(QPixmap::fromImage(HistoryPlotImage({}, 480, 300)));
    return;
  }
  const auto drifts = DriftPerSetpoint(points_);
  table_->setRowCount(static_cast<int>(points_.size()));
  for (std::size_t i = 0; i < points_.size(); ++i) {
    const int row = static_cast<int>(i);
    table_->setItem(row, 0, cell(points_[i].started.substr(0, 10)));
    table_->setItem(row, 1, cell(SetpointText(points_[i].setpoint)));
    table_->setItem(row, 2, cell(ErrorText(points_[i].error)));
  }
  // The drift texts follow "Drift:" as "20.000 °C: +0.0012 °C per year;", one per set-point.
  std::string text = points_.empty() ? "No calibration result of this unit in the record." : "Drift:";
  for (const SetpointDrift& d : drifts)
    text += " " + SetpointText(d.setpoint) + " °C: " + DriftText(d.perYear) + " °C per year;";
  if (!points_.empty() && drifts.empty()) text += " none (fewer than two calibrations at each set-point)";
  status_->setText(QString::fromStdString(text));
  plot_->setPixmap(QPixmap::fromImage(HistoryPlotImage(points_, 480, 300)));
}

void registerUnitHistoryCommand() {
  registerViewerFileCommand("Unit History...", [](QWidget* parent, const QString& ctdFile) {
    const RecordLocationParse location = ResolveRecordLocation(std::nullopt);
    std::string serial, model;
    const CtdFile file = CtdFile::open(ctdFile.toStdString());
    // A file with no records, or whose first record cannot be read, leaves both fields empty for
    // the user to fill in.
    if (file.recordCount() > 0)
      if (const auto record = file.record(0)) serial = record->unitSerial, model = record->unitDetails[0];
    // The file is read before the location is checked. Without a location, only the warning is
    // shown and no window opens.
    if (!location.location) {
      messageBoxes().warning(parent, QString::fromStdString(location.problem));
      return;
    }
    auto* window = new UnitHistoryWindow(parent, *location.location, serial, model);
    // The window is deleted when it is closed. Until then the parent owns it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
  });
}

}  // namespace vantrel
