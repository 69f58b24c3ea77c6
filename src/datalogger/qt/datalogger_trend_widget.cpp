/*
 * Shows a DataloggerTrend as a graph with controls beside it. The graph asks the trend for its
 * primitives at each paint, and every control writes into the trend and then asks the graph to
 * repaint. The trend is either owned through own_ or lent by the caller, and trend_ refers to it
 * in both cases. The graph keeps a reference of its own, so a lent trend must outlive the widget.
 * An event filter on the graph and on both lists turns mouse moves over the graph into
 * mouseOverGraph and keeps the keyboard out of the lists.
 */
#include "datalogger/qt/datalogger_trend_widget.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVector>

#include "base/qt/balloon_tips.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "devices/framework/value_text.h"

namespace vantrel {
namespace {

QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
std::string bytes(const QString& text) { return text.toLatin1().toStdString(); }
QColor qcolour(Rgb c) { return QColor(c.r, c.g, c.b); }
// Lines with the same colour, width and style can be drawn with one pen.
bool samePen(const TrendLine& a, const TrendLine& b) {
  return a.colour.r == b.colour.r && a.colour.g == b.colour.g && a.colour.b == b.colour.b && a.width == b.width &&
         a.style == b.style;
}

// The graph itself: paints the primitives the trend computes for its size.
class TrendCanvas final : public QWidget {
 public:
  // Keeps only a reference, so the trend must live as long as the canvas.
  TrendCanvas(const DataloggerTrend& trend, QWidget* parent) : QWidget(parent), trend_(trend) {
    setObjectName(QStringLiteral("TrendGraph"));
    setMinimumSize(250, 160);
    // It fills every pixel itself; the window's background beneath need not be painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The trend computes everything for the current size, so a resize gives a fresh layout at the
    // next paint.
    const TrendPicture pic = trend_.draw(width(), height());
    // Needed because of WA_OpaquePaintEvent: nothing else clears what was painted before.
    p.fillRect(rect(), qcolour(pic.background));
    // Lines in a row that share a pen go to the painter in one call: a trace of hundreds of
    // segments costs one pen change instead of hundreds. The order, and so what lies on top, stays.
    auto draw = [&p](const std::vector<TrendLine>& lines) {
      QVector<QLine> run;
      // Example: lines A, A, B, where A and B have different pens, make two drawLines calls: first
      // the two A lines, then B.
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const TrendLine& l = lines[i];
        run.append(QLine(l.x1, l.y1, l.x2, l.y2));
        const bool last = i + 1 == lines.size();
        if (!last && samePen(lines[i + 1], l)) continue;
        QPen pen(qcolour(l.colour), l.width);
        // Every style other than DashDotDot is drawn solid.
        pen.setStyle(l.style == TrendLine::Style::DashDotDot ? Qt::DashDotDotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLines(run);
        run.clear();
      }
    };
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    p.setFont(font);
    const QFontMetrics metrics(font);
    auto write = [&](const std::vector<TrendText>& texts) {
      // Set at each call because draw leaves its last pen behind.
      p.setPen(Qt::black);
      for (const TrendText& t : texts) {
        const QString text = latin1(t.text);
        // The text's y is its top, so the ascent is added to get the baseline; TopCentre moves x
        // left by half the text width.
        const int x = t.anchor == TrendText::Anchor::TopCentre ? t.x - metrics.horizontalAdvance(text) / 2 : t.x;
        p.drawText(x, t.y + metrics.ascent(), text);
      }
    };
    // Later layers lie on top: the grids, axes, labels and ticks are painted over the traces.
    draw(pic.traces);
    draw(pic.timeGrid);
    write(pic.timeLabels);
    draw(pic.axes);
    write(pic.valueLabels);
    draw(pic.valueTicks);
    draw(pic.valueGrid);
    draw(pic.timeTicks);
  }

 private:
  const DataloggerTrend& trend_;
};

}  // namespace

DataloggerTrendWidget::DataloggerTrendWidget(QWidget* parent)
    : QWidget(parent), own_(std::make_unique<DataloggerTrend>()), trend_(*own_) {
  build();
}

// own_ stays empty; the trend belongs to the caller.
DataloggerTrendWidget::DataloggerTrendWidget(DataloggerTrend& trend, QWidget* parent) : QWidget(parent), trend_(trend) {
  build();
}

DataloggerTrendWidget::~DataloggerTrendWidget() = default;

void DataloggerTrendWidget::build() {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  graph_ = new TrendCanvas(trend_, this);
  // The filter sees the graph's mouse moves, which come without a button held because the canvas
  // tracks the mouse.
  graph_->installEventFilter(this);
  // With stretch 1, the graph takes all the width the side panel leaves.
  layout->addWidget(graph_, 1);

  auto* side = new QVBoxLayout;
  auto* colourBox = new QGroupBox(QStringLiteral("Trace Colours"), this);
  colourBox->setObjectName(QStringLiteral("TraceColoursBox"));
  colourBox_ = colourBox;
  auto* colourLayout = new QVBoxLayout(colourBox);
  colours_ = new QTableWidget(0, 2, colourBox);
  colours_->setObjectName(QStringLiteral("TraceColours"));
  colours_->horizontalHeader()->hide();
  colours_->verticalHeader()->hide();
  // The label column takes the free width; the swatch column stays at 40 px.
  colours_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  colours_->setColumnWidth(1, 40);
  colours_->setSelectionMode(QAbstractItemView::NoSelection);
  colours_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  colours_->setFocusPolicy(Qt::NoFocus);
  colourLayout->addWidget(colours_);
  side->addWidget(colourBox, 1);

  auto* settingsBox = new QGroupBox(QStringLiteral("Trace Settings"), this);
  settingsBox->setObjectName(QStringLiteral("TraceSettingsBox"));
  settingsBox_ = settingsBox;
  auto* form = new QFormLayout(settingsBox);
  penWidth_ = new QComboBox(settingsBox);
  penWidth_->setObjectName(QStringLiteral("PenWidth"));
  penWidth_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  // Index i stands for pen width i + 1, so the list covers widths 1 to 3.
  penWidth_->setCurrentIndex(trend_.penWidth() - 1);
  decimals_ = new QComboBox(settingsBox);
  decimals_->setObjectName(QStringLiteral("Decimals"));
  for (const std::string& pattern : TrendDecimalPatterns()) decimals_->addItem(latin1(pattern));
  // Pattern i stands for i + 1 decimals, so the first pattern of TrendDecimalPatterns stands for
  // one decimal.
  decimals_->setCurrentIndex(trend_.decimals() - 1);
  // The lists are chosen with the mouse only.
  penWidth_->installEventFilter(this);
  decimals_->installEventFilter(this);
  min_ = new QLineEdit(settingsBox);
  min_->setObjectName(QStringLiteral("YAxisMin"));
  max_ = new QLineEdit(settingsBox);
  max_->setObjectName(QStringLiteral("YAxisMax"));
  apply_ = new QPushButton(QStringLiteral("Apply"), settingsBox);
  apply_->setObjectName(QStringLiteral("ApplyTraceSettings"));
  form->addRow(QStringLiteral("Pen Width"), penWidth_);
  form->addRow(QStringLiteral("Decimals"), decimals_);
  form->addRow(QStringLiteral("Y - Axis Min"), min_);
  form->addRow(QStringLiteral("Y - Axis Max"), max_);
  form->addRow(apply_);
  side->addWidget(settingsBox);
  layout->addLayout(side);
  showRange();

  // The list indexes were set above, before these connections, so the starting values are not
  // written back into the trend.
  connect(penWidth_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    trend_.setPenWidth(i + 1);
    graph_->update();
  });
  connect(decimals_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    trend_.setDecimals(i + 1);
    graph_->update();
  });
  connect(apply_, &QPushButton::clicked, this, [this] { pressApply(); });
  connect(colours_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseColour(row); });
  // The colour list is filled last, once all controls exist.
  fillColourList();
}

void DataloggerTrendWidget::showRange() {
  min_->setText(latin1(formatGeneral(trend_.axisMinimum())));
  max_->setText(latin1(formatGeneral(trend_.axisMaximum())));
}

void DataloggerTrendWidget::fillColourList() {
  const int rows = static_cast<int>(trend_.rows());
  // setRowCount drops surplus rows with their items; cells already there are reused and only get
  // new text and colour.
  colours_->setRowCount(rows);
  for (int row = 0; row < rows; ++row) {
    auto* label = colours_->item(row, 0);
    if (!label) colours_->setItem(row, 0, label = new QTableWidgetItem);
    label->setText(latin1(trend_.label(row)));
    auto* swatch = colours_->item(row, 1);
    if (!swatch) colours_->setItem(row, 1, swatch = new QTableWidgetItem);
    swatch->setBackground(qcolour(trend_.colour(row)));
  }
}

void DataloggerTrendWidget::refresh() {
  fillColourList();
  graph_->update();
}

void DataloggerTrendWidget::setChannelLabels(const std::vector<std::string>& labels) {
  // Every rebuild of the channel table hands the labels over again; only a change is worth
  // redrawing the graph and its colour list.
  bool same = labels.size() == trend_.rows();
  // The labels are unchanged only when the counts match and every label is equal, row by row.
  for (std::size_t row = 0; same && row < labels.size(); ++row) same = trend_.label(row) == labels[row];
  if (same) return;
  trend_.setChannelLabels(labels);
  refresh();
}

void DataloggerTrendWidget::AppendTrendPoint(const std::vector<std::string>& lastScanValues, double timeOfDay) {
  trend_.AppendTrendPoint(lastScanValues, timeOfDay);
  graph_->update();
}

void DataloggerTrendWidget::clearHistories() {
  trend_.clearHistories();
  graph_->update();
}

void DataloggerTrendWidget::addBalloonTips(BalloonTips& tips) {
  const std::string title = "Information";
  // The box and its list share tip 10.
  tips.AddBalloonTip(colourBox_, kInformationIcon, title, BalloonTip(10));
  tips.AddBalloonTip(colours_, kInformationIcon, title, BalloonTip(10));
  tips.AddBalloonTip(settingsBox_, kInformationIcon, title, BalloonTip(11));
  tips.AddBalloonTip(graph_, kInformationIcon, title, BalloonTip(12));
}

bool DataloggerTrendWidget::pressApply() {
  // applyRange takes max first, then min, both as Latin-1 field texts.
  if (!trend_.applyRange(bytes(max_->text()), bytes(min_->text()))) {
    // Whatever range the trend kept goes back into the fields, so the rejected entry does not stay
    // on screen.
    showRange();
    messageBoxes().information(this, latin1(Message(MessageId::RangeNotValid)));
    return false;
  }
  // On success, the fields show the range as the trend holds it, formatted by formatGeneral.
  showRange();
  graph_->update();
  return true;
}

void DataloggerTrendWidget::chooseColour(int row) {
  // Rows outside the trend are ignored.
  if (row < 0 || row >= static_cast<int>(trend_.rows())) return;
  const QColor current = qcolour(trend_.colour(row));
  // A chooser set by setColourChooser replaces the dialog, as tests can do.
  const QColor chosen = chooser_ ? chooser_(this, current) : QColorDialog::getColor(current, this);
  // An invalid colour means the choice was cancelled; the colour stays.
  if (!chosen.isValid()) return;
  trend_.setColour(row, {chosen.red(), chosen.green(), chosen.blue()});
  // refresh repaints the swatch and the trace in the new colour.
  refresh();
}

void DataloggerTrendWidget::setColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

bool DataloggerTrendWidget::eventFilter(QObject* watched, QEvent* event) {
  // The move is reported but not consumed, so the graph still gets it.
  if (watched == graph_ && event->type() == QEvent::MouseMove) emit mouseOverGraph();
  if ((watched == penWidth_ || watched == decimals_) &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
