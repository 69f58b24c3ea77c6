#include "viewer/readings.h"

#include "devices/framework/value_text.h"
#include "viewer/test_point_outcome.h"

namespace vantrel {

std::vector<ReadingRow> readingRows(const ChannelRecord& record) {
  std::vector<ReadingRow> rows;
  for (int i = 0; i < ChannelRecord::kEntries; ++i) {
    const std::int32_t status = record.readingStatus[i];
    if (status <= 0) continue;  // empty and unstable entries are not readings of the point
    ReadingRow row;
    row[1] = record.channelValues[i];
    row[2] = record.channelMeans[i];
    row[3] = record.referenceReadings[i];
    row[4] = record.referenceMeans[i];
    row[5] = record.setpoints[i];
    row[6] = record.offsetFlags[i] ? "TRUE" : "FALSE";
    row[7] = record.spreadFlags[i] ? "TRUE" : "FALSE";
    // A skipped point's readings are shown, but never as a plain status number one could take
    // for a stable one.
    row[8] = notACalibrationResult(status) ? std::string("skipped") : std::to_string(status);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CellAverage::text() const { return count > 0 ? formatFixed(sum / count, 6) : formatFixed(0, 3); }

CellAverage averageOfCells(const std::vector<std::string>& cells) {
  CellAverage average;
  for (const std::string& cell : cells) {
    if (auto value = parseUserFloat(cell)) {
      average.sum += *value;
      ++average.count;
    }
  }
  return average;
}

std::string cornerText(int column, int row) {
  return "( " + std::to_string(column) + ",  " + std::to_string(row) + " )";
}

}  // namespace vantrel
