#pragma once
// The on-screen communications log. It is emptied completely (not trimmed) when a line is
// added while it already holds more than 50 lines.
#include <string>
#include <vector>

namespace vantrel {

class CommsLog {
 public:
  static constexpr std::size_t kClearAbove = 50;

  // Returns true when the log was cleared before the line was added.
  bool add(std::string line) {
    bool cleared = false;
    if (lines_.size() > kClearAbove) {
      lines_.clear();
      cleared = true;
    }
    lines_.push_back(std::move(line));
    return cleared;
  }
  void clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vantrel
