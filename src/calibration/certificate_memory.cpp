/*
 * Stores what the certificate dialog remembers as four key=value lines and reads it back.
 * CertificateMemoryText writes the keys in a fixed order, and ParseCertificateMemory accepts any
 * order and skips keys it does not know. Loading goes through readPath, and saving writes
 * atomically through writePath.
 */
#include "calibration/certificate_memory.h"

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {

namespace {

// Values are one line each: a line break typed into a field would start a line of its own.
std::string oneLine(const std::string& text) {
  // Line breaks become spaces, so a stored value cannot split into a second line that the parser
  // would read as another key.
  std::string out;
  for (char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

}  // namespace

std::string CertificateMemoryText(const CertificateMemory& m) {
  return "laboratory=" + oneLine(m.laboratoryFile) + "\ncustomer=" + oneLine(m.customer.name) +
         "\ncustomer-address=" + oneLine(m.customer.address) + "\ncustomer-email=" + oneLine(m.customer.email) + "\n";
}

CertificateMemory ParseCertificateMemory(std::string_view text) {
  CertificateMemory m;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t eq = line.find('=');
    // Lines without = are skipped. Values are kept untrimmed, and a key given twice keeps its last
    // value.
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string value(line.substr(eq + 1));
    if (key == "laboratory") m.laboratoryFile = value;
    else if (key == "customer") m.customer.name = value;
    else if (key == "customer-address") m.customer.address = value;
    else if (key == "customer-email") m.customer.email = value;
  }
  return m;
}

CertificateMemory LoadCertificateMemory() {
  const auto text = readWholeFile(readPath(kCertificateMemoryFile), kSettingFileLimit);
  return text ? ParseCertificateMemory(*text) : CertificateMemory{};
}

bool SaveCertificateMemory(const CertificateMemory& memory, std::string* error) {
  return writeFileAtomically(writePath(kCertificateMemoryFile), CertificateMemoryText(memory), error);
}

}  // namespace vantrel
