/*
 * Parses the thermocouple and ITS-90 coefficient texts returned by ReferenceDataText into tables;
 * each table is built once, on the first call of its accessor. forEachDataLine cuts a text into
 * lines, skips blanks and '#' comments, stops at SOURCES and passes each line's words to a parser.
 * number and index accept a word only when all of it reads. The thermocouple parsers open a range
 * on each TYPE line, add coefficient lines to the last range opened, and sort each type's ranges
 * by lower limit. The ITS-90 parsers fill fixed arrays and mark the set complete only when every
 * index was given.
 */
#include "thermometry/reference_data.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace vantrel {

namespace {

// Splits a line into blank-separated words.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > b) out.push_back(line.substr(b, i - b));
  }
  return out;
}

// The number as printed; the data is written with "." whatever the user's separator.
bool number(std::string_view text, double& out) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // std::from_chars rejects a leading '+', so it is skipped here. "+1.5" reads as 1.5, while "1,5"
  // or "1.5x" fail because the whole word must be read.
  if (first != last && *first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

bool index(std::string_view text, int& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Calls `each` for every line up to the line "SOURCES" that ends the data.
template <typename F>
void forEachDataLine(std::string_view text, F each) {
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Compared after the CR is cut, so a file with Windows line ends also stops at SOURCES.
    if (line == "SOURCES") break;
    if (line.empty() || line.front() == '#') continue;
    each(words(line));
  }
}

// A letter's position here is the index of its table. The accessors index by the ThermocoupleType
// value, so the two must stay in the same order.
constexpr std::string_view kTypeLetters = "BEJKNRST";

using TypeTables = std::array<std::vector<InversePolynomial>, kThermocoupleTypeCount>;

TypeTables parseThermocouples() {
  TypeTables tables;
  std::vector<InversePolynomial>* current = nullptr;
  forEachDataLine(ReferenceDataText("tc_inverse_coefficients.txt"),
                  [&](const std::vector<std::string_view>& w) {
    if (w[0] == "TYPE") {
      // Cleared before the checks, so coefficient lines under a TYPE line that does not read are
      // dropped rather than added to the previous range.
      current = nullptr;
      if (w.size() < 5 || w[1].size() != 1 || w[2] != "RANGE_MV") return;
      const std::size_t t = kTypeLetters.find(w[1][0]);
      InversePolynomial p;
      if (t == std::string_view::npos || !number(w[3], p.emfMinMv) || !number(w[4], p.emfMaxMv)) return;
      tables[t].push_back(std::move(p));
      current = &tables[t];
      return;
    }
    int i = 0;
    double value = 0;
    if (!current || w.size() != 2 || w[0].size() < 2 || w[0][0] != 'd' || !index(w[0].substr(1), i) ||
        !number(w[1], value))
      return;
    std::vector<double>& d = current->back().d;
    // Indices above 20 are ignored. A gap, such as d0 and d2 given without d1, leaves a zero
    // coefficient.
    if (i < 0 || i > 20) return;
    if (d.size() <= static_cast<std::size_t>(i)) d.resize(i + 1, 0.0);
    d[i] = value;
  });
  // The range is chosen by the lower voltage limits, so keep them ascending whatever the order
  // of the file.
  for (auto& ranges : tables)
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const InversePolynomial& a, const InversePolynomial& b) { return a.emfMinMv < b.emfMinMv; });
  return tables;
}

Its90InverseConstants parseIts90() {
  Its90InverseConstants c;
  std::array<bool, 16> haveB{};
  std::array<bool, 10> haveD{};
  forEachDataLine(ReferenceDataText("its90_prt.txt"), [&](const std::vector<std::string_view>& w) {
    int i = 0;
    double value = 0;
    if (w.size() != 2 || w[0].size() < 2 || !index(w[0].substr(1), i) || !number(w[1], value)) return;
    if (w[0][0] == 'B' && i >= 0 && i < 16) {
      c.b[i] = value;
      haveB[i] = true;
    } else if (w[0][0] == 'D' && i >= 0 && i < 10) {
      c.d[i] = value;
      haveD[i] = true;
    }
  });
  // Complete only when every one of B0 to B15 and D0 to D9 was read.
  c.complete = std::find(haveB.begin(), haveB.end(), false) == haveB.end() &&
               std::find(haveD.begin(), haveD.end(), false) == haveD.end();
  return c;
}

using ForwardTables = std::array<std::vector<ForwardPolynomial>, kThermocoupleTypeCount>;

ForwardTables parseForwardThermocouples() {
  ForwardTables tables;
  std::vector<ForwardPolynomial>* current = nullptr;
  forEachDataLine(ReferenceDataText("tc_forward_coefficients.txt"), [&](const std::vector<std::string_view>& w) {
    if (w[0] == "TYPE") {
      current = nullptr;
      if (w.size() < 5 || w[1].size() != 1 || w[2] != "RANGE_C") return;
      const std::size_t t = kTypeLetters.find(w[1][0]);
      ForwardPolynomial p;
      if (t == std::string_view::npos || !number(w[3], p.tMinC) || !number(w[4], p.tMaxC)) return;
      tables[t].push_back(std::move(p));
      current = &tables[t];
      return;
    }
    int i = 0;
    double value = 0;
    if (!current || w.size() != 2 || w[0].size() < 2 || !index(w[0].substr(1), i) || !number(w[1], value)) return;
    ForwardPolynomial& p = current->back();
    if (w[0][0] == 'c' && i >= 0 && i <= 20) {
      if (p.c.size() <= static_cast<std::size_t>(i)) p.c.resize(i + 1, 0.0);
      p.c[i] = value;
    } else if (w[0][0] == 'a' && i >= 0 && i < 3) {
      p.a[i] = value;
      // Any single a0, a1 or a2 line marks the range as having the exponential term, even when the
      // other two are missing.
      p.exponential = true;
    }
  });
  for (auto& ranges : tables)
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const ForwardPolynomial& a, const ForwardPolynomial& b) { return a.tMinC < b.tMinC; });
  return tables;
}

Its90ForwardConstants parseIts90Forward() {
  Its90ForwardConstants k;
  std::array<bool, 13> haveA{};
  std::array<bool, 10> haveC{};
  // Reads the same file as parseIts90 but keeps the A and C lines that parseIts90 skips; each
  // accessor reads the file on its own.
  forEachDataLine(ReferenceDataText("its90_prt.txt"), [&](const std::vector<std::string_view>& w) {
    int i = 0;
    double value = 0;
    if (w.size() != 2 || w[0].size() < 2 || !index(w[0].substr(1), i) || !number(w[1], value)) return;
    if (w[0][0] == 'A' && i >= 0 && i < 13) {
      k.a[i] = value;
      haveA[i] = true;
    } else if (w[0][0] == 'C' && i >= 0 && i < 10) {
      k.c[i] = value;
      haveC[i] = true;
    }
  });
  k.complete = std::find(haveA.begin(), haveA.end(), false) == haveA.end() &&
               std::find(haveC.begin(), haveC.end(), false) == haveC.end();
  return k;
}

}  // namespace

const std::vector<ForwardPolynomial>& ThermocoupleForwardRanges(ThermocoupleType type) {
  // As a function-local static, the table is parsed on the first call only, and C++ runs that
  // initialisation once even when threads call at the same time.
  static const ForwardTables tables = parseForwardThermocouples();
  return tables[static_cast<std::size_t>(type)];
}

const Its90ForwardConstants& Its90Forward() {
  static const Its90ForwardConstants constants = parseIts90Forward();
  return constants;
}

const std::vector<InversePolynomial>& ThermocoupleInverseRanges(ThermocoupleType type) {
  static const TypeTables tables = parseThermocouples();
  return tables[static_cast<std::size_t>(type)];
}

const Its90InverseConstants& Its90Inverse() {
  static const Its90InverseConstants constants = parseIts90();
  return constants;
}

}  // namespace vantrel
