/*
 * Reads and writes a four-coefficient Correction as text, one number per line. Loading falls back
 * to the default Correction when the file cannot be read, has fewer than four lines, or any of its
 * first four lines fails to parse; lines after the fourth are ignored. Saving writes a, b, c and d
 * each followed by CRLF.
 */
#include "devices/modbus/setpoint_correction.h"

#include <charconv>
#include <vector>

#include "base/file_io.h"
#include "base/program_folder.h"
#include "devices/framework/value_text.h"

namespace vantrel::modbus {

namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  // A last line without a newline still counts, while a trailing newline adds no empty line; CR is
  // dropped wherever it appears.
  if (!line.empty()) out.push_back(line);
  return out;
}

std::string plainGeneral(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars gives the shortest text that reads back as the same double; if it fails, "0" is
  // written.
  return ec == std::errc() ? std::string(buf, end) : "0";
}

}  // namespace

std::optional<double> coefficientField(const std::string& text) { return parseUserFloat(text); }

std::string coefficientText(double value) { return formatGeneral(value); }

Correction loadCorrection(const std::string& fileName) {
  Correction defaults;
  const auto text = readWholeFile(readPath(fileName), kSettingFileLimit);
  if (!text) return defaults;
  const auto l = lines(*text);
  if (l.size() < 4) return defaults;
  std::optional<double> v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = parseUserFloat(l[i]);
    if (!v[i]) return defaults;
  }
  // The order a, b, c, d matches the order saveCorrection writes.
  return {*v[0], *v[1], *v[2], *v[3]};
}

bool saveCorrection(const std::string& fileName, const Correction& c, std::string* error) {
  std::string text;
  for (double v : {c.a, c.b, c.c, c.d}) text += plainGeneral(v) + "\r\n";
  return writeFileAtomically(writePath(fileName), text, error);
}

}  // namespace vantrel::modbus
