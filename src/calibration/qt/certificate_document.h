#pragma once
// The certificate laid out on A4 pages: the same pages go to the PDF (Qt's own PDF writer) and to
// the preview. Layout is in pixels of a 96-dpi page, so the test-point plots are painted by the
// viewer's own plot painter at the size and fonts they have on screen, only scaled to the page.
// Needs a QGuiApplication for its fonts; the command line uses the "offscreen" platform.
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "calibration/certificate_report.h"
#include "viewer/test_point_plot.h"

class QPainter;

namespace vantrel {

class CertificateDocument {
 public:
  static constexpr double kDpi = 96;
  // A4 in pixels at kDpi.
  static constexpr double kPageWidth = 210.0 / 25.4 * kDpi;
  static constexpr double kPageHeight = 297.0 / 25.4 * kDpi;

  explicit CertificateDocument(const CertificateReport& report);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Paints page `page` (from 0) with the painter's origin at the page's top left, in kDpi pixels.
  void paintPage(QPainter& painter, int page) const;
  // The page as an image `scale` times kDpi (1: 794 x 1123 pixels).
  QImage pageImage(int page, double scale = 1) const;

 private:
  struct Text {
    QRectF rect;
    QString text;
    int flags = 0;
    double pointSize = 9;
    bool bold = false;
    QColor colour = Qt::black;
  };
  struct Item {
    enum class Kind { Text, Line, Fill, Plot } kind = Kind::Text;
    Text text;
    QLineF line;
    QRectF rect;
    QColor colour = Qt::black;
    double width = 1;
    std::size_t plot = 0;  // index into plots_
  };
  class Layout;

  std::vector<std::vector<Item>> pages_;
  std::vector<TestPointPlot> plots_;
};

// The certificate as the bytes of a PDF file, or nullopt with the reason in `error`.
std::optional<std::string> certificatePdfBytes(const CertificateReport& report, std::string* error);

// Writes the certificate as PDF. The file is replaced only once the whole document is on disk.
// False, with the reason naming the file in `error`, when it cannot be written.
bool writeCertificatePdf(const CertificateReport& report, const std::string& fileName, std::string* error);

}  // namespace vantrel
