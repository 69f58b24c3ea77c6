#pragma once
// The "Run Data" page: one tab per channel with the 20 newest entries of its channel record
// (reading, channel mean, reference, reference mean, set-point, the two tolerance flags and the
// status), each row coloured by its status.
#include <QStringList>
#include <QTabWidget>
#include <vector>

#include "datalogger/channel_record.h"

class QTableWidget;

namespace vantrel {

class RunDataView : public QTabWidget {
  Q_OBJECT
 public:
  static constexpr int kColumns = 9;

  explicit RunDataView(QWidget* parent = nullptr);

  // One tab per channel label (at Start).
  void makeTabs(const QStringList& labels);
  // Fills every tab from its record (index = tab); rows 1 and up of the channel table are the
  // reference and set-point rows whose values are drawn in navy.
  void showRecords(const std::vector<ChannelRecord>& records, int referenceRow, int setpointRow);

  QTableWidget* table(int tab) const;
};

}  // namespace vantrel
