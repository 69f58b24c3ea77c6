// Every instrument in use, one case each: its entry is whole, its window exists and is set up
// as the entry says, the simulator answers for it, vantrel-cli knows its name, every setting its
// window has comes back from an interface file at a value other than its default, and random
// replies neither crash it nor grow its rows without bound. An entry none of this can be checked
// for fails; nothing is passed over. The list itself holds every family of the source tree, each
// with its test folder built, and an entry for every protocol model a family keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "devices/families/all_instruments.h"
#include "devices/framework/instrument_entry.h"
#include "devices/modbus/modbus_members.h"
#include "devices/precision/precision_thermometer.h"
#include "devices/readouts/conf_scan_readout.h"
#include "devices/readouts/two_input_thermometer.h"
#include "devices/sources/hart_sources.h"
#include "devices/sources/two_step_baths.h"
#include "devices/thermometers/dostmann_atp4200.h"
#include "devices/thermometers/dostmann_p600.h"
#include "devices/thermometers/scpi_readouts.h"
#include "devices/framework/qt/device_window.h"
#include "devices/framework/setting_table.h"
#include "devices/precision/switchbox.h"
#include "devices/precision/switchbox_directory.h"
#include "devices/framework/qt/device_window_factory.h"
#include "interface/catalogue.h"
#include "interface/field_layouts.h"
#include "interface/interface_record.h"
#include "sim/core/sim_profile.h"
#include "support/instantiated_cases.h"
#include "support/protocol_rig.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"
#include "webcam/qt/webcam_registration.h"

namespace vantrel {
namespace {

// Called while the tests are listed, before any environment is set up: the one list the program
// puts in use at start.
std::vector<std::string> registeredNames() {
  std::vector<std::string> names;
  for (const InstrumentEntry& entry : allInstruments()) names.push_back(entry.name);
  return names;
}

class EveryRegisteredInstrument : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    testing_support::qtTestApp();
    useAllInstruments();
    static const bool webcam = (registerWebcamWindow(), true);
    (void)webcam;
    entry_ = findRegisteredInstrument(GetParam());
    ASSERT_NE(entry_, nullptr);
  }
  const InstrumentEntry* entry_ = nullptr;
};

// --- The entry ----------------------------------------------------------------------------------

TEST_P(EveryRegisteredInstrument, EntryIsWholeAndAgreesWithItsWindowClass) {
  const InstrumentEntry& e = *entry_;
  EXPECT_FALSE(e.family.empty());
  EXPECT_FALSE(e.label.empty());
  bool tabKnown = false;
  for (const PaletteTab& tab : paletteTabs()) tabKnown = tabKnown || tab.caption == e.tab;
  EXPECT_TRUE(tabKnown) << "palette tab \"" << e.tab << "\"";
  EXPECT_GE(e.palettePosition, 1);
  for (const InstrumentEntry* other : registeredInstruments()) {
    if (other == &e) continue;
    EXPECT_FALSE(other->tab == e.tab && other->palettePosition == e.palettePosition)
        << "shares its palette place with " << other->name;
    // Entries that share a window class share what belongs to the class.
    if (!e.windowClass.empty() && other->windowClass == e.windowClass) {
      EXPECT_EQ(other->family, e.family) << other->name;
      EXPECT_EQ(other->channelTable.has_value(), e.channelTable.has_value()) << other->name;
      if (other->channelTable && e.channelTable) {
        EXPECT_EQ(other->channelTable->tag, e.channelTable->tag) << other->name;
      }
      EXPECT_EQ(other->link.has_value(), e.link.has_value()) << other->name;
      EXPECT_EQ(other->relinksSwitchboxes, e.relinksSwitchboxes) << other->name;
    }
    if (other->link && e.link && other->link->option == e.link->option) {
      EXPECT_EQ(other->link->caption, e.link->caption) << "link option " << e.link->option;
    }
  }
  if (e.channelTable) {
    EXPECT_EQ(e.channelTable->windowClass, e.windowClass);
  }
  // Its settings' places: inside the record, each taken once, each setting named once.
  std::set<std::string> names;
  std::set<std::pair<char, int>> taken;
  for (const FieldSpec& f : e.fields) {
    EXPECT_TRUE(names.insert(f.setting).second) << f.setting << " has two places";
    const bool flag = f.encoding == FieldEncoding::Flag || f.encoding == FieldEncoding::FlagChoice ||
                      f.encoding == FieldEncoding::FlagGroup;
    const char kind = flag ? 'f' : f.encoding == FieldEncoding::Text ? 't' : 'i';
    // Flags 0-10, texts 0-10, integers 0-39 (40 to 50 are never used).
    const int last = kind == 'f' ? InterfaceRecord::kFlags - 1 : kind == 't' ? InterfaceRecord::kTexts - 1 : 39;
    ASSERT_FALSE(f.places.empty()) << f.setting;
    for (int place : f.places) {
      EXPECT_TRUE(place >= 0 && place <= last) << f.setting << " at " << place;
      EXPECT_TRUE(taken.insert({kind, place}).second) << f.setting << " shares " << kind << place;
    }
  }
  for (const SideSetting& s : e.side) EXPECT_TRUE(names.insert(s.setting).second) << s.setting << " has two places";
}

// --- The window ---------------------------------------------------------------------------------

TEST_P(EveryRegisteredInstrument, WindowExistsWithTheRowsItsEntryNames) {
  const InstrumentEntry& e = *entry_;
  if (e.placement == Placement::F250Channel) {
    // A box on an F250 channel has no window: it configures the F250's, which must exist.
    EXPECT_TRUE(e.windowClass.empty());
    const CatalogueEntry* f250 = findCatalogueEntry(kF250);
    ASSERT_NE(f250, nullptr);
    EXPECT_TRUE(f250->setUp.f250ChannelNodes);
    EXPECT_TRUE(deviceWindowExists(f250->windowClass));
    return;
  }
  ASSERT_FALSE(e.windowClass.empty());
  ASSERT_TRUE(deviceWindowExists(e.windowClass)) << e.windowClass;
  if (!e.factory) {
    // A window that polls no instrument (the webcam's) has no grid to set up; any other entry
    // with a window makes its instrument.
    EXPECT_EQ(e.kind, CatalogueKind::Video);
    EXPECT_FALSE(e.setUp.header);
    return;
  }
  std::unique_ptr<DeviceWindow> window(
      createDeviceWindow(e.windowClass, e.name, QString::fromLatin1(e.name.c_str()) + " on COM1", "COM1", 4));
  ASSERT_NE(window, nullptr);
  const auto& rows = window->channelRows();
  // The set-up counts the grid's header row.
  if (e.setUp.gridRows > 0) {
    EXPECT_EQ(static_cast<int>(rows.size()), e.setUp.gridRows - 1);
  }
  ASSERT_GE(rows.size(), e.setUp.rowNames.size());
  for (std::size_t i = 0; i < e.setUp.rowNames.size(); ++i)
    EXPECT_EQ(rows[i].name, e.setUp.rowNames[i].resolved()) << "row " << i + 1;
}

// --- The simulator and the command line ---------------------------------------------------------

TEST_P(EveryRegisteredInstrument, SimulatorAnswersForIt) {
  const InstrumentEntry& e = *entry_;
  if (e.simProfile.empty()) {
    EXPECT_FALSE(e.noSimProfileBecause.empty()) << "no simulator profile and no reason why";
    EXPECT_FALSE(e.factory) << "an instrument of its own needs a profile";
    return;
  }
  EXPECT_NE(sim::makeProfile(e.simProfile, {}), nullptr) << "vantrel-sim has no \"" << e.simProfile << "\"";
}

TEST_P(EveryRegisteredInstrument, CommandLineKnowsItsName) {
  const QString cli = QCoreApplication::applicationDirPath() + "/vantrel-cli";
  QProcess read;
  read.setProcessChannelMode(QProcess::MergedChannels);
  // A port that cannot exist: the command must get past the name, to the port or to saying why
// this entry has nothing of its own to read (a switchbox, the camera), naming it either way.
  read.start(cli, {"read", QString::fromLatin1(entry_->name.c_str()), "/nonexistent/sweep-port", "--count", "1",
                   "--timeout", "1"});
  ASSERT_TRUE(read.waitForFinished(30000)) << "vantrel-cli did not end";
  const std::string said = read.readAll().toStdString();
  EXPECT_EQ(said.find("unknown device"), std::string::npos) << said;
  // An instrument gets as far as its port; an entry with nothing of its own to read (a
  // switchbox, the camera) is named in the answer.
  const bool reachedPort = said.find("/nonexistent/sweep-port") != std::string::npos;
  const bool named = said.find("\"" + entry_->name + "\"") != std::string::npos;
  EXPECT_TRUE(reachedPort || named) << said;
  EXPECT_EQ(reachedPort, entry_->kind != CatalogueKind::Switchbox && entry_->kind != CatalogueKind::Video) << said;
  EXPECT_NE(read.exitCode(), 0) << said;
}

// --- Settings through an interface file ---------------------------------------------------------

using Values = std::map<std::string, std::string>;

// Two open switchbox windows for the thermometers and bridges that choose among them.
struct OpenSwitchboxes {
  Switchbox prt{BoxKind::PRT};
  Switchbox tc{BoxKind::TC};
  SwitchboxList list;
  OpenSwitchboxes() {
    list.add("Brenlow PRT Switch on COM5", &prt);
    list.add("Brenlow TC Switch on COM6", &tc);
    list.setPorts({"COM5", "COM6", "COM7"});
  }
  void offerTo(Instrument& instrument) {
    if (auto* user = dynamic_cast<SwitchboxUser*>(&instrument)) {
      user->setSwitchboxDirectory(&list);
      list.addUser(user);
    }
  }
};

Values settableValues(const Instrument& instrument) {
  Values v;
  for (const SettingDescriptor& d : instrument.settings())
    if (d.settable) v[d.name] = d.value;
  return v;
}

// Values to try in place of `current`: the other choices, the other state of a check box, or a few
// texts of the shapes settings take (a number, a port, a word).
std::vector<std::string> otherValues(const SettingDescriptor& d) {
  std::vector<std::string> out;
  if (d.kind == SettingDescriptor::Kind::Check) return {d.value == "TRUE" ? "FALSE" : "TRUE"};
  if (d.kind == SettingDescriptor::Kind::Choice) {
    for (auto it = d.choices.rbegin(); it != d.choices.rend(); ++it)
      if (*it != d.value && !it->empty()) out.push_back(*it);
    return out;
  }
  for (std::string t : {"7", "123.5", "COM7", "Probe7"})
    if (t != d.value) out.push_back(t);
  return out;
}

// Every settable setting, in the order the page lists them, set to another value it takes.
// Returns the names that took none.
std::set<std::string> changeEverySetting(Instrument& instrument, std::set<std::string>& changed) {
  std::set<std::string> refused;
  for (std::size_t i = 0; i < instrument.settings().size(); ++i) {
    const SettingDescriptor d = instrument.settings()[i];
    if (!d.settable || changed.count(d.name)) continue;
    bool taken = false;
    for (const std::string& value : otherValues(d)) {
      if (!instrument.setSetting(d.name, value)) continue;
      taken = settableValues(instrument)[d.name] == value;
      if (taken) break;
    }
    if (taken) changed.insert(d.name);
    else refused.insert(d.name);
  }
  instrument.applySettings();
  return refused;
}

// The settings as the device selector saves them, written to an interface file and its settings
// file, read back and applied to a new instrument as the selector loads them.
std::unique_ptr<testing::ProtocolRig> throughAnInterfaceFile(const InstrumentEntry& e, const Instrument& saved,
                                                             OpenSwitchboxes& boxes,
                                                             std::vector<std::string>& problems) {
  SettingsMap settings;
  for (const SettingDescriptor& d : saved.settings()) settings[d.name] = d.value;
  InterfaceRecord record;
  record.portName = "COM3";
  record.deviceName = e.name;
  SideSettingsByPort side;
  const DeviceLayout* layout = findDeviceLayout(e.name);
  if (layout) {
    storeSettings(*layout, settings, record);
    if (SettingsMap extra = sideSettingsOf(*layout, settings); !extra.empty()) side.emplace_back("COM3", extra);
  }
  const std::optional<std::string> file = encodeInterfaceFile({record});
  if (!file) {
    problems.push_back("the interface file could not be written");
    return nullptr;
  }
  const InterfaceFileContents read = decodeInterfaceFile(*file);
  const SideSettingsByPort readSide = decodeSideSettings(encodeSideSettings(side), &problems);
  SettingsMap restored;
  if (layout && read.records.size() == 1) {
    restored = restoreSettings(*layout, read.records[0], &problems);
    for (const auto& [port, stored] : readSide)
      if (port == "COM3") restored.merge(restoreSideSettings(*layout, stored, &problems));
  }
  auto loaded = std::make_unique<testing::ProtocolRig>(e.factory(e.name));
  boxes.offerTo(loaded->engine.instrument());
  applyStoredSettings(loaded->engine.instrument(), restored);
  return loaded;
}

TEST_P(EveryRegisteredInstrument, EverySettingComesBackFromAnInterfaceFile) {
  const InstrumentEntry& e = *entry_;
  if (!e.factory) {
    // Nothing to set: a box on an F250 channel or the webcam window.
    EXPECT_TRUE(e.fields.empty() && e.side.empty()) << "settings places for an entry without an instrument";
    return;
  }
  // Files an instrument keeps its own settings in (correction coefficients) go to a scratch folder.
  testing_support::ScratchProgramFolder folder("settings-sweep");
  // On an engine, as in a window: some instruments list their settings from its rows.
  testing::ProtocolRig rig(e.factory(e.name));
  Instrument* instrument = &rig.engine.instrument();
  OpenSwitchboxes boxes;
  boxes.offerTo(*instrument);
  const Values defaults = settableValues(*instrument);
  std::set<std::string> changed;
  // Twice: a setting may be listed, or take another value, only once another is set.
  changeEverySetting(*instrument, changed);
  const std::set<std::string> refused = changeEverySetting(*instrument, changed);
  EXPECT_TRUE(refused.empty()) << "settings that took no value other than their own: "
                               << ::testing::PrintToString(refused);
  const Values expected = settableValues(*instrument);

  std::vector<std::string> problems;
  auto loaded = throughAnInterfaceFile(e, *instrument, boxes, problems);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  const Values back = settableValues(loaded->engine.instrument());
  for (const auto& [name, value] : expected) {
    const auto it = back.find(name);
    ASSERT_NE(it, back.end()) << name << " is no longer listed after loading";
    EXPECT_EQ(it->second, value) << name << " did not come back from the interface file (default \""
                                 << (defaults.count(name) ? defaults.at(name) : "") << "\")";
  }
}

// --- Random replies -----------------------------------------------------------------------------

// More rows than any instrument has (the largest scanners and stacks have under a hundred).
constexpr std::size_t kMostRows = 128;

TEST_P(EveryRegisteredInstrument, SurvivesRandomReplies) {
  const InstrumentEntry& e = *entry_;
  if (!e.factory) {
    // A box on an F250 channel is read through the F250; the webcam reads no port.
    EXPECT_TRUE(e.placement == Placement::F250Channel || e.kind == CatalogueKind::Video);
    return;
  }
  testing_support::ScratchProgramFolder folder("reply-fuzz");
  testing::ProtocolRig rig(e.factory(e.name));
  rig.start();
  std::seed_seq seed(e.name.begin(), e.name.end());
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255), chunk(1, 48), pause(0, 400);
  for (int i = 0; i < 400; ++i) {
    std::string bytes;
    for (int n = chunk(rng); n > 0; --n) bytes += static_cast<char>(byte(rng));
    // Now and then a line end, so that line-framed protocols see whole replies too.
    if (i % 3 == 0) bytes += i % 2 ? "\r\n" : "\r";
    rig.port.receive(bytes);
    rig.run(pause(rng));
    ASSERT_LE(rig.engine.rows().size(), kMostRows);
  }
  rig.run(20000);  // watchdogs and restarts with the line quiet
  EXPECT_LE(rig.engine.rows().size(), kMostRows);
  rig.engine.close();
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryRegisteredInstrument, ::testing::ValuesIn(registeredNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

TEST(EveryRegisteredInstrumentSweep, CoversTheWholeCatalogue) {
  // The sweep runs over every instrument in use; the palette shows exactly those.
  EXPECT_EQ(testing_support::instantiatedCases("Registered/EveryRegisteredInstrument",
                                               "EntryIsWholeAndAgreesWithItsWindowClass"),
            registeredInstruments().size());
  EXPECT_EQ(registeredInstruments().size(), catalogue().size());
  EXPECT_FALSE(registeredNames().empty());
}

// --- The list itself ----------------------------------------------------------------------------

std::set<std::string> splitList(const std::string& list) {
  std::set<std::string> out;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t to = std::min(list.find(',', from), list.size());
    if (to > from) out.insert(list.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

std::set<std::string> listedFamilies() {
  std::set<std::string> families;
  for (const InstrumentEntry& entry : allInstruments()) families.insert(entry.family);
  return families;
}

// A folder of the source tree that keeps catalogue entries (its *_entries.h) is a family; a family
// whose entries are not in the one list would be missing from the palette, vantrel-cli and every
// sweep alike.
TEST(EveryInstrumentList, HoldsEveryFamilyOfTheSourceTree) {
  const std::set<std::string> folders = splitList(VANTREL_FAMILY_FOLDERS);
  EXPECT_GE(folders.size(), 8u) << VANTREL_FAMILY_FOLDERS;
  EXPECT_EQ(listedFamilies(), folders);
}

// Each family's tests are built (tests/devices/<family>, or tests/<family> beside src/<family>).
TEST(EveryInstrumentList, EveryFamilysTestFolderIsBuilt) {
  const std::set<std::string> built = splitList(VANTREL_BUILT_TEST_FOLDERS);
  for (const std::string& family : listedFamilies())
    EXPECT_TRUE(built.count("devices/" + family) || built.count(family))
        << "the tests of \"" << family << "\" are not built: " << VANTREL_BUILT_TEST_FOLDERS;
}

// Every model a family keeps for its protocols is made by an entry of its window class: a
// protocol the families can build but no entry offers would be out of reach of the palette,
// vantrel-cli and every sweep.
TEST(EveryInstrumentList, EveryProtocolModelIsMadeByAnEntry) {
  std::vector<const char*> classes;
  for (const P600Model* m : {&p600Model(), &rt40Model()}) classes.push_back(m->windowClass);
  for (const Atp4200Model* m : {&atp4200Model(), &ddm1000Model()}) classes.push_back(m->windowClass);
  for (const ScpiReadoutModel* m : scpiReadoutModels()) classes.push_back(m->windowClass);
  for (const PrecisionModel* m : precisionModels()) classes.push_back(m->windowClass);
  for (const ConfScanModel* m : confScanModels()) classes.push_back(m->windowClass);
  for (const TwoInputModel* m : twoInputModels()) classes.push_back(m->windowClass);
  for (const HartSourceModel* m : hartSourceModels()) classes.push_back(m->windowClass);
  for (const TwoStepBathModel* m : {&laudaModel(), &haakeModel()}) classes.push_back(m->windowClass);
  for (const modbus::ModbusMember* m : modbus::modbusMembers()) classes.push_back(m->windowClass);
  for (const std::string windowClass : classes) {
    bool made = false;
    for (const InstrumentEntry& entry : allInstruments())
      made = made || (entry.windowClass == windowClass && entry.factory);
    EXPECT_TRUE(made) << windowClass << " has no entry that makes it";
  }
}

}  // namespace
}  // namespace vantrel
