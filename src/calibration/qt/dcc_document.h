#pragma once
// The certificate as a Digital Calibration Certificate: the XML of the national metrology
// institutes' DCC schema (version 3.1.2) with every quantity in the D-SI format (version 2.1.0),
// so that a customer's system reads the numbers with their unit and uncertainty without retyping
// them. It carries the same texts and numbers as the PDF and the CSV, and the PDF itself.
#include <string>

#include "calibration/certificate_report.h"

namespace vantrel {

inline constexpr const char* kDccNamespace = "https://ptb.de/dcc";
inline constexpr const char* kSiNamespace = "https://ptb.de/si";
inline constexpr const char* kDccSchemaVersion = "3.1.2";

// The D-SI unit of a reading unit of the certificate ("°C", "Ω", "mV").
std::string DsiUnit(const std::string& unit);

// The DCC of `report` in UTF-8, with `pdf` (the certificate's PDF bytes) embedded as the
// document named `pdfName`. A skipped point is no result and does not appear among them.
std::string DccXml(const CertificateReport& report, const std::string& pdf, const std::string& pdfName,
                   const std::string& softwareRelease);

}  // namespace vantrel
