/*
 * Lays a CertificateReport out as pages of placed drawing items (text, rules, shaded boxes and
 * test-point plots), then paints those pages onto an image or into an A4 PDF. The constructor
 * walks a Layout through the report's sections in a fixed order. Layout appends each item to the
 * last page in pages_, moving a vertical cursor down and opening a new page when a part will not
 * fit above kBodyBottom. finish() has to run after everything else, because the running heads
 * print the final page count. paintPage replays one page's items; pageImage and
 * certificatePdfBytes both rely on it, and writeCertificatePdf passes the PDF bytes to
 * writeFileAtomically.
 */
#include "calibration/qt/certificate_document.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "base/file_io.h"
#include "viewer/qt/test_point_plot_painter.h"

namespace vantrel {

namespace {

constexpr double kMargin = 56;  // about 15 mm
// The content width is the page width less one margin on each side; every part starts at kMargin
// and spans this width.
constexpr double kContentWidth = CertificateDocument::kPageWidth - 2 * kMargin;
constexpr double kBodyTop = kMargin + 24;  // below the running head
constexpr double kBodyBottom = CertificateDocument::kPageHeight - kMargin - 14;  // above the page number
// Point sizes for body text, table cells, section headings and the title.
constexpr double kBodySize = 9, kTableSize = 8.5, kHeadingSize = 12, kTitleSize = 17;
const QColor kRule(160, 160, 160);
const QColor kShade(236, 240, 246);
const QColor kGrey(90, 90, 90);
// Colour of table rows whose point is not a result (see the `flagged` argument of table()).
const QColor kNotResult(150, 0, 0);

// Passes the explicit length, so the string need not be null-terminated and embedded zero bytes
// are kept.
QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Fonts are measured on a 96-dpi image, the resolution every page is painted at.
const QImage& measuringDevice() {
  // The function-local static is built once, on the first call, and shared by every later
  // measurement.
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    // Dots per metre is dots per inch divided by 0.0254 m per inch and rounded; at 96 dpi that
    // gives 3779.5, rounded to 3780.
    const int dpm = static_cast<int>(CertificateDocument::kDpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
  }();
  return device;
}

// Layout measures with this font and painting draws with it, so measured heights match what is
// drawn. The style hint picks a sans-serif substitute if the named family is missing.
QFont fontOf(double pointSize, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  // No shaping: "fi", "ff" and "ffi" stay apart instead of becoming ligatures, so that text copied
  // out of the PDF (or read by pdftotext) has the plain letters.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QFontMetricsF metricsOf(double pointSize, bool bold) {
  // QFontMetricsF takes a non-const QPaintDevice pointer, hence the const_cast on the shared
  // measuring image.
  return QFontMetricsF(fontOf(pointSize, bold), const_cast<QImage*>(&measuringDevice()));
}

}  // namespace

// Places the report's parts top to bottom, starting a page where the next part does not fit.
class CertificateDocument::Layout {
 public:
  // The first page opens at once, so add() always has a back() page to append to.
  Layout(CertificateDocument& doc, const CertificateReport& report) : doc_(doc), report_(report) { newPage(); }

  void title() {
    const QFontMetricsF m = metricsOf(kTitleSize, true);
    // The title on the left and the number on the right share one row; y_ advances only once,
    // after both.
    add(textItem(QRectF(kMargin, y_, kContentWidth, m.height()), QStringLiteral("Calibration Certificate"),
                 Qt::AlignLeft | Qt::AlignVCenter, kTitleSize, true));
    add(textItem(QRectF(kMargin, y_, kContentWidth, m.height()), text(numberText()), Qt::AlignRight | Qt::AlignVCenter,
                 kHeadingSize, true));
    y_ += m.height() + 4;
    paragraph("Temperature calibration by comparison with a reference standard, from the run's temperature-data file.",
              kBodySize, kGrey);
    y_ += 6;
  }

  // `needBelow` keeps the heading together with that much of what follows, so a heading is not
  // left alone at the foot of a page.
  void heading(const QString& caption, double needBelow = 40) {
    const QFontMetricsF m = metricsOf(kHeadingSize, true);
    ensure(m.height() + 10 + needBelow);
    y_ += 8;
    add(textItem(QRectF(kMargin, y_, kContentWidth, m.height()), caption, Qt::AlignLeft | Qt::AlignVCenter, kHeadingSize,
                 true));
    y_ += m.height() + 1;
    addLine(QLineF(kMargin, y_, kMargin + kContentWidth, y_), kRule, 0.8);
    y_ += 5;
  }

  // Label: value lines in two columns of pairs.
  void fields(const std::vector<std::pair<std::string, std::string>>& pairs) {
    const QFontMetricsF m = metricsOf(kBodySize, false);
    const double labelWidth = 150;
    for (const auto& [label, value] : pairs) {
      // The value wraps inside the value column; the 1000-tall box is only there so measurement is
      // not cut short.
      const QRectF valueBox(kMargin + labelWidth, 0, kContentWidth - labelWidth, 1000);
      // A row is at least one line high, even when the value is empty.
      const double h = std::max(m.height(), m.boundingRect(valueBox, Qt::TextWordWrap, text(value)).height());
      // Each label/value pair stays whole; a page break can fall between pairs but never inside
      // one.
      ensure(h + 2);
      add(textItem(QRectF(kMargin, y_, labelWidth, m.height()), text(label) + QStringLiteral(":"),
                   Qt::AlignLeft | Qt::AlignTop, kBodySize, true));
      add(textItem(QRectF(kMargin + labelWidth, y_, kContentWidth - labelWidth, h), text(value),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kBodySize, false));
      y_ += h + 2;
    }
  }

  void paragraph(const std::string& body, double size = kBodySize, QColor colour = Qt::black) {
    const QFontMetricsF m = metricsOf(size, false);
    const QString t = text(body);
    // The box is tall enough that the wrapped height is measured in full.
    const double h = m.boundingRect(QRectF(0, 0, kContentWidth, 10000), Qt::TextWordWrap, t).height();
    ensure(h + 2);
    Item item = textItem(QRectF(kMargin, y_, kContentWidth, h), t, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, size,
                         false);
    item.text.colour = colour;
    add(item);
    y_ += h + 2;
  }

  // A table with a shaded heading row, repeated on every page it runs onto. `widths` are shares of
  // the content width; `rightAligned` the columns of numbers.
  template <std::size_t N>
  void table(const std::array<std::string, N>& headings, const std::vector<std::array<std::string, N>>& rows,
             const std::array<double, N>& widths, const std::array<bool, N>& rightAligned,
             const std::vector<bool>& flagged = {}) {
    std::array<double, N> x{}, w{};
    double total = 0;
    for (double share : widths) total += share;
    double at = kMargin;
    for (std::size_t i = 0; i < N; ++i) {
      x[i] = at;
      // Shares are normalised by their sum; for example, {1, 3, 2} gives one sixth, one half and
      // one third of the content width.
      w[i] = widths[i] / total * kContentWidth;
      at += w[i];
      // Text that starts right after a column of numbers ending at its right edge keeps a gap.
      if (i > 0 && !rightAligned[i] && rightAligned[i - 1]) {
        // The text column moves 10 right and loses 10 of width, so its right edge stays where it
        // was.
        x[i] += 10;
        w[i] -= 10;
      }
    }
    const QFontMetricsF bold = metricsOf(kTableSize, true);
    const QFontMetricsF plain = metricsOf(kTableSize, false);
    double headingHeight = bold.height();
    // The heading row is as tall as the tallest heading once wrapped in its column less 3 of
    // padding on each side, plus 6.
    for (std::size_t i = 0; i < N; ++i)
      headingHeight = std::max(headingHeight, bold.boundingRect(QRectF(0, 0, w[i] - 6, 1000), Qt::TextWordWrap,
                                                                text(headings[i])).height());
    headingHeight += 6;
    const double rowHeight = plain.height() + 5;
    auto headingRow = [&] {
      addFill(QRectF(kMargin, y_, kContentWidth, headingHeight), kShade);
      for (std::size_t i = 0; i < N; ++i)
        add(textItem(QRectF(x[i] + 3, y_, w[i] - 6, headingHeight), text(headings[i]),
                     (rightAligned[i] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextWordWrap, kTableSize,
                     true));
      y_ += headingHeight;
      addLine(QLineF(kMargin, y_, kMargin + kContentWidth, y_), kRule, 0.6);
    };
    // The heading row and the first data row are kept on one page.
    ensure(headingHeight + rowHeight);
    headingRow();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Rows are checked against the page foot one by one; a row that starts a page repeats the
      // heading row above it.
      if (y_ + rowHeight > kBodyBottom) {
        newPage();
        headingRow();
      }
      // `flagged` may be shorter than `rows`; rows past its end are not marked.
      const bool mark = r < flagged.size() && flagged[r];
      for (std::size_t i = 0; i < N; ++i) {
        Item item = textItem(QRectF(x[i] + 3, y_, w[i] - 6, rowHeight), text(rows[r][i]),
                             (rightAligned[i] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, kTableSize, false);
        if (mark) item.text.colour = kNotResult;
        add(item);
      }
      y_ += rowHeight;
      addLine(QLineF(kMargin, y_, kMargin + kContentWidth, y_), QColor(220, 220, 220), 0.5);
    }
    y_ += 6;
  }

  // The plot of a test point at the content width, its caption above.
  void plot(const TestPointPlot& plot, const QString& caption) {
    // Keeps the plot's aspect ratio at the content width; for example, an 800×500 plot gets a
    // height of kContentWidth × 500 / 800.
    const double height = kContentWidth * plot.height / plot.width;
    const QFontMetricsF m = metricsOf(kBodySize, true);
    ensure(m.height() + 4 + height + 10);
    add(textItem(QRectF(kMargin, y_, kContentWidth, m.height()), caption, Qt::AlignLeft | Qt::AlignVCenter, kBodySize,
                 true));
    y_ += m.height() + 4;
    Item item;
    item.kind = Item::Kind::Plot;
    item.rect = QRectF(kMargin, y_, kContentWidth, height);
    // The index is read before push_back, so it is the new plot's position in plots_.
    item.plot = doc_.plots_.size();
    doc_.plots_.push_back(plot);
    add(item);
    y_ += height + 10;
  }

  void space(double h) { y_ += h; }

  // "Certificate 2026-0042", "DRAFT" on a draft, as every page heads it.
  std::string numberText() const {
    // With number N and no draft this gives "Certificate N"; with a draft and no number, just
    // "DRAFT".
    std::string t = report_.number.empty() ? std::string() : "Certificate " + report_.number;
    if (report_.draft) t += std::string(t.empty() ? "" : "  ") + "DRAFT";
    return t;
  }

  // Running heads and page numbers, once the number of pages is known; a draft says so across
  // every page.
  void finish() {
    // This runs only after every page exists, so `count` is final.
    const int count = static_cast<int>(doc_.pages_.size());
    const std::string serial = report_.details.unitSerial.empty() ? std::string("(no serial)") : report_.details.unitSerial;
    std::string laboratory;
    // If the laboratory lists "Laboratory" more than once, the last entry is used.
    for (const auto& [label, value] : report_.laboratory)
      if (label == "Laboratory") laboratory = value;
    for (int p = 0; p < count; ++p) {
      auto& page = doc_.pages_[static_cast<std::size_t>(p)];
      if (report_.draft) {
        Item mark = textItem(QRectF(0, kPageHeight / 2 - 60, kPageWidth, 120), QStringLiteral("DRAFT"),
                             Qt::AlignCenter, 72, true);
        mark.text.colour = QColor(200, 40, 40, 60);
        // The watermark goes to the front of the page's items, so it is painted first, under
        // everything else.
        page.insert(page.begin(), mark);
      }
      Item head = textItem(QRectF(kMargin, kMargin - 6, kContentWidth, 16),
                           text((laboratory.empty() ? std::string() : laboratory + "  -  ") + numberText() +
                                (numberText().empty() ? "" : "  -  ") + "unit ") +
                               QString::fromLatin1(serial.data(), static_cast<qsizetype>(serial.size())),
                           Qt::AlignLeft | Qt::AlignVCenter, 7.5, false);
      head.text.colour = kGrey;
      page.push_back(head);
      // Pages are numbered from 1.
      Item number = textItem(QRectF(kMargin, kPageHeight - kMargin - 12, kContentWidth, 16),
                             QStringLiteral("Page %1 of %2").arg(p + 1).arg(count), Qt::AlignRight | Qt::AlignVCenter,
                             7.5, false);
      number.text.colour = kGrey;
      page.push_back(number);
    }
  }

 private:
  static Item textItem(QRectF rect, QString t, int flags, double size, bool bold) {
    Item item;
    item.kind = Item::Kind::Text;
    item.text = Text{rect, std::move(t), flags, size, bold, Qt::black};
    return item;
  }
  // Items always go onto the newest page; the layout never returns to an earlier one.
  void add(Item item) { doc_.pages_.back().push_back(std::move(item)); }
  void addLine(QLineF line, QColor colour, double width) {
    Item item;
    item.kind = Item::Kind::Line;
    item.line = line;
    item.colour = colour;
    item.width = width;
    add(item);
  }
  void addFill(QRectF rect, QColor colour) {
    Item item;
    item.kind = Item::Kind::Fill;
    item.rect = rect;
    item.colour = colour;
    add(item);
  }
  void newPage() {
    doc_.pages_.emplace_back();
    y_ = kBodyTop;
  }
  // Starts a page unless `height` still fits on this one (a part taller than a page starts one).
  void ensure(double height) {
    // The `y_ > kBodyTop` test stops a page that is still empty from opening another; an oversized
    // part is drawn past the foot instead of looping.
    if (y_ + height > kBodyBottom && y_ > kBodyTop) newPage();
  }

  CertificateDocument& doc_;
  const CertificateReport& report_;
  double y_ = 0;
};

CertificateDocument::CertificateDocument(const CertificateReport& report) {
  Layout l(*this, report);
  l.title();
  // These three parts get a heading only when they have entries; unit, reference and test always
  // do.
  const std::pair<const char*, const LabelledTexts*> issueParts[] = {
      {"Calibration laboratory", &report.laboratory}, {"Customer", &report.customer}, {"Dates", &report.dates}};
  for (const auto& [caption, part] : issueParts) {
    if (part->empty()) continue;
    l.heading(QString::fromUtf8(caption));
    l.fields(*part);
  }
  l.heading(QStringLiteral("Unit under test"));
  l.fields(report.unit);
  l.heading(QStringLiteral("Reference standard"));
  l.fields(report.reference);
  if (!report.traceability.empty()) l.fields(report.traceability);
  l.heading(QStringLiteral("Test"));
  l.fields(report.test);
  l.fields(report.method);
  if (!report.conditions.empty()) l.fields(report.conditions);

  // Reserving 60 below keeps the Results heading together with the table's heading row and a few
  // rows.
  l.heading(QStringLiteral("Results"), 60);
  std::vector<CertificateCells> rows;
  std::vector<bool> notResults;
  for (const CertificateRow& row : report.rows) {
    rows.push_back(row.cells);
    // A row that is not a result is drawn in kNotResult.
    notResults.push_back(!row.result);
  }
  // Eight shares and alignments, one per certificate column; only the last column is left-aligned
  // text.
  l.table<kCertificateColumns>(report.headings, rows, {0.6, 1.1, 1.3, 1.4, 1.1, 0.8, 0.7, 1.9},
                               {true, true, true, true, true, true, true, false}, notResults);
  l.paragraph("Error: the unit's reading less the reference temperature. U: the expanded uncertainty of the error, "
              "for a coverage probability of 95.45 % with the coverage factor k; the reference, the reading in °C "
              "and the error are rounded to U's last decimal place. Tolerances: whether the point met "
              "the test's spread tolerance and offset limit at its last reading.",
              8, kGrey);
  for (const std::string& note : report.notes) l.paragraph(note, 8.5);

  if (!report.conformity.empty()) {
    l.heading(QStringLiteral("Statement of conformity"));
    l.paragraph("Acceptance limits: " + report.limitSource + ". Decision rule: " + report.decisionRule + ".");
    l.table<5>(ConformityHeadings(), report.conformity, {0.6, 1, 1, 2.4, 1}, {true, true, true, false, false});
  }

  for (const CertificateFit& fit : report.fits) {
    l.heading(QStringLiteral("Fitted coefficients: ") + text(fit.title), 60);
    // A failed fit shows its message in place of the coefficient and residual tables.
    if (!fit.fit.ok) {
      l.paragraph("Not fitted: " + fit.fit.message);
      continue;
    }
    std::vector<std::array<std::string, 3>> coefficients;
    for (const CoefficientCells& k : fit.coefficients) coefficients.push_back({k.name, k.value, k.uncertainty});
    l.table<3>({"coefficient", "value", "standard uncertainty"}, coefficients, {1, 3, 2}, {false, false, false});
    l.table<4>({"point", "reference (°C)", "fitted (°C)", "residual (°C)"}, fit.residuals, {1, 2, 2, 2},
               {true, true, true, true});
    l.paragraph("Standard deviation of the residuals: " + fit.standardDeviation + " °C, degrees of freedom ν = " +
                fit.degreesOfFreedom + ".");
  }

  if (report.largestBudget) {
    const CertificateBudget& b = *report.largestBudget;
    // The budget's table and its result stay on one page.
    const double rowHeight = metricsOf(kTableSize, false).height() + 5;
    // The reserve covers the budget lines plus two rows for the heading row and spare, four body
    // lines for the paragraphs, and 20 more. With 5 lines that is 7 rows, so the whole budget
    // moves to a new page rather than split.
    l.heading(QStringLiteral("Uncertainty budget of the point with the largest U"),
              (static_cast<double>(b.lines.size()) + 2) * rowHeight + 4 * metricsOf(kBodySize, false).height() + 20);
    l.paragraph(b.pointTitle);
    l.table<8>(BudgetHeadings(), b.lines, {2.6, 0.6, 1.4, 1.3, 1.3, 0.9, 1.3, 0.6},
               {false, false, false, true, true, true, true, true});
    l.paragraph("Combined standard uncertainty u_c = " + b.combined + " °C; effective degrees of freedom ν_eff = " +
                b.effectiveDof + " (truncated to a whole number, as k is taken at it); coverage factor k = " + b.k +
                "; expanded uncertainty U = k·u_c = " + b.expanded + " °C.");
  }

  if (!report.authorisation.empty()) {
    l.heading(QStringLiteral("Authorisation"));
    l.fields(report.authorisation);
    l.paragraph("This certificate shall not be reproduced except in full without the written approval of the "
                "laboratory. The results relate only to the item calibrated.", 8, kGrey);
  }

  bool plotsHeading = false;
  for (const CertificateRow& row : report.rows) {
    if (!row.channelRecord) continue;
    if (!plotsHeading) {
      // 320 is reserved so the section heading stays with its first plot.
      l.heading(QStringLiteral("Test point plots"), 320);
      plotsHeading = true;
    }
    // Records count from 0 and points from 1. The caption uses cells[1] as the set-point and, for
    // a row that is not a result, cells[7].
    const int point = static_cast<int>(row.record) + 1;
    l.plot(layoutTestPointPlot(*row.channelRecord, point, kSavedPlotWidth, kSavedPlotHeight),
           QStringLiteral("Test point %1, set-point %2%3")
               .arg(point)
               .arg(text(row.cells[1]))
               .arg(row.result ? QString() : QStringLiteral(" (") + text(row.cells[7]) + QStringLiteral(": not a result)")));
  }
  // Running heads and page numbers go last, once the page count is known.
  l.finish();
}

void CertificateDocument::paintPage(QPainter& p, int page) const {
  // A page outside 0..pageCount()-1 paints nothing.
  if (page < 0 || page >= pageCount()) return;
  p.save();
  // Painting the white background here gives PDF pages one too, not only images.
  p.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
  for (const Item& item : pages_[static_cast<std::size_t>(page)]) {
    switch (item.kind) {
      case Item::Kind::Text:
        p.setFont(fontOf(item.text.pointSize, item.text.bold));
        p.setPen(item.text.colour);
        p.drawText(item.text.rect, item.text.flags, item.text.text);
        break;
      case Item::Kind::Line:
        p.setPen(QPen(item.colour, item.width));
        p.drawLine(item.line);
        break;
      case Item::Kind::Fill:
        p.fillRect(item.rect, item.colour);
        break;
      case Item::Kind::Plot: {
        const TestPointPlot& plot = plots_[item.plot];
        p.save();
        p.translate(item.rect.topLeft());
        // Maps the plot's own coordinate size onto the item rectangle; the clip, in plot
        // coordinates, keeps drawing inside the plot's box.
        p.scale(item.rect.width() / plot.width, item.rect.height() / plot.height);
        p.setClipRect(QRect(0, 0, plot.width, plot.height));
        paintTestPointPlot(p, plot);
        p.restore();
        // The frame is drawn after restore(), so its pen width is in page units and not scaled
        // with the plot.
        p.setPen(QPen(kRule, 0.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(item.rect);
        break;
      }
    }
  }
  p.restore();
}

QImage CertificateDocument::pageImage(int page, double scale) const {
  // Pixel size is the page size times `scale`, rounded; with scale 1 the image is exactly
  // kPageWidth × kPageHeight.
  QImage image(static_cast<int>(kPageWidth * scale + 0.5), static_cast<int>(kPageHeight * scale + 0.5),
               QImage::Format_RGB32);
  // The same resolution as measuringDevice(), so point sizes turn into the same pixel heights that
  // layout measured, before `scale` applies.
  const int dpm = static_cast<int>(kDpi / 0.0254 + 0.5);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.scale(scale, scale);
  paintPage(p, page);
  return image;
}

std::optional<std::string> certificatePdfBytes(const CertificateReport& report, std::string* error) {
  // The PDF is built in memory; nothing goes to disk here.
  const CertificateDocument document(report);
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The resolution at kDpi and zero margins make page units map one-to-one onto the layout's
    // coordinates, with the origin at the page corner.
    writer.setResolution(static_cast<int>(CertificateDocument::kDpi));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Brenlow Vantrel"));
    writer.setTitle(report.details.unitSerial.empty()
                        ? QStringLiteral("Calibration certificate")
                        : QStringLiteral("Calibration certificate ") + QString::fromLatin1(report.details.unitSerial.c_str()));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = "cannot draw the certificate";
      return std::nullopt;
    }
    for (int page = 0; page < document.pageCount(); ++page) {
      // The writer starts with one page, so a new page is opened only before each page after the
      // first.
      if (page > 0) writer.newPage();
      document.paintPage(painter, page);
    }
    painter.end();
  }
  // Empty output is treated as a failure too, with the same message as a failed begin().
  if (bytes.isEmpty()) {
    if (error) *error = "cannot draw the certificate";
    return std::nullopt;
  }
  return bytes.toStdString();
}

bool writeCertificatePdf(const CertificateReport& report, const std::string& fileName, std::string* error) {
  const std::optional<std::string> bytes = certificatePdfBytes(report, error);
  if (!bytes) {
    // Adds the file name to the message that certificatePdfBytes set.
    if (error) *error += " for " + fileName;
    return false;
  }
  return writeFileAtomically(fileName, *bytes, error);
}

}  // namespace vantrel
