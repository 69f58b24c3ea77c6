#pragma once
// The translator's password, kept as a salted PBKDF2-HMAC-SHA256 digest in the setting file
// "translator-password.txt" of the program folder (one line: "pbkdf2-sha256:ITERATIONS:SALT:KEY",
// salt and key in hexadecimal). Without that file the built-in digest applies. The input is
// lower-cased before it is checked, so the password is not case-sensitive.
#include <QByteArray>
#include <QString>

namespace vantrel {

inline constexpr const char* kPasswordSettingFile = "translator-password.txt";

// The setting line for `password` with `salt` (16 random bytes when empty).
QByteArray PasswordSettingLine(const QString& password, QByteArray salt = {}, int iterations = 20000);

// True when the lower-cased `input` matches the setting in force. A setting file that cannot be
// read or parsed matches nothing (the built-in digest does not stand in for a damaged setting).
bool PasswordMatches(const QString& input);

// Writes a new password setting (atomically); false when it cannot be written.
bool SavePasswordSetting(const QString& password);

// Set when the password has been given in this run; never cleared while the program runs.
bool& passwordAccepted();

}  // namespace vantrel
