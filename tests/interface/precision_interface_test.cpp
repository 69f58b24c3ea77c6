// An interface with an RT-37 and two switchboxes placed through PlaceSwitchbox, saved and loaded
// with the real instruments behind the windows: the file round-trips byte for byte and the
// thermometer re-attaches to its boxes by caption after the load. A Prema 3040, whose settings
// the file does not keep, gets its channel rows from the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "base/text_tables.h"
#include "devices/framework/device_engine.h"
#include "devices/precision/precision_thermometer.h"
#include "fake_selector_host.h"
#include "support/fake_serial_port.h"

namespace vantrel {
namespace {

using testing::FakeHost;
using testing::SelectorFixture;
using testing::TempDir;

// Windows with their instruments: settings are read from and written to the instrument, the
// switchboxes are found by caption among the windows that are open.
class InstrumentHost : public FakeHost, public SwitchboxDirectory {
 public:
  WindowId createDeviceWindow(const WindowRequest& r) override {
    const WindowId id = FakeHost::createDeviceWindow(r);
    auto& u = units_[id];
    u.engine = std::make_unique<DeviceEngine>(r.entry->factory(r.entry->name),
                                              u.port, clock_);
    if (auto* user = dynamic_cast<SwitchboxUser*>(&u.engine->instrument())) user->setSwitchboxDirectory(this);
    return id;
  }
  SettingsMap readSettings(WindowId id) override {
    SettingsMap s;
    for (const auto& d : instrument(id).settings()) s[d.name] = d.value;
    return s;
  }
  void writeSettings(WindowId id, const SettingsMap& settings) override {
    FakeHost::writeSettings(id, settings);
    for (const auto& [name, value] : settings) instrument(id).setSetting(name, value);
    instrument(id).applySettings();
  }
  void relinkSwitchboxes(WindowId id, const std::string& windowClass) override {
    FakeHost::relinkSwitchboxes(id, windowClass);
    if (auto* user = dynamic_cast<SwitchboxUser*>(&instrument(id))) user->relinkSwitchboxes();
  }

  std::vector<std::string> captions() const override {
    std::vector<std::string> out;
    for (const auto& w : windows)
      if (box(w.id)) out.push_back(w.caption);
    return out;
  }
  SwitchboxControl* find(const std::string& caption) const override {
    for (const auto& w : windows)
      if (w.caption == caption) return box(w.id);
    return nullptr;
  }
  std::vector<std::string> ports() const override { return serialPorts; }
  std::string place(const std::string& port, BoxKind kind, std::string& refusal) override {
    if (selector->PlaceSwitchbox(port, kind == BoxKind::PRT ? SwitchboxKind::PRT : SwitchboxKind::TC) !=
        DeviceSelector::PlaceResult::Placed)
      return {};
    return windows.back().caption;
  }

  Instrument& instrument(WindowId id) { return units_.at(id).engine->instrument(); }
  const DeviceEngine& engine(WindowId id) const { return *units_.at(id).engine; }
  PrecisionThermometer& thermometer(const std::string& caption) {
    return dynamic_cast<PrecisionThermometer&>(instrument(byCaption(caption)->id));
  }

 private:
  SwitchboxControl* box(WindowId id) const {
    auto it = units_.find(id);
    return it == units_.end() ? nullptr : dynamic_cast<SwitchboxControl*>(&it->second.engine->instrument());
  }
  struct Unit {
    testing::FakeSerialPort port;
    std::unique_ptr<DeviceEngine> engine;
  };
  ManualClock clock_;
  std::map<WindowId, Unit> units_;
};

struct PrecisionInterface : ::testing::Test {
  InstrumentHost host;
  DeviceSelector selector{host, "", ""};
  TempDir dir;

  PrecisionInterface() {
    host.serialPorts = {"COM1", "COM2", "COM10"};
    host.selector = &selector;
    selector.BuildPortList();
  }

  // An RT-37 on COM1 whose "Add" placed a PRT box on COM2 for A and a thermocouple box on COM10 for B.
  PrecisionThermometer& buildBench() {
    selector.DraggedDeviceName = "Brenlow RT-37";
    EXPECT_TRUE(selector.drop(selector.tree().findPortIgnoringCase("COM1")).accepted);
    PrecisionThermometer& rt = host.thermometer("Brenlow RT-37 on COM1");
    std::string message;
    EXPECT_TRUE(rt.setSetting("Channel A Master Switchbox Port", "COM2"));
    EXPECT_TRUE(rt.switchboxChoices().addBox("A", host, message)) << message;
    EXPECT_TRUE(rt.setSetting("Channel A Slave Switchbox", "Pt100"));
    EXPECT_TRUE(rt.setSetting("Channel B Master Switchbox Port", "COM10"));
    EXPECT_TRUE(rt.setSetting("Channel B Master Switchbox Kind", "Thermocouple"));
    EXPECT_TRUE(rt.switchboxChoices().addBox("B", host, message)) << message;
    // A port that already carries a device is refused by the selector, which says so.
    EXPECT_TRUE(rt.setSetting("Channel B Master Switchbox Port", "COM2"));
    EXPECT_FALSE(rt.switchboxChoices().addBox("B", host, message));
    EXPECT_EQ(host.messages.back(), "COM2 is already occupied by Brenlow PRT Switch");
    EXPECT_TRUE(rt.setSetting("Channel B Master Switchbox Port", "COM10"));
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"Expansion plus Switchboxes", "TRUE"}, {"Expansion", "TC Expansion"}, {"Channel A Wires", "3 wire"},
             {"Channel A Slave Current", "Average"}, {"Channel B Slave Reference Junction Mode", "External"},
             {"Channel B Slave Reference Junction Standard", "User Defined 4"}, {"Channel B Root 2", "On"}})
      EXPECT_TRUE(rt.setSetting(name, value)) << name;
    return rt;
  }
};

TEST_F(PrecisionInterface, AnRt37WithTwoBoxesRoundTripsAndRelinks) {
  PrecisionThermometer& built = buildBench();
  EXPECT_EQ(built.switchboxChoices().input("A")->master, "Brenlow PRT Switch on COM2");
  EXPECT_EQ(built.switchboxChoices().input("B")->master, "Brenlow TC Switch on COM10");
  const auto before = built.settings();
  ASSERT_TRUE(selector.SaveInterface(dir.file("bench.int")));
  const std::string saved = dir.read("bench.int");

  host.messages.clear();
  const LoadReport report = selector.LoadInterface(dir.file("bench.int"));
  ASSERT_TRUE(report.read);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  EXPECT_EQ(report.restored, 3);
  ASSERT_NE(host.byCaption("Brenlow TC Switch on COM10"), nullptr);
  PrecisionThermometer& loaded = host.thermometer("Brenlow RT-37 on COM1");
  EXPECT_NE(&loaded, &built);
  // The boxes are on ports loaded after the thermometer: the re-link keeps them.
  EXPECT_EQ(host.relinkOrder, std::vector<std::string>{"Brenlow RT-37 on COM1"});
  EXPECT_EQ(loaded.switchboxChoices().input("A")->master, "Brenlow PRT Switch on COM2");
  EXPECT_EQ(loaded.switchboxChoices().input("A")->slave, "Pt100");
  EXPECT_EQ(loaded.switchboxChoices().input("B")->master, "Brenlow TC Switch on COM10");
  const auto after = loaded.settings();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value) << after[i].name;
  EXPECT_EQ(loaded.plans().size(), 16u + 8u + 4u);

  ASSERT_TRUE(selector.SaveInterface(dir.file("again.int")));
  EXPECT_TRUE(dir.read("again.int") == saved) << "the second save differs from the first";
}

TEST_F(PrecisionInterface, ABoxMissingFromTheFileBecomesNone) {
  buildBench();
  ASSERT_TRUE(selector.SaveInterface(dir.file("bench.int")));
  auto contents = decodeInterfaceFile(dir.read("bench.int"));
  for (auto& r : contents.records)
    if (r.portName == "COM10") r.deviceName.clear();  // the thermocouple box is not in this file
  dir.write("partial.int", *encodeInterfaceFile(contents.records));

  const LoadReport report = selector.LoadInterface(dir.file("partial.int"));
  ASSERT_TRUE(report.read);
  PrecisionThermometer& loaded = host.thermometer("Brenlow RT-37 on COM1");
  EXPECT_EQ(loaded.switchboxChoices().input("A")->master, "Brenlow PRT Switch on COM2");
  EXPECT_EQ(loaded.switchboxChoices().input("B")->master, kNoBox);
  EXPECT_EQ(loaded.switchboxChoices().input("B")->slave, kNoBox);
  EXPECT_EQ(loaded.plans().size(), 16u + 1u + 4u);
  EXPECT_EQ(loaded.plans()[16].name, "B0");
}

// The Martel 3001's sensor and cold-junction temperature have no slot in the record: they travel
// in "<file>.settings" beside it, and the interface file itself is the same as without them.
struct MartelInterface : PrecisionInterface {
  PrecisionThermometer& placeMartel() {
    selector.DraggedDeviceName = "Martel 3001";
    EXPECT_TRUE(selector.drop(selector.tree().findPortIgnoringCase("COM1")).accepted);
    return host.thermometer("Martel 3001 on COM1");
  }
  static std::string value(const PrecisionThermometer& t, const std::string& name) {
    for (const auto& d : t.settings())
      if (d.name == name) return d.value;
    return "(no such setting)";
  }
};

TEST_F(MartelInterface, SensorAndColdJunctionTemperatureSurviveSaveAndLoad) {
  PrecisionThermometer& plain = placeMartel();
  EXPECT_TRUE(plain.setSetting("Thermocouple Type", "K"));
  EXPECT_TRUE(plain.setSetting("External Cold Junction", "TRUE"));
  ASSERT_TRUE(selector.SaveInterface(dir.file("plain.int")));
  EXPECT_TRUE(plain.setSetting("Sensor", "Thermocouple"));
  EXPECT_TRUE(plain.setSetting("CJC Reference Temperature", "-3.5"));
  const auto before = plain.settings();
  ASSERT_TRUE(selector.SaveInterface(dir.file("tc.int")));

  // Byte for byte the record of the published layout: K is item 5, the external junction flag 7.
  const std::string saved = dir.read("tc.int");
  EXPECT_TRUE(saved == dir.read("plain.int")) << "the sensor changed the interface file";
  ASSERT_EQ(saved.size(), 5 * InterfaceRecord::kSize);
  const auto contents = decodeInterfaceFile(saved);
  EXPECT_EQ(contents.records[0].integers[1], 5);
  EXPECT_EQ(contents.records[0].flags[7], 1);
  // Channel B's box kind and slave have no slot either, and are kept beside the sensor.
  EXPECT_EQ(dir.read("tc.int.settings"),
            "[COM1]\r\nCJC Reference Temperature=-3.5\r\nChannel B Master Switchbox Kind=PRT\r\n"
            "Channel B Slave Switchbox=None\r\nSensor=Thermocouple\r\n");

  const LoadReport report = selector.LoadInterface(dir.file("tc.int"));
  ASSERT_TRUE(report.read);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  PrecisionThermometer& loaded = host.thermometer("Martel 3001 on COM1");
  EXPECT_NE(&loaded, &plain);
  EXPECT_EQ(value(loaded, "Sensor"), "Thermocouple");
  EXPECT_EQ(value(loaded, "CJC Reference Temperature"), "-3.5");
  const auto after = loaded.settings();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, before[i].value) << after[i].name;

  ASSERT_TRUE(selector.SaveInterface(dir.file("again.int")));
  EXPECT_TRUE(dir.read("again.int") == saved);
  EXPECT_EQ(dir.read("again.int.settings"), dir.read("tc.int.settings"));
}

// A file saved before the settings file existed, or copied without it: the record's settings load
// and the other two keep their defaults, without a complaint.
TEST_F(MartelInterface, WithoutTheSettingsFileTheSensorKeepsItsDefault) {
  PrecisionThermometer& built = placeMartel();
  EXPECT_TRUE(built.setSetting("Sensor", "Isolated"));
  EXPECT_TRUE(built.setSetting("Voltage/Current Input", "DCI"));
  ASSERT_TRUE(selector.SaveInterface(dir.file("lab.int")));
  std::filesystem::remove(dir.file("lab.int.settings"));

  const LoadReport report = selector.LoadInterface(dir.file("lab.int"));
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  PrecisionThermometer& loaded = host.thermometer("Martel 3001 on COM1");
  EXPECT_EQ(value(loaded, "Sensor"), "RTD");
  EXPECT_EQ(value(loaded, "CJC Reference Temperature"), "22.123");
  EXPECT_EQ(value(loaded, "Voltage/Current Input"), "DCI");
}

// A damaged settings file: what can be read is used, the rest is named, nothing on disk changes.
TEST_F(MartelInterface, ADamagedSettingsFileIsReportedAndTheRestLoads) {
  placeMartel();
  ASSERT_TRUE(selector.SaveInterface(dir.file("lab.int")));
  const std::string damaged = std::string("Sensor=Thermocouple\r\n[COM1]\r\n\x01\xff garbage\r\nSensor=Thermo\r\n") +
                              "CJC Reference Temperature=-12.25\r\n[COM9]\r\nSensor=Isolated\r\n";
  dir.write("lab.int.settings", damaged);
  const std::string interface = dir.read("lab.int");

  const LoadReport report = selector.LoadInterface(dir.file("lab.int"));
  ASSERT_TRUE(report.read);
  EXPECT_EQ(report.restored, 1);
  const std::string side = dir.file("lab.int.settings");
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "The settings file " + side + ": line 1 (Sensor=Thermocouple) names no port",
                "The settings file " + side + ": line 3 (?\xff garbage) is not a setting",
                "Record 1 (Martel 3001 on COM1): Sensor: stored value \"Thermo\" is not accepted"}));
  EXPECT_EQ(report.message.find(Message(12)), 0u);
  PrecisionThermometer& loaded = host.thermometer("Martel 3001 on COM1");
  EXPECT_EQ(value(loaded, "Sensor"), "RTD");
  EXPECT_EQ(value(loaded, "CJC Reference Temperature"), "-12.25");
  EXPECT_EQ(dir.read("lab.int.settings"), damaged);
  EXPECT_TRUE(dir.read("lab.int") == interface);
}

// Saving an interface without a Martel over one that had it removes the old settings file, which
// would otherwise set a Martel later placed on that port.
TEST_F(MartelInterface, ASaveWithoutSideSettingsRemovesTheOldSettingsFile) {
  placeMartel();
  ASSERT_TRUE(selector.SaveInterface(dir.file("lab.int")));
  ASSERT_TRUE(std::filesystem::exists(dir.file("lab.int.settings")));
  host.close(host.byCaption("Martel 3001 on COM1")->id);
  ASSERT_TRUE(selector.SaveInterface(dir.file("lab.int")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("lab.int.settings")));
}

// The Prema 3040 builds its channel rows when its settings are applied, and it idles until then.
// The file keeps none of its settings: the load applies its defaults (a Pt100 front, a type K
// rear), as its "Apply" would, or it would never read nor be logged.
TEST_F(PrecisionInterface, APremaLoadedFromAFileHasItsChannelRows) {
  InterfaceRecord prema;
  prema.portName = "COM2";
  prema.deviceName = "Prema 3040 Precision Thermometer";
  dir.write("prema.int", *encodeInterfaceFile({prema}));

  const LoadReport report = selector.LoadInterface(dir.file("prema.int"));
  ASSERT_TRUE(report.read);
  EXPECT_TRUE(report.problems.empty()) << report.problems.front();
  const testing::FakeWindow* window = host.byCaption("Prema 3040 Precision Thermometer on COM2");
  ASSERT_NE(window, nullptr);
  const DeviceEngine& engine = host.engine(window->id);
  // Two front inputs and, for a thermocouple rear type, 32 rear inputs: 34 rows, the last M32T.
  ASSERT_EQ(engine.rows().size(), 34u);
  EXPECT_EQ(engine.rows().front().name, "RAR");
  EXPECT_EQ(engine.rows().back().name, "M32T");
  EXPECT_TRUE(engine.enabledFlags().front());
}

}  // namespace
}  // namespace vantrel
