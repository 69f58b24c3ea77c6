#pragma once
// One device window as the datalogger's channel-table rebuild sees it. The Qt window and the
// headless command both hand the datalogger a list of these (see engine_channel_source.h for the
// adapter over a DeviceEngine).
#include <string>
#include <vector>

#include "devices/framework/channel_row.h"

namespace vantrel {

class ChannelSource {
 public:
  virtual ~ChannelSource() = default;
  // Device number (1-based, assigned once when the window was created).
  virtual int deviceNumber() const = 0;
  // Window class, e.g. "THart7012Window"; kinds outside the kinds table contribute no rows.
  virtual std::string kind() const = 0;
  // The channel grid without its heading row: index 0 is grid row 1.
  virtual const std::vector<ChannelRow>& rows() const = 0;
  // Text of the port panel (the serial port name).
  virtual std::string portCaption() const = 0;
  // The device as the user knows it (its window caption, e.g. "Dostmann 600 on COM1"); "" lets
  // the datalogger name it by number and port.
  virtual std::string caption() const { return {}; }
  // Active-channel indicator as the window shows it: the grid row being read now as an integer
  // text (activeChannel() + 1), or "" / any non-integer text when none.
  virtual std::string activeIndicator() const = 0;
  // Whether the device's Start has been pressed. A device not started yet offers the rows its
  // Start would tick (so the table lists them before Start) and is never called silent.
  virtual bool started() const { return true; }
  // Set-point providers only: the set-point field and the operation of its "Send" button.
  virtual std::string setpointField() const { return {}; }
  virtual void handOverSetpoint(const std::string& text) {}
};

}  // namespace vantrel
