// The calibration certificate from a run's temperature-data files: the fit, the budget of every
// point and the certificate (report, CSV, the PDF with a plot per point and the Digital
// Calibration Certificate that carries it), for one 10-point file and for a run of 8 such files
// (a unit per channel), as the command line makes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calibration/certificate_records.h"
#include "calibration/certificate_report.h"
#include "base/file_io.h"
#include "calibration/qt/certificate_document.h"
#include "calibration/qt/dcc_document.h"
#include "calibration/uncertainty_budget.h"
#include "viewer/ctd_file.h"

namespace vantrel {
namespace {

// Eight 10-point files written once per run into a folder of their own, removed at exit.
class RunFiles {
 public:
  RunFiles()
      : folder_(std::filesystem::temp_directory_path() / ("vantrel-certificate-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    for (int channel = 0; channel < 8; ++channel) {
      // Ten points from -30 to 150 °C; each unit reads a little differently from the others.
      std::vector<testing_support::CalibrationPoint> points;
      for (int k = 0; k < 10; ++k) {
        const double t = -30 + 20 * k;
        points.push_back(testing_support::steadyPoint(t, t + 0.013 * (k % 3), 0.012 + 0.0001 * t + 0.001 * channel, 6, 0.002));
      }
      const std::string name = (folder_ / ("run-" + std::to_string(channel + 3) + ".ctd")).string();
      testing_support::writeCalibrationFile(name, points);
      files_.push_back(name);
    }
    const BudgetSpecLoad load = ParseBudgetFile("reference -50 200 0.020 2\nstability 0.01\nuniformity 0.005\n");
    options_.budget = load.budgetFile;
    FitOptions poly;
    poly.model = FitModel::Poly;
    poly.degree = 2;
    options_.fits = {poly};
  }
  ~RunFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::vector<std::string>& files() const { return files_; }
  const CertificateOptions& options() const { return options_; }
  std::string output(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> files_;
  CertificateOptions options_;
};

const RunFiles& runFiles() {
  static const RunFiles files;
  return files;
}

// The PDF's fonts need an application; "offscreen" needs no display.
void guiApplication() {
  if (QCoreApplication::instance()) return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "vantrel-bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// One file: open, fit, budgets, report, and the CSV, PDF and DCC on disk.
std::size_t certificateOf(const std::string& file, const std::string& pdf) {
  const CertificateReport report = BuildCertificate(CtdFile::open(file), runFiles().options());
  std::string error;
  const std::optional<std::string> bytes = certificatePdfBytes(report, &error);
  if (!bytes) std::fprintf(stderr, "%s\n", error.c_str());
  const std::string csv = CertificateCsv(report), dcc = DccXml(report, bytes.value_or(""), "certificate.pdf", "bench");
  if (!writeFilesAtomically({{pdf, bytes.value_or("")}, {pdf + ".csv", csv}, {pdf + ".xml", dcc}}, &error))
    std::fprintf(stderr, "%s\n", error.c_str());
  return csv.size() + dcc.size() + report.rows.size();
}

// The model alone: fit, budgets and the rows' texts, without drawing.
void BM_CertificateModelTenPoints(benchmark::State& state) {
  const std::string& file = runFiles().files().front();
  for (auto _ : state) {
    const CertificateReport report = BuildCertificate(CtdFile::open(file), runFiles().options());
    benchmark::DoNotOptimize(CertificateCsv(report));
  }
}
BENCHMARK(BM_CertificateModelTenPoints)->Unit(benchmark::kMillisecond);

void BM_CertificateTenPoints(benchmark::State& state) {
  guiApplication();
  const std::string pdf = runFiles().output("one.pdf");
  for (auto _ : state) benchmark::DoNotOptimize(certificateOf(runFiles().files().front(), pdf));
}
BENCHMARK(BM_CertificateTenPoints)->Unit(benchmark::kMillisecond);

void BM_CertificateRunOfEightFiles(benchmark::State& state) {
  guiApplication();
  for (auto _ : state) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < runFiles().files().size(); ++i)
      n += certificateOf(runFiles().files()[i], runFiles().output("unit-" + std::to_string(i) + ".pdf"));
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(runFiles().files().size()));
}
BENCHMARK(BM_CertificateRunOfEightFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantrel
