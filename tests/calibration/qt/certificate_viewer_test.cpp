// The certificate's pages and the data viewer's "Calibration" commands, offscreen: the three
// commands are offered on an open file and each writes its file; the PDF is replaced only whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <deque>
#include <fstream>
#include <memory>

#include "base/file_io.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "calibration/certificate_records.h"
#include "calibration/certificate_memory.h"
#include "calibration/dcc_check.h"
#include "calibration/qt/calibration_dialogs.h"
#include "calibration/qt/certificate_document.h"
#include "datalogger/reference_coeffs_file.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"
#include "viewer/qt/viewer_file_actions.h"
#include "viewer/qt/viewer_form.h"

namespace vantrel {
namespace {

// Reads the file in binary mode into one string; a path that cannot be opened gives an empty
// string, because the stream iterator is at its end from the start.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets a fresh program folder and temporary folder holding a ten-point calibration file,
// a budget file and a laboratory file. Reports built here and reports made through the dialogs
// therefore start from the same inputs.
class CertificateQtTest : public ::testing::Test {
 protected:
  // The Qt test application is set up before anything else, because the widgets and page images
  // made later need one.
  void SetUp() override {
    testing_support::qtTestApp();
    FillDefaults();
    // The parts of this name come back later: the suggested save names end in "run-4-PRT
    // 2-UUT-4711 certificate.pdf" or ".xml", and the saved reference coefficients carry UUT-4711
    // as their serial.
    ctd_ = folder_.file("run-4-PRT 2-UUT-4711.ctd");
    ASSERT_EQ(testing_support::writeCalibrationFile(ctd_, testing_support::tenPointRun()), "");
    budget_ = folder_.file("budget.txt");
    // Three budget lines. DamagedBudgetFileIsRefusedByItsLineAndNothingIsSaved later overwrites
    // this same file with a bad second line.
    ASSERT_TRUE(writeFileAtomically(budget_, "reference -50 200 0.020 2\ncertificate 2025-117 National Lab\nstability 0.01\n"));
    laboratory_ = folder_.file("lab.txt");
    // The laboratory file is written as key=value lines. issue() loads it back, and fillIssue
    // types its path into the dialog.
    ASSERT_TRUE(writeFileAtomically(laboratory_, "name=Temperature Lab\naddress=1 Bath Street\ncountry=GB\n"
                                                 "email=lab@example.org\nsigner=Ann Signer\nrole=Head of laboratory\n"));
  }

  // What the dialog is filled with below, issued today.
  CertificateIssue issue() const {
    // Matches what fillIssue types into the dialog (same laboratory file, customer name and
    // address, and number) and takes today's ISO date. A report built from it can then be compared
    // with what the dialog saved, as the CSV check does.
    CertificateIssue i;
    i.laboratory = LoadLaboratoryFile(laboratory_).laboratory;
    i.customer = {"ACME & Sons", "2 Road, City", ""};
    i.number = "2026-0042";
    i.issued = QDate::currentDate().toString(Qt::ISODate).toStdString();
    return i;
  }
  // Fills the four fields that a final certificate still lacks once a budget is set. The
  // customer's third field is left untouched, as it is empty in issue().
  void fillIssue(CertificateDialog& dialog) const {
    dialog.laboratoryField()->setText(QString::fromStdString(laboratory_));
    dialog.customerField()->setText(QStringLiteral("ACME & Sons"));
    dialog.customerAddressField()->setText(QStringLiteral("2 Road, City"));
    dialog.numberField()->setText(QStringLiteral("2026-0042"));
  }

  // Uses a degree-2 polynomial fit, the same one the certificate dialog is set to. Without a
  // budget, options.budget keeps its default.
  CertificateReport report(bool withBudget) {
    CertificateOptions options;
    if (withBudget) options.budget = LoadBudgetFile(budget_).budgetFile;
    options.issue = issue();
    FitOptions poly;
    poly.model = FitModel::Poly;
    poly.degree = 2;
    options.fits = {poly};
    return BuildCertificate(CtdFile::open(ctd_), options);
  }

  // Members are built in declaration order and destroyed in reverse, so the program folder exists
  // before the temporary folder and outlives it.
  testing_support::ScratchProgramFolder program_{"certificate-qt"};
  testing_support::TempFolder folder_{"certificate-qt"};
  std::string ctd_;
  std::string budget_;
  std::string laboratory_;
};

TEST_F(CertificateQtTest, TenPointsFillSeveralPagesWithAPlotEach) {
  const CertificateReport r = report(true);
  ASSERT_EQ(r.resultCount(), 10u);
  const CertificateDocument document(r);
  // Two plots fit a page: ten plots alone need five pages after the tables.
  EXPECT_GE(document.pageCount(), 6);
  const QImage first = document.pageImage(0);
  // 794 × 1123 pixels is an A4 page at 96 dots per inch (210 mm and 297 mm divided by 25.4, times
  // 96).
  EXPECT_EQ(first.size(), QSize(794, 1123));
  // The last page holds a plot: the plot's grey background is painted there.
  const QImage last = document.pageImage(document.pageCount() - 1);
  // Only every fourth pixel in each direction is sampled, so each hit stands for a 4 × 4 block.
  // More than 1000 hits means roughly 16000 pixels of the plot's grey.
  int grey = 0;
  for (int y = 0; y < last.height(); y += 4)
    for (int x = 0; x < last.width(); x += 4) grey += last.pixel(x, y) == qRgb(245, 245, 245) ? 1 : 0;
  EXPECT_GT(grey, 1000);
}

TEST_F(CertificateQtTest, PdfIsWrittenWholeOrNotAtAll) {
  const std::string pdf = folder_.file("cert.pdf");
  std::string error;
  ASSERT_TRUE(writeCertificatePdf(report(true), pdf, &error)) << error;
  const std::string bytes = readAll(pdf);
  // The header and the end-of-file marker together show the bytes form a complete PDF, not a
  // cut-off one.
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  // A folder where the file should be: refused with the name, nothing left beside it.
  const std::string folder = folder_.file("a folder.pdf");
  std::filesystem::create_directory(folder);
  // The path is an existing directory, so the write must fail. The error must name the file, and
  // the directory must still be there afterwards.
  EXPECT_FALSE(writeCertificatePdf(report(true), folder, &error));
  EXPECT_NE(error.find("a folder.pdf"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Records of a damaged file (huge numbers, text where numbers belong) are still drawn, plots too.
TEST_F(CertificateQtTest, DamagedRecordsStillDraw) {
  testing_support::CalibrationPoint huge = testing_support::steadyPoint(25, 25, 0, 3);
  // The means and readings are overwritten with values near the limits of a double, non-finite
  // texts and a non-number, while the second point stays ordinary.
  huge.referenceMean = "1e300";
  huge.unitMean = "-1e300";
  huge.reference = {"1e300", "-1e300", "abc"};
  huge.unit = {"1e308", "nan", "-inf"};
  const std::string file = folder_.file("damaged.ctd");
  ASSERT_EQ(testing_support::writeCalibrationFile(file, {huge, testing_support::steadyPoint(30, 30, 0, 3)}), "");
  CertificateOptions options;
  // The budget's two bounds are widened to ±1e308, compared with the fixture's -50 and 200. Only a
  // successful write is required; the drawn content is not checked.
  options.budget = ParseBudgetFile("reference -1e308 1e308 0.02 2\n").budgetFile;
  const CertificateReport r = BuildCertificate(CtdFile::open(file), options);
  std::string error;
  EXPECT_TRUE(writeCertificatePdf(r, folder_.file("damaged.pdf"), &error)) << error;
}

// A viewer with the calibration commands registered, whose dialogs are driven by `drive_`.
class ViewerCommandsTest : public CertificateQtTest {
 protected:
  // The base fixture runs first. Scripted message boxes then catch every box for the test's
  // duration. Commands are cleared and registered again so no earlier test's set remains. The
  // viewer is built last, after registration, since a viewer made without registered commands has
  // no Calibration button.
  void SetUp() override {
    CertificateQtTest::SetUp();
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    clearViewerFileCommands();
    CalibrationDialogOptions options;
    // Records every suggested name and answers with the queued names in order, or with an empty
    // string once the queue is used up.
    options.chooseSaveFile = [this](const QString&, const QString&, const QString& suggested) {
      suggested_.push_back(suggested);
      if (saveAs_.empty()) return QString();
      const QString next = saveAs_.front();
      saveAs_.pop_front();
      return next;
    };
    // Every open-file request is answered with the fixture's budget file.
    options.chooseOpenFile = [this](const QString&, const QString&) { return QString::fromStdString(budget_); };
    // Instead of waiting for a user, each dialog is handed to drive_, and the command continues
    // once drive_ returns. Without a drive_ the dialog comes back untouched.
    options.run = [this](QDialog& dialog) {
      if (drive_) drive_(dialog);
    };
    registerCalibrationViewerCommands(options);
    ViewerFormOptions viewerOptions;
    // The viewer's file chooser always gives the fixture's data file, so OpenFile opens it without
    // any dialog.
    viewerOptions.chooseFile = [this](const QString&) { return QString::fromStdString(ctd_); };
    viewer_ = std::make_unique<TViewerForm>(nullptr, viewerOptions);
    viewer_->resize(1000, 640);
    viewer_->show();
  }
  // Teardown runs in the reverse of setup: the viewer goes first while its commands are still
  // registered, then the registry is cleared for the next test, and the scripted message boxes are
  // released last.
  void TearDown() override {
    viewer_.reset();
    clearViewerFileCommands();
    guard_.reset();
  }

  // Looks for a menu action by its exact caption. It returns nullptr when there is no button, no
  // menu or no matching caption.
  QAction* command(const QString& caption) {
    QPushButton* button = viewer_->fileCommandsButton();
    if (!button || !button->menu()) return nullptr;
    for (QAction* a : button->menu()->actions())
      if (a->text() == caption) return a;
    return nullptr;
  }

  // Every message box shown is recorded in shown; tests expect it to be empty or to hold a given
  // count.
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  std::unique_ptr<TViewerForm> viewer_;
  std::deque<QString> saveAs_;
  std::vector<QString> suggested_;
  std::function<void(QDialog&)> drive_;
};

TEST_F(ViewerCommandsTest, CalibrationMenuOffersTheThreeCommandsOnceAFileIsOpen) {
  QPushButton* button = viewer_->fileCommandsButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Calibration");
  // The Calibration button exists before any file is open, but it is disabled until OpenFile
  // succeeds.
  EXPECT_FALSE(button->isEnabled());
  viewer_->OpenFile();
  EXPECT_TRUE(button->isEnabled());
  QStringList captions;
  for (QAction* a : button->menu()->actions()) captions << a->text();
  // The three captions must appear in exactly this order.
  EXPECT_EQ(captions, (QStringList{"Certificate...", "Fit Coefficients...", "Save as Reference Coefficients..."}));
}

TEST_F(ViewerCommandsTest, CertificateCommandPreviewsAndSavesPdfWithCsvBeside) {
  viewer_->OpenFile();
  const QString pdf = QString::fromStdString(folder_.file("UUT-4711 certificate.pdf"));
  saveAs_.push_back(pdf);
  bool saved = false;
  int pages = 0;
  // A failed ASSERT inside this lambda returns only from the lambda. saved then stays false, and
  // the test fails on it after trigger.
  drive_ = [&](QDialog& dialog) {
    auto* certificate = dynamic_cast<CertificateDialog*>(&dialog);
    ASSERT_NE(certificate, nullptr);
    ASSERT_TRUE(certificate->fitChooser()->setModel("poly"));
    certificate->fitChooser()->setDegree(2);
    certificate->setBudgetFile(QString::fromStdString(budget_));
    // Without the laboratory, the customer and the number there is no final certificate, only a draft.
    EXPECT_TRUE(certificate->problemText().startsWith("No final certificate: it lacks the laboratory (laboratory file) and 5 more."))
        << certificate->problemText().toStdString();
    // While problem text is shown, saving a final certificate is blocked.
    EXPECT_FALSE(certificate->saveButton()->isEnabled());
    // Ticking draft clears the problem. It is unticked again so that the saved certificate is a
    // final one.
    certificate->draftBox()->setChecked(true);
    EXPECT_TRUE(certificate->problemText().isEmpty()) << certificate->problemText().toStdString();
    certificate->draftBox()->setChecked(false);
    fillIssue(*certificate);
    // The preview is refreshed after the fields are filled, so the problem text and page count
    // reflect the completed issue.
    certificate->refreshPreview();
    EXPECT_TRUE(certificate->problemText().isEmpty()) << certificate->problemText().toStdString();
    pages = certificate->previewPageCount();
    saved = certificate->save();
  };
  QAction* action = command("Certificate...");
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_TRUE(saved);
  EXPECT_GE(pages, 6);
  // Exactly one save dialog was asked for. The suggested name is the data file's name with ".ctd"
  // replaced by " certificate.pdf", though the queued answer saves under a different name.
  ASSERT_EQ(suggested_.size(), 1u);
  EXPECT_TRUE(suggested_[0].endsWith("run-4-PRT 2-UUT-4711 certificate.pdf")) << suggested_[0].toStdString();
  EXPECT_EQ(readAll(pdf.toStdString()).substr(0, 5), "%PDF-");
  // The CSV beside it is the table of the same report: ten results, each with its U.
  const std::string csv = readAll(folder_.file("UUT-4711 certificate.csv"));
  // report(true) builds the same report independently from the same budget, issue and fit, so the
  // two CSV texts must match character for character.
  EXPECT_EQ(csv, CertificateCsv(report(true)));
  // The table starts after the first blank line. Eleven line ends there means one line per result
  // for the ten points, plus one more line.
  const std::string table = csv.substr(csv.find("\n\n") + 2);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 11);
  EXPECT_TRUE(boxes_.shown.empty());
  // The next certificate starts from the same laboratory file and customer.
  const CertificateMemory memory = LoadCertificateMemory();
  EXPECT_EQ(memory.laboratoryFile, laboratory_);
  EXPECT_EQ(memory.customer.name, "ACME & Sons");
  EXPECT_EQ(memory.customer.address, "2 Road, City");
  // When the dialog opens a second time it is pre-filled from the stored memory; only the number
  // starts empty.
  drive_ = [&](QDialog& dialog) {
    auto* certificate = dynamic_cast<CertificateDialog*>(&dialog);
    ASSERT_NE(certificate, nullptr);
    EXPECT_EQ(certificate->laboratoryField()->text().toStdString(), laboratory_);
    EXPECT_EQ(certificate->customerField()->text(), "ACME & Sons");
    EXPECT_TRUE(certificate->numberField()->text().isEmpty()) << "a number serves one certificate";
  };
  // The queue of save names is empty now and the second drive_ never saves, so this trigger only
  // checks the pre-filled fields.
  action->trigger();
}

TEST_F(ViewerCommandsTest, SaveDigitalCertificateWritesADccThatValidates) {
  viewer_->OpenFile();
  const std::string xml = folder_.file("UUT-4711 certificate.xml");
  saveAs_.push_back(QString::fromStdString(xml));
  bool saved = false;
  drive_ = [&](QDialog& dialog) {
    auto* certificate = dynamic_cast<CertificateDialog*>(&dialog);
    ASSERT_NE(certificate, nullptr);
    certificate->setBudgetFile(QString::fromStdString(budget_));
    fillIssue(*certificate);
    certificate->refreshPreview();
    // If the button is disabled, the dialog's problem text is printed as the reason.
    ASSERT_TRUE(certificate->saveDigitalButton()->isEnabled()) << certificate->problemText().toStdString();
    saved = certificate->saveDigital();
  };
  command("Certificate...")->trigger();
  ASSERT_TRUE(saved);
  ASSERT_EQ(suggested_.size(), 1u);
  EXPECT_TRUE(suggested_[0].endsWith("run-4-PRT 2-UUT-4711 certificate.xml")) << suggested_[0].toStdString();
  // VANTREL_DCC_SCHEMAS gives the folder of schemas to validate against. The unique identifier
  // read back must be the certificate number typed into the dialog.
  const DccCheck check = CheckDcc(readAll(xml), xml, VANTREL_DCC_SCHEMAS);
  EXPECT_TRUE(check.valid) << (check.messages.empty() ? std::string() : check.messages.front());
  EXPECT_EQ(check.uniqueIdentifier, "2026-0042");
  EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(ViewerCommandsTest, DamagedBudgetFileIsRefusedByItsLineAndNothingIsSaved) {
  viewer_->OpenFile();
  ASSERT_TRUE(writeFileAtomically(budget_, "reference -50 200 0.020 2\nuniformity wide\n"));
  drive_ = [&](QDialog& dialog) {
    auto* certificate = dynamic_cast<CertificateDialog*>(&dialog);
    ASSERT_NE(certificate, nullptr);
    certificate->setBudgetFile(QString::fromStdString(budget_));
    EXPECT_TRUE(certificate->problemText().contains("line 2")) << certificate->problemText().toStdString();
    EXPECT_FALSE(certificate->saveButton()->isEnabled());
    // A refused budget also leaves no preview pages.
    EXPECT_EQ(certificate->previewPageCount(), 0);
  };
  command("Certificate...")->trigger();
  // No save dialog was ever asked for, so nothing could have been written.
  EXPECT_TRUE(suggested_.empty());
}

TEST_F(ViewerCommandsTest, FitCommandShowsCoefficientsAndAResidualPerPoint) {
  viewer_->OpenFile();
  drive_ = [&](QDialog& dialog) {
    auto* fit = dynamic_cast<FitDialog*>(&dialog);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->windowTitle(), "Fit Coefficients");
    ASSERT_TRUE(fit->fitChooser()->setModel("poly"));
    fit->fitChooser()->setDegree(1);
    ASSERT_TRUE(fit->fit()) << fit->problemText().toStdString();
    // The grid shows four coefficient rows even for a degree-1 fit.
    EXPECT_EQ(fit->coefficientsGrid()->rowCount(), 4);
    EXPECT_EQ(fit->coefficientsGrid()->item(0, 0)->text(), "A");
    EXPECT_EQ(fit->coefficientsGrid()->item(0, 1)->text(), "0");  // a line: no cubic term
    // There is one residual row per point. Rows are numbered from 1, so the tenth row reads "10".
    EXPECT_EQ(fit->residualsGrid()->rowCount(), 10);
    EXPECT_EQ(fit->residualsGrid()->item(9, 0)->text(), "10");
    // A model the readings do not suit is refused with the reason.
    ASSERT_TRUE(fit->fitChooser()->setModel("its90"));
    EXPECT_FALSE(fit->fit());
    EXPECT_FALSE(fit->problemText().isEmpty());
    EXPECT_FALSE(fit->saveButton()->isEnabled());
  };
  command("Fit Coefficients...")->trigger();
}

TEST_F(ViewerCommandsTest, SaveAsReferenceCoefficientsWritesAFileTheDataloggerReads) {
  viewer_->OpenFile();
  const std::string coeffs = folder_.file("ReferenceCoeffs.txt");
  saveAs_.push_back(QString::fromStdString(coeffs));
  bool saved = false;
  drive_ = [&](QDialog& dialog) {
    auto* fit = dynamic_cast<FitDialog*>(&dialog);
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->windowTitle(), "Save as Reference Coefficients");
    ASSERT_TRUE(fit->fitChooser()->setModel("poly"));
    fit->fitChooser()->setDegree(1);
    saved = fit->saveReference();
  };
  command("Save as Reference Coefficients...")->trigger();
  ASSERT_TRUE(saved);
  ASSERT_EQ(suggested_.size(), 1u);
  // The suggested name is ReferenceCoeffs.txt in some folder, whatever the data file was called.
  EXPECT_TRUE(suggested_[0].endsWith("/ReferenceCoeffs.txt"));
  const ReferenceCoeffsLoad load = LoadReferenceCoeffs(coeffs);
  EXPECT_FALSE(load.damaged);
  EXPECT_TRUE(load.messages.empty());
  // Line 9 carries the unit's serial, so the calibrated unit can serve as the reference.
  const auto lines = ReferenceCoeffsFileLines(readAll(coeffs));
  // The file must have the exact line count the datalogger's reader expects.
  ASSERT_EQ(lines.size(), kReferenceCoeffsLineCount);
  EXPECT_EQ(lines[8], "UUT-4711");
  EXPECT_EQ(lines[7], "1");
}

TEST_F(ViewerCommandsTest, NeitherCommandSavesOverTheDataFile) {
  viewer_->OpenFile();
  const std::string before = readAll(ctd_);
  // Both save dialogs answer with the open data file's own path.
  saveAs_ = {QString::fromStdString(ctd_), QString::fromStdString(ctd_)};
  bool certificateSaved = true, coefficientsSaved = true;
  drive_ = [&](QDialog& dialog) {
    if (auto* certificate = dynamic_cast<CertificateDialog*>(&dialog)) {
      // Draft is ticked so the missing issue fields cannot block the save. The data file's path is
      // then the only reason left for a refusal.
      certificate->draftBox()->setChecked(true);
      certificateSaved = certificate->save();
    }
    if (auto* fit = dynamic_cast<FitDialog*>(&dialog)) coefficientsSaved = fit->saveReference();
  };
  command("Certificate...")->trigger();
  command("Save as Reference Coefficients...")->trigger();
  EXPECT_FALSE(certificateSaved);
  EXPECT_FALSE(coefficientsSaved);
  // The data file is unchanged byte for byte. Each refusal shows one message box, and the first
  // asks for another name.
  EXPECT_EQ(readAll(ctd_), before);
  ASSERT_EQ(boxes_.shown.size(), 2u);
  EXPECT_TRUE(boxes_.shown[0].text.contains("choose another name"));
}

TEST_F(ViewerCommandsTest, ViewerWithoutRegisteredCommandsHasNoCalibrationMenu) {
  // The registry is emptied first. A viewer built without options then has no Calibration button
  // at all, not just a disabled one.
  clearViewerFileCommands();
  TViewerForm plain(nullptr);
  EXPECT_EQ(plain.fileCommandsButton(), nullptr);
}

}  // namespace
}  // namespace vantrel
