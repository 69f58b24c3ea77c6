#include "viewer/ctd_text.h"

#include <string>

#include "viewer/record_text.h"
#include "viewer/test_point_outcome.h"

namespace vantrel {

namespace {

bool filled(const ChannelRecord& r, int i) {
  return r.readingStatus[i] != kStatusEmpty || !r.setpoints[i].empty() || !r.referenceReadings[i].empty() ||
         !r.referenceMeans[i].empty() || !r.channelValues[i].empty() || !r.channelMeans[i].empty();
}

// Padded to `width` characters (UTF-8 continuation bytes take no place).
std::string padded(const std::string& text, std::size_t width) {
  std::size_t shown = 0;
  for (const char c : text) shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return shown >= width ? text + " " : text + std::string(width - shown, ' ');
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

const char* const kEntryColumns[] = {"reading", "status", "set-point", "reference", "reference mean",
                                     "channel value", "channel mean"};

// The record's own texts come as read; each writer makes them printable.
std::vector<std::string> entryFields(const ChannelRecord& r, int i) {
  return {std::to_string(i + 1),  std::to_string(r.readingStatus[i]), r.setpoints[i], r.referenceReadings[i],
          r.referenceMeans[i], r.channelValues[i],   r.channelMeans[i]};
}

// "TRUE"/"FALSE" for an entry the test judged (it has a status); empty for a slot without a scan.
std::string judged(const ChannelRecord& r, int i, bool value) {
  if (r.readingStatus[i] == kStatusEmpty) return {};
  return value ? "TRUE" : "FALSE";
}

std::string layoutText(const CtdFile& file) {
  return file.layout() == RecordLayout::Current ? "current layout, 10064-byte records"
                                                : "earlier layout, 5560-byte records";
}

}  // namespace

std::string printableText(std::string_view latin1) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += latin1ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

std::size_t writeCtdText(const CtdFile& file, std::ostream& out) {
  out << "File: " << file.fileName() << "\n";
  out << "Records: " << file.recordCount() << " (" << layoutText(file) << ")\n";
  std::size_t written = 0;
  for (std::size_t k = 0; k < file.recordCount(); ++k) {
    const auto record = file.record(k);
    if (!record) break;
    const ChannelRecord& r = *record;
    out << "\nTest point " << k + 1 << ": " << printableText(r.channelLabel) << "\n";
    out << "  Time stamp: " << stampText(r.timeStamp) << "\n";
    if (!r.unitSerial.empty()) out << "  Serial number: " << printableText(r.unitSerial) << "\n";
    out << "  Set-point: " << printableText(r.setpoints[0]) << "  Reference mean: " << printableText(r.referenceMeans[0])
        << "  Channel mean: " << printableText(r.channelMeans[0]) << "  Readings averaged: " << printableText(r.meanCount)
        << "\n";
    // A point that is no result says so on a line of its own; any other names its result.
    const PointOutcome outcome = pointOutcome(r);
    out << (outcome == PointOutcome::Skipped ? "  " : "  Result: ") << outcomeSentence(r) << "\n";
    out << "  ";
    for (const char* column : kEntryColumns) out << padded(column, 15);
    out << "\n";
    for (int i = 0; i < ChannelRecord::kEntries; ++i) {
      if (!filled(r, i)) continue;
      out << "  ";
      for (const std::string& field : entryFields(r, i)) out << padded(printableText(field), 15);
      out << "\n";
    }
    ++written;
  }
  return written;
}

namespace {

// Each line names its point, unit and outcome, so that lines taken out of the file (a filter in a
// spreadsheet) still say whether they are a calibration result.
void writeCsvHeading(std::ostream& out) {
  out << "test point,label,serial number,time stamp,result";
  for (const char* column : kEntryColumns) out << ',' << column;
  out << ",recorded,spread within tolerance,offset within limit\n";
}

// A CSV cell of a record's text: UTF-8, and "." in a number logged with a decimal comma.
std::string csvText(const std::string& text) { return csvField(printableText(withDecimalPoint(text))); }

// One line per filled entry of record k (from 0).
void writeCsvRecord(std::size_t k, const ChannelRecord& r, std::ostream& out) {
  const std::string lead = std::to_string(k + 1) + "," + csvText(r.channelLabel) + "," + csvText(r.unitSerial) + "," +
                           csvText(stampText(r.timeStamp)) + "," + csvText(outcomeText(pointOutcome(r)));
  const int recorded = recordedReadingCount(r);
  for (int i = 0; i < ChannelRecord::kEntries; ++i) {
    if (!filled(r, i)) continue;
    out << lead;
    for (const std::string& field : entryFields(r, i)) out << ',' << csvText(field);
    out << ',' << judged(r, i, i < recorded) << ',' << judged(r, i, r.spreadFlags[i] != 0) << ','
        << judged(r, i, r.offsetFlags[i] != 0) << "\n";
  }
}

}  // namespace

std::size_t writeCtdCsv(const CtdFile& file, std::ostream& out) {
  writeCsvHeading(out);
  std::size_t written = 0;
  for (std::size_t k = 0; k < file.recordCount(); ++k) {
    const auto record = file.record(k);
    if (!record) break;
    writeCsvRecord(k, *record, out);
    ++written;
  }
  return written;
}

bool writeTestPointCsv(const CtdFile& file, std::size_t k, std::ostream& out) {
  const auto record = file.record(k);
  if (!record) return false;
  writeCsvHeading(out);
  writeCsvRecord(k, *record, out);
  return true;
}

}  // namespace vantrel
