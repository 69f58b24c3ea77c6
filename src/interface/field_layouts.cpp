/*
 * Turns a device's settings map into the fixed flag, integer and text slots of an interface record
 * and back, using a layout per registered instrument. Settings with no slot go to a side file made
 * of "[port]" lines followed by "name=value" lines. On save, storeSettings fills the record,
 * sideSettingsOf picks the side settings and encodeSideSettings writes them. On load,
 * restoreSettings, decodeSideSettings and restoreSideSettings pass over bad values and report each
 * one as a problem rather than failing the whole load.
 */
#include "interface/field_layouts.h"

#include <algorithm>
#include <charconv>

#include "devices/framework/instrument_entry.h"
#include "devices/framework/setting_table.h"

namespace vantrel {

namespace {

using E = FieldEncoding;
using Choices = std::vector<std::string>;

bool isFlagField(E e) { return e == E::Flag || e == E::FlagChoice || e == E::FlagGroup; }

// Returns -1 for a value not among the choices. ListIndex stores that -1 as it is, and Radio turns
// it into 0.
int indexOf(const Choices& choices, const std::string& value) {
  auto it = std::find(choices.begin(), choices.end(), value);
  return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

// Text that does not start with a number gives 0. from_chars stops at the first non-digit, so
// "12abc" gives 12.
std::int32_t parseInt(const std::string& s) {
  std::int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() ? v : 0;
}

std::string outOfRange(const FieldSpec& f, long long stored) {
  return f.setting + ": stored value " + std::to_string(stored) + " is out of range";
}

// A side value is one line of a text file and, like a record's text, at most 255 characters.
bool fitsOneLine(std::string_view v) {
  // A control character, newline included, would break the line format, so a value holding one is
  // not written.
  if (v.size() > 255) return false;
  return std::none_of(v.begin(), v.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// Names from a damaged file may hold any byte: keep messages short and printable.
std::string shown(std::string_view text) {
  // Cuts to 64 characters, adds "..." when longer, and turns control bytes into "?".
  std::string out(text.substr(0, 64));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text.size() > 64 ? out + "..." : out;
}

// A setting's name may hold "=" ("Add = FF"), which would end the name on its line: it is written
// "%3D", and "%" itself "%25". Values need nothing, as everything after the first "=" is the value.
std::string escapedName(std::string_view name) {
  std::string out;
  // "Add = FF" becomes "Add %3D FF" and "50%" becomes "50%25".
  for (char c : name) out += c == '%' ? std::string("%25") : c == '=' ? std::string("%3D") : std::string(1, c);
  return out;
}

std::string unescapedName(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" followed by anything other than "3D" or "25" is kept as it is.
    if (text[i] == '%' && text.substr(i, 3) == "%3D") out += '=', i += 2;
    else if (text[i] == '%' && text.substr(i, 3) == "%25") out += '%', i += 2;
    else out += text[i];
  }
  return out;
}

}  // namespace

const std::vector<DeviceLayout>& deviceLayouts() {
  // Built on first use from the registered instruments. An instrument with neither fields nor side
  // settings gets no layout, and each layout names exactly one device.
  static TableFromEntries<std::vector<DeviceLayout>> table([] {
    std::vector<DeviceLayout> layouts;
    for (const InstrumentEntry* entry : registeredInstruments())
      if (!entry->fields.empty() || !entry->side.empty()) layouts.push_back({{entry->name}, entry->fields, entry->side});
    return layouts;
  });
  return table.get();
}

const DeviceLayout* findDeviceLayout(std::string_view name) {
  for (const auto& l : deviceLayouts())
    for (const auto& d : l.devices)
      if (d == name) return &l;
  return nullptr;
}

void storeSettings(const DeviceLayout& layout, const SettingsMap& settings, InterfaceRecord& r) {
  for (const FieldSpec& f : layout.fields) {
    auto it = settings.find(f.setting);
    // A setting missing from the map leaves its record slot as it was.
    if (it == settings.end()) continue;
    const std::string& v = it->second;
    // Single-slot encodings use the first place; FlagGroup walks all of its places.
    const int slot = f.places.front();
    switch (f.encoding) {
      case E::Flag: r.flags[slot] = parseOnOff(v).value_or(false) ? 1 : 0; break;
      // Only the second choice stores 1; every other text, unknown ones included, stores 0.
      case E::FlagChoice: r.flags[slot] = v == f.choices[1] ? 1 : 0; break;
      case E::FlagGroup: {
        int chosen = indexOf(f.choices, v);
        // One flag per choice. With choices {"Low","Mid","High"} at places {4,5,6}, "Mid" sets
        // flags 4/5/6 to 0/1/0. An unknown value clears all three.
        for (std::size_t i = 0; i < f.places.size(); ++i) r.flags[f.places[i]] = static_cast<int>(i) == chosen ? 1 : 0;
        break;
      }
      case E::Text: r.texts[slot] = v; break;
      case E::ListIndex: r.integers[slot] = indexOf(f.choices, v); break;
      // Radio is 1-based: the first choice stores 1 and an unknown value stores 0.
      case E::Radio: r.integers[slot] = indexOf(f.choices, v) + 1; break;
      case E::Number:
      case E::NumberOrEmpty: r.integers[slot] = parseInt(v); break;
    }
  }
}

SettingsMap restoreSettings(const DeviceLayout& layout, const InterfaceRecord& r,
                            std::vector<std::string>* problems) {
  SettingsMap out;
  auto problem = [problems](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  for (const FieldSpec& f : layout.fields) {
    const int slot = f.places.front();
    if (isFlagField(f.encoding)) {
      bool bad = false;
      for (int s : f.places)
        if (r.flags[s] > 1) {
          problem(outOfRange(f, r.flags[s]));
          bad = true;
          break;
        }
      if (bad) continue;
    }
    switch (f.encoding) {
      case E::Flag: out[f.setting] = r.flags[slot] ? "TRUE" : "FALSE"; break;
      // The check above has limited this flag, so it indexes the two choices directly.
      case E::FlagChoice: out[f.setting] = f.choices[r.flags[slot]]; break;
      case E::FlagGroup: {
        int chosen = -1, count = 0;
        for (std::size_t i = 0; i < f.places.size(); ++i)
          if (r.flags[f.places[i]]) chosen = static_cast<int>(i), ++count;
        // With several choices set, the setting is left out of the map and the window keeps its
        // own value.
        if (count > 1) {
          problem(f.setting + ": more than one choice is stored");
          break;
        }
        out[f.setting] = chosen < 0 ? "" : f.choices[chosen];
        break;
      }
      case E::Text: out[f.setting] = r.texts[slot]; break;
      case E::ListIndex: {
        std::int32_t v = r.integers[slot];
        // -1, which storeSettings writes for an unknown value, is accepted and reads back as
        // empty.
        if (v < -1 || v >= static_cast<std::int32_t>(f.choices.size())) problem(outOfRange(f, v));
        else out[f.setting] = v < 0 ? "" : f.choices[v];
        break;
      }
      case E::Radio: {
        std::int32_t v = r.integers[slot];
        // 0 reads as empty, and 1..size map to choices[v-1].
        if (v < 0 || v > static_cast<std::int32_t>(f.choices.size())) problem(outOfRange(f, v));
        else out[f.setting] = v == 0 ? "" : f.choices[v - 1];
        break;
      }
      case E::Number: out[f.setting] = std::to_string(r.integers[slot]); break;
      case E::NumberOrEmpty:
        // 0 reads as empty, which matches an empty text that parseInt saved as 0.
        out[f.setting] = r.integers[slot] == 0 ? "" : std::to_string(r.integers[slot]);
        break;
    }
  }
  return out;
}

// For example, "rig.int" gives "rig.int.settings".
std::string sideSettingsPath(const std::string& interfacePath) { return interfacePath + ".settings"; }

SettingsMap sideSettingsOf(const DeviceLayout& layout, const SettingsMap& settings) {
  SettingsMap out;
  for (const SideSetting& s : layout.side)
    if (auto it = settings.find(s.setting); it != settings.end() && fitsOneLine(it->second))
      out[s.setting] = it->second;
  return out;
}

std::string encodeSideSettings(const SideSettingsByPort& byPort) {
  std::string out;
  for (const auto& [port, settings] : byPort) {
    // A port name that does not fit one line is skipped along with all of its settings.
    if (!fitsOneLine(port)) continue;
    out += "[" + port + "]\r\n";
    for (const auto& [name, value] : settings)
      if (fitsOneLine(name) && fitsOneLine(value)) out += escapedName(name) + "=" + value + "\r\n";
  }
  return out;
}

SideSettingsByPort decodeSideSettings(std::string_view bytes, std::vector<std::string>* problems) {
  SideSettingsByPort out;
  auto problem = [problems](std::string text) {
    if (problems) problems->push_back(std::move(text));
  };
  std::size_t lineNumber = 0;
  while (!bytes.empty()) {
    // Lines end at "\n", and a trailing "\r" is removed below, so both CRLF and LF files read.
    // Empty lines still count toward lineNumber.
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(lineNumber) + " (" + shown(line) + ")";
    // Each "[...]" line starts a new entry, so a repeated port name becomes a second entry.
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      out.emplace_back(std::string(line.substr(1, line.size() - 2)), SettingsMap{});
      continue;
    }
    const std::size_t eq = line.find('=');
    // A line with no "=" or with an empty name is reported and skipped.
    if (eq == std::string_view::npos || eq == 0) {
      problem(where + " is not a setting");
      continue;
    }
    // A setting that appears before any "[port]" line has no section to go in.
    if (out.empty()) {
      problem(where + " names no port");
      continue;
    }
    // The name runs up to the first "=", and the value is the rest, which may itself hold "=". A
    // repeated name within a section keeps its last value.
    out.back().second[unescapedName(line.substr(0, eq))] = std::string(line.substr(eq + 1));
  }
  return out;
}

SettingsMap restoreSideSettings(const DeviceLayout& layout, const SettingsMap& stored,
                                std::vector<std::string>* problems) {
  SettingsMap out;
  for (const SideSetting& s : layout.side) {
    auto it = stored.find(s.setting);
    if (it == stored.end()) continue;
    const std::string& v = it->second;
    // A value is accepted only if it fits one line and, when the side setting lists choices, is
    // one of them.
    const bool ok = fitsOneLine(v) && (s.choices.empty() || indexOf(s.choices, v) >= 0);
    if (ok) out[s.setting] = v;
    else if (problems) problems->push_back(s.setting + ": stored value \"" + shown(v) + "\" is not accepted");
  }
  return out;
}

}  // namespace vantrel
