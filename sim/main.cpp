// vantrel-sim: serves simulated instruments on pseudo-terminals.
//
//   vantrel-sim [--temp T] [--noise N] [--time-scale X] [--fault MODE] NAME@PATH[,key=value...] ...
//   vantrel-sim --list
//
// NAME is an instrument's catalogue name ("Dostmann 600"), PATH the symlink through which the
// program opens the pseudo-terminal. Per-instrument keys: fault, temp, noise, time-scale, vary,
// and whatever the profile understands; first-reply-delay=S holds the instrument's replies until S
// seconds after its first one (an instrument slow to start). vary=1 makes the instrument answer in
// the other forms its protocol allows (a status byte, a bare number, a sign, other spacing).
// Thermometers read the temperature of the first simulated
// bath or block when there is one. --time-scale X runs simulated processes (a bath heating to
// its set-point) X times faster than real time. Fault modes: none, silence, garbage, truncate, overlong, split, exception, badcrc.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "sim/core/pty_server.h"
#include "sim/core/sim_profile.h"
#include "sim/core/tcp_server.h"

using namespace vantrel::sim;

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) { g_stop = true; }

constexpr const char* kUsage =
    "usage: vantrel-sim [--temp T] [--noise N] [--time-scale X] [--fault MODE] NAME@PATH[,key=value...] ...\n"
    "       vantrel-sim --list | --help | --version\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

int help() {
  std::cout << kUsage
            << "Serves simulated instruments on pseudo-terminals; PATH becomes a link to each one's terminal.\n"
               "  --temp T        starting temperature (default 25)\n"
               "  --noise N       reading noise (default 0.002)\n"
               "  --time-scale X  simulated processes run X times faster than real time\n"
               "  --fault MODE    none, silence, garbage, truncate, overlong, split, exception or badcrc\n"
               "  --list          the simulated instruments\n"
               "Keys after NAME@PATH: fault, temp, noise, time-scale, first-reply-delay (seconds the first\n"
               "reply is held, as by an instrument slow to start), vary and the instrument's own.\n"
               "  vary=1          answer in the other forms the protocol allows: a status byte where\n"
               "                  the command is usually echoed, a bare number instead of \"channel,value\",\n"
               "                  signs, other spacing and padding: whatever the instrument's own\n"
               "                  protocol leaves open; one whose protocol fixes every byte (Modbus\n"
               "                  frames, the Jofra block, the F200 and F250) answers as before\n";
  return 0;
}

bool toDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  double temp = 25.0, noise = 0.002, timeScale = 1.0;
  Fault fault = Fault::None;
  std::vector<std::string> instruments;
  std::vector<Profile*> served;  // owned by the server
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](double& v) { return i + 1 < argc && toDouble(argv[++i], v); };
    if (a == "--help" || a == "-h") return help();
    if (a == "--version") {
      std::cout << "vantrel-sim " << VANTREL_VERSION << "\n";
      return 0;
    }
    if (a == "--list") {
      for (const auto& p : profiles())
        for (const auto& n : p.names) std::cout << n << "\t" << p.summary << "\n";
      return 0;
    } else if (a == "--temp") {
      if (!value(temp)) return usage();
    } else if (a == "--noise") {
      if (!value(noise)) return usage();
    } else if (a == "--time-scale") {
      if (!value(timeScale) || timeScale <= 0) return usage();
    } else if (a == "--fault") {
      if (i + 1 >= argc || !parseFault(argv[++i], fault)) return usage();
    } else if (a.starts_with("--")) {
      return usage();
    } else {
      instruments.push_back(a);
    }
  }
  if (instruments.empty()) return usage();

  PtyServer server;
  TcpServer tcp;
  for (const std::string& instrument : instruments) {
    const auto at = instrument.find('@');
    if (at == std::string::npos) return usage();
    const std::string name = instrument.substr(0, at);
    std::string rest = instrument.substr(at + 1);
    Options options;
    const auto comma = rest.find(',');
    const std::string path = rest.substr(0, comma);
    if (comma != std::string::npos) {
      std::string opts = rest.substr(comma + 1);
      std::size_t pos = 0;
      while (pos <= opts.size()) {
        auto next = opts.find(',', pos);
        std::string kv = opts.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        auto eq = kv.find('=');
        if (eq != std::string::npos) options[kv.substr(0, eq)] = kv.substr(eq + 1);
        if (next == std::string::npos) break;
        pos = next + 1;
      }
    }
    auto profile = makeProfile(name, options);
    if (!profile) {
      std::cerr << "vantrel-sim: no simulated instrument named \"" << name << "\" (see --list)\n";
      return 1;
    }
    // Each instrument its own noise, as real ones would have.
    profile->env.rng.seed(12345u + static_cast<unsigned>(server.size()));
    profile->env.temperature = temp;
    profile->env.noise = noise;
    profile->env.timeScale = timeScale;
    double v;
    if (options.count("temp") && toDouble(options["temp"], v)) profile->env.temperature = v;
    if (options.count("noise") && toDouble(options["noise"], v)) profile->env.noise = v;
    if (options.count("time-scale") && toDouble(options["time-scale"], v) && v > 0) profile->env.timeScale = v;
    Fault f = fault;
    if (options.count("fault") && !parseFault(options["fault"], f)) return usage();
    // Seconds of wall-clock time (not scaled): the instrument's own start-up, not the process.
    double firstReplyDelay = 0;
    if (options.count("first-reply-delay") &&
        (!toDouble(options["first-reply-delay"], firstReplyDelay) || !(firstReplyDelay >= 0 && firstReplyDelay <= 3600)))
      return usage();
    const auto firstReplyDelayMs = static_cast<std::int64_t>(firstReplyDelay * 1000);
    std::string error;
    Profile* raw = profile.get();
    if (path.rfind("tcp:", 0) == 0) {
      double port = -1;
      if (!toDouble(path.substr(4), port) || port < 0 || port > 65535 || port != static_cast<int>(port)) return usage();
      const int t = tcp.add(std::move(profile), static_cast<int>(port), f, error);
      if (t < 0) {
        std::cerr << "vantrel-sim: " << error << "\n";
        return 1;
      }
      tcp.setFirstReplyDelay(t, firstReplyDelayMs);
      std::cout << name << " on 127.0.0.1:" << tcp.port(t) << ", fault " << faultName(f) << std::endl;
      served.push_back(raw);
      continue;
    }
    const int index = server.add(std::move(profile), path, f, error);
    if (index < 0) {
      std::cerr << "vantrel-sim: " << error << "\n";
      return 1;
    }
    server.setFirstReplyDelay(index, firstReplyDelayMs);
    std::cout << name << " on " << path << " (" << server.slavePath(index) << "), fault " << faultName(f)
              << std::endl;
    served.push_back(raw);
  }
  // Thermometers sit in the first simulated bath or block, so a calibration run sees its
  // reference and units under test follow the set-point.
  for (Profile* source : served) {
    if (!source->sourceTemperature()) continue;
    for (Profile* other : served)
      if (other != source && !other->sourceTemperature()) other->env.medium = [source] { return *source->sourceTemperature(); };
    break;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (tcp.size() == 0) server.run(g_stop);
  while (!g_stop.load()) {
    server.runOnce(5);
    tcp.runOnce(5);
  }
  return 0;
}
