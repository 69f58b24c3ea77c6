/*
 * Implements the help viewer: a column of link labels beside a text browser that loads HTML pages
 * from the help folder in the program folder. pages() and linkCaptions() are parallel lists, so
 * the label at index i opens pages()[i]. The widget filters its own labels' events to highlight
 * the hovered link and to navigate when the mouse is released. place() sizes the frame from the
 * host's MDI area and child client height, and it only acts once the widget sits inside an MDI
 * sub-window.
 */
#include "app/qt/help_window.h"

#include <QEvent>
#include <algorithm>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "base/app_state.h"
#include "base/program_folder.h"
#include "app/qt/main_form.h"

namespace vantrel {
namespace {

const QString kHelpFolder = QStringLiteral("HelpHTML/");

void paintLabel(QLabel* label, const QColor& colour) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
}

}  // namespace

const QStringList& HelpHTMLWindow::pages() {
  static const QStringList p = {"contents.htm", "intro.htm", "templog.htm", "builder.htm", "support.htm"};
  return p;
}

const QStringList& HelpHTMLWindow::linkCaptions() {
  static const QStringList c = {"Contents", "Introduction", "Laboratory Interface", "Builder", "Support"};
  return c;
}

HelpHTMLWindow::HelpHTMLWindow(MainFormHost* form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("HelpHTMLWindow"));
  setWindowTitle(QStringLiteral("HelpHTMLWindow"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(WindowColour.r, WindowColour.g, WindowColour.b));
  setPalette(pal);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* column = new QVBoxLayout;
  for (int i = 0; i < linkCaptions().size(); ++i) {
    auto* label = new QLabel(linkCaptions()[i], this);
    // Named HelpLink1 to HelpLink5, counting from one.
    label->setObjectName(QStringLiteral("HelpLink%1").arg(i + 1));
    label->setCursor(Qt::PointingHandCursor);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    paintLabel(label, Qt::black);
    column->addWidget(label);
    links_.append(label);
  }
  column->addStretch(1);
  layout->addLayout(column);
  browser_ = new QTextBrowser(this);
  browser_->setObjectName(QStringLiteral("HelpBrowser"));
  browser_->setOpenExternalLinks(true);
  layout->addWidget(browser_, 1);
  navigate(pages().first());
}

void HelpHTMLWindow::navigate(const QString& page) {
  // The relative name, for example "HelpHTML/intro.htm", passes through readPath in the local
  // 8-bit encoding and comes back as the full path that is checked and loaded.
  const QString path = QString::fromLocal8Bit(readPath((kHelpFolder + page).toLocal8Bit().toStdString()).c_str());
  // A missing page shows an empty viewer, without a message.
  if (!QFileInfo(path).isFile()) {
    browser_->clear();
    return;
  }
  browser_->setSource(QUrl::fromLocalFile(path));
}

void HelpHTMLWindow::prepareFirstShow() { place(); }
void HelpHTMLWindow::showHandler() { place(); }

void HelpHTMLWindow::place() {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  // Does nothing without a host, or before the widget has a sub-window frame in an area, which is
  // the case during construction.
  if (!form_ || !frame || !frame->mdiArea()) return;
  // Example: an area 1000 pixels wide gives a frame 996 wide, and an area narrower than 4 pixels
  // gives a width of 0.
  frame->setGeometry(0, 0, std::max(frame->mdiArea()->width() - 4, 0), form_->childClientHeight());
}

void HelpHTMLWindow::highlight(QLabel* hovered) {
  // Every label is repainted on each hover, so the last hovered link stays red until another link
  // is hovered.
  for (QLabel* label : links_) paintLabel(label, label == hovered ? QColor(Qt::red) : QColor(Qt::black));
}

bool HelpHTMLWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  // Any watched object that is not one of the link labels gets index -1 and is passed straight on.
  const int index = label ? static_cast<int>(links_.indexOf(label)) : -1;
  if (index >= 0) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) highlight(label);
    if (event->type() == QEvent::MouseButtonRelease) navigate(pages()[index]);
  }
  // Events are never consumed, so the labels still handle them normally.
  return QWidget::eventFilter(watched, event);
}

QWidget* createHelpWindow(MainFormHost& form) { return new HelpHTMLWindow(&form); }

}  // namespace vantrel
