// The File menu's interface commands through the device selector: loading creates the windows,
// saving writes the tree, the default file is found, offered for replacement and loaded at
// start-up.
#include <QAction>
#include <map>

#include "base/file_io.h"
#include "interface/interface_record.h"
#include "selector_window_fixture.h"

namespace vantrel {
namespace {

// The message after a successful load, compared in full, including its CR LF pairs.
const QString kLoaded = QString::fromLatin1(
    "Your instrument interface has been loaded.\r\n\r\nPlease start each device and check that it is working OK "
    "before proceeding.");

// Encodes one record per pair, with only the port and device names set; an empty device name
// stands for a bare port, as the saved files show. The encoder's result is taken to be present.
std::string interfaceFile(const std::vector<std::pair<std::string, std::string>>& placements) {
  std::vector<InterfaceRecord> records;
  for (const auto& [port, device] : placements) {
    InterfaceRecord r;
    r.portName = port;
    r.deviceName = device;
    records.push_back(r);
  }
  return *encodeInterfaceFile(records);
}

// Binary mode keeps the CR LF bytes as written; the temporary stream is flushed and closed at the
// end of the statement.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Gives an empty string when readWholeFile returns nothing, so a file that is absent compares as
// empty.
std::string readFile(const std::string& path) {
  auto bytes = readWholeFile(path, kMaxInterfaceFileSize);
  return bytes ? *bytes : std::string();
}

TEST_F(SelectorWindowTest, LoadInterfaceCreatesEveryWindowAfterClearingTheOldOnes) {
  startUp();
  dropOn("Brenlow RT -40", "COM10");
  // A hidden-tab instrument, one on a port of another letter case, one on a port this computer
  // lacks.
  writeFile(file("lab.int"), interfaceFile({{"com1", "Dostmann 600"},
                                            {"COM10", "Hart 1529 Chub"},
                                            {"COM7", "Anville 415"},
                                            {"Ethernet", ""}}));
  // This queued path answers the open dialog the menu item raises.
  chosenFiles_ = {QString::fromStdString(file("lab.int"))};
  form_->menuItem("LoadInterface1")->trigger();
  settle();

  // Exactly one file question was asked, and it was for opening.
  EXPECT_EQ(fileQuestions_, QStringList{"open"});
  EXPECT_EQ(tree()->outline(), (QStringList{"My Computer", "  COM1", "    Dostmann 600", "  COM10",
                                            "    Hart 1529 Chub", "  Webcam Video", "  Ethernet"}));
  // Clear All closed the datalogger and the RT-40 before the records were read.
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Dostmann 600 on COM1",
                                     "Hart 1529 Chub on COM10"}));
  EXPECT_EQ(deviceWindow("Dostmann 600 on COM1")->deviceNumber(), 3);
  EXPECT_EQ(deviceWindow("Hart 1529 Chub on COM10")->deviceNumber(), 4);
  // The last box names COM7, the one record whose port is not in the tree.
  ASSERT_FALSE(boxes_.shown.empty());
  EXPECT_TRUE(boxes_.shown.back().text.contains("COM7")) << boxes_.shown.back().text.toStdString();
}

TEST_F(SelectorWindowTest, LoadInterfaceClosesTheDataloggerAndTheViewerBeforeAnyDeviceIsRestored) {
  startUp();
  form_->ViewerCommand();
  settle();
  ASSERT_TRUE(captions().contains("Data Viewer"));
  // What was open, and how often the datalogger had rebuilt its table, as each window closed.
  std::map<QString, QStringList> openAtClose;
  // Stays -1 unless the datalogger's close hook runs.
  int refreshesAtClose = -1;
  const int refreshesBefore = datalogger_->refreshes;
  // The logger is captured by value, so the hook reads the counter of the window that is closing
  // even if datalogger_ is pointed at a new window later.
  datalogger_->closing = [&, logger = datalogger_] {
    openAtClose["Datalogger"] = captions();
    refreshesAtClose = logger->refreshes;
  };
  viewer_->closing = [&] { openAtClose["Data Viewer"] = captions(); };
  writeFile(file("lab.int"), interfaceFile({{"COM1", "Dostmann 600"}, {"COM10", "Hart 1529 Chub"}}));
  selector_->loadInterfaceFile(QString::fromStdString(file("lab.int")));
  settle();

  // Both hooks ran, so the load closed both the datalogger and the viewer.
  ASSERT_EQ(openAtClose.size(), 2u);
  for (const auto& [closed, open] : openAtClose) {
    EXPECT_FALSE(open.contains("Dostmann 600 on COM1")) << closed.toStdString();
    EXPECT_FALSE(open.contains("Hart 1529 Chub on COM10")) << closed.toStdString();
  }
  EXPECT_EQ(refreshesAtClose, refreshesBefore);  // no restored device reached the old datalogger
  // The datalogger is not reopened by the load.
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Dostmann 600 on COM1", "Hart 1529 Chub on COM10"}));
}

TEST_F(SelectorWindowTest, LoadInterfaceOfAnUnreadableFileKeepsTheInterface) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");
  // Bytes that do not decode as an interface file, so the load must report an error.
  writeFile(file("broken.int"), std::string(100, '\x7f'));
  chosenFiles_ = {QString::fromStdString(file("broken.int"))};
  form_->menuItem("LoadInterface1")->trigger();
  settle();
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_TRUE(boxes_.shown[0].text.startsWith("Sorry, there was a problem opening this file."));
  // After the failed load, the old device window and its single tree node are still there.
  EXPECT_NE(deviceWindow("Brenlow RT -40 on COM1"), nullptr);
  EXPECT_EQ(tree()->outline().count("    Brenlow RT -40"), 1);
}

// chosenFiles_ is empty, so both dialogs return an empty name, which the commands treat as cancel.
TEST_F(SelectorWindowTest, CancelledFileDialogsDoNothing) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");
  form_->menuItem("LoadInterface1")->trigger();
  form_->menuItem("SaveInterface1")->trigger();
  settle();
  EXPECT_EQ(fileQuestions_, (QStringList{"open", "save"}));
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_NE(deviceWindow("Brenlow RT -40 on COM1"), nullptr);
}

TEST_F(SelectorWindowTest, SavedInterfaceLoadsBackToTheSameTree) {
  startUp();
  dropOn("Brenlow RT -40", "COM10");
  chosenFiles_ = {QString::fromStdString(file("saved.int"))};
  form_->menuItem("SaveInterface1")->trigger();
  // The save writes every port in tree order, with an empty device name for each bare port.
  EXPECT_EQ(readFile(file("saved.int")), interfaceFile({{"COM1", ""},
                                                        {"COM10", "Brenlow RT -40"},
                                                        {"Webcam Video", ""},
                                                        {"Ethernet", ""}}));
  // The outline is taken before the load, so the load must rebuild the same tree.
  const QStringList before = tree()->outline();
  selector_->loadInterfaceFile(QString::fromStdString(file("saved.int")));
  settle();
  EXPECT_EQ(tree()->outline(), before);
  EXPECT_NE(deviceWindow("Brenlow RT -40 on COM10"), nullptr);
  // Only the success message appears, with no warning.
  EXPECT_EQ(shownTexts(), QStringList{kLoaded});
}

// The scratch folder has no default.int, so the message names the full path it looked for.
TEST_F(SelectorWindowTest, LoadDefaultWithoutTheFileNamesTheFullPath) {
  startUp();
  form_->menuItem("LoadDefaultInterface1")->trigger();
  EXPECT_EQ(shownTexts(), QStringList{QString::fromStdString("Cannot find default file: " + file("default.int"))});
}

TEST_F(SelectorWindowTest, SaveAsDefaultAsksBeforeReplacingAndSavesOnlyOnYes) {
  startUp();
  dropOn("Brenlow RT -40", "COM1");
  const std::string old = interfaceFile({{"COM10", "Dostmann 600"}});
  writeFile(file("default.int"), old);
  const QString question =
      QString::fromStdString("Default File: " + file("default.int") + " already exists, do you wish to replace it?");

  // A No answer leaves the existing default file byte for byte as it was.
  boxes_.answers = {false};
  form_->menuItem("SaveAsDefaultInterface1")->trigger();
  EXPECT_EQ(shownTexts(), QStringList{question});
  EXPECT_EQ(boxes_.shown[0].kind, ScriptedMessageBoxes::Kind::Confirmation);
  EXPECT_EQ(readFile(file("default.int")), old);

  // A Yes answer replaces it with the current tree.
  boxes_.answers = {true};
  form_->menuItem("SaveAsDefaultInterface1")->trigger();
  EXPECT_EQ(readFile(file("default.int")),
            interfaceFile({{"COM1", "Brenlow RT -40"}, {"COM10", ""}, {"Webcam Video", ""}, {"Ethernet", ""}}));

  // With the file saved, "Load Default Interface" restores it.
  form_->ClearAll();
  // Lets the closes done by ClearAll finish before the next step.
  settle();
  // Cleared so that only the load's own message is compared.
  boxes_.shown.clear();
  form_->menuItem("LoadDefaultInterface1")->trigger();
  settle();
  EXPECT_NE(deviceWindow("Brenlow RT -40 on COM1"), nullptr);
  EXPECT_EQ(shownTexts(), QStringList{kLoaded});
}

TEST_F(SelectorWindowTest, DefaultInterfaceIsLoadedAtStartupAfterTheOtherWindows) {
  writeFile(file("default.int"), interfaceFile({{"COM1", "Dostmann 600"}, {"COM10", "Brenlow RT -40"}}));
  // This must be set before startUp, because the selector factory copies it when it builds the
  // window.
  loadDefaultAtStart_ = true;
  startUp();
  // The datalogger the start-up opened stays; the devices are numbered after it.
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Datalogger", "Dostmann 600 on COM1",
                                     "Brenlow RT -40 on COM10"}));
  EXPECT_EQ(deviceWindow("Dostmann 600 on COM1")->deviceNumber(), 4);
  EXPECT_EQ(deviceWindow("Brenlow RT -40 on COM10")->deviceNumber(), 5);
  EXPECT_EQ(shownTexts(), QStringList{kLoaded});
  // Each restored device rebuilt the channel table.
  EXPECT_GE(datalogger_->refreshes, 2);
}

// With no default file at start-up, no box is shown and only the usual start-up windows exist.
TEST_F(SelectorWindowTest, NoDefaultInterfaceAtStartupLeavesTheTreeEmptyAndSaysNothing) {
  loadDefaultAtStart_ = true;
  startUp();
  EXPECT_TRUE(boxes_.shown.empty());
  EXPECT_EQ(captions(), (QStringList{"Device Selector", "NoDevices", "Datalogger"}));
}

}  // namespace
}  // namespace vantrel
