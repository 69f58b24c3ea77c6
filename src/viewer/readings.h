#pragma once
// What the data viewer shows of one test point: the readings grid rows and the average of a
// selection of cells.
#include <array>
#include <string>
#include <vector>

#include "datalogger/channel_record.h"

namespace vantrel {

// Columns of the readings grid: 0 empty; 1 channel value, 2 channel mean, 3 reference,
// 4 reference mean, 5 set-point, 6 "TRUE"/"FALSE" from the offset flag, 7 from the spread flag,
// 8 the status number ("skipped" for a point left before stability).
inline constexpr int kReadingsColumns = 9;
using ReadingRow = std::array<std::string, kReadingsColumns>;

// The recorded readings, newest first: the entries whose status is pre- or post-stability, or
// those of a skipped point.
std::vector<ReadingRow> readingRows(const ChannelRecord& record);

// Average of cells of one column: every cell whose text is a number counts, zero included (an
// ice-point calibration reads 0.000); empty and non-numeric cells are left out.
struct CellAverage {
  double sum = 0;
  int count = 0;
  // sum / count as "0.000000", or "0.000" when nothing was counted.
  std::string text() const;
};
CellAverage averageOfCells(const std::vector<std::string>& cells);

// "( column,  row )" as the selection box shows a corner.
std::string cornerText(int column, int row);

}  // namespace vantrel
