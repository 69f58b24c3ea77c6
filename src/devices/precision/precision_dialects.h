#pragma once
// The protocol of a precision thermometer, one class each: how a command is framed and logged,
// what is sent at Start, how a row is configured before its measurement, which command measures
// it, and what the measurement's reply holds. The thermometer keeps the cycle (rows, boxes,
// settling waits, the watchdog); its dialect says the words.
#include <string>
#include <string_view>
#include <vector>

#include "devices/precision/precision_thermometer.h"

namespace vantrel {

class PrecisionThermometer::Dialect {
 public:
  explicit Dialect(PrecisionThermometer& owner) : t_(owner) {}
  virtual ~Dialect() = default;

  // Bytes dropped from a reply besides the terminator: `other` is the other line-end byte.
  virtual std::string droppedBytes(char other) const = 0;
  // What goes on the wire for a command, and its comms-log line.
  virtual std::string bytes(const std::string& text) const = 0;
  virtual std::string logLine(const std::string& text) const = 0;

  // Start: rows rebuilt and boxes started; the first words of the model.
  virtual void start() = 0;
  // The reply while the identity was asked.
  virtual void identified() {}
  // A reply in one of the dialect's own steps (the RT-37's configuration queries and fetch).
  virtual void reply(std::string_view) {}
  // The row's box channel is selected (box is nullptr for a row without one): configure the
  // input and measure once it has settled.
  virtual void configure(int row, SwitchboxControl* box) = 0;
  virtual std::string measureCommand(const RowPlan& plan) const = 0;
  // The row measured next is known, before its measurement is scheduled.
  virtual void beforeNext(const RowPlan&) {}
  // The reply to the measurement of `row`.
  virtual void measured(int row, const RowPlan& plan, std::string_view reply) = 0;

  // Settings only this protocol has, listed after the thermometer's own.
  virtual std::vector<SettingDescriptor> settings() const { return {}; }
  // False for a name that is not one of them, or a value it refuses.
  virtual bool setSetting(const std::string&, const std::string&) { return false; }

 protected:
  PrecisionThermometer& t_;
};

}  // namespace vantrel
