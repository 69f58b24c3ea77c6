#pragma once
// The data viewer's calibration commands on the open temperature-data file: "Certificate..."
// (budget file and fit, a preview of the pages, save as PDF with the table's CSV beside it), "Fit
// Coefficients..." (the fit for the chosen model with its residuals) and "Save as Reference
// Coefficients..." (the same fit written as "ReferenceCoeffs.txt", so the unit can serve as a
// reference). Each dialog reads the file afresh when it opens.
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "calibration/certificate_report.h"
#include "calibration/coefficient_fit.h"
#include "calibration/fit_pairs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QVBoxLayout;

namespace vantrel {

struct CalibrationDialogOptions {
  // Asks where to save (title, filter, suggested name); an empty answer cancels. Empty: a save dialog.
  std::function<QString(const QString& title, const QString& filter, const QString& suggested)> chooseSaveFile;
  // Asks for a file to read (title, filter); an empty answer cancels. Empty: an open dialog.
  std::function<QString(const QString& title, const QString& filter)> chooseOpenFile;
  // Shows a dialog the command made; empty: exec() (modal). Tests drive the dialog here.
  std::function<void(QDialog&)> run;
};

// Model, degree, subrange, R(TPW) and thermocouple type of one fit.
class FitChooser : public QWidget {
  Q_OBJECT
 public:
  // `allowNone`: the first model entry is "none" (a certificate without a fit).
  FitChooser(bool allowNone, QWidget* parent = nullptr);
  // Nothing for "none"; ArgumentError-free: a R(TPW) that is not a number gives `error`.
  std::optional<FitOptions> options(std::string* error = nullptr) const;
  // Chooses a model by its name ("poly" ...) or "none"; false when there is no such entry.
  bool setModel(const QString& name);
  void setDegree(int degree);  // 0: the fit's own choice
  void setThermocoupleType(const QString& letter);
  void setRwtp(const QString& text);
  QComboBox* modelBox() const { return model_; }

 signals:
  void changed();

 private:
  void updateEnabled();
  QComboBox* model_;
  QComboBox* degree_;
  QComboBox* subrange_;
  QLineEdit* rwtp_;
  QComboBox* type_;
};

class CertificateDialog : public QDialog {
  Q_OBJECT
 public:
  CertificateDialog(const QString& ctdFile, CalibrationDialogOptions options, QWidget* parent = nullptr);

  // The budget file's name (empty: none); the preview follows.
  void setBudgetFile(const QString& fileName);
  FitChooser* fitChooser() const { return fit_; }
  // "As the run recorded", "°C", "ohms" or "millivolts".
  QComboBox* readingUnitChooser() const { return readingUnit_; }
  // The laboratory file, customer, customer's address and e-mail, number, date received, draft.
  QLineEdit* laboratoryField() const { return laboratory_; }
  QLineEdit* customerField() const { return customer_; }
  QLineEdit* customerAddressField() const { return customerAddress_; }
  QLineEdit* customerEmailField() const { return customerEmail_; }
  QLineEdit* numberField() const { return number_; }
  QLineEdit* receivedField() const { return received_; }
  QCheckBox* draftBox() const { return draft_; }
  // Builds the report from the file and the choices, and shows its pages. False (the reason in
  // problemText()) when no certificate can be made from them.
  bool refreshPreview();
  int previewPageCount() const { return pageCount_; }
  QString problemText() const;
  // Asks for the PDF's name and writes it, with the table as CSV beside it (same name, ".csv").
  // False when nothing was written (cancelled, refused or a write failed; the latter two are
  // reported in a message box).
  bool save();
  QPushButton* saveButton() const { return save_; }
  // Asks for a name and writes the certificate as a Digital Calibration Certificate (XML, with
  // the PDF inside). False when nothing was written.
  bool saveDigital();
  QPushButton* saveDigitalButton() const { return saveDigital_; }
  const std::optional<CertificateReport>& report() const { return report_; }

 private:
  QString ctdFile_;
  CalibrationDialogOptions options_;
  QLineEdit* budget_;
  FitChooser* fit_;
  QComboBox* readingUnit_;  // what the unit reads when the file does not say
  // Who issues the certificate, for whom, its number; the laboratory file and the customer are
  // remembered for the next certificate.
  QLineEdit* laboratory_;
  QLineEdit* customer_;
  QLineEdit* customerAddress_;
  QLineEdit* customerEmail_;
  QLineEdit* number_;
  QLineEdit* received_;
  QCheckBox* draft_;
  QLabel* problem_;
  QScrollArea* scroll_;
  QWidget* pages_;
  QVBoxLayout* pagesLayout_;
  QPushButton* save_;
  QPushButton* saveDigital_;
  std::optional<CertificateReport> report_;
  int pageCount_ = 0;
};

class FitDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Purpose { Show, SaveReference };
  FitDialog(const QString& ctdFile, Purpose purpose, CalibrationDialogOptions options, QWidget* parent = nullptr);

  FitChooser* fitChooser() const { return fit_; }
  // Fits with the chosen options and fills the tables; false (reason in problemText()) when refused.
  bool refit();
  const std::optional<FitResult>& fit() const { return result_; }
  QTableWidget* coefficientsGrid() const { return coefficients_; }
  QTableWidget* residualsGrid() const { return residuals_; }
  QString problemText() const;
  // "Save as Reference Coefficients...": asks for the name (suggests the "ReferenceCoeffs.txt" the
  // datalogger reads), asks before replacing coefficients already there, writes the file, tells
  // the datalogger (whose page shows it at once) and says what was written and whether the
  // datalogger uses it. False when nothing was written.
  bool saveReference();
  QPushButton* saveButton() const { return save_; }

 private:
  QString ctdFile_;
  CalibrationDialogOptions options_;
  FitPairs pairs_;
  FitChooser* fit_;
  QLabel* problem_;
  QLabel* summary_;
  QTableWidget* coefficients_;
  QTableWidget* residuals_;
  QPushButton* save_;
  std::optional<FitResult> result_;
};

// Registers the three commands with the data viewer (called once at start-up, before the viewer
// window is made).
void registerCalibrationViewerCommands(CalibrationDialogOptions options = {});

}  // namespace vantrel
