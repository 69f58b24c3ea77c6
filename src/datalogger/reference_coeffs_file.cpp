#include "datalogger/reference_coeffs_file.h"

#include <charconv>
#include <filesystem>
#include <initializer_list>

#include "base/program_folder.h"
#include "base/text_tables.h"
#include "base/file_io.h"
#include "devices/framework/value_text.h"

namespace vantrel {

namespace {

constexpr int kInvalidCoefficientA = 19;  // ... D = 22
constexpr int kCoefficientFileMissing = 23;
// Bigger than any coefficient file a user keeps: a larger file is not one.
constexpr std::size_t kReadLimit = 64 * 1024;

// A field is one line of the file: a line end typed or pasted into it would shift every line
// after it.
std::string oneLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// Trims spaces and tabs, then requires the whole rest to be an int. "  9 " gives 9, while "9x", ""
// and "+9" give nothing, because from_chars takes no leading '+'.
std::optional<int> integerLine(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

struct FieldCheck {
  const std::string* text;
  int message;
};

// The returned pointers point into `p`, so the list must not outlive it. In the ITS-90 case,
// belowA and belowB report D's message, wAl reports A's and rwtp reports B's.
std::vector<FieldCheck> fieldsToCheck(const ReferenceStandard& p) {
  const int a = kInvalidCoefficientA, b = a + 1, c = a + 2, d = a + 3;
  switch (p.option) {
    case ReferenceOption::Thermocouple:
      return {{&p.thermocoupleCoeffs[0], a}, {&p.thermocoupleCoeffs[1], b}, {&p.thermocoupleCoeffs[2], c}};
    case ReferenceOption::CurveFit:
      return {{&p.curveFitCoeffs[0], a}, {&p.curveFitCoeffs[1], b}, {&p.curveFitCoeffs[2], c},
              {&p.curveFitCoeffs[3], d}};
    case ReferenceOption::Its90: {
      const Its90Fields& f = p.its90;
      return {{&f.aboveA, a}, {&f.aboveB, b}, {&f.aboveC, c}, {&f.aboveD, d}, {&f.belowA, d},
              {&f.belowB, d}, {&f.wAl, a},    {&f.rwtp, b}};
    }
    case ReferenceOption::None:
      break;
  }
  return {};
}

// A load flagged damaged keeps a default standard, and its only message is the missing-file one.
ReferenceCoeffsLoad damagedFile() {
  ReferenceCoeffsLoad load;
  load.damaged = true;
  load.messages.push_back(Message(kCoefficientFileMissing));
  return load;
}

}  // namespace

std::array<std::string, kReferenceCoeffsLineCount> ReferenceCoeffsLines(const ReferenceStandard& p) {
  const std::string units = std::to_string(static_cast<int>(p.outputUnits));
  const std::string serial = oneLine(p.serialNumber);
  switch (p.option) {
    case ReferenceOption::Thermocouple: {
      const auto& k = p.thermocoupleCoeffs;
      return {oneLine(k[0]), oneLine(k[1]), oneLine(k[2]), "0",
              std::to_string(static_cast<int>(p.thermocoupleType) + 1), "0", units, "1", serial,
              "0", "0", "0", "0"};
    }
    case ReferenceOption::Its90: {
      const Its90Fields& f = p.its90;
      return {oneLine(f.aboveA), oneLine(f.aboveB), oneLine(f.aboveC), oneLine(f.aboveD), "9", "0", "1", "1",
              serial, oneLine(f.wAl), oneLine(f.rwtp), oneLine(f.belowA), oneLine(f.belowB)};
    }
    case ReferenceOption::CurveFit: {
      const auto& k = p.curveFitCoeffs;
      return {oneLine(k[0]), oneLine(k[1]), oneLine(k[2]), oneLine(k[3]), "0", "0", units, "1", serial,
              "0", "0", "0", "0"};
    }
    case ReferenceOption::None:
      break;
  }
  return {"0", "0", "1", "0", "0", "0", "1", "0", serial, "0", "0", "0", "0"};
}

std::string EncodeReferenceCoeffs(const ReferenceStandard& page) {
  std::string bytes;
  // Every line, the last one included, ends in CRLF.
  for (const std::string& line : ReferenceCoeffsLines(page)) bytes += line + "\r\n";
  return bytes;
}

// Splits at LF and drops one trailing CR per line. It stops at the line count, so extra lines are
// ignored. A trailing line end adds no empty line: "a\r\nb\r\n" gives ["a","b"].
std::vector<std::string> ReferenceCoeffsFileLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < kReferenceCoeffsLineCount) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

ReferenceCoeffsLoad DecodeReferenceCoeffs(std::string_view text) {
  const std::vector<std::string> lines = ReferenceCoeffsFileLines(text);
  if (lines.size() < kReferenceCoeffsLineCount) return damagedFile();

  ReferenceCoeffsLoad load;
  ReferenceStandard& s = load.standard;
  s.serialNumber = lines[8];
  // A coefficient that does not parse gets its fallback and message A + i. The raw text is kept
  // either way.
  static constexpr double kFallback[4] = {0, 0, 1, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    s.recordCoeffTexts[i] = lines[i];
    if (const auto v = parseUserFloat(lines[i])) {
      s.coeffs[i] = *v;
    } else {
      s.coeffs[i] = kFallback[i];
      load.messages.push_back(Message(kInvalidCoefficientA + static_cast<int>(i)));
    }
  }
  // An unreadable units line reads as 0, and only a number outside 0 to 2 becomes MilliVolts.
  const int units = integerLine(lines[6]).value_or(0);
  s.outputUnits = units >= 0 && units <= 2 ? static_cast<EmfUnits>(units) : EmfUnits::MilliVolts;
  const int option = integerLine(lines[4]).value_or(0);
  // The marker must be exactly "1", untrimmed. Otherwise the option keeps the ReferenceStandard
  // default, although coefficients, units and serial number are already filled.
  if (lines[7] != "1") return load;
  if (option == 0) {
    s.option = ReferenceOption::CurveFit;
    s.curveFitCoeffs = {lines[0], lines[1], lines[2], lines[3]};
  } else if (option >= 1 && option <= kThermocoupleTypeCount) {
    s.option = ReferenceOption::Thermocouple;
    s.thermocoupleType = static_cast<ThermocoupleType>(option - 1);
    s.thermocoupleCoeffs = {lines[0], lines[1], lines[2]};
  } else if (option == 9) {
    s.option = ReferenceOption::Its90;
    // The positions here mirror the encoder's ITS-90 lines.
    s.its90 = {lines[0], lines[1], lines[2], lines[3], lines[11], lines[12], lines[9], lines[10]};
  }
  return load;
}

// Returns the message of the first field that fails to parse, in `fieldsToCheck` order.
std::optional<std::string> CheckReferenceFields(const ReferenceStandard& page) {
  for (const FieldCheck& f : fieldsToCheck(page))
    if (!parseUserFloat(*f.text)) return Message(f.message);
  return std::nullopt;
}

ReferenceCoeffsLoad LoadReferenceCoeffs(const std::string& path) {
  std::error_code ec;
  // A missing file is created, but only when exists() reports no error. `created` records whether
  // that write succeeded.
  if (!std::filesystem::exists(path, ec) && !ec) {
    ReferenceCoeffsLoad load;
    load.standard.coeffs = {0, 0, 0, 0};
    load.created = writeFileAtomically(path, EncodeReferenceCoeffs(load.standard));
    return load;
  }
  // Reads at most kReadLimit bytes; when nothing comes back, the load is marked damaged.
  const auto bytes = readWholeFile(path, kReadLimit);
  return bytes ? DecodeReferenceCoeffs(*bytes) : damagedFile();
}

ReferenceCoeffsSave SaveReferenceCoeffs(const std::string& path, const ReferenceStandard& page) {
  ReferenceCoeffsSave result;
  // A field message stops the save before anything is written, leaving `saved` false.
  if ((result.message = CheckReferenceFields(page))) return result;
  std::string error;
  if (!writeFileAtomically(path, EncodeReferenceCoeffs(page), &error)) {
    result.message = Message(MessageId::FileSaveProblem) + "\r\n\r\n" + error;  // "Sorry, there was a problem saving this file."
    return result;
  }
  result.saved = true;
  // The reload parses the bytes actually on disk.
  result.reloaded = LoadReferenceCoeffs(path);
  return result;
}

std::string DescribeReferenceStandard(const ReferenceStandard& p) {
  std::string text;
  const auto list = [](std::initializer_list<std::pair<const char*, const std::string*>> items) {
    std::string out;
    // Joins the pairs as "A = 1, B = 2".
    for (const auto& [name, value] : items) out += (out.empty() ? "" : ", ") + std::string(name) + " = " + *value;
    return out;
  };
  switch (p.option) {
    case ReferenceOption::None:
      text = "No conversion or correction of the reference reading";
      break;
    case ReferenceOption::Thermocouple: {
      const auto& k = p.thermocoupleCoeffs;
      text = "Thermocouple type " + ThermocoupleTypeName(p.thermocoupleType) + ": " +
             list({{"A", &k[0]}, {"B", &k[1]}, {"C", &k[2]}});
      break;
    }
    case ReferenceOption::Its90: {
      const Its90Fields& f = p.its90;
      text = "ITS-90: above the water TP " + list({{"a", &f.aboveA}, {"b", &f.aboveB}, {"c", &f.aboveC}, {"d", &f.aboveD}}) +
             "; below the water TP " + list({{"a", &f.belowA}, {"b", &f.belowB}}) + "; " +
             list({{"W Al", &f.wAl}, {"Rwtp", &f.rwtp}});
      break;
    }
    case ReferenceOption::CurveFit: {
      const auto& k = p.curveFitCoeffs;
      text = "Curve-fit polynomial: " + list({{"A", &k[0]}, {"B", &k[1]}, {"C", &k[2]}, {"D", &k[3]}});
      break;
    }
  }
  return text + "\r\nSerial number: " + (p.serialNumber.empty() ? std::string("(none)") : p.serialNumber);
}

std::string ReferenceCoeffsPath() { return writePath(kReferenceCoeffsFileName); }

ReferenceCoeffsLoad LoadReferenceCoeffs() {
  const std::string from = readPath(kReferenceCoeffsFileName);
  std::error_code ec;
  // When the read-side file is absent, the write-side file is loaded instead, and created if
  // needed.
  if (!std::filesystem::exists(from, ec) && !ec) return LoadReferenceCoeffs(writePath(kReferenceCoeffsFileName));
  return LoadReferenceCoeffs(from);
}

ReferenceCoeffsSave SaveReferenceCoeffs(const ReferenceStandard& page) {
  ReferenceCoeffsSave result = SaveReferenceCoeffs(writePath(kReferenceCoeffsFileName), page);
  // This replaces the reload from `writePath` with the path-less loader, which prefers the
  // read-side file when one exists.
  if (result.saved) result.reloaded = LoadReferenceCoeffs();
  return result;
}

}  // namespace vantrel
