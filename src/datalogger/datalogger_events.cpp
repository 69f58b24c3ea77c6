// The datalogger's side of the event log: what it logs when a point ends, when a chosen row
// leaves the table, and what happens when the log itself cannot be written.
#include "base/text_tables.h"
#include "datalogger/datalogger.h"

namespace vantrel {

void Datalogger::logEvent(EventKind kind, std::string text) {
  const std::string path = storeFileBase_.empty() ? std::string() : EventsFileName(storeFileBase_);
  RunEvent event{clock_.now(), kind, std::move(text)};
  const std::optional<std::string> error = events_.add(event, path, files_);
  if (RaisesAlarm(kind)) host_.alarm(event);
  if (!error) {
    eventsErrorShown_ = false;
    return;
  }
  if (eventsErrorShown_) return;
  // Said once (shown, not written: the file is what fails), and again only after it has worked.
  eventsErrorShown_ = true;
  RunEvent failure{event.when, EventKind::WriteError,
                   "The event log " + path + " cannot be written: " + *error +
                       ". Its lines are kept and written as soon as it can be written again."};
  events_.add(failure, {}, files_);
  host_.alarm(failure);
}

std::string Datalogger::pointEventText(int index) const {
  const auto i = static_cast<std::size_t>(index);
  std::string text = "Point " + std::to_string(index + 1) + " of " + std::to_string(setpointList_.size());
  if (i < setpointList_.size()) text += " (set-point " + setpointList_[i] + ")";
  return text;
}

// One line for a point recorded as a result; a skipped point says why, in the words the listings
// use, and names the channels when only some of them were spoiled.
void Datalogger::logPointEnd(int leftIndex, bool leftEarly) {
  const std::string point = pointEventText(leftIndex);
  std::vector<std::string> spoiled;
  for (const ChannelRecord& rec : records_)
    if (rec.readingStatus[0] == kStatusSkipped) spoiled.push_back(rec.channelLabel);
  if (spoiled.empty()) {
    logEvent(EventKind::Point, point + " left: recorded");
    return;
  }
  const std::string reason = leftEarly ? kSkipLeftText : kSkipSilentText;
  if (spoiled.size() == records_.size()) {
    logEvent(EventKind::Skip, point + " skipped: " + reason);
    return;
  }
  std::string names;
  for (const std::string& label : spoiled) names += (names.empty() ? "" : ", ") + label;
  logEvent(EventKind::Skip, point + " skipped for " + names + ": " + reason + "; the other channels are recorded");
}

void Datalogger::logLostRows(int referenceRowBefore, int setpointRowBefore) {
  if ((state_ != State::Running && state_ != State::Paused) || !testMode_) return;
  const auto change = [this](int before, int now, const char* name) {
    if (before > 0 && now == 0)
      logEvent(EventKind::Lost, std::string("The ") + name + " row left the channel table");
    else if (before == 0 && now > 0)
      logEvent(EventKind::Back, std::string("The ") + name + " row is back in the channel table");
  };
  change(referenceRowBefore, referenceRow_, "reference");
  if (!settings_.setTemperatureManually) change(setpointRowBefore, setpointRow_, "set-point");
}

}  // namespace vantrel
