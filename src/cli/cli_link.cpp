/*
 * Implements "link serve" and "link receive". runLink picks the sub-command, and parseOptions
 * fills a LinkOptions from the options that sub-command accepts. serve or receive then runs its
 * own Qt event loop until something sets an exit code. serve loads the interface file without
 * windows, starts its devices and, on each tick, copies the chosen device's rows into a
 * TransmitterState and publishes its text once a row holds a valid reading. receive listens at one
 * address, prints the rows of each text it gets, and ends after enough texts with rows (0), on
 * time-out (3) or on interrupt (130).
 */
#include "cli/cli_link.h"

#include <QCoreApplication>
#include <QTimer>
#include <iostream>

#include "base/utf8_text.h"
#include "cli/cli_arguments.h"
#include "cli/headless_interface.h"
#include "cli/headless_session.h"
#include "link/channel_grid_cells.h"
#include "devices/framework/value_text.h"
#include "link/link_keys.h"
#include "link/qt/link_receiver.h"
#include "link/qt/link_transmitter.h"
#include "link/serving_devices.h"
#include "link/transmitter_state.h"

namespace vantrel::cli {

namespace {

// Period of serve's publishing tick and of receive's interrupt poll, so a Ctrl-C can take up to
// this long to be noticed.
constexpr int kTickMs = 500;

// device 0 and address 0 mean "not given": runLink refuses the matching sub-command then.
// durationSeconds 0 means serve until interrupted.
struct LinkOptions {
  std::string interfacePath;
  int device = 0;
  int address = 0;
  int count = 1;
  double durationSeconds = 0;
  double timeoutSeconds = 10;
  // The name handed to LinkKeys::forUser when --link-name is not given.
  std::string linkName = "ArdisCorvellMappingConstant";
};

// Options after the sub-command; false when one does not belong to it.
bool parseOptions(const std::vector<std::string>& args, std::size_t from, bool serve, LinkOptions& o) {
  // serve takes --link-name, --device and --duration; receive takes --link-name, --address,
  // --count and --timeout. An option of the other sub-command makes parse fail, so this returns
  // false.
  const auto options = serve ? CommandOptions::parse(args, from, {{"--link-name"}, {"--device"}, {"--duration"}})
                             : CommandOptions::parse(args, from, {{"--link-name"}, {"--address"}, {"--count"}, {"--timeout"}});
  if (!options) return false;
  o.linkName = options->value("--link-name").value_or(o.linkName);
  // Bounds checked here: device 1 to 1000, address 1 to kLinkAddresses, count 1 to 1000000.
  if (const auto v = options->value("--device")) o.device = wholeNumberArgument("--device", *v, 1, 1000);
  if (const auto v = options->value("--duration")) o.durationSeconds = secondsArgument("--duration", *v);
  if (const auto v = options->value("--address")) o.address = wholeNumberArgument("--address", *v, 1, kLinkAddresses);
  if (const auto v = options->value("--count")) o.count = wholeNumberArgument("--count", *v, 1, 1000000);
  if (const auto v = options->value("--timeout")) o.timeoutSeconds = secondsArgument("--timeout", *v);
  // An empty --link-name would replace the default with nothing; it throws rather than returning
  // false, so the user gets a message.
  if (o.linkName.empty()) throw ArgumentError("--link-name needs a name");
  return true;
}

// True when at least one row holds something other than the invalid-reading mark that also parses
// as a number. A grid of marks or unparsable text is never published.
bool hasValidReading(const std::vector<ChannelRow>& rows) {
  for (const ChannelRow& row : rows)
    if (row.value != kInvalidReading && parseUserFloat(row.value)) return true;
  return false;
}

int serve(const LinkOptions& o) {
  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  // QCoreApplication keeps a reference to argc and argv, so both are locals that outlive app.
  QCoreApplication app(argc, argv);
  quitOnInterrupt();

  // The link is opened before the interface is loaded, so a link that cannot be opened ends serve
  // before any device starts.
  LinkTransmitter transmitter(LinkKeys::forUser(o.linkName));
  QString error;
  if (!transmitter.open(&error)) {
    std::cerr << "vantrel-cli: " << error.toStdString() << '\n';
    return 1;
  }
  HeadlessInterface devices;
  const LoadReport report = devices.load(o.interfacePath);
  if (!report.read) {
    std::cerr << "vantrel-cli: cannot load " << o.interfacePath;
    if (!report.message.empty()) std::cerr << ": " << latin1ToUtf8(report.message);
    std::cerr << '\n';
    return 1;
  }
  // Devices are counted as "vantrel-cli interface" lists them.
  HeadlessDevice* served = o.device <= static_cast<int>(devices.devices().size()) ? &devices.devices()[o.device - 1] : nullptr;
  if (!served) {
    std::cerr << "vantrel-cli: " << o.interfacePath << " has no device " << o.device << " that can be polled\n";
    return 1;
  }
  // Failures of other devices are only reported; serve stops only when the served device itself
  // did not open.
  for (const std::string& failure : devices.startAll()) std::cerr << "vantrel-cli: " << latin1ToUtf8(failure) << '\n';
  if (!served->opened) {
    std::cerr << "vantrel-cli: device " << o.device << " (" << latin1ToUtf8(served->caption) << ") could not be opened\n";
    return 1;
  }

  // The device's rows are what its window would copy into the transmitter grid.
  TransmitterState state;
  // ServingOption maps the device's window class to an option index; a negative result is clamped
  // to option 0.
  state.setOption(std::max(ServingOption(served->windowClass), 0), true);
  const DeviceEngine& engine = served->driver->engine();
  bool servedValid = false;
  QTimer tick;
  // Each tick checks the interrupt first, then searches, then publishes only a grid with a valid
  // reading. The "serving" line appears after the first successful publication only.
  QObject::connect(&tick, &QTimer::timeout, &app, [&] {
    if (interruptRequested()) return app.exit(130);
    transmitter.search();
    if (!hasValidReading(engine.rows())) return;
    state.copyGrid(ChannelGridCells(engine.rows()));
    if (transmitter.publish(state.text()) != LinkTransmitter::Publication::Published) return;
    if (!servedValid) std::cout << "serving " << latin1ToUtf8(served->caption) << std::endl;
    servedValid = true;
  });
  // Said once per hold; the server goes on trying, as the holder may let go.
  QObject::connect(&transmitter, &LinkTransmitter::areaHeldChanged, &app, [&](bool held) {
    if (held) std::cerr << "vantrel-cli: " << transmitter.areaHeldMessage().toStdString() << '\n';
  });
  tick.start(kTickMs);
  // Without --duration no timer is set; --duration 2.5 gives 2500 ms and exit code 0.
  if (o.durationSeconds > 0) QTimer::singleShot(static_cast<int>(o.durationSeconds * 1000), &app, [&] { app.exit(0); });
  int code = app.exec();
  // Ctrl-C after something was served counts as success; Ctrl-C before that keeps code 130.
  if (code == 130 && servedValid) code = 0;
  // The duration ran out with nothing published. A held link area is named as the reason before
  // the device is blamed.
  if (code == 0 && !servedValid) {
    if (transmitter.areaHeld())
      std::cerr << "vantrel-cli: nothing was served: " << transmitter.areaHeldMessage().toStdString() << '\n';
    else
      std::cerr << "vantrel-cli: device " << o.device << " gave no valid reading; nothing was served\n";
    return 1;
  }
  return code;
}

int receive(const LinkOptions& o) {
  int argc = 1;
  char arg0[] = "vantrel-cli";
  char* argv[] = {arg0, nullptr};
  QCoreApplication app(argc, argv);
  quitOnInterrupt();

  LinkReceiver receiver(LinkKeys::forUser(o.linkName));
  QString error;
  // listen is tried only when open succeeded; either failure leaves its reason in error.
  if (!receiver.open(&error) || !receiver.listen(o.address, &error)) {
    std::cerr << "vantrel-cli: " << error.toStdString() << '\n';
    return 1;
  }
  // Only a text that gave rows counts: exit 0 means rows were received.
  int texts = 0;
  QObject::connect(&receiver, &LinkReceiver::received, &app, [&] {
    const LinkGrid& grid = receiver.grid().grid();
    int rows = 0;
    // Row 0 of the grid is never printed, and rows with an empty first cell are skipped. Columns 0
    // to 2 give name, value and units.
    for (std::size_t r = 1; r < grid.size(); ++r)
      if (!grid[r][0].empty()) {
        std::cout << latin1ToUtf8(grid[r][0]) << '\t' << latin1ToUtf8(grid[r][1]) << '\t' << latin1ToUtf8(grid[r][2])
                  << '\n';
        ++rows;
      }
    std::cout.flush();
    // With --count 2, a text that gave no rows does not count, so exit 0 comes with the second
    // text that had rows.
    if (rows > 0) ++texts;
    if (texts >= o.count) app.exit(0);
  });
  // The time-out always runs; if the count is reached first, exit(0) has already ended exec, so 3
  // is only seen when too few texts arrived.
  QTimer::singleShot(static_cast<int>(o.timeoutSeconds * 1000), &app, [&] { app.exit(3); });
  QTimer interruptPoll;
  QObject::connect(&interruptPoll, &QTimer::timeout, &app, [&] {
    if (interruptRequested()) app.exit(130);
    // The area is checked on each poll, next to the interrupt check, while waiting for texts.
    receiver.checkArea();
  });
  interruptPoll.start(kTickMs);
  const int code = app.exec();
  // Exit 3 reports either that nothing arrived or how many of the wanted texts did.
  if (code == 3) {
    if (texts == 0)
      std::cerr << "vantrel-cli: nothing arrived at address " << o.address << " within " << o.timeoutSeconds << " s";
    else
      std::cerr << "vantrel-cli: " << texts << " of " << o.count << " texts arrived at address " << o.address
                << " within " << o.timeoutSeconds << " s";
    // Why, when a hung process keeps the texts from this receiver.
    if (receiver.areaHeld()) std::cerr << ". " << receiver.areaHeldMessage().toStdString();
    std::cerr << '\n';
  }
  return code;
}

}  // namespace

// serve needs the interface path as its second word and a --device; receive needs an --address.
// Anything else returns -1.
int runLink(const std::vector<std::string>& args) {
  LinkOptions o;
  if (args.size() >= 2 && args[0] == "serve") {
    o.interfacePath = args[1];
    if (!parseOptions(args, 2, true, o) || o.device == 0) return -1;
    return serve(o);
  }
  if (!args.empty() && args[0] == "receive") {
    if (!parseOptions(args, 1, false, o) || o.address == 0) return -1;
    return receive(o);
  }
  return -1;
}

}  // namespace vantrel::cli
