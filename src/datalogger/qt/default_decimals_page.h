#pragma once
// The "Default Decimal Places" page: the number formats given to every channel when "Use Default
// Settings for ALL channels" is ticked, one for temperatures and one for probe outputs (ohms,
// volts). OK saves them, Cancel reads the saved ones back; the window does both.
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vantrel {

class DefaultDecimalsPage : public QWidget {
  Q_OBJECT
 public:
  explicit DefaultDecimalsPage(QWidget* parent = nullptr);

  // "0.0" … "0.000000", the items of both lists.
  static QStringList formats();

  QString valueFormat() const;
  QString probeFormat() const;
  bool useForAll() const;
  // Shows saved settings; a format that is not one of the items leaves its list as it was.
  void showSettings(const QString& valueFormat, const QString& probeFormat, bool useForAll);

  QComboBox* valueList() const { return value_; }
  QComboBox* probeList() const { return probe_; }
  QCheckBox* useForAllBox() const { return all_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void okPressed();
  void cancelPressed();

 private:
  QComboBox* value_ = nullptr;
  QComboBox* probe_ = nullptr;
  QCheckBox* all_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace vantrel
