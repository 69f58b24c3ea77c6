#pragma once
// What the certificate dialog remembers between sessions: the laboratory file it read and the
// last customer, in "certificate.txt" beside the program's other small files (one key=value a
// line, UTF-8). A missing or damaged file remembers nothing; nothing in it is required.
#include <string>

#include "calibration/certificate_issue.h"

namespace vantrel {

inline constexpr const char* kCertificateMemoryFile = "certificate.txt";

struct CertificateMemory {
  std::string laboratoryFile;
  Customer customer;
};

std::string CertificateMemoryText(const CertificateMemory& memory);
CertificateMemory ParseCertificateMemory(std::string_view text);

// Read from and written to the program folder's file.
CertificateMemory LoadCertificateMemory();
bool SaveCertificateMemory(const CertificateMemory& memory, std::string* error = nullptr);

}  // namespace vantrel
