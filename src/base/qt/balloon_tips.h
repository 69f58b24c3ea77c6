#pragma once
// Balloon tips: while the user has tips switched on ("Hide Tips" on the main window's tool
// button), a window attaches explanatory tips to its controls; when tips go off it removes them.
// A window owns at most one tip service (a child object named "BalloonTips"); creating it again
// returns the one that exists. Each tip shows a title with an icon over its text, at most 450
// pixels wide, and hides by itself after 20 seconds.
//
//   void MyWindow::setTipsShown(bool on) {
//     if (!on) return RemoveBalloonTips(this);
//     BalloonTips& tips = CreateBalloonTips(this);
//     tips.AddBalloonTip(startButton_, kInformationIcon, "Information", BalloonTip(13));
//   }
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

class QTabWidget;
class QWidget;

namespace vantrel {

// Icons of a tip; any other number means none.
enum BalloonIcon : int { kNoIcon = 0, kInformationIcon = 1, kWarningIcon = 2, kErrorIcon = 3 };

inline constexpr int kBalloonHideDelayMs = 20000;
inline constexpr int kBalloonMaxWidth = 450;

class BalloonTips : public QObject {
  Q_OBJECT

 public:
  // Attaches a tip to a control (replacing a tip this service gave it before). The control's own
  // tool tip comes back when the tips are removed. Nothing happens for a null control.
  void AddBalloonTip(QWidget* control, int icon, const QString& title, const QString& text);
  // Latin-1 texts from the text tables ("\r\n" breaks lines).
  void AddBalloonTip(QWidget* control, int icon, const std::string& title, const std::string& text);
  // A tip on one tab of a tab widget (shown over the tab itself).
  void AddBalloonTip(QTabWidget* tabs, int index, int icon, const QString& title, const QString& text);
  void AddBalloonTip(QTabWidget* tabs, int index, int icon, const std::string& title, const std::string& text);

  // Controls and tabs that carry a tip of this service now.
  int tipCount() const;

  // Takes every tip off and gives the controls their own tool tips back (RemoveBalloonTips does
  // this before the service goes).
  void clear();

  ~BalloonTips() override;

 private:
  friend BalloonTips& CreateBalloonTips(QWidget* owner);
  explicit BalloonTips(QWidget* owner);

  struct Saved {
    QPointer<QWidget> control;
    QString toolTip;
    int duration;
  };
  struct SavedTab {
    QPointer<QTabWidget> tabs;
    int index;
    QString toolTip;
  };
  QList<Saved> controls_;
  QList<SavedTab> tabs_;
};

// The tip service of `owner`, created when it has none. Never null for a non-null owner.
BalloonTips& CreateBalloonTips(QWidget* owner);
// The service of `owner`, or nullptr when tips are not attached.
BalloonTips* balloonTipsOf(const QWidget* owner);
// Takes the tips off and destroys the service; nothing happens when there is none.
void RemoveBalloonTips(QWidget* owner);

// The rich text a tip shows: icon and bold title over the text, at most 450 pixels wide.
QString BalloonTipText(int icon, const QString& title, const QString& text);

}  // namespace vantrel
