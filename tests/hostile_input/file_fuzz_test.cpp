// Seeded, bounded fuzzing of the file readers: sound files of each kind, damaged by flipped,
// inserted and removed bytes, overlong length bytes, cuts and splices, are read back through the
// same entry points the program and the command line use. Under the sanitizer build any read
// past a field or a record is an error; here every reader must also stay within what it read.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "base/text_tables.h"
#include "datalogger/channel_record_io.h"
#include "datalogger/reference_coeffs_file.h"
#include "datalogger/test_setup_file.h"
#include "interface/catalogue.h"
#include "interface/cli_commands.h"
#include "interface/interface_record.h"
#include "support/sample_records.h"
#include "support/temp_folder.h"
#include "viewer/ctd_file.h"
#include "viewer/ctd_text.h"
#include "viewer/test_point_plot.h"

namespace vantrel {
namespace {

using testing_support::TempFolder;
using testing_support::writeBytes;

constexpr std::uint32_t kSeed = 20261213;
constexpr int kRoundsPerKind = 150;

// One random change of `bytes`.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  std::string operator()(std::string bytes, const std::string& other) {
    const int changes = pick(1, 8);
    for (int i = 0; i < changes; ++i) mutateOnce(bytes, other);
    return bytes;
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  std::size_t at(const std::string& bytes) { return bytes.empty() ? 0 : static_cast<std::size_t>(pick(0, static_cast<int>(bytes.size()) - 1)); }

  void mutateOnce(std::string& bytes, const std::string& other) {
    switch (pick(0, 7)) {
      case 0:  // flip a byte
        if (!bytes.empty()) bytes[at(bytes)] = static_cast<char>(pick(0, 255));
        break;
      case 1:  // a length byte or integer at its largest
        if (!bytes.empty()) bytes[at(bytes)] = '\xFF';
        break;
      case 2:  // insert a run
        bytes.insert(at(bytes), std::string(static_cast<std::size_t>(pick(1, 64)), static_cast<char>(pick(0, 255))));
        break;
      case 3:  // remove a run
        if (!bytes.empty()) {
          const std::size_t from = at(bytes);
          bytes.erase(from, static_cast<std::size_t>(pick(1, 64)));
        }
        break;
      case 4:  // cut the file
        bytes.resize(at(bytes));
        break;
      case 5:  // splice another sound file in
        if (!other.empty()) bytes = bytes.substr(0, at(bytes)) + other.substr(at(other));
        break;
      case 6:  // a line end or a zero where text was
        if (!bytes.empty()) bytes[at(bytes)] = "\r\n\0\t"[pick(0, 3)];
        break;
      default:  // a record more, or a record less
        bytes.resize(bytes.size() + static_cast<std::size_t>(pick(0, 1) ? 5560 : 10064) / static_cast<std::size_t>(pick(1, 4)));
        break;
    }
  }

  std::mt19937 rng_;
};

class FileFuzz : public ::testing::Test {
 protected:
  // Writes each damaged version of `sound` to a file and hands its path and bytes to `read`.
  template <class Read>
  void fuzz(const std::string& name, const std::vector<std::string>& sound, Read read) {
    Mutator mutate(kSeed);
    const std::string path = folder_.file(name);
    for (int round = 0; round < kRoundsPerKind; ++round) {
      const std::string& base = sound[static_cast<std::size_t>(round) % sound.size()];
      const std::string& other = sound[static_cast<std::size_t>(round + 1) % sound.size()];
      const std::string bytes = mutate(base, other);
      writeBytes(path, bytes);
      SCOPED_TRACE(name + " round " + std::to_string(round));
      read(path, bytes);
    }
  }

  TempFolder folder_{"vantrel-file-fuzz"};
};

TEST_F(FileFuzz, InterfaceFiles) {
  std::vector<InterfaceRecord> records;
  for (const CatalogueEntry& entry : catalogue()) {
    if (entry.windowClass.empty() || records.size() == 6) continue;
    InterfaceRecord r{"COM" + std::to_string(records.size() + 1), entry.name, {}, {}, {}};
    for (int i = 0; i < InterfaceRecord::kTexts; ++i) r.texts[i] = std::to_string(25 * i) + ".5";
    for (int i = 0; i < InterfaceRecord::kIntegers; ++i) r.integers[i] = i;
    records.push_back(r);
  }
  const std::vector<std::string> sound{*encodeInterfaceFile(records), *encodeInterfaceFile({records[0]})};
  fuzz("fuzz.int", sound, [](const std::string& path, const std::string& bytes) {
    const InterfaceFileContents contents = decodeInterfaceFile(bytes);
    EXPECT_EQ(contents.records.size() * InterfaceRecord::kSize + contents.trailingBytes, bytes.size());
    std::ostringstream out, err;
    const int status = cliInterface(path, out, err);
    EXPECT_TRUE(status == 0 || !err.str().empty());
  });
}

TEST_F(FileFuzz, TestSetUpFiles) {
  TestSetup setup;
  setup.numberOfTestPoints = 5;
  for (int i = 0; i < 5; ++i) setup.setpoints[i] = std::to_string(20 * i) + ".0";
  setup.spreadTolerance = "0.05";
  const std::string current = EncodeTestSetup(setup);
  const std::vector<std::string> sound{current, current.substr(0, 2608)};
  fuzz("fuzz.tsu", sound, [](const std::string& path, const std::string& bytes) {
    const TestSetupLoad load = LoadTestSetup(path);
    EXPECT_EQ(load.loaded.has_value(), DecodeTestSetup(bytes).has_value());
    if (load.loaded) {
      EXPECT_GE(load.loaded->setup.numberOfTestPoints, TestSetup::kMinTestPoints);
      EXPECT_LE(load.loaded->setup.numberOfTestPoints, TestSetup::kMaxTestPoints);
    }
  });
}

TEST_F(FileFuzz, CoefficientFiles) {
  std::vector<std::string> sound;
  for (ReferenceOption option : {ReferenceOption::None, ReferenceOption::Thermocouple, ReferenceOption::Its90,
                                 ReferenceOption::CurveFit}) {
    ReferenceStandard page;
    page.option = option;
    page.serialNumber = "REF-77";
    page.curveFitCoeffs = {"0.01", "1.0002", "-3e-6", "0"};
    page.its90.aboveA = "-1.2e-4";
    sound.push_back(EncodeReferenceCoeffs(page));
  }
  fuzz("ReferenceCoeffs.txt", sound, [](const std::string& path, const std::string& bytes) {
    const ReferenceCoeffsLoad load = LoadReferenceCoeffs(path);
    EXPECT_FALSE(load.created);
    EXPECT_EQ(load.damaged, DecodeReferenceCoeffs(bytes).damaged);
    // The loaded standard converts without fault of its own, whatever the file held.
    for (const char* raw : {"0", "25.5", "-200", "1e30", "x"}) (void)ApplyReferenceCorrection(std::string_view(raw), load.standard);
  });
}

TEST_F(FileFuzz, TextTablesAndTranslationFiles) {
  const std::vector<std::string> tables{EncodeTableRecord({"Start", "Starten"}) + EncodeTableRecord({"Stop", "Halt"})};
  fuzz("interface-m.trn", tables, [](const std::string& path, const std::string& bytes) {
    const auto file = ReadTableFile(path);
    EXPECT_EQ(file.records.size(), bytes.size() / kTableRecordSize);
    for (const TableRecord& r : file.records) EXPECT_LE(r.currentText.size(), kMaxTextLength);
  });
  const std::vector<std::string> captions{EncodeTranslationRecord({"Start", "Starten", "TButton", "TMainForm", "Start1"})};
  fuzz("interface-c.trn", captions, [](const std::string& path, const std::string& bytes) {
    const auto file = ReadTranslationFile(path);
    EXPECT_EQ(file.records.size(), bytes.size() / kTranslationRecordSize);
  });
}

TEST_F(FileFuzz, TemperatureDataFiles) {
  std::string current;
  for (int point = 0; point < 3; ++point) current += encodeChannelRecord(testing_support::sampleRecord(point));
  const std::vector<std::string> sound{current, current.substr(0, kChannelRecordSize)};
  fuzz("fuzz.ctd", sound, [](const std::string& path, const std::string& bytes) {
    const CtdFile ctd = CtdFile::open(path);
    if (!ctd.readable()) {
      EXPECT_FALSE(ctd.problem().empty());
      return;
    }
    EXPECT_EQ(ctd.recordCount() * ctd.recordSize() + ctd.trailingBytes(), bytes.size());
    for (std::size_t k = 0; k < ctd.recordCount(); ++k) EXPECT_TRUE(ctd.record(k).has_value()) << k;
    std::ostringstream text, csv;
    writeCtdText(ctd, text);
    writeCtdCsv(ctd, csv);
    // The plot of any record stays in its picture.
    for (std::size_t k = 0; k < ctd.recordCount(); ++k) {
      const TestPointPlot plot = layoutTestPointPlot(*ctd.record(k), static_cast<int>(k) + 1, 900, 560);
      for (const PlotSeries& s : plot.series)
        for (const PlotPoint& p : s.points) EXPECT_TRUE(p.x >= 0 && p.x <= 900 && p.y >= 0 && p.y <= 560) << k;
      for (const PlotRect& b : plot.spreadBands) EXPECT_TRUE(b.top >= plot.area.top && b.bottom <= plot.area.bottom) << k;
    }
  });
}

}  // namespace
}  // namespace vantrel
