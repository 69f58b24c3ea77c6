/*
 * A main window for link window tests: child windows go into a QMdiArea inside a plain QMainWindow
 * whose title serves as the caption. Status text is only stored, and the other MainFormHost
 * members give fixed answers, such as a client height of 400 and no tool buttons.
 */
#pragma once
// A main window for link windows: the child area and the caption, nothing else.
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "base/qt/main_form_host.h"

namespace vantrel::testing_support {

class LinkTestHost final : public MainFormHost {
 public:
  LinkTestHost() {
    window_.setWindowTitle(QStringLiteral("Brenlow Vantrel"));
    area_ = new QMdiArea(&window_);
    window_.setCentralWidget(area_);
  }
  QWidget* hostWidget() override { return &window_; }
  QMdiArea* childArea() const override { return area_; }
  // The caption goes on the widget and on its sub-window alike; the third argument is ignored.
  QMdiSubWindow* addChild(QWidget* widget, const QString& caption, bool = false) override {
    widget->setWindowTitle(caption);
    QMdiSubWindow* child = area_->addSubWindow(widget);
    child->setWindowTitle(caption);
    return child;
  }
  QList<QMdiSubWindow*> childWindows() const override { return area_->subWindowList(QMdiArea::CreationOrder); }
  int childClientHeight() const override { return 400; }
  void ClearAll() override {}
  void setStatusText(const QString& text) override { status_ = text; }
  QString statusText() const override { return status_; }
  QToolButton* toolButton(const QString&) const override { return nullptr; }
  QString caption() const override { return window_.windowTitle(); }

 private:
  QMainWindow window_;
  QMdiArea* area_ = nullptr;
  QString status_;
};

}  // namespace vantrel::testing_support
