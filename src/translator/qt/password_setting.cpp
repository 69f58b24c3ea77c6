#include "translator/qt/password_setting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <string>

#include "base/file_io.h"
#include "base/program_folder.h"

namespace vantrel {
namespace {

constexpr int kKeyLength = 32;
// Far above anything a real setting asks for; keeps a hostile setting from stalling the program.
constexpr int kMaxIterations = 1000000;

// The digest of the password the program has always had, so that an installation without a
// setting file behaves as before.
constexpr const char* kBuiltInSetting =
    "pbkdf2-sha256:20000:9c4e1f7a2b6d0835e1c7a94f3d2b8e60:"
    "815859e082de5e79de49fdbb176d59fcd857710fe8fdfe0167071d2b827fa497";

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toLower().toUtf8(), salt, iterations,
                                            kKeyLength);
}

// Compares all bytes whatever the first difference, so timing tells nothing about the digest.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The setting line in force, or an empty array when the setting file exists but cannot be read.
QByteArray settingLine() {
  const std::string path = readPath(kPasswordSettingFile);
  if (!QFile::exists(QString::fromLocal8Bit(path))) return kBuiltInSetting;
  const auto bytes = readWholeFile(path, kSettingFileLimit);
  return bytes ? QByteArray::fromStdString(*bytes).trimmed() : QByteArray();
}

}  // namespace

QByteArray PasswordSettingLine(const QString& password, QByteArray salt, int iterations) {
  if (salt.isEmpty()) {
    salt.resize(16);
    for (char& c : salt) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  }
  return "pbkdf2-sha256:" + QByteArray::number(iterations) + ':' + salt.toHex() + ':' +
         derive(password, salt, iterations).toHex();
}

bool PasswordMatches(const QString& input) {
  const QList<QByteArray> parts = settingLine().split(':');
  if (parts.size() != 4 || parts[0] != "pbkdf2-sha256") return false;
  bool numeric = false;
  const int iterations = parts[1].toInt(&numeric);
  const QByteArray salt = QByteArray::fromHex(parts[2]);
  const QByteArray key = QByteArray::fromHex(parts[3]);
  if (!numeric || iterations < 1 || iterations > kMaxIterations || salt.isEmpty() || key.size() != kKeyLength)
    return false;
  return sameBytes(derive(input, salt, iterations), key);
}

bool SavePasswordSetting(const QString& password) {
  return writeFileAtomically(writePath(kPasswordSettingFile), PasswordSettingLine(password).toStdString() + "\n");
}

bool& passwordAccepted() {
  static bool accepted = false;
  return accepted;
}

}  // namespace vantrel
