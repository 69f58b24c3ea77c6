// A Prema 3040 placed by an interface file, in the program's own windows: the load applies its
// settings (the file keeps none), so it has its channel rows, the datalogger takes it into its
// table and its readings reach the store-file.
#include <QPointer>
#include <QPushButton>

#include "base/file_io.h"
#include "datalogger/qt/datalogger_window.h"
#include "devices/framework/clock.h"
#include "interface/interface_record.h"
#include "selector_window_fixture.h"
#include "support/temp_folder.h"

namespace vantrel {
namespace {

class LoadedPrema : public SelectorWindowTest {
 protected:
  void SetUp() override {
    SelectorWindowTest::SetUp();
    // The real datalogger window over every live device window, on a hand-driven clock, logging
    // into the scratch folder.
    form_->setDataloggerFactory([this](MainFormHost& form) -> QWidget* {
      DataloggerWindowOptions o;
      o.clock = &clock_;
      o.rebuildIntervalMs = 0;
      o.chooseDataFolder = [this] {
        return std::optional<DataFolderChoice>(DataFolderChoice{folder_.string() + "/", "Block1", false});
      };
      return logger_ = new TDataloggerWindow(&form, o);
    });
  }

  ManualClock clock_;
  QPointer<TDataloggerWindow> logger_;
};

TEST_F(LoadedPrema, LogsInTheDatalogger) {
  startUp();
  InterfaceRecord prema;
  prema.portName = "COM1";
  prema.deviceName = "Prema 3040 Precision Thermometer";
  std::ofstream(file("lab.int"), std::ios::binary) << *encodeInterfaceFile({prema});
  selector_->loadInterfaceFile(QString::fromStdString(file("lab.int")));
  settle();

  DeviceWindow* window = deviceWindow("Prema 3040 Precision Thermometer on COM1");
  ASSERT_NE(window, nullptr);
  // Its defaults: a Pt100 front and a type K rear, 34 rows, the first one scanned.
  ASSERT_EQ(window->engine().rows().size(), 34u);
  ASSERT_TRUE(window->engine().enabledFlags().front());

  // The load closed the datalogger; it comes back over the loaded devices.
  form_->DataloggerCommand();
  settle();
  ASSERT_NE(logger_, nullptr);
  // The first channel's reading, as the scan publishes it.
  window->engine().publish(0, "25.125", "\xB0" "C");
  settle();
  ASSERT_EQ(logger_->datalogger().dataRowCount(), 1);

  boxes_.defaultAnswer = true;  // datalogging only
  logger_->startButton()->click();
  ASSERT_TRUE(logger_->loggingRunning());
  clock_.advance(61'000);
  logger_->cycleTick();
  const std::string text = testing_support::readBytes((folder_ / "Block1.txt").string());
  const auto firstLineEnd = text.find("\r\n");
  ASSERT_NE(firstLineEnd, std::string::npos) << text;
  EXPECT_NE(text.find("RAR COM1", firstLineEnd), std::string::npos) << text;
  EXPECT_NE(text.find("25.125", firstLineEnd), std::string::npos) << text;
}

}  // namespace
}  // namespace vantrel
