/*
 * Qt dialogs, registered as commands of the viewer's file menu, that turn a temperature-data file
 * into a certificate or a coefficient fit. FitChooser is a shared form that turns its combo boxes
 * and R(TPW) field into FitOptions and signals changed. CertificateDialog rebuilds its whole
 * preview from the form on every edit and keeps the built report only when every check passes;
 * Save and Save Digital write from that report. FitDialog reads the file's pairs once at
 * construction and refits on each change, and its save writes the fit as reference coefficients.
 * CalibrationDialogOptions can replace the file pickers and the modal run.
 */
#include "calibration/qt/calibration_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "base/qt/message_boxes.h"
#include "calibration/certificate_memory.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/qt/dcc_document.h"
#include "calibration/uncertainty_budget.h"
#include "datalogger/qt/reference_coeffs_notice.h"
#include "datalogger/reference_coeffs_file.h"
#include "viewer/ctd_file.h"
#include "viewer/qt/viewer_file_actions.h"

namespace vantrel {

namespace {

// Converts a Qt name to the local 8-bit file-system encoding, for the std::string file functions.
std::string localName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }
// Uses the explicit byte count, so an embedded zero does not cut the text short.
QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A chooseSaveFile hook replaces the dialog entirely. Otherwise a save dialog opens at `suggested`
// and adds `suffix` when the user types none. Cancel or an empty selection gives an empty string,
// which every caller reads as doing nothing.
QString askSave(const CalibrationDialogOptions& o, QWidget* parent, const QString& title, const QString& filter,
                const QString& suffix, const QString& suggested) {
  if (o.chooseSaveFile) return o.chooseSaveFile(title, filter, suggested);
  QFileDialog dialog(parent, title, suggested);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

// Follows the same hook rule as askSave, and gives an empty string on cancel.
QString askOpen(const CalibrationDialogOptions& o, QWidget* parent, const QString& title, const QString& filter) {
  if (o.chooseOpenFile) return o.chooseOpenFile(title, filter);
  return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

// Beside the data file, named after it: "run-1-PRT-1.ctd" gives "run-1-PRT-1<ending>".
QString besideFile(const QString& ctdFile, const QString& ending) {
  // completeBaseName drops only the last suffix, so "a.b.ctd" with " certificate.pdf" gives "a.b
  // certificate.pdf" in the same folder.
  const QFileInfo info(ctdFile);
  return info.dir().filePath(info.completeBaseName() + ending);
}

// A save name that would replace the data file itself (or a file read for it) is refused.
bool sameFile(const QString& a, const QString& b) { return sameFileOnDisk(localName(a), localName(b)); }

// Builds a read-only grid with no row numbers and a stretching last column; the caller sets the
// row count before calling setRow.
QTableWidget* makeGrid(const QStringList& headings, QWidget* parent) {
  auto* grid = new QTableWidget(0, static_cast<int>(headings.size()), parent);
  grid->setHorizontalHeaderLabels(headings);
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// Column 0 stays left-aligned as a label and the rest align right as numbers. The grid takes
// ownership of each item.
void setRow(QTableWidget* grid, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setItem(row, c, item);
  }
}

// A run hook replaces the modal exec, so the dialog can be driven without blocking.
void runDialog(const CalibrationDialogOptions& o, QDialog& dialog) {
  if (o.run)
    o.run(dialog);
  else
    dialog.exec();
}

}  // namespace

// --- FitChooser -----------------------------------------------------------------------------

FitChooser::FitChooser(bool allowNone, QWidget* parent) : QWidget(parent) {
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  model_ = new QComboBox(this);
  // With allowNone an extra first entry, "none", shifts the model indices by one; setModel
  // therefore selects by text.
  if (allowNone) model_->addItem(QStringLiteral("none"));
  for (FitModel m : {FitModel::Poly, FitModel::Its90, FitModel::Cvd, FitModel::Thermocouple})
    model_->addItem(text(std::string(FitModelName(m))));
  degree_ = new QComboBox(this);
  // Index 0 leaves FitOptions::degree unset, and indices 1 to 3 equal the degree.
  degree_->addItems({QStringLiteral("as the points allow"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  subrange_ = new QComboBox(this);
  // Index 0 leaves the subrange to the fit; the entries after it are Its90Subranges() in order.
  subrange_->addItem(QStringLiteral("from the points' span"));
  for (const Its90Subrange& s : Its90Subranges()) subrange_->addItem(text(s.name));
  rwtp_ = new QLineEdit(this);
  rwtp_->setPlaceholderText(QStringLiteral("from a point at 0.01 °C"));
  type_ = new QComboBox(this);
  for (const char* t : {"B", "E", "J", "K", "N", "R", "S", "T"}) type_->addItem(QString::fromLatin1(t));
  type_->setCurrentText(QStringLiteral("K"));
  form->addRow(QStringLiteral("Fit:"), model_);
  form->addRow(QStringLiteral("Degree:"), degree_);
  form->addRow(QStringLiteral("ITS-90 subrange:"), subrange_);
  form->addRow(QStringLiteral("R(TPW) in ohms:"), rwtp_);
  form->addRow(QStringLiteral("Thermocouple type:"), type_);
  // Any combo change updates which fields are enabled before signalling, so a handler reading
  // options() sees a consistent form. The R(TPW) field signals only when editing finishes, not on
  // each keystroke.
  for (QComboBox* box : {model_, degree_, subrange_, type_})
    connect(box, &QComboBox::currentIndexChanged, this, [this] {
      updateEnabled();
      emit changed();
    });
  connect(rwtp_, &QLineEdit::editingFinished, this, &FitChooser::changed);
  updateEnabled();
}

void FitChooser::updateEnabled() {
  const QString m = model_->currentText();
  // Compares the shown text with "poly", "its90" and "thermocouple"; any other model, "none"
  // included, disables all four extra fields.
  degree_->setEnabled(m == QLatin1String("poly") || m == QLatin1String("thermocouple"));
  subrange_->setEnabled(m == QLatin1String("its90"));
  rwtp_->setEnabled(m == QLatin1String("its90"));
  type_->setEnabled(m == QLatin1String("thermocouple"));
}

// Returns nothing with `error` untouched when the model text does not parse, and nothing with
// `error` set when R(TPW) is given but is not a positive finite number; callers tell the two cases
// apart by `error`. Subrange and R(TPW) are read only for ITS-90, and the type only for a
// thermocouple.
std::optional<FitOptions> FitChooser::options(std::string* error) const {
  const auto model = ParseFitModel(model_->currentText().toStdString());
  if (!model) return std::nullopt;
  FitOptions o;
  o.model = *model;
  if (degree_->currentIndex() > 0) o.degree = degree_->currentIndex();
  if (o.model == FitModel::Its90) {
    if (subrange_->currentIndex() > 0) o.subrange = subrange_->currentText().toStdString();
    const QString r = rwtp_->text().trimmed();
    if (!r.isEmpty()) {
      bool ok = false;
      const double value = r.toDouble(&ok);
      if (!ok || !std::isfinite(value) || value <= 0) {
        if (error) *error = "R(TPW) \"" + r.toStdString() + "\" is not a resistance in ohms";
        return std::nullopt;
      }
      o.rwtp = value;
    }
  }
  if (o.model == FitModel::Thermocouple) o.thermocoupleType = ParseThermocoupleType(type_->currentText().toStdString());
  return o;
}

// Matches the combo's shown text exactly; an unknown name changes nothing and returns false.
bool FitChooser::setModel(const QString& name) {
  const int index = model_->findText(name);
  if (index < 0) return false;
  model_->setCurrentIndex(index);
  return true;
}

// Indices equal degrees 1 to 3, and anything outside 0 to 3 falls back to index 0.
void FitChooser::setDegree(int degree) { degree_->setCurrentIndex(degree >= 0 && degree <= 3 ? degree : 0); }
// The letter is upper-cased so that "k" selects "K"; a letter not in the list leaves the selection
// as it was.
void FitChooser::setThermocoupleType(const QString& letter) { type_->setCurrentText(letter.toUpper()); }
// setText does not raise editingFinished, so changed is emitted here for listeners to refresh.
void FitChooser::setRwtp(const QString& value) {
  rwtp_->setText(value);
  emit changed();
}

// --- CertificateDialog ----------------------------------------------------------------------

CertificateDialog::CertificateDialog(const QString& ctdFile, CalibrationDialogOptions options, QWidget* parent)
    : QDialog(parent), ctdFile_(ctdFile), options_(std::move(options)) {
  setWindowTitle(QStringLiteral("Certificate"));
  auto* layout = new QHBoxLayout(this);
  auto* side = new QVBoxLayout;
  side->addWidget(new QLabel(QStringLiteral("Data file: ") + QFileInfo(ctdFile).fileName(), this));
  side->addWidget(new QLabel(QStringLiteral("Budget file:"), this));
  auto* budgetRow = new QHBoxLayout;
  budget_ = new QLineEdit(this);
  budget_->setPlaceholderText(QStringLiteral("none: no uncertainty stated"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  budgetRow->addWidget(budget_, 1);
  budgetRow->addWidget(browse);
  side->addLayout(budgetRow);
  fit_ = new FitChooser(true, this);
  side->addWidget(fit_);
  side->addWidget(new QLabel(QStringLiteral("The unit reads in:"), this));
  readingUnit_ = new QComboBox(this);
  readingUnit_->addItems({QStringLiteral("As the run recorded"), QStringLiteral("°C"), QStringLiteral("ohms"),
                          QStringLiteral("millivolts")});
  readingUnit_->setToolTip(QStringLiteral("For files whose records do not keep the unit of the readings"));
  side->addWidget(readingUnit_);
  // The laboratory file and customer fields start from what the last saved certificate stored.
  const CertificateMemory memory = LoadCertificateMemory();
  auto* issue = new QFormLayout;
  auto* labRow = new QHBoxLayout;
  laboratory_ = new QLineEdit(text(memory.laboratoryFile), this);
  laboratory_->setPlaceholderText(QString::fromUtf8(kLaboratoryFileName) + QStringLiteral(" in the program folder"));
  auto* browseLab = new QPushButton(QStringLiteral("Browse..."), this);
  labRow->addWidget(laboratory_, 1);
  labRow->addWidget(browseLab);
  issue->addRow(QStringLiteral("Laboratory file:"), labRow);
  customer_ = new QLineEdit(text(memory.customer.name), this);
  customerAddress_ = new QLineEdit(text(memory.customer.address), this);
  customerEmail_ = new QLineEdit(text(memory.customer.email), this);
  number_ = new QLineEdit(this);
  received_ = new QLineEdit(this);
  received_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
  draft_ = new QCheckBox(QStringLiteral("Draft: leave missing items blank and mark every page"), this);
  issue->addRow(QStringLiteral("Customer:"), customer_);
  issue->addRow(QStringLiteral("Customer's address:"), customerAddress_);
  issue->addRow(QStringLiteral("Customer's e-mail:"), customerEmail_);
  issue->addRow(QStringLiteral("Certificate number:"), number_);
  issue->addRow(QStringLiteral("Received:"), received_);
  issue->addRow(draft_);
  side->addLayout(issue);
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
  side->addWidget(problem_);
  side->addStretch(1);
  auto* buttons = new QDialogButtonBox(this);
  save_ = buttons->addButton(QStringLiteral("Save..."), QDialogButtonBox::AcceptRole);
  saveDigital_ = buttons->addButton(QStringLiteral("Save Digital Certificate..."), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  side->addWidget(buttons);
  layout->addLayout(side);

  scroll_ = new QScrollArea(this);
  pages_ = new QWidget;
  pagesLayout_ = new QVBoxLayout(pages_);
  scroll_->setWidget(pages_);
  scroll_->setWidgetResizable(true);
  layout->addWidget(scroll_, 1);
  // 980 x 720 where there is room; on a smaller screen the dialog fits the screen it opens on
  // (its Save and Close in reach) and the preview gives up width first.
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  // Without a screen, 980 x 720 itself is taken as the available room.
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 980, 720);
  const QSize frame = QSize(16, 40);  // a window manager's border and title bar, at most
  // A 1366 x 768 work area gives 980 x 720. A 1024 x 600 one gives a bound of 1008 x 560, and so
  // 980 x 560.
  const QSize fits = QSize(980, 720).boundedTo(room.size() - frame);
  // The preview's minimum width is what remains beside the form, less 40, clamped between 200 and
  // 560.
  scroll_->setMinimumWidth(std::min(560, std::max(200, fits.width() - side->sizeHint().width() - 40)));
  // The size grows to the layout's minimum hint when needed but never beyond the room, and the
  // dialog is then centred on that screen's available area.
  resize(fits.expandedTo(minimumSizeHint()).boundedTo(room.size() - frame));
  move(room.topLeft() + QPoint((room.width() - width()) / 2, (room.height() - height()) / 2));

  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = askOpen(options_, this, QStringLiteral("Open Budget File"),
                                   QStringLiteral("Budget files (*.txt *.budget);;All files (*)"));
    if (!chosen.isEmpty()) setBudgetFile(chosen);
  });
  // Every input rebuilds the whole preview; line edits do so only when editing finishes.
  connect(budget_, &QLineEdit::editingFinished, this, [this] { refreshPreview(); });
  connect(fit_, &FitChooser::changed, this, [this] { refreshPreview(); });
  connect(readingUnit_, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
  for (QLineEdit* field : {laboratory_, customer_, customerAddress_, customerEmail_, number_, received_})
    connect(field, &QLineEdit::editingFinished, this, [this] { refreshPreview(); });
  connect(draft_, &QCheckBox::toggled, this, [this] { refreshPreview(); });
  connect(browseLab, &QPushButton::clicked, this, [this] {
    const QString chosen = askOpen(options_, this, QStringLiteral("Open Laboratory File"),
                                   QStringLiteral("Laboratory files (*.txt);;All files (*)"));
    if (chosen.isEmpty()) return;
    laboratory_->setText(chosen);
    refreshPreview();
  });
  // The dialog closes only when the PDF and its CSV were written.
  connect(save_, &QPushButton::clicked, this, [this] {
    if (save()) accept();
  });
  connect(saveDigital_, &QPushButton::clicked, this, [this] { saveDigital(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The first build sets the preview and the enabled state of both save buttons before the dialog
  // shows.
  refreshPreview();
}

void CertificateDialog::setBudgetFile(const QString& fileName) {
  budget_->setText(fileName);
  refreshPreview();
}

QString CertificateDialog::problemText() const { return problem_->text(); }

bool CertificateDialog::refreshPreview() {
  // The previous report and page images are dropped first, so a refused refresh leaves no stale
  // report for the saves to use.
  report_.reset();
  pageCount_ = 0;
  while (QLayoutItem* item = pagesLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // Every refusal shows its reason in red, disables both save buttons and returns false.
  auto refuse = [this](const std::string& why) {
    problem_->setText(text(why));
    save_->setEnabled(false);
    saveDigital_->setEnabled(false);
    return false;
  };
  CertificateOptions options;
  const QString budgetName = budget_->text().trimmed();
  if (!budgetName.isEmpty()) {
    // The budget file is optional, but a named one that fails to load stops the preview.
    const BudgetSpecLoad load = LoadBudgetFile(localName(budgetName));
    if (!load.ok) return refuse(load.message);
    options.budget = load.budgetFile;
    options.budgetFileName = budgetName.toStdString();
  }
  std::string error;
  const auto fit = fit_->options(&error);
  // An error arises only from a bad R(TPW); a form that yields no options simply adds no fit.
  if (!error.empty()) return refuse(error);
  if (fit) options.fits.push_back(*fit);
  const ReadingQuantity units[] = {ReadingQuantity::Celsius, ReadingQuantity::Ohms, ReadingQuantity::Millivolts};
  // Index 0 keeps what the records say, and indices 1 to 3 map in order to °C, ohms and
  // millivolts.
  if (const int chosen = readingUnit_->currentIndex(); chosen > 0) options.readingUnit = units[chosen - 1];
  const QString labName = laboratory_->text().trimmed();
  // An empty field falls back to the laboratory file on the program's read path, which is used
  // only if it exists; a file named in the field must load.
  const std::string labPath = labName.isEmpty() ? readPath(kLaboratoryFileName) : localName(labName);
  if (!labName.isEmpty() || std::filesystem::exists(labPath)) {
    const LaboratoryLoad lab = LoadLaboratoryFile(labPath);
    if (!lab.ok) return refuse(lab.message);
    options.issue.laboratory = lab.laboratory;
  }
  options.issue.customer = {customer_->text().trimmed().toStdString(), customerAddress_->text().trimmed().toStdString(),
                            customerEmail_->text().trimmed().toStdString()};
  options.issue.number = number_->text().trimmed().toStdString();
  const std::string received = received_->text().trimmed().toStdString();
  // An empty received date is allowed, but a non-empty one must pass IsoDate.
  if (!received.empty() && !IsoDate(received)) return refuse("Received: \"" + received + "\" is not a date YYYY-MM-DD.");
  options.issue.received = received;
  // The issue date is today's, taken afresh at each refresh.
  options.issue.issued = QDate::currentDate().toString(Qt::ISODate).toStdString();
  options.issue.draft = draft_->isChecked();

  // The data file is reopened on every refresh, so changes on disk show in the next preview.
  const CtdFile file = CtdFile::open(localName(ctdFile_));
  if (!file.readable()) return refuse(file.problem());
  CertificateReport report = BuildCertificate(file, options);
  // Checks run in order: a failed fit, no result at all, the report's refusals, then missing
  // items, which only a draft may have. Each shows only the first reason, so three missing items
  // read "it lacks X and 2 more".
  for (const CertificateFit& f : report.fits)
    if (!f.fit.ok) return refuse("The " + f.title + " fit cannot be made: " + f.fit.message);
  if (report.resultCount() == 0) return refuse("No test point of the file is a calibration result.");
  if (!report.refusals.empty()) return refuse("No certificate: " + report.refusals.front());
  if (!report.missing.empty() && !report.draft)
    return refuse("No final certificate: it lacks " + report.missing.front() +
                  (report.missing.size() > 1 ? " and " + std::to_string(report.missing.size() - 1) + " more" : "") +
                  ". Give them, or choose Draft.");

  const CertificateDocument document(report);
  pageCount_ = document.pageCount();
  for (int page = 0; page < pageCount_; ++page) {
    auto* label = new QLabel(pages_);
    // Each page is rendered at 0.7 scale into a pixmap in its own label.
    label->setPixmap(QPixmap::fromImage(document.pageImage(page, 0.7)));
    label->setAlignment(Qt::AlignHCenter);
    pagesLayout_->addWidget(label);
  }
  problem_->clear();
  save_->setEnabled(true);
  saveDigital_->setEnabled(true);
  // Kept only after every check passed; save and saveDigital write from this report.
  report_ = std::move(report);
  return true;
}

bool CertificateDialog::saveDigital() {
  // Rebuilds when no report is kept, and a refusal ends the save before any name is asked for.
  if (!report_ && !refreshPreview()) return false;
  const QString name = askSave(options_, this, QStringLiteral("Save Digital Certificate"),
                               QStringLiteral("Digital Calibration Certificates (*.xml)"), QStringLiteral("xml"),
                               besideFile(ctdFile_, QStringLiteral(" certificate.xml")));
  if (name.isEmpty()) return false;
  // The output may be neither the data file nor the budget or laboratory file; empty fields are
  // skipped.
  for (const QString& input : {ctdFile_, budget_->text().trimmed(), laboratory_->text().trimmed()})
    if (!input.isEmpty() && sameFile(name, input)) {
      messageBoxes().warning(this, input + QStringLiteral(" is an input of the certificate; choose another name."));
      return false;
    }
  std::string error;
  const std::optional<std::string> pdf = certificatePdfBytes(*report_, &error);
  const QFileInfo info(name);
  // The embedded PDF is named after the XML's base name, so "run certificate.xml" carries "run
  // certificate.pdf". An empty application version is written as "unknown".
  if (!pdf || !writeFileAtomically(localName(name), DccXml(*report_, *pdf, (info.completeBaseName() + QStringLiteral(".pdf")).toStdString(),
                                                           QCoreApplication::applicationVersion().toStdString().empty()
                                                               ? std::string("unknown")
                                                               : QCoreApplication::applicationVersion().toStdString()),
                                   &error)) {
    messageBoxes().warning(this, QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size())));
    return false;
  }
  return true;
}

bool CertificateDialog::save() {
  // Rebuilds when no report is kept, so a save never writes from a refused form.
  if (!report_ && !refreshPreview()) return false;
  QString name = askSave(options_, this, QStringLiteral("Save Certificate"), QStringLiteral("PDF files (*.pdf)"),
                         QStringLiteral("pdf"), besideFile(ctdFile_, QStringLiteral(" certificate.pdf")));
  if (name.isEmpty()) return false;
  const QFileInfo info(name);
  // The CSV goes beside the PDF under the same base name, so "x certificate.pdf" gives "x
  // certificate.csv".
  const QString csv = info.dir().filePath(info.completeBaseName() + QStringLiteral(".csv"));
  // Neither output may replace the data file or the budget file.
  for (const QString& input : {ctdFile_, budget_->text().trimmed()})
    if (!input.isEmpty() && (sameFile(name, input) || sameFile(csv, input))) {
      messageBoxes().warning(this, input + QStringLiteral(" is an input of the certificate; choose another name."));
      return false;
    }
  // A name without .pdf, such as "report.csv", would make the PDF and CSV the same file, so it is
  // refused.
  if (sameFile(name, csv)) {
    messageBoxes().warning(this, name + QStringLiteral(" would be both the PDF and its CSV; choose a name ending in .pdf."));
    return false;
  }
  std::string error;
  const std::optional<std::string> pdf = certificatePdfBytes(*report_, &error);
  // The PDF and its CSV are written together or not at all.
  if (!pdf || !writeFilesAtomically({{localName(name), *pdf}, {localName(csv), CertificateCsv(*report_)}}, &error)) {
    messageBoxes().warning(this, QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size())));
    return false;
  }
  // The laboratory file and the customer serve the next certificate too; a memory that cannot
  // be kept costs nothing of what was written.
  SaveCertificateMemory({laboratory_->text().trimmed().toStdString(),
                         {customer_->text().trimmed().toStdString(), customerAddress_->text().trimmed().toStdString(),
                          customerEmail_->text().trimmed().toStdString()}});
  return true;
}

// --- FitDialog ------------------------------------------------------------------------------

FitDialog::FitDialog(const QString& ctdFile, Purpose purpose, CalibrationDialogOptions options, QWidget* parent)
    : QDialog(parent), ctdFile_(ctdFile), options_(std::move(options)) {
  setWindowTitle(purpose == Purpose::Show ? QStringLiteral("Fit Coefficients")
                                          : QStringLiteral("Save as Reference Coefficients"));
  // The pairs are read once, so a changed fit refits the same points without reopening the file.
  pairs_ = ReadFitPairs(localName(ctdFile));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Data file: ") + QFileInfo(ctdFile).fileName(), this));
  fit_ = new FitChooser(false, this);
  layout->addWidget(fit_);
  problem_ = new QLabel(this);
  problem_->setWordWrap(true);
  problem_->setStyleSheet(QStringLiteral("color: rgb(160, 0, 0);"));
  layout->addWidget(problem_);
  coefficients_ = makeGrid({QStringLiteral("Coefficient"), QStringLiteral("Value"), QStringLiteral("Standard uncertainty")}, this);
  layout->addWidget(coefficients_);
  residuals_ = makeGrid({QStringLiteral("Point"), QStringLiteral("Reference (°C)"), QStringLiteral("Fitted (°C)"),
                         QStringLiteral("Residual (°C)")},
                        this);
  layout->addWidget(residuals_, 1);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  auto* buttons = new QDialogButtonBox(this);
  save_ = buttons->addButton(QStringLiteral("Save as Reference Coefficients..."), QDialogButtonBox::ActionRole);
  buttons->addButton(QDialogButtonBox::Close);
  layout->addWidget(buttons);
  // For the save purpose, the save button is the default and Enter saves; otherwise both purposes
  // show the same dialog.
  if (purpose == Purpose::SaveReference) save_->setDefault(true);
  resize(560, 620);

  connect(fit_, &FitChooser::changed, this, [this] { refit(); });
  connect(save_, &QPushButton::clicked, this, [this] { saveReference(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The first fit runs with the chooser's initial choice, so the tables are filled when the dialog
  // opens.
  refit();
}

QString FitDialog::problemText() const { return problem_->text(); }

bool FitDialog::refit() {
  // The last result and tables are cleared first, so a refused refit leaves nothing to save.
  result_.reset();
  coefficients_->setRowCount(0);
  residuals_->setRowCount(0);
  summary_->clear();
  auto refuse = [this](const std::string& why) {
    problem_->setText(text(why));
    save_->setEnabled(false);
    return false;
  };
  if (!pairs_.readable) return refuse(pairs_.problem.empty() ? "the file holds no test point" : pairs_.problem);
  std::string error;
  const auto options = fit_->options(&error);
  // No options and no error means the chosen text gave no model.
  if (!options) return refuse(error.empty() ? std::string("choose a fit") : error);
  FitResult fit = FitCoefficients(pairs_, *options);
  if (!fit.ok) return refuse("The fit cannot be made: " + fit.message);

  coefficients_->setRowCount(static_cast<int>(fit.coefficients.size()));
  for (std::size_t i = 0; i < fit.coefficients.size(); ++i)
    setRow(coefficients_, static_cast<int>(i),
           {text(fit.coefficients[i].name), text(CoefficientText(fit.coefficients[i].value)),
            fit.coefficients[i].uncertainty ? text(BudgetValueText(*fit.coefficients[i].uncertainty)) : QStringLiteral("-")});
  residuals_->setRowCount(static_cast<int>(fit.residuals.size()));
  for (std::size_t i = 0; i < fit.residuals.size(); ++i) {
    const PointResidual& r = fit.residuals[i];
    setRow(residuals_, static_cast<int>(i),
           {QString::number(r.record + 1), text(FixedText(r.reference, 4)), text(FixedText(r.fitted, 4)),
            text(FixedText(r.residual, 4))});
  }
  // With no degrees of freedom, the deviation shows as "-".
  QString summary = QStringLiteral("Standard deviation of the residuals: %1 °C with %2 degrees of freedom.")
                        .arg(fit.degreesOfFreedom > 0 ? text(BudgetValueText(fit.standardDeviation)) : QStringLiteral("-"))
                        .arg(fit.degreesOfFreedom);
  const auto leftOut = pairs_.leftOutLines();
  // Only the first left-out point is named and the rest are counted, as in "... and 2 more".
  if (!leftOut.empty()) summary += QStringLiteral("\nLeft out: ") + text(leftOut.front()) +
                                   (leftOut.size() > 1 ? QStringLiteral(" and %1 more").arg(leftOut.size() - 1) : QString());
  summary_->setText(summary);
  problem_->clear();
  // Save is enabled only for a fit with a reference standard; otherwise the note, set after the
  // problem text was cleared, says why.
  save_->setEnabled(fit.referenceStandard.has_value());
  if (!fit.referenceStandard) problem_->setText(QStringLiteral("This fit has no column in \"ReferenceCoeffs.txt\"."));
  result_ = std::move(fit);
  return true;
}

bool FitDialog::saveReference() {
  // Nothing is saved without a kept fit that has a reference standard.
  if (!result_ || !result_->referenceStandard) return false;
  // The file the datalogger's "Reference Standard" page reads and saves is suggested: saved there,
  // the coefficients are the reference's at once.
  const std::string dataloggerFile = ReferenceCoeffsPath();
  const QString name = askSave(options_, this, QStringLiteral("Save as Reference Coefficients"),
                               QStringLiteral("Reference coefficients (*.txt)"), QStringLiteral("txt"),
                               QFile::decodeName(QByteArray::fromStdString(dataloggerFile)));
  if (name.isEmpty()) return false;
  if (sameFile(name, ctdFile_)) {
    messageBoxes().warning(this, name + QStringLiteral(" is the data file; choose another name."));
    return false;
  }
  const std::string path = localName(name);
  // True when the chosen file is the datalogger's or the reference-coefficients file on the
  // program's read path; it only decides the closing message.
  const bool forDatalogger = sameFileOnDisk(path, dataloggerFile) ||
                             sameFileOnDisk(path, readPath(kReferenceCoeffsFileName));
  // Coefficients already there are replaced only when the user says so, having seen them.
  // (A file that holds no correction and no serial, as the datalogger first writes it, has none.)
  if (const auto there = readWholeFile(path, kSettingFileLimit)) {
    const ReferenceCoeffsLoad old = DecodeReferenceCoeffs(*there);
    // A damaged file counts as holding something, so it is replaced only after confirmation.
    const bool nothingThere = !old.damaged && old.standard.option == ReferenceOption::None && old.standard.serialNumber.empty();
    const QString question = name + QStringLiteral(" already holds:\r\n") +
                             QString::fromLatin1(DescribeReferenceStandard(old.standard).c_str()) +
                             QStringLiteral("\r\n\r\nReplace them with the coefficients of this fit?");
    if (!nothingThere && !messageBoxes().confirm(this, question)) return false;
  }
  // An empty text means the write succeeded.
  const std::string error = WriteFitReferenceCoeffs(path, *result_, pairs_);
  if (!error.empty()) {
    messageBoxes().warning(this, QString::fromLocal8Bit(error.data(), static_cast<qsizetype>(error.size())));
    return false;
  }
  // The datalogger shows the file again at once when it is the one it reads.
  ReferenceCoeffsNotice::instance().tellWritten(name);
  // The saved file is read back, so the message shows what the file now holds rather than the fit
  // in memory.
  const ReferenceCoeffsLoad written = LoadReferenceCoeffs(path);
  QString told = QStringLiteral("Saved to ") + name + QStringLiteral(":\r\n") +
                 QString::fromLatin1(DescribeReferenceStandard(written.standard).c_str()) + QStringLiteral("\r\n\r\n");
  told += forDatalogger
              ? QStringLiteral("The datalogger uses these coefficients for the reference from now on (its \"Reference "
                               "Standard\" page shows them).")
              : QStringLiteral("The datalogger does not read this file: it reads ") +
                    QFile::decodeName(QByteArray::fromStdString(dataloggerFile)) + QStringLiteral(".");
  messageBoxes().information(this, told);
  return true;
}

// --- Registration ---------------------------------------------------------------------------

void registerCalibrationViewerCommands(CalibrationDialogOptions options) {
  // Each command builds its dialog on the stack at each invocation, with its own copy of the
  // options, runs it, and destroys it when the run returns.
  registerViewerFileCommand(QStringLiteral("Certificate..."), [options](QWidget* parent, const QString& file) {
    CertificateDialog dialog(file, options, parent);
    runDialog(options, dialog);
  });
  registerViewerFileCommand(QStringLiteral("Fit Coefficients..."), [options](QWidget* parent, const QString& file) {
    FitDialog dialog(file, FitDialog::Purpose::Show, options, parent);
    runDialog(options, dialog);
  });
  registerViewerFileCommand(QStringLiteral("Save as Reference Coefficients..."),
                            [options](QWidget* parent, const QString& file) {
                              FitDialog dialog(file, FitDialog::Purpose::SaveReference, options, parent);
                              runDialog(options, dialog);
                            });
}

}  // namespace vantrel
