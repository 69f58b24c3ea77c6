// A bench built by drag and drop in the program's own windows, with the datalogger made at
// start-up (before any device window, as the program makes it): what was typed on "Units Under
// Test" follows each channel through saving and loading the interface (by device, channel name and
// port, whatever order the devices come back in), and a datalogger opened after the load but
// before any device's Start lists every loaded device's rows and never says a chosen row was
// removed.
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/datalogger_window.h"
#include "datalogger/qt/units_under_test_page.h"
#include "devices/framework/clock.h"
#include "selector_window_fixture.h"

namespace vantrel {
namespace {

class UnitsFollowReload : public SelectorWindowTest {
 protected:
  void SetUp() override {
    SelectorWindowTest::SetUp();
    form_->setDataloggerFactory([this](MainFormHost& form) -> QWidget* {
      DataloggerWindowOptions o;
      o.clock = &clock_;
      o.rebuildIntervalMs = 0;
      return logger_ = new TDataloggerWindow(&form, o);
    });
  }

  // Start in every device window (the ports do not open here; the rows are ticked all the same).
  void startDevices() {
    for (DeviceWindow* window : DeviceWindow::all()) window->pressStart();
    settle();
    if (logger_) logger_->RefreshChannelTable();
    settle();
  }

  // The first data row of the channel table whose label ends with " <port>", 0 when there is none.
  int rowOn(const std::string& port) const {
    const auto& table = logger_->datalogger().channelTable();
    const std::string ending = " " + port;
    for (std::size_t r = 1; r < table.size(); ++r) {
      const std::string& label = table[r][0];
      if (label.size() >= ending.size() && label.compare(label.size() - ending.size(), ending.size(), ending) == 0)
        return int(r);
    }
    return 0;
  }

  void type(const std::string& port, const QString& serial, const QString& deviceType, const QString& job) {
    const int row = rowOn(port);
    ASSERT_GT(row, 0) << port;
    UnitsUnderTestPage* page = logger_->unitsUnderTest();
    page->setCell(row, UnitsUnderTestPage::kSerialNumber, serial);
    page->setCell(row, UnitsUnderTestPage::kDeviceType, deviceType);
    page->setCell(row, UnitsUnderTestPage::kJobReference, job);
  }

  void expectUnit(const std::string& port, const std::string& serial, const std::string& deviceType,
                  const std::string& job) {
    const int row = rowOn(port);
    ASSERT_GT(row, 0) << port;
    const std::vector<UnitUnderTest>& units = logger_->datalogger().unitsUnderTest();
    ASSERT_LT(std::size_t(row - 1), units.size());
    EXPECT_EQ(units[row - 1].serialNumber, serial) << port;
    EXPECT_EQ(units[row - 1].deviceType, deviceType) << port;
    EXPECT_EQ(units[row - 1].jobReference, job) << port;
    UnitsUnderTestPage* page = logger_->unitsUnderTest();
    EXPECT_EQ(page->cell(row, UnitsUnderTestPage::kSerialNumber).toStdString(), serial) << port;
    EXPECT_EQ(page->cell(row, UnitsUnderTestPage::kJobReference).toStdString(), job) << port;
  }

  // Two Dostmann 600s placed in the other order than their ports (COM10 first), started, their
  // units typed and the COM1 row chosen as reference; saved as "bench.int".
  void buildBench() {
    startUp();
    ASSERT_NE(logger_, nullptr);  // the start-up made the datalogger before any device window
    dropOn("Dostmann 600", "COM10");
    dropOn("Dostmann 600", "COM1");
    ASSERT_NE(deviceWindow("Dostmann 600 on COM10"), nullptr);
    ASSERT_NE(deviceWindow("Dostmann 600 on COM1"), nullptr);
    startDevices();
    form_->DataloggerCommand();
    settle();
    ASSERT_EQ(logger_->datalogger().dataRowCount(), 4);  // two channels each
    // COM10's device was made first: its rows come first.
    ASSERT_EQ(rowOn("COM10"), 1);
    type("COM10", "SN-10", "Pt100", "JOB-A");
    type("COM1", "SN-1", "Type K", "JOB-B");
    logger_->releaseTableCell(rowOn("COM1"), 6, Qt::LeftButton);
    ASSERT_EQ(logger_->datalogger().ReferenceRow(), rowOn("COM1"));
    expectUnit("COM10", "SN-10", "Pt100", "JOB-A");

    chosenFiles_ = {QString::fromStdString(file("bench.int"))};
    form_->menuItem("SaveInterface1")->trigger();
    settle();
  }

  void reload() {
    selector_->loadInterfaceFile(QString::fromStdString(file("bench.int")));
    settle();
    ASSERT_NE(deviceWindow("Dostmann 600 on COM10"), nullptr);
    ASSERT_NE(deviceWindow("Dostmann 600 on COM1"), nullptr);
  }

  ManualClock clock_;
  QPointer<TDataloggerWindow> logger_;
};

TEST_F(UnitsFollowReload, SerialsTypesAndJobsFollowTheirChannelThroughTheFirstReload) {
  ASSERT_NO_FATAL_FAILURE(buildBench());
  ASSERT_NO_FATAL_FAILURE(reload());
  form_->DataloggerCommand();
  settle();
  ASSERT_NE(logger_, nullptr);
  startDevices();

  // The file keeps the ports in their order: COM1's device is made first now and its rows lead.
  ASSERT_EQ(logger_->datalogger().dataRowCount(), 4);
  EXPECT_EQ(rowOn("COM1"), 1);
  expectUnit("COM1", "SN-1", "Type K", "JOB-B");
  expectUnit("COM10", "SN-10", "Pt100", "JOB-A");
  EXPECT_EQ(logger_->datalogger().ReferenceRow(), rowOn("COM1"));
  EXPECT_EQ(logger_->datalogger().unplacedUnitsText(), "");
  EXPECT_TRUE(logger_->unitsUnderTest()->unplacedText().isEmpty());

  // And the second reload keeps them too.
  ASSERT_NO_FATAL_FAILURE(reload());
  form_->DataloggerCommand();
  settle();
  startDevices();
  expectUnit("COM1", "SN-1", "Type K", "JOB-B");
  expectUnit("COM10", "SN-10", "Pt100", "JOB-A");
}

TEST_F(UnitsFollowReload, DetailsOfARemovedChannelAreNamedAndComeBackWithIt) {
  ASSERT_NO_FATAL_FAILURE(buildBench());
  // The COM10 thermometer is removed: its details wait for it, named on the page.
  DeviceWindow* com10 = deviceWindow("Dostmann 600 on COM10");
  ASSERT_NE(com10, nullptr);
  boxes_.defaultAnswer = true;
  com10->pressRemove();
  settle();
  ASSERT_EQ(deviceWindow("Dostmann 600 on COM10"), nullptr);
  const std::string unplaced = logger_->datalogger().unplacedUnitsText();
  EXPECT_NE(unplaced.find("serial SN-10"), std::string::npos) << unplaced;
  EXPECT_NE(unplaced.find("COM10"), std::string::npos) << unplaced;
  EXPECT_EQ(logger_->unitsUnderTest()->unplacedText().toStdString(), unplaced);
  expectUnit("COM1", "SN-1", "Type K", "JOB-B");

  // Placed again on its port, the thermometer gets its details back.
  dropOn("Dostmann 600", "COM10");
  startDevices();
  expectUnit("COM10", "SN-10", "Pt100", "JOB-A");
  EXPECT_EQ(logger_->datalogger().unplacedUnitsText(), "");
}

TEST_F(UnitsFollowReload, BeforeStartTheDataloggerListsEveryLoadedDeviceAndClaimsNoRowRemoved) {
  ASSERT_NO_FATAL_FAILURE(buildBench());
  ASSERT_NO_FATAL_FAILURE(reload());
  boxes_.shown.clear();
  form_->DataloggerCommand();
  settle();
  ASSERT_NE(logger_, nullptr);

  // No device started: both thermometers' rows are listed all the same, the reference is chosen
  // again on its channel, the details are on their rows, and nothing says a row was removed.
  EXPECT_EQ(logger_->datalogger().dataRowCount(), 4);
  EXPECT_GT(rowOn("COM1"), 0);
  EXPECT_GT(rowOn("COM10"), 0);
  EXPECT_EQ(logger_->datalogger().ReferenceRow(), rowOn("COM1"));
  EXPECT_EQ(logger_->datalogger().lostChoicesText(), "");
  for (const QString& text : shownTexts()) EXPECT_FALSE(text.contains("no longer in the channel table")) << text.toStdString();
  expectUnit("COM10", "SN-10", "Pt100", "JOB-A");
  // The devices are named as not started, not as silent.
  EXPECT_EQ(logger_->datalogger().silentDevices(), std::vector<std::string>{});
  EXPECT_EQ(logger_->datalogger().notStartedDevices().size(), 2u);
  EXPECT_TRUE(logger_->barText(QStringLiteral("Silent Devices")).startsWith("Not started yet: "))
      << logger_->barText(QStringLiteral("Silent Devices")).toStdString();

  startDevices();
  EXPECT_EQ(logger_->datalogger().notStartedDevices().size(), 0u);
  EXPECT_EQ(logger_->datalogger().ReferenceRow(), rowOn("COM1"));
  expectUnit("COM1", "SN-1", "Type K", "JOB-B");
}

}  // namespace
}  // namespace vantrel
