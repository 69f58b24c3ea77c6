#pragma once
// The datalogger's trend graph without a toolkit: the last 100 logged values of every channel-table
// row, their trace colours, the shared time list, the graph settings, and the drawing as a list of
// primitives so that its geometry can be checked without a screen.
#include <array>
#include <cmath>
#include <limits>
#include <cstddef>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "devices/framework/graph_range.h"

namespace vantrel {

struct TrendLine {
  enum class Style { Solid, DashDotDot };
  int x1, y1, x2, y2;
  Rgb colour{0, 0, 0};
  int width = 1;
  Style style = Style::Solid;
};

struct TrendText {
  enum class Anchor { TopLeft, TopCentre };  // where (x, y) lies on the text's box
  int x, y;
  std::string text;
  Anchor anchor = Anchor::TopLeft;
};

// Painted in member order, over a background of `background`; all texts are black, Tahoma 8 pt.
struct TrendPicture {
  int width = 0, height = 0;
  Rgb background = WindowColour;
  std::vector<TrendLine> traces;       // one solid segment per pair of neighbouring points
  std::vector<TrendLine> timeGrid;     // 5 moving vertical lines, black dash-dot-dot
  std::vector<TrendText> timeLabels;   // "hh:nn:ss" under the time grid lines
  std::vector<TrendLine> axes;         // right vertical axis, bottom axis
  std::vector<TrendText> valueLabels;  // 11 values, max at the top
  std::vector<TrendLine> valueTicks;   // 11 ticks right of the right axis
  std::vector<TrendLine> valueGrid;    // 10 horizontal lines, dash-dot-dot RGB 173,188,188
  std::vector<TrendLine> timeTicks;    // 20 minor (pen 1) then 6 major (pen 2), 3 px below the plot
};

// Rounds to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
int RoundHalfEven(double value);

class DataloggerTrend {
 public:
  static constexpr int kPoints = 100;  // index kPoints - 1 is the newest
  static constexpr int kTickPeriod = 20;
  static constexpr double kMissing = -1000.0;
  using History = std::array<double, kPoints>;
  // A slot nothing was logged into (before the first point, or in a row added later): never
  // drawn, and its time never labelled.
  static constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
  static bool holdsPoint(double slot) { return !std::isnan(slot); }

  // --- Rows: one per channel-table row --------------------------------------------------------
  // Resizes the histories and colours to the row count; rows that remain keep their data and
  // colour, new rows start empty in TracePaletteColour(row). The labels are the channel-table
  // labels ("Trace Colours" list).
  void setChannelLabels(const std::vector<std::string>& labels);
  void resize(std::size_t rows);
  std::size_t rows() const { return histories_.size(); }
  const std::string& label(std::size_t row) const;  // empty for a row without a label
  const History& history(std::size_t row) const { return histories_.at(row); }
  Rgb colour(std::size_t row) const { return colours_.at(row); }
  void setColour(std::size_t row, Rgb colour);  // ignored for a row that does not exist
  // At Start: every history and the times back to empty.
  void clearHistories();

  // --- Points ---------------------------------------------------------------------------------
  // One point per row from the "Last Scan" value texts (index = row; the user's decimal
  // separator); an empty, missing or non-numeric text gives -1000. `timeOfDay` is days (only the
  // fraction is shown). Advances the tick counter 1, 2, ..., 20, 1, ...
  void AppendTrendPoint(const std::vector<std::string>& lastScanValues, double timeOfDay);
  const History& times() const { return times_; }
  int tickCounter() const { return tick_; }

  // --- Settings ("Trace Settings") ------------------------------------------------------------
  int penWidth() const { return penWidth_; }
  void setPenWidth(int width);  // 1 ... 3, others ignored
  int decimals() const { return decimals_; }
  void setDecimals(int decimals);  // 1 ... 5 ("0.0" ... "0.00000"), others ignored
  double axisMinimum() const { return range_.minimum(); }
  double axisMaximum() const { return range_.maximum(); }
  // "Apply": takes both texts when they are numbers and max > min; otherwise keeps the last good
  // range and returns false (the caller shows message 16).
  bool applyRange(const std::string& maxText, const std::string& minText);

  // --- Drawing --------------------------------------------------------------------------------
  // The whole picture for an area of width x height pixels. An area too small to hold the plot
  // (width <= 100 or height <= 40) gives the background only.
  TrendPicture draw(int width, int height) const;

 private:
  static History emptyHistory() {
    History h;
    h.fill(kEmpty);
    return h;
  }

  std::vector<History> histories_;
  std::vector<Rgb> colours_;
  std::vector<std::string> labels_;
  History times_ = emptyHistory();
  int tick_ = 1;
  int penWidth_ = 2;
  int decimals_ = 1;
  GraphRange range_;
};

// The pattern texts of the "Decimals" list, "0.0" ... "0.00000".
const std::vector<std::string>& TrendDecimalPatterns();
// Colour a new trace of row `row` starts in: the same for every start of the program.
Rgb TracePaletteColour(std::size_t row);

}  // namespace vantrel
