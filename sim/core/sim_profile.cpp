/*
 * Turns fault names to and from the `Fault` enum, produces noisy channel readings from the
 * simulated environment, splits incoming bytes into commands, and bends replies according to the
 * active fault before they reach the wire. `LineProfile::onInput` keeps a partial command between
 * calls and hands each complete one to the subclass's `onCommand`. That subclass writes its
 * replies to a `FaultyOutput`, which first applies any first-reply hold and then the fault mode,
 * and passes the result on to the real output. The formatting helpers at the end build the text
 * and byte forms of values for profiles.
 */
#include "sim/core/sim_profile.h"

#include <algorithm>
#include <chrono>

#include "devices/modbus/modbus_crc.h"

#include <cstdio>
#include <cstring>

namespace vantrel::sim {

// Searches the name table in order; when nothing matches, `fault` is left untouched and false is
// returned, which `main` treats as a usage error.
bool parseFault(std::string_view name, Fault& fault) {
  static const std::pair<const char*, Fault> kNames[] = {
      {"none", Fault::None},         {"silence", Fault::Silence},   {"garbage", Fault::Garbage},
      {"truncate", Fault::Truncate}, {"overlong", Fault::Overlong}, {"split", Fault::Split},
      {"exception", Fault::Exception}, {"badcrc", Fault::BadCrc}};
  for (const auto& [n, f] : kNames)
    if (name == n) {
      fault = f;
      return true;
    }
  return false;
}

const char* faultName(Fault fault) {
  switch (fault) {
    case Fault::None: return "none";
    case Fault::Silence: return "silence";
    case Fault::Garbage: return "garbage";
    case Fault::Truncate: return "truncate";
    case Fault::Overlong: return "overlong";
    case Fault::Split: return "split";
    case Fault::Exception: return "exception";
    case Fault::BadCrc: return "badcrc";
  }
  // Reached only for a value outside the listed enumerators.
  return "none";
}

double Environment::reading(int channel) {
  std::normal_distribution<double> n(0.0, noise);
  // The medium's temperature, when set, replaces `temperature`; for example, at 25.0 with channel
  // 2 and no noise the reading is 25.02.
  return (medium ? medium() : temperature) + 0.01 * channel + (noise > 0 ? n(rng) : 0.0);
}

// Bytes may arrive split anywhere, so `pending_` carries an unfinished command from one call to
// the next.
void LineProfile::onInput(std::string_view bytes, Output& out) {
  for (char c : bytes) {
    if (c == terminator_) {
      std::string cmd;
      // Swapping empties `pending_` before `onCommand` runs; a bare terminator yields an empty
      // command.
      cmd.swap(pending_);
      if (!cmd.empty() && cmd.back() == '\r') cmd.pop_back();
      onCommand(cmd, out);
    } else if (pending_.size() < 4096) {
      pending_ += c;
    }
  }
}

void FaultyOutput::write(std::string bytes, std::int64_t delayMs) {
  // The first write fixes `holdUntilMs_`, and later writes are delayed until at least that moment;
  // for example, with a 2000 ms hold and a first write at 10000, a write at 11500 with delay 150
  // leaves after 500.
  if (firstReplyDelayMs_ > 0) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now().time_since_epoch())
                                 .count();
    if (holdUntilMs_ < 0) holdUntilMs_ = now + firstReplyDelayMs_;
    delayMs = std::max(delayMs, holdUntilMs_ - now);
  }
  switch (fault_) {
    case Fault::None:
      wire_.write(std::move(bytes), delayMs);
      return;
    case Fault::Silence:
      return;
    case Fault::Garbage: {
      std::uniform_int_distribution<int> byte(0, 255);
      for (char& c : bytes) c = static_cast<char>(byte(rng_));
      wire_.write(std::move(bytes), delayMs);
      return;
    }
    case Fault::Truncate:
      wire_.write(bytes.substr(0, bytes.size() / 2), delayMs);
      return;
    case Fault::Overlong:
      wire_.write(std::string(300, 'X') + bytes, delayMs);
      return;
    case Fault::Split:
      // Sends one byte per write, 3 ms apart, so a 4-byte reply with delay 80 leaves at 80, 83, 86
      // and 89.
      for (std::size_t i = 0; i < bytes.size(); ++i)
        wire_.write(bytes.substr(i, 1), delayMs + static_cast<std::int64_t>(i) * 3);
      return;
    case Fault::Exception:
      // Replies shorter than two bytes pass through unchanged; longer ones are replaced by
      // address, function | 0x80 and code 4, with a CRC appended.
      if (bytes.size() >= 2) {
        const char reply[3] = {bytes[0], static_cast<char>(bytes[1] | 0x80), 4};
        bytes = modbus::withCrc(std::string(reply, 3));
      }
      wire_.write(std::move(bytes), delayMs);
      return;
    case Fault::BadCrc:
      // XOR with a nonzero mask guarantees the last byte differs from the one sent.
      if (!bytes.empty()) bytes.back() = static_cast<char>(bytes.back() ^ 0x5A);
      wire_.write(std::move(bytes), delayMs);
      return;
  }
}

std::string fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string floatBytesLE(float value) {
  unsigned char b[4];
  std::memcpy(b, &value, 4);  // the host is little-endian
  return std::string(reinterpret_cast<char*>(b), 4);
}

std::string floatBytesBE(float value) {
  std::string s = floatBytesLE(value);
  // Reverses the four bytes to give the big-endian order.
  return std::string(s.rbegin(), s.rend());
}

}  // namespace vantrel::sim
