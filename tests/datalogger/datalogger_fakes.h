/*
 * In-memory doubles for what a Datalogger talks to: channel sources, the host for dialogs and
 * reports, and the log files. DataloggerRig wires them together under a ManualClock. Tests script
 * the doubles through public fields (answers, startRefusal, folder, failing) and read back what
 * the logger did through the recorded ones (questions, sent, storeLines, eventText and the rest).
 * runFor drives the logger the same way each time: advance the clock 400 ms, pass the current
 * source list to RefreshChannelTable, then tick. The rig owns every source; remove only hides a
 * source from the list the logger sees.
 */
#pragma once
// Stand-ins for the datalogger's surroundings: device windows, message boxes and the log files,
// all in memory and scripted by the test.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datalogger/comparison_file.h"
#include "datalogger/datalogger.h"
#include "devices/framework/clock.h"

namespace vantrel::testing_support {

class FakeSource : public ChannelSource {
 public:
  FakeSource(int device, std::string kind, std::string port) : device_(device), kind_(std::move(kind)), port_(std::move(port)) {}

  // Adds an enabled row (or disabled when `enabled` is false).
  FakeSource& row(std::string name, std::string value, std::string units = "C", bool enabled = true) {
    // Every row gets the same time and date, and the enabled flag is stored as the text "TRUE" or
    // "FALSE". Returning *this lets rows be chained.
    ChannelRow r;
    r.name = std::move(name);
    r.value = std::move(value);
    r.units = std::move(units);
    r.time = "12:00:00";
    r.date = "01/01/2026";
    r.enabled = enabled ? "TRUE" : "FALSE";
    rows_.push_back(std::move(r));
    return *this;
  }
  // Bounds-checked, so a bad index throws; tests use it to change a row's value between ticks.
  ChannelRow& at(std::size_t i) { return rows_.at(i); }
  void setIndicator(std::string text) { indicator_ = std::move(text); }
  void setField(std::string text) { field_ = std::move(text); }
  void setCaption(std::string text) { caption_ = std::move(text); }

  int deviceNumber() const override { return device_; }
  std::string kind() const override { return kind_; }
  const std::vector<ChannelRow>& rows() const override { return rows_; }
  std::string portCaption() const override { return port_; }
  std::string caption() const override { return caption_; }
  std::string activeIndicator() const override { return indicator_; }
  std::string setpointField() const override { return field_; }
  // Sets the field that setpointField reads back and also records the text, so a test can check
  // both the current value and every send.
  void handOverSetpoint(const std::string& text) override {
    field_ = text;
    sent.push_back(text);
  }

  std::vector<std::string> sent;  // every set-point the send operation went out with

 private:
  int device_;
  std::string kind_, port_;
  std::vector<ChannelRow> rows_;
  std::string indicator_;
  std::string field_;
  std::string caption_;
};

class FakeHost : public DataloggerHost {
 public:
  // Every question is recorded, and scripted answers are used front first; once they run out, the
  // answer is always Yes.
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return true;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void inform(const std::string& text) override { informed.push_back(text); }
  void warn(const std::string& text) override { warned.push_back(text); }
  // Reports of the cycle also land in warned / informed, as a host without a report of its own.
  void report(const std::string& text, bool warning) override {
    reports.push_back({text, warning});
    DataloggerHost::report(text, warning);
  }
  // Each call is counted and returns whatever folder holds at that moment, so a test can change
  // the choice between dialogs.
  std::optional<DataFolderChoice> chooseDataFolder() override {
    ++folderDialogs;
    return folder;
  }
  void captureScreen(const std::string& path, const std::string& stamp) override {
    captures.push_back(path);
  }
  void reloadViewer(const std::string& path) override { reloaded.push_back(path); }
  void captureWebcams() override { ++webcamStills; }
  void alarm(const RunEvent& event) override { alarms.push_back(event); }
  // Returns startRefusal as set by the test and records the serial it was asked about.
  std::string refuseTestStart(const std::string& referenceSerial) override {
    startSerials.push_back(referenceSerial);
    return startRefusal;
  }
  void testCompleted(const std::vector<std::string>& ctdFiles) override { completedTests.push_back(ctdFiles); }

  std::deque<bool> answers;  // Yes when empty
  std::string startRefusal;  // what refuseTestStart answers
  std::vector<std::string> startSerials;
  std::vector<std::vector<std::string>> completedTests;
  int webcamStills = 0;
  std::optional<DataFolderChoice> folder = DataFolderChoice{"/data/", "block", false};
  int folderDialogs = 0;
  std::vector<std::string> questions, informed, warned, captures, reloaded;
  std::vector<RunEvent> alarms;
  struct Report {
    std::string text;
    bool warning;
  };
  std::vector<Report> reports;
};

class FakeFiles : public LogFiles {
 public:
  // A path counts as existing if the test listed it or if a store line or record was appended to
  // it; comparison and event text alone do not count.
  bool exists(const std::string& path) const override {
    return existing.count(path) || storeLines.count(path) || records.count(path);
  }
  std::optional<std::string> appendStoreLine(const std::string& path, const StoreLine& line) override {
    // Appends to a path in failing return "disk full" and store nothing. appendRecord and
    // appendEventLine behave the same way, and appendComparisonLine has no failure path.
    if (failing.count(path)) return "disk full";
    storeLines[path].push_back(line);
    return std::nullopt;
  }
  std::optional<std::string> appendRecord(const std::string& path, const ChannelRecord& record) override {
    if (failing.count(path)) return "disk full";
    records[path].push_back(record);
    return std::nullopt;
  }
  void appendComparisonLine(const std::string& path, const ComparisonInput& input) override {
    // Only the text from comparisonLine is kept, so comparisonText never holds the heading that
    // the real file would begin with.
    ++comparisonLines[path];
    comparisonText[path] += comparisonLine(input);
  }
  std::optional<std::string> appendEventLine(const std::string& path, const std::string& line) override {
    if (failing.count(path)) return "disk full";
    eventText[path] += line;
    return std::nullopt;
  }

  std::set<std::string> existing, failing;
  std::map<std::string, std::vector<StoreLine>> storeLines;
  std::map<std::string, std::vector<ChannelRecord>> records;
  std::map<std::string, int> comparisonLines;
  std::map<std::string, std::string> comparisonText;  // the lines as the file would get them
  std::map<std::string, std::string> eventText;       // the event logs' bytes
};

// A datalogger over fakes, with a clock the test moves.
struct DataloggerRig {
  ManualClock clock{46000.5};
  FakeHost host;
  FakeFiles files;
  // owned keeps each source alive, and sources holds raw pointers into it in the form
  // RefreshChannelTable takes.
  std::vector<std::unique_ptr<FakeSource>> owned;
  std::vector<ChannelSource*> sources;
  // Declared last so clock, host and files are built before the logger and destroyed after it.
  std::unique_ptr<Datalogger> logger = std::make_unique<Datalogger>(clock, host, files);

  FakeSource& add(int device, std::string kind, std::string port) {
    owned.push_back(std::make_unique<FakeSource>(device, std::move(kind), std::move(port)));
    sources.push_back(owned.back().get());
    return *owned.back();
  }
  void remove(const FakeSource& source) {
    // Only the logger's list loses the source; it stays in owned, so a test's reference to it
    // remains valid.
    std::erase(sources, static_cast<const ChannelSource*>(&source));
  }
  void refresh() { logger->RefreshChannelTable(sources); }
  // Moves time on in 400 ms ticks, refreshing the table before each tick as the devices would.
  void runFor(std::int64_t ms) {
    // A span that is not a multiple of 400 is rounded up: runFor(1000) runs ticks at 400, 800 and
    // 1200 ms.
    for (std::int64_t t = 0; t < ms; t += 400) {
      clock.advance(400);
      refresh();
      logger->tick();
    }
  }
  std::string cell(int row, int column) const {
    // Both indices are checked, so a missing row or column throws instead of reading past the end.
    return logger->channelTable().at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    // Row 0 is skipped; the result is column 0 of each later row.
    for (std::size_t r = 1; r < logger->channelTable().size(); ++r) out.push_back(logger->channelTable()[r][0]);
    return out;
  }
};

}  // namespace vantrel::testing_support
