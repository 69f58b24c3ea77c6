#pragma once
// Word that a reference coefficient file was written by another window of this copy (the data
// viewer's "Save as Reference Coefficients..."): the datalogger's "Reference Standard" page shows
// the file again at once when it is the one the page reads.
#include <QObject>
#include <QString>

namespace vantrel {

class ReferenceCoeffsNotice final : public QObject {
  Q_OBJECT
 public:
  static ReferenceCoeffsNotice& instance();
  // Tells every listener that `localPath` now holds new coefficients.
  void tellWritten(const QString& localPath) { emit written(localPath); }

 signals:
  void written(const QString& localPath);
};

}  // namespace vantrel
