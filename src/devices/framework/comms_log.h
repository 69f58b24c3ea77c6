#pragma once
// The on-screen communications log. It is emptied completely (not trimmed) when a line is
// added while it already holds more than 50 lines.
#include <cstdint>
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
    ++added_;
    return cleared;
  }
  void clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines added since the log was made, clearing or not: a view that shows the log now and then
  // tells from it which lines are new.
  std::uint64_t added() const { return added_; }

 private:
  std::vector<std::string> lines_;
  std::uint64_t added_ = 0;
};

}  // namespace vantrel
