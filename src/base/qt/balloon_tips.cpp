/*
 * Builds balloon tips as rich-text tool tips. BalloonTipText formats the icon, bold title and text
 * into an HTML table. A BalloonTips child object, found again by its object name, sets that text
 * on controls and tabs. It first saves each one's previous tool tip so that clear() can restore
 * it. QPointer entries let widgets destroyed in the meantime be skipped.
 */
#include "base/qt/balloon_tips.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

namespace vantrel {
namespace {

const char* const kServiceName = "BalloonTips";

// Table texts are Latin-1 bytes, decoded one byte per character.
QString latin1(const std::string& text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// Each icon is a coloured symbol followed by a non-breaking space before the title.
QString iconHtml(int icon) {
  switch (icon) {
    case kInformationIcon: return QStringLiteral("<span style=\"color:#1c5fb8\">&#x2139;</span>&nbsp;");
    case kWarningIcon: return QStringLiteral("<span style=\"color:#d08000\">&#x26A0;</span>&nbsp;");
    case kErrorIcon: return QStringLiteral("<span style=\"color:#c00000\">&#x2716;</span>&nbsp;");
    default: return QString();
  }
}

// Narrow tips stay narrow; long lines wrap at the maximum width.
int tipWidth(const QString& title, const QStringList& lines) {
  const QFontMetrics metrics(QToolTip::font());
  QFont bold = QToolTip::font();
  bold.setBold(true);
  // The bold title plus two line heights leaves room for the icon. A wider plain line widens it,
  // and 8 pixels are added: a widest line of 300 gives 308, while 500 is capped at 450.
  int widest = QFontMetrics(bold).horizontalAdvance(title) + metrics.height() * 2;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  return std::min(widest + 8, kBalloonMaxWidth);
}

}  // namespace

QString BalloonTipText(int icon, const QString& title, const QString& text) {
  QString plain = text;
  // Windows line ends become single breaks, so each line is escaped on its own and then joined
  // with <br>: "a\r\nb" gives "a<br>b".
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QStringList lines = plain.split(QLatin1Char('\n'));
  QStringList escaped;
  for (const QString& line : lines) escaped.append(line.toHtmlEscaped());
  return QStringLiteral("<table width=\"%1\" cellspacing=\"0\"><tr><td><b>%2%3</b></td></tr><tr><td>%4</td></tr></table>")
      .arg(tipWidth(title, lines))
      .arg(iconHtml(icon), title.toHtmlEscaped(), escaped.join(QStringLiteral("<br>")));
}

BalloonTips::BalloonTips(QWidget* owner) : QObject(owner) { setObjectName(QString::fromLatin1(kServiceName)); }

BalloonTips::~BalloonTips() { clear(); }

void BalloonTips::AddBalloonTip(QWidget* control, int icon, const QString& title, const QString& text) {
  if (!control) return;
  // Only the first tip on a control saves its tool tip and duration, so that a second tip does not
  // store the first tip's text as the one to restore.
  const bool known = std::any_of(controls_.begin(), controls_.end(), [&](const Saved& s) { return s.control == control; });
  if (!known) controls_.append({control, control->toolTip(), control->toolTipDuration()});
  control->setToolTip(BalloonTipText(icon, title, text));
  control->setToolTipDuration(kBalloonHideDelayMs);
}

void BalloonTips::AddBalloonTip(QWidget* control, int icon, const std::string& title, const std::string& text) {
  AddBalloonTip(control, icon, latin1(title), latin1(text));
}

void BalloonTips::AddBalloonTip(QTabWidget* tabs, int index, int icon, const QString& title, const QString& text) {
  if (!tabs || index < 0 || index >= tabs->count()) return;
  const bool known =
      std::any_of(tabs_.begin(), tabs_.end(), [&](const SavedTab& s) { return s.tabs == tabs && s.index == index; });
  if (!known) tabs_.append({tabs, index, tabs->tabToolTip(index)});
  tabs->setTabToolTip(index, BalloonTipText(icon, title, text));
  // The duration is set on the whole tab bar, so clear() resets it to -1 rather than to a saved
  // value.
  tabs->tabBar()->setToolTipDuration(kBalloonHideDelayMs);
}

void BalloonTips::AddBalloonTip(QTabWidget* tabs, int index, int icon, const std::string& title,
                                const std::string& text) {
  AddBalloonTip(tabs, index, icon, latin1(title), latin1(text));
}

int BalloonTips::tipCount() const {
  int n = 0;
  // Entries whose widget was destroyed read as null through QPointer and are not counted.
  for (const Saved& s : controls_) n += s.control ? 1 : 0;
  for (const SavedTab& s : tabs_) n += s.tabs ? 1 : 0;
  return n;
}

void BalloonTips::clear() {
  for (const Saved& s : controls_) {
    if (!s.control) continue;
    s.control->setToolTip(s.toolTip);
    s.control->setToolTipDuration(s.duration);
  }
  for (const SavedTab& s : tabs_) {
    // An index that is no longer below the tab count is skipped.
    if (!s.tabs || s.index >= s.tabs->count()) continue;
    s.tabs->setTabToolTip(s.index, s.toolTip);
    s.tabs->tabBar()->setToolTipDuration(-1);
  }
  controls_.clear();
  tabs_.clear();
  // A tip still on screen belongs to the tips that are gone.
  if (QToolTip::isVisible()) QToolTip::hideText();
}

BalloonTips& CreateBalloonTips(QWidget* owner) {
  // Returning the existing service keeps at most one per owner.
  if (BalloonTips* existing = balloonTipsOf(owner)) return *existing;
  return *new BalloonTips(owner);
}

BalloonTips* balloonTipsOf(const QWidget* owner) {
  if (!owner) return nullptr;
  return owner->findChild<BalloonTips*>(QString::fromLatin1(kServiceName), Qt::FindDirectChildrenOnly);
}

// Deleting the service runs its destructor, which calls clear() and restores the tool tips; with
// no service, nullptr is deleted and nothing happens.
void RemoveBalloonTips(QWidget* owner) { delete balloonTipsOf(owner); }

}  // namespace vantrel
