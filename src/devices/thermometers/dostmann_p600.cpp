#include "devices/thermometers/dostmann_p600.h"

#include "devices/framework/channel_row.h"
#include "devices/framework/device_engine.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

const char kPoll[] = "\xFC";

InstrumentInfo p600Info(const P600Model& model) {
  InstrumentInfo info;
  info.title = model.title;
  info.pageCaptionPrefix = model.pageCaptionPrefix;
  info.cycle = CycleKind::Block;
  info.serial.baudRate = 2400;
  info.serial.stopBits = 2;
  info.timerMs = 500;
  // The instrument has no watchdog of its own; a silent one must not keep its last value on
  // show, so after 10 s without a reply the rows read "-1000" and the poll is sent again.
  info.watchdogMs = DostmannP600::kReplyTimeoutMs;
  info.shiftOnPublish = false;  // one history point per line, not per channel
  info.framing.terminator = '\n';
  info.framing.cut = 1;
  return info;
}

std::string channelText(std::string_view field) {
  std::string cleaned;
  for (char c : field)
    if (c != ' ') cleaned += c;
  if (!parseInstrumentFloat(cleaned)) return kInvalidReading;
  return toUserDecimal(cleaned);
}

}  // namespace

P600Values parseP600Line(std::string_view line) {
  P600Values v{kInvalidReading, kInvalidReading};
  if (line.size() >= 7) v.channel1 = channelText(line.substr(0, 7));
  if (line.size() >= 8) v.channel2 = channelText(line.substr(line.size() - 8, 7));
  return v;
}

const P600Model& p600Model() {
  static const P600Model m{"Dostmann 600", "TDostmann600Window", "DOSTMANN P600", "DOSTMANN P600"};
  return m;
}

const P600Model& rt40Model() {
  static const P600Model m{"Brenlow RT -40", "TRT40Window", "Brenlow RT 40", "Brenlow - RT 40"};
  return m;
}

DostmannP600::DostmannP600(const P600Model& model) : Instrument(p600Info(model)) {}

void DostmannP600::attached() { engine().setRows({"Chan 1", "Chan 2"}); }

void DostmannP600::begin() { poll(); }

void DostmannP600::poll() { engine().send(std::string_view(kPoll, 1)); }

void DostmannP600::onReply(std::string_view reply) {
  const P600Values v = parseP600Line(reply);
  engine().publish(0, v.channel1, "");
  engine().publish(1, v.channel2, "");
  engine().shiftHistory();
  engine().logReply(reply);
  poll();
}

void DostmannP600::onWatchdog() {
  engine().publish(0, kInvalidReading, "");
  engine().publish(1, kInvalidReading, "");
  engine().shiftHistory();
  poll();
}

void DostmannP600::onClose() { engine().send(std::string(5, '\0')); }

}  // namespace vantrel
