#pragma once
// Texts of the text tables are Latin-1 byte strings; the window layer shows them as QStrings.
#include <QString>
#include <string>

#include "base/text_tables.h"

namespace vantrel::datalogger_qt {

inline QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }
inline std::string bytes(const QString& text) { return text.toLatin1().toStdString(); }
inline QString captionText(int n) { return latin1(Caption(n)); }
inline QString messageText(MessageId id) { return latin1(Message(id)); }

}  // namespace vantrel::datalogger_qt
