/*
 * Tests how DeviceSelector saves and loads interface files against a fake host, through a fixture
 * whose port list holds four serial ports followed by the fixed Webcam Video and Ethernet ports.
 * Saving writes one fixed-size record per port in tree order, with an empty device name for each
 * free port. Loading first clears everything and rebuilds the port list, then restores the records
 * in file order. Bad records are collected in the LoadReport while the rest still load. Damaged or
 * missing files and failed writes are shown to leave the files on disk unchanged, with one message
 * per attempt.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_tables.h"
#include "fake_selector_host.h"
#include "base/file_io.h"
#include "interface/interface_record.h"

namespace vantrel {
namespace {

using testing::SelectorFixture;
using testing::TempDir;
using Outline = std::vector<std::string>;

// SelectorFixture supplies host, selector, drop() and outline(); dir gives each test its own
// temporary folder.
class InterfaceFileTest : public ::testing::Test, public SelectorFixture {
 protected:
  TempDir dir;

  InterfaceFileTest() {
    // COM10 after COM2 shows the list keeps the order the host reports rather than sorting the
    // names.
    host.serialPorts = {"COM1", "COM2", "COM10", "/dev/ttyUSB0"};
    // Builds the port list here so every test starts with these four ports plus the two fixed
    // ones.
    selector.BuildPortList();
  }

  // Olvex with settings, an F250 with a 16-channel box on A and an 8-channel box on B, an RT-52
  // on a port whose name does not start with "com", the video link and the Ethernet block.
  void buildLab() {
    // A drop target is a port name, or a path such as "COM2/<device>/A0" that names a channel
    // under a device.
    ASSERT_TRUE(drop("Brenlow Olvex", "COM1").accepted);
    // reported is what the fake window hands back when its settings are read, so a later save
    // picks these values up.
    host.byCaption("Brenlow Olvex on COM1")->reported = {
        {"Channel 1 Function", "Ohms"}, {"Channel 3 Function", "Reference Resistor"},
        {"Channel 3 Function Value", "25.5"}, {"Chans 10-19 Current", "2.0"}, {"Channel 2 Convert Ratio", "TRUE"}};
    ASSERT_TRUE(drop("ASL F250 Precision Thermometer", "COM2").accepted);
    ASSERT_TRUE(drop("ASL SB250 16 Chan Switchbox", "COM2/ASL F250 Precision Thermometer/A0").accepted);
    ASSERT_TRUE(drop("ASL SB250 8 Chan Switchbox", "COM2/ASL F250 Precision Thermometer/B0").accepted);
    ASSERT_TRUE(drop("Brenlow RT-52", "/dev/ttyUSB0").accepted);
    host.byCaption("Brenlow RT-52 on /dev/ttyUSB0")->reported = {
        {"Channel B Switchbox", "Brenlow PRT Switch on COM10"}, {"Channel B3", "12"}, {"Channel B Slave Switchbox", "None"}};
    ASSERT_TRUE(drop("Tevra Video Link", "Webcam Video").accepted);
    ASSERT_TRUE(drop("Brenlow Advanced", "Ethernet").accepted);
  }

  // Only the port and device are set; every flag, integer and text keeps its default.
  InterfaceRecord record(const std::string& port, const std::string& device) {
    InterfaceRecord r;
    r.portName = port;
    r.deviceName = device;
    return r;
  }
  // The result is dereferenced without a check, so callers pass only records whose texts fit their
  // fields.
  std::string file(const std::vector<InterfaceRecord>& records) { return *encodeInterfaceFile(records); }
};

TEST_F(InterfaceFileTest, EmptyInterfaceStoresEveryPortWithoutDevice) {
  // A save with no devices still writes one record per port, each with an empty device name.
  ASSERT_TRUE(selector.SaveInterface(dir.file("empty.int")));
  const auto contents = decodeInterfaceFile(dir.read("empty.int"));
  std::vector<std::string> ports;
  for (const auto& r : contents.records) {
    ports.push_back(r.portName);
    EXPECT_EQ(r.deviceName, "");
  }
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM2", "COM10", "/dev/ttyUSB0", "Webcam Video", "Ethernet"}));

  // The window opened here must be gone after the load, because loading clears everything first.
  drop("Dostmann 600", "COM1");
  const LoadReport report = selector.LoadInterface(dir.file("empty.int"));
  EXPECT_TRUE(report.read);
  EXPECT_TRUE(host.windows.empty());
  // Seven lines: the root plus the six ports, with no device nodes under them.
  EXPECT_EQ(outline().size(), 7u);
  EXPECT_EQ(report.message, Message(11));
}

TEST_F(InterfaceFileTest, SaveLoadSaveIsByteForByte) {
  buildLab();
  ASSERT_TRUE(selector.SaveInterface(dir.file("lab.int")));
  const std::string first = dir.read("lab.int");
  // Six ports give six records; the two switchboxes under the F250 take no records of their own.
  ASSERT_EQ(first.size(), 6 * InterfaceRecord::kSize);
  // The status line says what went into the file: the five devices that hold a port, not the
  // switchboxes under the F250.
  ASSERT_EQ(host.saved.size(), 1u);
  EXPECT_EQ(host.saved[0], "Interface saved to " + dir.file("lab.int") +
                               ": 5 devices (Brenlow Olvex on COM1, ASL F250 Precision Thermometer on COM2, "
                               "Brenlow RT-52 on /dev/ttyUSB0, Tevra Video Link on Webcam Video, Brenlow Advanced on "
                               "Ethernet)");

  const Outline before = outline();
  const LoadReport report = selector.LoadInterface(dir.file("lab.int"));
  EXPECT_TRUE(report.problems.empty()) << report.message;
  EXPECT_EQ(report.restored, 5);
  EXPECT_EQ(outline(), before);
  // One Clear All per load, however many windows were open.
  EXPECT_EQ(host.clearAllCalls, 1);

  // Settings went back into the windows; the F250 was configured by its two switchboxes.
  const auto* olvex = host.byCaption("Brenlow Olvex on COM1");
  ASSERT_NE(olvex, nullptr);
  // written holds one map per settings write, so a single entry means the load wrote this window's
  // settings once.
  ASSERT_EQ(olvex->written.size(), 1u);
  EXPECT_EQ(olvex->written[0].at("Channel 3 Function"), "Reference Resistor");
  EXPECT_EQ(olvex->written[0].at("Channel 3 Function Value"), "25.5");
  const auto* f250 = host.byCaption("ASL F250 Precision Thermometer on COM2");
  ASSERT_NE(f250, nullptr);
  // The F250's configuration and channel labels are rebuilt from the switchbox records alone.
  EXPECT_EQ(f250->f250Configuration, "F250 + SB250 in Channels A and B");
  EXPECT_EQ(f250->labelA, "SB250-16");
  EXPECT_EQ(f250->labelB, "SB250-8");

  ASSERT_TRUE(selector.SaveInterface(dir.file("again.int")));
  // Identical bytes from the second save show the load restored everything the first save wrote.
  EXPECT_EQ(dir.read("again.int"), first);
}

TEST_F(InterfaceFileTest, SettingsOfWindowsThatDoNotReportThemSurviveARoundTrip) {
  InterfaceRecord cropico = record("COM1", "Cropico 3001");
  // Slots are set by index only; the test needs nothing from their meaning, only that they come
  // back out unchanged.
  cropico.flags[4] = 1;
  cropico.integers[3] = 5;
  cropico.integers[24] = 9;
  InterfaceRecord martel = record("COM2", "Martel 3001");
  martel.texts[0] = "COM10";
  martel.flags[6] = 1;
  const std::string bytes = file({cropico, martel, record("COM10", ""), record("/dev/ttyUSB0", ""),
                                  record("Webcam Video", ""), record("Ethernet", "")});
  dir.write("other.int", bytes);
  // The fake windows report nothing until settings are written; make them forget those too.
  ASSERT_TRUE(selector.LoadInterface(dir.file("other.int")).problems.empty());
  // With reported cleared, the second save can only take these slots from what the selector kept
  // of the loaded records.
  for (auto& w : host.windows) w.reported.clear();
  ASSERT_TRUE(selector.SaveInterface(dir.file("resaved.int")));
  EXPECT_EQ(dir.read("resaved.int"), bytes);
}

TEST_F(InterfaceFileTest, PortNamesMatchIgnoringCaseAndMissingPortsAreReported) {
  // "com1" matches COM1 regardless of case. COM7 and COM8 are not ports here, but only COM7 is
  // reported, because the COM8 record names no device.
  dir.write("x.int", file({record("com1", "Dostmann 600"), record("COM7", "Labcal Plus"), record("COM8", ""),
                           record("COM2", "Labcal Plus")}));
  const LoadReport report = selector.LoadInterface(dir.file("x.int"));
  EXPECT_NE(host.byCaption("Dostmann 600 on COM1"), nullptr);
  EXPECT_NE(host.byCaption("Labcal Plus on COM2"), nullptr);
  EXPECT_EQ(report.restored, 2);
  ASSERT_EQ(report.problems.size(), 1u);
  // Record numbers count from 1 in file order, so the COM7 record is record 2.
  EXPECT_EQ(report.problems[0], "Record 2 (Labcal Plus on COM7): the port does not exist on this computer.");
  EXPECT_NE(report.message.find(report.problems[0]), std::string::npos);
  // The message starts with the Message(12) text, carries the problems and is also shown through
  // the host.
  EXPECT_EQ(report.message.find(Message(12)), 0u);
  EXPECT_EQ(host.messages.back(), report.message);
}

TEST_F(InterfaceFileTest, UnknownInstrumentsAndBadSettingsAreReportedAndTheRestLoads) {
  InterfaceRecord olvex = record("COM2", "Brenlow Olvex");
  // A stored value of 9 for Channel 1 Function is out of range, so only that setting is dropped.
  // The window still opens and gets its other settings, with Channel 2 Function read as Ohms.
  olvex.integers[0] = 9;
  olvex.integers[4] = 2;
  // COM10 is named three times. The bare switchbox is refused and Labcal Plus takes the port. The
  // case-different "Com10" then finds COM10 occupied, so 2 records are restored.
  dir.write("x.int", file({record("COM1", "Dostmann 700"), olvex, record("COM10", "ASL SB250 8 Chan Switchbox"),
                           record("COM10", "Labcal Plus"), record("Com10", "Dostmann 600")}));
  const LoadReport report = selector.LoadInterface(dir.file("x.int"));
  EXPECT_EQ(report.restored, 2);
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "Record 1 (Dostmann 700 on COM1): unknown instrument.",
                "Record 2 (Brenlow Olvex on COM2): Channel 1 Function: stored value 9 is out of range",
                "Record 3 (ASL SB250 8 Chan Switchbox on COM10): a switchbox belongs on an F250 channel.",
                "Record 5 (Dostmann 600 on Com10): COM10 is already occupied by Labcal Plus.",
            }));
  const auto* w = host.byCaption("Brenlow Olvex on COM2");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->written.at(0).count("Channel 1 Function"), 0u);
  EXPECT_EQ(w->written.at(0).at("Channel 2 Function"), "Ohms");
}

TEST_F(InterfaceFileTest, DamagedFilesChangeNothingOnDiskAndSayWhy) {
  drop("Dostmann 600", "COM1");
  const std::string good = file({record("COM2", "Labcal Plus"), record("COM10", "Dostmann 600")});
  std::string garbage(2 * InterfaceRecord::kSize, '\0');
  // The formula gives a fixed, repeatable pattern that is not a valid record.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
  struct Damaged {
    const char* name;
    std::string bytes;
    bool replacesInterface;
    const char* detail;
  };
  // replacesInterface is the expected report.read. Empty files and files shorter than one record
  // are refused before anything changes. The truncated file, one record plus 1000 bytes, and the
  // garbage are read, replacing the interface.
  const Damaged cases[] = {
      {"empty", "", false, "The file is empty."},
      {"short", good.substr(0, 100), false, "The file is not an interface file (100 bytes)."},
      {"truncated", good.substr(0, InterfaceRecord::kSize + 1000), true,
       "The file ends with an incomplete record of 1000 bytes."},
      {"garbage", garbage, true, "Record 1"},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.write(c.name, c.bytes);
    const std::size_t windowsBefore = host.windows.size();
    const LoadReport report = selector.LoadInterface(path);
    EXPECT_EQ(report.read, c.replacesInterface);
    EXPECT_EQ(report.message.find(Message(12)), 0u);
    EXPECT_NE(report.message.find(c.detail), std::string::npos) << report.message;
    // Loading never writes back to the file it read, whatever its state.
    EXPECT_EQ(dir.read(c.name), c.bytes);
    if (!c.replacesInterface) {
      EXPECT_EQ(host.windows.size(), windowsBefore);
    }
  }
  // The truncated file still restored its one complete record.
  EXPECT_EQ(host.messages.size(), 4u);
}

// Clear All closes the datalogger, the viewer and every device window before the tree is rebuilt
// and the first record is restored.
TEST_F(InterfaceFileTest, LoadingClearsEverythingBeforeTheRecordsAreRestored) {
  dir.write("x.int", file({record("COM1", "Dostmann 600"), record("COM2", "Labcal Plus")}));
  drop("Brenlow RT-32", "COM10");
  drop("Labcal Plus", "COM1");
  // Journal entries from the setup drops are discarded so that only the load's own steps are
  // compared.
  host.journal.clear();
  ASSERT_TRUE(selector.LoadInterface(dir.file("x.int")).problems.empty());
  // The load clears all, closes windows in the order they were opened and lists the ports again,
  // then creates windows in record order.
  EXPECT_EQ(host.journal, (std::vector<std::string>{"clear all", "close Brenlow RT-32 on COM10",
                                                    "close Labcal Plus on COM1", "list ports",
                                                    "create Dostmann 600 on COM1", "create Labcal Plus on COM2"}));
}

TEST_F(InterfaceFileTest, MissingFileKeepsTheInterface) {
  drop("Dostmann 600", "COM1");
  const LoadReport report = selector.LoadInterface(dir.file("nowhere.int"));
  EXPECT_FALSE(report.read);
  // An unreadable path stops the load before Clear All, so the open window survives and only one
  // message is shown.
  EXPECT_EQ(host.clearAllCalls, 0);
  EXPECT_EQ(host.windows.size(), 1u);
  EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(InterfaceFileTest, TooLongTextFailsTheSaveAndKeepsTheOldFile) {
  // Known old contents make it possible to check that a failed save leaves the file untouched.
  dir.write("default.int", "previous contents");
  drop("Brenlow RT-32", "COM1");
  // The 256 characters are one more than a text field holds, so encoding fails and the message
  // names the port and text 1.
  host.windows[0].reported = {{"Channel B Switchbox", std::string(256, 'x')}};
  EXPECT_FALSE(selector.SaveInterface(dir.file("default.int")));
  EXPECT_EQ(dir.read("default.int"), "previous contents");
  EXPECT_TRUE(host.saved.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].find(Message(13)), 0u);
  EXPECT_NE(host.messages[0].find("COM1: text 1 is longer than 255 characters."), std::string::npos);
  // No temporary file is left behind after the failure.
  EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(dir.file("default.int"))));
}

TEST_F(InterfaceFileTest, FailedWriteKeepsTheOldFile) {
  dir.write("default.int", "previous contents");
  drop("Dostmann 600", "COM1");
  // The temporary file cannot be created where a folder of that name stands.
  std::filesystem::create_directory(temporaryPathFor(dir.file("default.int")));
  EXPECT_FALSE(selector.SaveInterface(dir.file("default.int")));
  EXPECT_EQ(dir.read("default.int"), "previous contents");
  EXPECT_EQ(host.messages.size(), 1u);

  // A missing parent folder also fails, and adds its own message.
  EXPECT_FALSE(selector.SaveInterface(dir.file("no-such-folder/x.int")));
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(InterfaceFileTest, SwitchboxesAreRelinkedLastWindowFirst) {
  dir.write("x.int", file({record("COM1", "Brenlow RT-37"), record("COM2", "Dostmann 600"),
                           record("COM10", "Martel 3001"), record("/dev/ttyUSB0", "Brenlow PRT Switch")}));
  selector.LoadInterface(dir.file("x.int"));
  // Only the RT-37 and the Martel are relinked, starting from the window opened last.
  EXPECT_EQ(host.relinkOrder, (std::vector<std::string>{"Martel 3001 on COM10", "Brenlow RT-37 on COM1"}));
  EXPECT_EQ(host.refreshCalls, 4);
}

TEST(DefaultInterface, PathAndTexts) {
  // The default path is the given folder joined with "default.int".
  EXPECT_EQ(defaultInterfacePath("/opt/vantrel"), "/opt/vantrel/default.int");
  EXPECT_EQ(cannotFindDefaultText("/opt/vantrel/default.int"), "Cannot find default file: /opt/vantrel/default.int");
  EXPECT_EQ(replaceDefaultQuestion("/x/default.int"),
            "Default File: /x/default.int already exists, do you wish to replace it?");
}

}  // namespace
}  // namespace vantrel
