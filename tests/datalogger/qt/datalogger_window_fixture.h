#pragma once
// A datalogger window in a scratch program folder over device windows on fake ports, with
// scripted message boxes, a hand-driven clock, a scripted data folder and decimal-places dialog.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/qt/message_boxes.h"
#include "base/text_tables.h"
#include "datalogger/qt/channel_table_view.h"
#include "datalogger/qt/datalogger_window.h"
#include "devices/framework/clock.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/qt/device_window.h"
#include "support/fake_serial_port.h"
#include "support/main_form_queries.h"
#include "support/qt_test_app.h"
#include "support/scratch_program_folder.h"

namespace vantrel {

// Rows named at creation; readings are published by the test through the engine.
class NamedRowsInstrument final : public Instrument {
 public:
  NamedRowsInstrument(std::vector<std::string> names, bool setpointProvider)
      : Instrument(makeInfo(setpointProvider)), names_(std::move(names)) {}
  void attached() override { engine().setRows(names_); }
  void begin() override {}
  void onReply(std::string_view) override {}
  void sendSetpoint(const std::string& text) override { sent.push_back(text); }
  std::vector<std::string> sent;

 private:
  static InstrumentInfo makeInfo(bool setpointProvider) {
    InstrumentInfo info;
    info.title = "ROWS";
    info.setpointProvider = setpointProvider;
    return info;
  }
  std::vector<std::string> names_;
};

struct TestDevice {
  testing::FakeSerialPort port;
  NamedRowsInstrument* instrument = nullptr;
  std::unique_ptr<DeviceWindow> window;
  std::vector<std::string> values;  // what publish() sends when given nothing

  // Every row enabled, then one reading per row (a rebuild follows each, as in a running window).
  void publish() { publish(values); }
  void publish(const std::vector<std::string>& values, const std::string& units = "C") {
    DeviceEngine& engine = window->engine();
    for (std::size_t r = 0; r < engine.rows().size(); ++r) engine.setEnabled(int(r), true);
    for (std::size_t r = 0; r < values.size() && r < engine.rows().size(); ++r) engine.publish(int(r), values[r], units);
  }
};

class DataloggerWindowTest : public ::testing::Test {
 protected:
  using Kind = ScriptedMessageBoxes::Kind;

  void SetUp() override {
    testing_support::qtTestApp();
    scratch_ = std::make_unique<testing_support::ScratchProgramFolder>("vantrel-dlw");
    appState() = AppState{};
    FillDefaults();
    guard_ = std::make_unique<ScopedMessageBoxes>(boxes_);
  }

  void TearDown() override {
    window_.reset();
    devices_.clear();
    testing_support::flushDeletes();
    guard_.reset();
    appState() = AppState{};
    scratch_.reset();
  }

  DataloggerWindowOptions options() {
    DataloggerWindowOptions o;
    o.clock = &clock_;
    // Each reading rebuilds at once, so that a test sees every reading it publishes; the tests of
    // coalesced rebuilds set their own interval.
    o.rebuildIntervalMs = rebuildIntervalMs_;
    o.deviceWindows = [this] {
      std::vector<DeviceWindow*> out;
      for (const auto& d : devices_)
        if (d->window) out.push_back(d->window.get());
      return out;
    };
    o.chooseDataFolder = [this]() -> std::optional<DataFolderChoice> {
      ++folderQuestions_;
      if (!folderAnswer_) return std::nullopt;
      return DataFolderChoice{scratch_->path().string() + "/", "Block1", false};
    };
    o.chooseRowFormat = [this](const std::string& text, const std::vector<std::string>& items,
                               const std::string& preset) {
      formatDialogs_.push_back({text, items, preset});
      return formatAnswer_;
    };
    o.captureScreen = [this](const std::string& path, const std::string&) { captures_.push_back(path); };
    return o;
  }

  TDataloggerWindow& makeWindow() {
    window_ = std::make_unique<TDataloggerWindow>(nullptr, options());
    return *window_;
  }

  // Device windows that exist when the datalogger window is made are watched from the start;
  // later ones are found as they join the main window (see the main-window tests).
  TestDevice& addDevice(const QString& windowClass, const QString& port, int number,
                        std::vector<std::string> rows, std::vector<std::string> values, bool setpointProvider = false) {
    auto device = std::make_unique<TestDevice>();
    device->values = std::move(values);
    auto instrument = std::make_unique<NamedRowsInstrument>(std::move(rows), setpointProvider);
    device->instrument = instrument.get();
    device->window = std::make_unique<DeviceWindow>(std::move(instrument), windowClass, windowClass + " on " + port,
                                                    port, number, nullptr, &device->port);
    devices_.push_back(std::move(device));
    return *devices_.back();
  }

  // A thermometer (every row may be the reference) and a dry-well (its "Setpoint" row may be the
  // set-point row, its "Proc Var" row the reference).
  void addThermometerAndWell() {
    addDevice("TDostmann600Window", "COM1", 1, {"Chan 1"}, {"25.000"});
    addDevice("THartWellWindow", "COM2", 2, {"Proc Var", "Setpoint"}, {"24.900", "25.000"}, true);
  }

  // The window over the devices added so far, each of which then publishes its readings.
  TDataloggerWindow& makeWindowOverDevices() {
    makeWindow();
    for (const auto& d : devices_) d->publish();
    return *window_;
  }

  QString label(int row) const { return window_->channelTable()->cellText(row, 0); }
  QStringList shownTexts() const { return testing_support::shownTexts(boxes_); }
  std::filesystem::path folder() const { return scratch_->path(); }

  struct FormatDialog {
    std::string text;
    std::vector<std::string> items;
    std::string preset;
  };

  std::unique_ptr<testing_support::ScratchProgramFolder> scratch_;
  ScriptedMessageBoxes boxes_;
  std::unique_ptr<ScopedMessageBoxes> guard_;
  ManualClock clock_;
  std::vector<std::unique_ptr<TestDevice>> devices_;
  std::unique_ptr<TDataloggerWindow> window_;
  int rebuildIntervalMs_ = 0;
  bool folderAnswer_ = true;
  int folderQuestions_ = 0;
  std::optional<std::string> formatAnswer_;
  std::vector<FormatDialog> formatDialogs_;
  std::vector<std::string> captures_;
};

}  // namespace vantrel
