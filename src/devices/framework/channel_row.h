#pragma once
// One row of a device window's channel grid.
#include <string>

namespace vantrel {

inline constexpr const char* kInvalidReading = "-1000";

// The marks instruments publish in place of a reading, whatever format they print them in
// ("-1000", "-1000.00", the bridges' "-1001", "-1002" and "-5000").
inline bool isInvalidReadingMark(double value) {
  return value == -1000.0 || value == -1001.0 || value == -1002.0 || value == -5000.0;
}

struct ChannelRow {
  std::string name;     // column 0
  std::string value;    // column 1, user's decimal separator
  std::string units;    // column 2
  std::string time;     // column 3, user's long time format
  std::string date;     // column 4, user's short date format
  std::string enabled = "FALSE";  // column 5: "TRUE" / "FALSE", what the datalogger reads

  bool isEnabled() const { return enabled == "TRUE"; }
  void clearReading() { value.clear(); units.clear(); time.clear(); date.clear(); }
};

}  // namespace vantrel
