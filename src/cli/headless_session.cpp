#include "cli/headless_session.h"

#include <QCoreApplication>
#include <csignal>
#include <iostream>

#include "datalogger/engine_channel_source.h"

namespace vantrel::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

// Latin-1 text to UTF-8 for the terminal.
std::string terminalText(const std::string& latin1) {
  std::string out;
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

void quitOnInterrupt() {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
}

HeadlessSession::ScaledClock::ScaledClock(double scale)
    : scale_(scale), startMs_(system_.nowMs()), startWall_(system_.now()) {}

std::int64_t HeadlessSession::ScaledClock::nowMs() const {
  return startMs_ + static_cast<std::int64_t>(static_cast<double>(system_.nowMs() - startMs_) * scale_);
}

double HeadlessSession::ScaledClock::now() const {
  if (scale_ == 1.0) return system_.now();
  return startWall_ + static_cast<double>(nowMs() - startMs_) / 86400000.0;
}

HeadlessSession::HeadlessSession(std::string storeBase, double timeScale)
    : storeBase_(std::move(storeBase)), clock_(timeScale) {
  datalogger_ = std::make_unique<Datalogger>(clock_, *this, files_);
  cycle_.setInterval(400);
  connect(&cycle_, &QTimer::timeout, this, [this] { cycleTick(); });
}

HeadlessSession::~HeadlessSession() = default;

bool HeadlessSession::open(const std::string& interfacePath, std::ostream& err) {
  const LoadReport report = interface_.load(interfacePath);
  for (const std::string& problem : report.problems) err << "vantrel-cli: " << terminalText(problem) << '\n';
  if (!report.read) {
    err << "vantrel-cli: cannot load " << interfacePath;
    if (!report.message.empty()) err << ": " << terminalText(report.message);
    err << '\n';
    return false;
  }
  if (interface_.devices().empty()) {
    err << "vantrel-cli: " << interfacePath << " holds no device that can be polled\n";
    return false;
  }
  for (HeadlessDevice& d : interface_.devices()) {
    sourceStore_.push_back(
        std::make_unique<EngineChannelSource>(d.driver->engine(), d.number, d.windowClass, d.port));
    sources_.push_back(sourceStore_.back().get());
    // A reading marks the table stale; the cycle rebuilds it once before it scans, so many
    // instruments cost one rebuild per 400 ms instead of one per reading.
    connect(d.driver.get(), &EngineDriver::published, this, [this] { tableStale_ = true; });
  }
  for (const std::string& failure : interface_.startAll()) err << "vantrel-cli: " << terminalText(failure) << '\n';
  return true;
}

void HeadlessSession::refresh() {
  tableStale_ = false;
  datalogger_->RefreshChannelTable(sources_);
}

bool HeadlessSession::startLogging() {
  refresh();
  if (!datalogger_->start()) return false;
  lastScanSeen_ = datalogger_->LastScanTime();
  cycle_.start();
  return true;
}

void HeadlessSession::stopLogging() {
  cycle_.stop();
  if (datalogger_->state() != Datalogger::State::Off && datalogger_->state() != Datalogger::State::Complete)
    datalogger_->stop();
}

void HeadlessSession::cycleTick() {
  if (interrupted) {
    stopLogging();
    QCoreApplication::exit(130);
    return;
  }
  const bool wasComplete = datalogger_->state() == Datalogger::State::Complete;
  if (tableStale_) refresh();
  datalogger_->tick();
  const auto& lastScan = datalogger_->lastScanTable();
  const bool scanned = lastScan.size() > 1 && !lastScan[1][4].empty();
  if (scanned && (datalogger_->LastScanTime() != lastScanSeen_ || datalogger_->lastScanText() != lastScanText_)) {
    lastScanSeen_ = datalogger_->LastScanTime();
    lastScanText_ = datalogger_->lastScanText();
    if (onScan) onScan();
  }
  if (!wasComplete && datalogger_->state() == Datalogger::State::Complete) {
    cycle_.stop();
    if (onComplete) onComplete();
  }
}

bool HeadlessSession::askYesNo(const std::string& text) {
  const bool yes = answer ? answer(text) : true;
  std::cerr << "vantrel-cli: " << terminalText(text) << (yes ? " (yes)\n" : " (no)\n");
  return yes;
}

void HeadlessSession::inform(const std::string& text) { std::cerr << "vantrel-cli: " << terminalText(text) << '\n'; }

void HeadlessSession::warn(const std::string& text) { std::cerr << "vantrel-cli: " << terminalText(text) << '\n'; }

std::optional<DataFolderChoice> HeadlessSession::chooseDataFolder() {
  DataFolderChoice choice;
  const auto slash = storeBase_.find_last_of('/');
  if (slash == std::string::npos) {
    choice.folder = "./";
    choice.name = storeBase_;
  } else {
    choice.folder = storeBase_.substr(0, slash + 1);
    choice.name = storeBase_.substr(slash + 1);
  }
  choice.comparisonFile = true;
  return choice;
}

}  // namespace vantrel::cli
