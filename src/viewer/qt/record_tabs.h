#pragma once
// The strip of test-point tabs under the readings grid: one tab per record, captioned with its
// set-point. A file of years of test points has tens of thousands of them, which a tab bar lays
// out one by one; this strip is a one-row list view that takes all captions at once.
#include <QListView>
#include <QStringList>

class QStringListModel;

namespace vantrel {

class RecordTabs : public QListView {
  Q_OBJECT
 public:
  explicit RecordTabs(QWidget* parent = nullptr);

  // Replaces every tab and chooses `current` (none when out of range) without emitting
  // currentChanged.
  void setTabs(const QStringList& captions, int current);
  void clear();

  int count() const;
  QString tabText(int index) const;
  int currentIndex() const;
  // Chooses a tab; emits currentChanged when the choice changes.
  void setCurrentIndex(int index);

 signals:
  void currentChanged(int index);

 private:
  QStringListModel* model_;
  bool quiet_ = false;
};

}  // namespace vantrel
