#pragma once
// Temperature-data files with the numbers a test chooses: one completed test point per entry (two
// stable readings that passed both checks), the means written as the record keeps them (texts).
#include <string>
#include <vector>

#include "datalogger/channel_record.h"
#include "datalogger/channel_record_io.h"
#include "support/temp_folder.h"

namespace vantrel::testing_support {

struct HandPoint {
  std::string setpoint, referenceMean, unitMean;
};

inline ChannelRecord handRecord(const std::string& serial, const std::string& model, const std::string& reference,
                                double stamp, const HandPoint& p) {
  ChannelRecord r;
  r.unitSerial = serial;
  r.unitDetails[0] = model;
  r.referenceSerial = reference;
  r.timeStamp = stamp;
  r.deviceType = 1;
  r.meanCount = "2";
  for (int i = 0; i < 2; ++i) {
    r.readingStatus[i] = kStatusPostStability;
    r.spreadFlags[i] = r.offsetFlags[i] = 1;
    r.referenceReadings[i] = p.referenceMean;
    r.channelValues[i] = p.unitMean;
  }
  r.setpoints[0] = r.setpoints[1] = p.setpoint;
  r.referenceMeans[0] = p.referenceMean;
  r.channelMeans[0] = p.unitMean;
  r.channelLabel = "PRT 1";
  return r;
}

inline void writeHandFile(const std::string& path, const std::string& serial, const std::string& model,
                          const std::string& reference, double stamp, const std::vector<HandPoint>& points) {
  std::string bytes;
  for (const HandPoint& p : points) bytes += encodeChannelRecord(handRecord(serial, model, reference, stamp, p));
  writeBytes(path, bytes);
}

}  // namespace vantrel::testing_support
