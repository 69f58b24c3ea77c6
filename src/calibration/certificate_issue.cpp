/*
 * Reads and checks a laboratory's key=value file and judges whether a certificate issue is
 * complete. ParseLaboratoryFile walks the text line by line and stops at the first refused line,
 * returning its number and a message. LoadLaboratoryFile reads the file and hands its text to the
 * parser. Authorisation lets a separately given signer and role override the file's, and
 * MissingIssueItems uses it when listing what a final certificate lacks.
 */
#include "calibration/certificate_issue.h"

#include <array>

#include "base/file_io.h"

namespace vantrel {

namespace {

// Larger than any laboratory's details: a bigger file is not one.
constexpr std::size_t kLaboratoryFileLimit = 16 * 1024;

// Strips spaces and tabs, and nothing else, from both ends; an all-blank string gives an empty
// one.
std::string trimmed(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

bool blank(const std::string& s) { return trimmed(s).empty(); }

// A printable quote of a word for a message: bytes outside ASCII shown as '?'.
std::string quoted(std::string_view word) {
  // At most 40 bytes are quoted, and a longer word ends in ... inside the quotes, so that a long
  // bad line keeps the message short.
  std::string out = "\"";
  for (char c : word.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  return out + (word.size() > 40 ? "...\"" : "\"");
}

// Valid UTF-8 without control characters: what a certificate may print.
bool printableUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the count of continuation bytes: 110xxxxx one, 1110xxxx two, 11110xxx
    // three. A stray continuation byte or any other lead byte gives -1 and is refused.
    const int more = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // Lead bytes below 0xC2 are refused, and so is a sequence that would run past the end. For
    // example C3 A9 passes, while a C3 at the very end fails.
    if (more < 0 || c < 0xC2 || i + static_cast<std::size_t>(more) >= s.size()) return false;
    // Each continuation byte must have the form 10xxxxxx.
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 2) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
}

}  // namespace

LaboratoryLoad ParseLaboratoryFile(std::string_view text, std::string_view name) {
  LaboratoryLoad load;
  // readable is set at once because the text is already in hand, so any refusal from here on is
  // about the content.
  load.readable = true;
  Laboratory lab;
  const std::array<std::pair<const char*, std::string*>, 9> keys{{{"name", &lab.name},
                                                                   {"address", &lab.address},
                                                                   {"country", &lab.country},
                                                                   {"email", &lab.email},
                                                                   {"phone", &lab.phone},
                                                                   {"accreditation", &lab.accreditation},
                                                                   {"signer", &lab.signer},
                                                                   {"role", &lab.role},
                                                                   {"pattern", &lab.pattern}}};
  // Holds the line number each key was accepted on. 0 means not yet given, which works because
  // lines count from 1.
  std::array<int, 9> givenOn{};
  int lineNumber = 0;
  // Every refusal records the current line and prefixes the message with the file's name and that
  // line, leaving ok false.
  auto fail = [&](const std::string& why) {
    load.line = lineNumber;
    load.message = std::string(name) + " line " + std::to_string(lineNumber) + ": " + why;
    return load;
  };
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line needs no newline: after it, text becomes empty and the loop ends.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string content = trimmed(line);
    // Blank lines and lines whose trimmed text starts with # are skipped, but they still count
    // toward the line numbers.
    if (content.empty() || content[0] == '#') continue;
    const std::size_t eq = content.find('=');
    if (eq == std::string::npos) return fail(quoted(content) + " is not key=value");
    // Key and value are trimmed separately, so "name = X" reads as key name and value X. Only the
    // first = splits, so a value may itself contain =.
    const std::string key = trimmed(std::string_view(content).substr(0, eq));
    const std::string value = trimmed(std::string_view(content).substr(eq + 1));
    // Linear search of the nine keys; k equal to the table size means the key is unknown.
    std::size_t k = 0;
    while (k < keys.size() && key != keys[k].first) ++k;
    if (k == keys.size())
      return fail(quoted(key) + " is no key of the laboratory file: name, address, country, email, phone, "
                                "accreditation, signer, role or pattern");
    if (givenOn[k]) return fail("\"" + key + "\" was given already on line " + std::to_string(givenOn[k]));
    if (!printableUtf8(value)) return fail("the " + key + " is not printable UTF-8 text");
    // The country must be exactly two uppercase ASCII letters, so "de" or "DEU" is refused.
    if (key == "country" && !(value.size() == 2 && value[0] >= 'A' && value[0] <= 'Z' && value[1] >= 'A' && value[1] <= 'Z'))
      return fail("the country " + quoted(value) + " is not an ISO 3166 two-letter code such as DE or GB");
    // The e-mail check only asks for an @ and no space.
    if (key == "email" && (value.find('@') == std::string::npos || value.find(' ') != std::string::npos))
      return fail(quoted(value) + " is not an e-mail address");
    givenOn[k] = lineNumber;
    *keys[k].second = value;
  }
  // Reaching the end means every line passed. Keys never given stay empty, and required ones are
  // judged later by MissingIssueItems.
  load.ok = true;
  load.laboratory = lab;
  return load;
}

LaboratoryLoad LoadLaboratoryFile(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = readWholeFile(path, kLaboratoryFileLimit, &error);
  if (!text) {
    LaboratoryLoad load;
    // readable stays false here. The message is readWholeFile's reason, or a plain one naming the
    // path when that reason is empty.
    load.message = error.empty() ? "\"" + path + "\" could not be read" : error;
    return load;
  }
  return ParseLaboratoryFile(*text, path);
}

std::pair<std::string, std::string> Authorisation(const CertificateIssue& issue) {
  const Laboratory empty;
  const Laboratory& lab = issue.laboratory ? *issue.laboratory : empty;
  // A signer or role of only spaces counts as not given and falls back to the laboratory's. That
  // is empty when no laboratory is set.
  return {blank(issue.signer) ? lab.signer : issue.signer, blank(issue.role) ? lab.role : issue.role};
}

std::optional<std::string> IsoDate(std::string_view text) {
  // Shape comes first: exactly ten characters with dashes at positions 4 and 7, and every other
  // character a digit.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  const int year = parts[0], month = parts[1], day = parts[2];
  // Gregorian leap years: 2000 is leap and 1900 is not, so 1900-02-29 is refused while 2000-02-29
  // passes.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years before 1900 are refused; a valid date is returned as the same text.
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > days[month - 1]) return std::nullopt;
  return std::string(text);
}

std::vector<std::string> MissingIssueItems(const CertificateIssue& issue) {
  std::vector<std::string> missing;
  const Laboratory empty;
  const Laboratory& lab = issue.laboratory ? *issue.laboratory : empty;
  // Without a laboratory, one item covers the whole file instead of listing its four required
  // fields.
  if (!issue.laboratory) missing.push_back("the laboratory (laboratory file)");
  else {
    const std::pair<const std::string*, const char*> needed[] = {{&lab.name, "the laboratory's name"},
                                                                 {&lab.address, "the laboratory's address"},
                                                                 {&lab.country, "the laboratory's country"},
                                                                 {&lab.email, "the laboratory's e-mail"}};
    for (const auto& [value, what] : needed)
      if (blank(*value)) missing.push_back(std::string(what) + " (laboratory file)");
  }
  if (blank(issue.customer.name)) missing.push_back("the customer (--customer)");
  if (blank(issue.customer.address)) missing.push_back("the customer's address (--customer-address)");
  if (blank(issue.number)) missing.push_back("the certificate number (--number)");
  // Signer and role are checked after the fallback to the file, so either source satisfies them.
  const auto [signer, role] = Authorisation(issue);
  if (blank(signer)) missing.push_back("who authorises it (--signer, or signer= in the laboratory file)");
  if (blank(role)) missing.push_back("the signer's role (--role, or role= in the laboratory file)");
  return missing;
}

}  // namespace vantrel
