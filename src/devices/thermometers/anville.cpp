#include "devices/thermometers/anville.h"

#include <algorithm>

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

constexpr std::size_t kMaxValueChars = 10;

InstrumentInfo anvilleInfo(const AnvilleModel& model) {
  InstrumentInfo info;
  info.title = model.catalogueName;
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 9600;
  info.serial.dataBits = model.x5Framing ? 8 : 7;
  info.serial.parity = model.x5Framing ? Parity::None : Parity::Odd;
  info.serial.stopBits = 1;
  info.serial.clearFlowControl = false;
  info.timerMs = 100;
  // A silent logger must not leave its last readings on show as if they were current.
  info.watchdogMs = Anville::kReplyTimeoutMs;
  info.toggles = true;
  info.tickColumn = 5;
  info.shiftOnPublish = false;  // one history point per line
  info.framing.terminator = '\r';
  // A line feed after the carriage return would otherwise start the next line and hide its "/A".
  info.framing.dropped = std::string("\0\n", 2);
  info.framing.cut = 1;
  return info;
}

bool isSeparator(char c) { return c == '\0' || c == ' ' || c == 'A' || c == 'K'; }

std::string fieldValue(std::string_view field) {
  if (field.find('*') != std::string_view::npos) return kInvalidReading;  // open channel
  std::string_view text = field;
  if (text.size() > kMaxValueChars) {
    // Shortening may only drop decimals; cutting into the integer part would change the number.
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot >= kMaxValueChars) return kInvalidReading;
    text = text.substr(0, kMaxValueChars);
  }
  if (!parseInstrumentFloat(text)) return kInvalidReading;
  return toUserDecimal(text);
}

}  // namespace

const std::vector<AnvilleModel>& anvilleModels() {
  static const std::vector<AnvilleModel> models{
      {.catalogueName = "Anville 410", .x5Framing = false, .channels = 8},
      {.catalogueName = "Anville 415", .x5Framing = true, .channels = 8},
      {.catalogueName = "Anville 420", .x5Framing = false, .channels = 16},
      {.catalogueName = "Anville 425", .x5Framing = true, .channels = 16},
  };
  return models;
}

const AnvilleModel& anvilleModel(std::string_view catalogueName) {
  const auto& models = anvilleModels();
  for (const auto& m : models)
    if (catalogueName == m.catalogueName) return m;
  return models[1];
}

std::string anvillePollCommand(int channels) { return "/0C1A" + std::to_string(channels); }

std::optional<std::vector<std::string>> parseAnvilleLine(std::string_view line, int rows) {
  if (!line.starts_with("/A")) return std::nullopt;
  std::vector<std::string> values;
  // The text before the first separator is field 0, which carries no channel; the text after
  // the last separator is unfinished and carries none either.
  int field = 0;
  std::size_t start = 1;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (!isSeparator(line[i])) continue;
    if (field >= 1 && field <= rows) values.push_back(fieldValue(line.substr(start, i - start)));
    ++field;
    start = i + 1;
  }
  return values;
}

Anville::Anville(const AnvilleModel& model) : Instrument(anvilleInfo(model)), model_(model) {}

void Anville::attached() {
  std::vector<std::string> names;
  for (int c = 1; c <= model_.channels; ++c) names.push_back("Channel " + std::to_string(c));
  engine().setRows(names);
}

void Anville::begin() {
  awaitingReply_ = false;
  engine().setTitleSuffix(" - Interface");
  engine().after(kFirstPollDelayMs, [this] { poll(); });
}

void Anville::poll() {
  const std::string command = anvillePollCommand(model_.channels);
  engine().log(command);
  awaitingReply_ = true;
  engine().send(command + "\r\n");
}

void Anville::onReply(std::string_view reply) {
  engine().logReply(reply);
  engine().showReply(std::string(reply));
  const auto values = parseAnvilleLine(reply, model_.channels);
  if (values && !values->empty()) {
    for (std::size_t r = 0; r < values->size(); ++r) engine().publish(static_cast<int>(r), (*values)[r], "");
    engine().shiftHistory();
  }
  engine().clearBuffer();
  // One poll per answered poll: a stray extra line must not start a second exchange alongside.
  if (awaitingReply_) {
    awaitingReply_ = false;
    engine().after(kPollDelayMs, [this] { poll(); });
  }
}

void Anville::onWatchdog() {
  for (int r = 0; r < model_.channels; ++r) engine().publish(r, kInvalidReading, "");
  engine().shiftHistory();
  poll();
}

}  // namespace vantrel
