#pragma once
// A finished test records itself: its temperature-data files go on the list of files still to
// record, then into the record, and off the list once they are in it. A record that cannot be
// reached never stops the test: the files stay listed for `record sync`.
#include <string>
#include <vector>

#include "record/record_location.h"

namespace vantrel {

class RecordConnection;

struct RecordingReport {
  // One line per file: "recorded\tFILE", "already recorded\tFILE", "not a calibration\tFILE\tWHY"
  // (a channel without a unit serial), or "not recorded\tFILE\tWHY".
  std::vector<std::string> lines;
  bool complete = false;  // every file that is a calibration is in the record
  int notCalibrations = 0;
  std::string problem;    // the first reason one was not
};

// The files of a finished test. `dueOverride` is kept with each calibration when service mode let
// the test start with an overdue reference standard.
RecordingReport RecordFinishedTest(const RecordLocation& location, const std::vector<std::string>& files,
                                   const std::string& pendingList, const std::string& dueOverride = "");

// Records the files of `files` into an open record (record add, record sync), taking each that is
// in the record off `pendingList` when one is given.
RecordingReport RecordFiles(RecordConnection& record, const std::vector<std::string>& files,
                            const std::string& pendingList, const std::string& dueOverride = "");

}  // namespace vantrel
