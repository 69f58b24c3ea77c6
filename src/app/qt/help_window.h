#pragma once
// The help viewer ("HelpHTMLWindow"): a borderless child window that shows the HTML help pages
// kept in the program folder's "HelpHTML" folder, with a column of five links on the left.
// Missing pages are not reported: the viewer simply shows nothing.
//
// Registered at start-up with  mainForm.setHelpFactory(vantrel::createHelpWindow);
#include <QList>
#include <QString>
#include <QWidget>

#include "base/qt/main_form_host.h"

class QLabel;
class QTextBrowser;

namespace vantrel {

class MainFormHost;

class HelpHTMLWindow : public QWidget, public MainFormChild {
  Q_OBJECT

 public:
  // The pages behind the five links, in link order, relative to "HelpHTML/".
  static const QStringList& pages();
  static const QStringList& linkCaptions();  // "Contents", "Introduction", ...

  // Opens "HelpHTML/contents.htm". Without a main window (tests) it keeps its own size.
  explicit HelpHTMLWindow(MainFormHost* form = nullptr, QWidget* parent = nullptr);

  // Left 0, top 0, the full child height; the main window's client width less 4 pixels.
  void prepareFirstShow() override;
  void showHandler() override;

  // Shows a page of the help folder ("intro.htm"); the link labels call it.
  void navigate(const QString& page);

  QTextBrowser* browser() const { return browser_; }
  const QList<QLabel*>& linkLabels() const { return links_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  void highlight(QLabel* label);

  MainFormHost* form_;
  QTextBrowser* browser_ = nullptr;
  QList<QLabel*> links_;
};

// Factory for TMainForm::setHelpFactory.
QWidget* createHelpWindow(MainFormHost& form);

}  // namespace vantrel
