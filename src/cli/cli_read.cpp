#include "cli/cli_read.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QTimer>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "base/program_folder.h"
#include "base/utf8_text.h"
#include "cli/device_lookup.h"
#include "interface/port_list.h"
#include "devices/framework/open_failure.h"
#include "devices/framework/qt/engine_driver.h"
#include "devices/framework/value_text.h"

namespace vantrel::cli {

int runRead(const ReadOptions& o) {
  std::string error;
  auto instrument = makeInstrumentByName(o.device, error);
  if (!instrument) {
    std::cerr << "vantrel-cli: " << error << "\n";
    return 2;
  }
  // In the order given, then once more for those an instrument takes only after another (an
  // address shown once the highest address is chosen), so the order on the command line is free.
  std::vector<std::pair<std::string, std::string>> refused;
  for (const auto& [name, value] : o.settings)
    if (!instrument->setSetting(name, value)) refused.emplace_back(name, value);
  for (const auto& [name, value] : refused) {
    if (!instrument->setSetting(name, value)) {
      std::cerr << "vantrel-cli: \"" << o.device << "\" has no setting " << name << " accepting \"" << value
                << "\"\n";
      return 2;
    }
  }

  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  EngineDriver driver(std::move(instrument), o.port);
  DeviceEngine& engine = driver.engine();
  // Scanning instruments build their channel list when their settings are applied.
  engine.instrument().applySettings();
  if (engine.rows().empty()) {
    // A switchbox only routes sensors; its readings come through the thermometer that drives it.
    std::cerr << "vantrel-cli: \"" << o.device << "\" has no channels to read\n";
    return 2;
  }

  // The first ending decides the exit code: a reading published while the time-out's exit is
  // on its way must not turn it into a success.
  int valid = 0;
  bool ended = false;
  auto finish = [&](int code) {
    if (ended) return;
    ended = true;
    engine.close();
    app.exit(code);
  };
  QObject::connect(&driver, &EngineDriver::published, [&](int row) {
    if (ended) return;
    const ChannelRow& r = engine.rows().at(static_cast<std::size_t>(row));
    // The units' Latin-1 degree sign reaches people and scripts as UTF-8.
    std::cout << latin1ToUtf8(r.name + "\t" + r.value + "\t" + r.units) << std::endl;
    const auto number = parseUserFloat(r.value);
    if (number && !isInvalidReadingMark(*number)) ++valid;
    if (valid >= o.count) finish(0);
  });
  QTimer::singleShot(static_cast<int>(o.timeoutSeconds * 1000), &app, [&] {
    if (ended) return;
    if (valid == 0)
      std::cerr << "vantrel-cli: no readable reply from " << o.device << " on " << o.port << " within "
                << o.timeoutSeconds << " s\n";
    else
      std::cerr << "vantrel-cli: only " << valid << " of " << o.count << " readings within " << o.timeoutSeconds
                << " s\n";
    finish(3);
  });

  const int result = engine.start();
  if (result != OpenOk) {
    std::cerr << "vantrel-cli: cannot open " << o.port << ": " << openFailureText(result);
    if (!engine.port().lastErrorText().empty()) std::cerr << " (" << engine.port().lastErrorText() << ")";
    std::cerr << "\n";
    return 1;
  }
  return app.exec();
}

int runPorts() {
  std::vector<std::string> system;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    system.push_back(info.systemLocation().toStdString());
  for (const std::string& port : BuildPortList(system, readPath("comports.txt"))) std::cout << port << "\n";
  return 0;
}

}  // namespace vantrel::cli
