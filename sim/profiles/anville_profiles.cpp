// Anville 410, 415, 420 and 425 dataloggers: "/0C1A8" or "/0C1A16" followed by CR LF is answered
// 150 ms later by "/A" and one field per channel, each followed by a space, then CR.
// Options: "open=3,7" reports those channels (1-based) open ("+OPEN*"); "channels=N" overrides
// the channel count taken from the command. With vary=1 positive values carry no sign.
#include <cstdlib>
#include <set>
#include <sstream>

#include "sim/profiles/families.h"

namespace vantrel::sim {

namespace {

class Anville final : public LineProfile {
 public:
  explicit Anville(const Options& options) : LineProfile('\n') {
    if (auto it = options.find("open"); it != options.end()) {
      std::stringstream list(it->second);
      std::string item;
      while (std::getline(list, item, ',')) open_.insert(std::atoi(item.c_str()));
    }
    if (auto it = options.find("channels"); it != options.end()) channels_ = std::atoi(it->second.c_str());
  }

  void onCommand(const std::string& command, Output& out) override {
    if (!command.starts_with("/0C1A")) return;
    const int channels = channels_ > 0 ? channels_ : std::atoi(command.c_str() + 5);
    std::string line = "/A";
    for (int c = 1; c <= channels && c <= 32; ++c) {
      if (open_.count(c)) line += "+OPEN*";
      else {
        const double v = env.reading(c - 1);
        line += (v >= 0 && !vary ? "+" : "") + fixed(v, 3);
      }
      line += ' ';
    }
    out.write(line + "\r", 150);
  }

 private:
  std::set<int> open_;
  int channels_ = 0;
};

}  // namespace

std::vector<ProfileInfo> anvilleProfiles() {
  return {{{"Anville 410", "Anville 415", "Anville 420", "Anville 425"},
           "/0C1An -> /A+25.001 +25.011 ... CR (options open=3,7 channels=N)",
           [](const std::string&, const Options& o) { return std::make_unique<Anville>(o); }}};
}

}  // namespace vantrel::sim
