// "Save as Reference Coefficients..." and the datalogger's "Reference Standard" page over one
// program folder, offscreen: the fit is saved to the file the datalogger reads (suggested, and
// said), the page shows it at once, and the page's OK never replaces a file it did not read without
// asking. And the certificate dialog fits the screen it opens on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <fstream>
#include <memory>

#include "base/app_state.h"
#include "base/file_io.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "calibration/certificate_records.h"
#include "calibration/qt/calibration_dialogs.h"
#include "datalogger/qt/datalogger_window.h"
#include "datalogger/qt/reference_standard_page.h"
#include "datalogger/reference_coeffs_file.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {
namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReferenceCoeffsSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-refsave");
    appState() = AppState{};
    FillDefaults();
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
    ctd_ = (scratch_->path() / "data" / "run-4-PRT 2-UUT-4711.ctd").string();
    std::filesystem::create_directories(scratch_->path() / "data");
    ASSERT_EQ(testing_support::writeCalibrationFile(ctd_, testing_support::tenPointRun()), "");
    options_.chooseSaveFile = [this](const QString&, const QString&, const QString& suggested) {
      suggested_.push_back(suggested);
      return suggested;  // the user takes the suggestion
    };
  }
  void TearDown() override {
    logger_.reset();
    testing_support::flushDeletes();
    guard_.reset();
    appState() = AppState{};
    scratch_.reset();
  }

  // The fit of the ten-point run saved from the viewer's dialog.
  bool saveFit() {
    FitDialog dialog(QString::fromStdString(ctd_), FitDialog::Purpose::SaveReference, options_);
    EXPECT_TRUE(dialog.fitChooser()->setModel("poly"));
    dialog.fitChooser()->setDegree(1);
    return dialog.saveReference();
  }

  QString lastShown(ScriptedMessageBoxes::Kind kind) const {
    for (auto it = boxes_.shown.rbegin(); it != boxes_.shown.rend(); ++it)
      if (it->kind == kind) return it->text;
    return {};
  }

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  std::string ctd_;
  CalibrationDialogOptions options_;
  std::vector<QString> suggested_;
  std::unique_ptr<TDataloggerWindow> logger_;
};

TEST_F(ReferenceCoeffsSaveTest, TheFitGoesToTheDataloggersFileThePageShowsItAtOnceAndOkKeepsIt) {
  logger_ = std::make_unique<TDataloggerWindow>(nullptr);
  ReferenceStandardPage* page = logger_->referenceStandard();
  ASSERT_EQ(page->standard().option, ReferenceOption::None);
  const std::string coeffs = ReferenceCoeffsPath();

  ASSERT_TRUE(saveFit());
  ASSERT_EQ(suggested_.size(), 1u);
  EXPECT_EQ(suggested_[0].toStdString(), coeffs);  // not the data folder, where the datalogger never looks
  const ReferenceCoeffsLoad saved = LoadReferenceCoeffs(coeffs);
  ASSERT_EQ(saved.standard.option, ReferenceOption::CurveFit);
  // Said what was written, and that the datalogger uses it.
  const QString told = lastShown(ScriptedMessageBoxes::Kind::Information);
  EXPECT_TRUE(told.startsWith(QStringLiteral("Saved to ") + QString::fromStdString(coeffs))) << told.toStdString();
  EXPECT_TRUE(told.contains("Curve-fit polynomial: A = ")) << told.toStdString();
  EXPECT_TRUE(told.contains("Serial number: UUT-4711")) << told.toStdString();
  EXPECT_TRUE(told.contains("The datalogger uses these coefficients")) << told.toStdString();

  // The open page shows the saved coefficients at once, and the datalogger's records carry them.
  EXPECT_EQ(page->standard().option, ReferenceOption::CurveFit);
  EXPECT_EQ(page->standard().curveFitCoeffs, saved.standard.curveFitCoeffs);
  EXPECT_EQ(page->serialField()->text(), "UUT-4711");
  EXPECT_EQ(logger_->datalogger().referenceDetails().serialNumber, "UUT-4711");
  EXPECT_EQ(logger_->datalogger().referenceDetails().curveFit, saved.standard.recordCoeffTexts);

  // OK on the page keeps them (it read them) and says what it wrote.
  const std::string before = readAll(coeffs);
  boxes_.shown.clear();
  page->okButton()->click();
  EXPECT_EQ(readAll(coeffs), before);
  EXPECT_EQ(LoadReferenceCoeffs(coeffs).standard.option, ReferenceOption::CurveFit);
  for (const auto& shown : boxes_.shown) EXPECT_NE(shown.kind, ScriptedMessageBoxes::Kind::Confirmation);
  EXPECT_TRUE(lastShown(ScriptedMessageBoxes::Kind::Information).startsWith("Saved to "));
}

TEST_F(ReferenceCoeffsSaveTest, OkAsksBeforeReplacingAFileThePageDidNotRead) {
  logger_ = std::make_unique<TDataloggerWindow>(nullptr);
  ReferenceStandardPage* page = logger_->referenceStandard();
  const std::string coeffs = ReferenceCoeffsPath();
  // Written behind the page's back (the command line, another copy): the page still shows "None".
  ReferenceStandard other;
  other.option = ReferenceOption::CurveFit;
  other.curveFitCoeffs = {"0.125", "1.0001", "0", "0"};
  other.serialNumber = "PRT-77";
  ASSERT_TRUE(writeFileAtomically(coeffs, EncodeReferenceCoeffs(other)));
  const std::string written = readAll(coeffs);

  boxes_.answers = {false};
  page->okButton()->click();
  const QString question = lastShown(ScriptedMessageBoxes::Kind::Confirmation);
  EXPECT_TRUE(question.contains("has changed since this page read it")) << question.toStdString();
  EXPECT_TRUE(question.contains("A = 0.125")) << question.toStdString();
  EXPECT_EQ(readAll(coeffs), written);  // never 0/0/1/0 over the saved coefficients
  // "No" shows the file on the page.
  EXPECT_EQ(page->standard().option, ReferenceOption::CurveFit);
  EXPECT_EQ(page->serialField()->text(), "PRT-77");

  // Read now: OK saves without a question.
  boxes_.shown.clear();
  page->okButton()->click();
  for (const auto& shown : boxes_.shown) EXPECT_NE(shown.kind, ScriptedMessageBoxes::Kind::Confirmation);
  EXPECT_EQ(LoadReferenceCoeffs(coeffs).standard.curveFitCoeffs[0], "0.125");
}

TEST_F(ReferenceCoeffsSaveTest, SavingOverCoefficientsAsksAndTellsWhenTheDataloggerDoesNotReadTheFile) {
  ASSERT_TRUE(saveFit());
  boxes_.shown.clear();
  boxes_.answers = {false};
  EXPECT_FALSE(saveFit());  // the file holds coefficients already: No keeps them
  EXPECT_TRUE(lastShown(ScriptedMessageBoxes::Kind::Confirmation).contains("already holds"));

  const std::string elsewhere = (scratch_->path() / "data" / "PRT2.txt").string();
  options_.chooseSaveFile = [&](const QString&, const QString&, const QString&) { return QString::fromStdString(elsewhere); };
  ASSERT_TRUE(saveFit());
  const QString told = lastShown(ScriptedMessageBoxes::Kind::Information);
  EXPECT_TRUE(told.contains("The datalogger does not read this file")) << told.toStdString();
}

TEST_F(ReferenceCoeffsSaveTest, TheCertificateDialogFitsTheScreenItOpensOn) {
  CertificateDialog dialog(QString::fromStdString(ctd_), options_);
  dialog.show();
  QCoreApplication::processEvents();
  const QRect room = dialog.screen()->availableGeometry();
  EXPECT_TRUE(room.contains(dialog.geometry())) << dialog.width() << "x" << dialog.height() << " on " << room.width()
                                                << "x" << room.height();
  QPushButton* save = dialog.saveButton();
  const QRect onScreen(save->mapToGlobal(QPoint(0, 0)), save->size());
  EXPECT_TRUE(room.contains(onScreen));
  dialog.close();
}

}  // namespace
}  // namespace vantrel
