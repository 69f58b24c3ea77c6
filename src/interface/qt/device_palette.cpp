/*
 * Builds a tabbed palette of draggable instrument icons from the catalogue, keeping only the
 * entries that paletteOffers accepts and skipping tabs left empty. Each PaletteIcon filters the
 * mouse events of itself and its child widgets. Once a left-button press moves far enough, it
 * starts a copy drag that carries the entry's catalogue name in a custom MIME type. DevicePalette
 * forwards the icons' hovered and dragStarting signals and rebuilds every tab when the
 * every-instrument setting changes. It lays the icons out again, in a column count derived from
 * its width, whenever a resize changes that count.
 */
#include "interface/qt/device_palette.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/app_state.h"
#include "interface/catalogue.h"
#include "interface/qt/palette_icons.h"

namespace vantrel {
namespace {

// The icon's raised panel; the pixmap is centred inside it.
constexpr int kFrameWidth = 49;
constexpr int kFrameHeight = 41;
// Width of each icon's cell, and so of its wrapped label; arrangeIcons adds the 4-pixel grid
// spacing to it when counting columns.
constexpr int kIconCellWidth = 104;
constexpr int kColumns = 5;

QString latin1(const std::string& text) { return QString::fromLatin1(text.c_str()); }

}  // namespace

// Checks run in order: a hidden entry is refused unless everyInstrument is on; an entry with its
// own window class is offered only if that window exists; an F250-channel entry with no window
// follows the F250's window; any other entry is refused.
bool paletteOffers(const CatalogueEntry& entry, const std::function<bool(const std::string&)>& windowExists,
                   bool everyInstrument) {
  if (!entry.shown && !everyInstrument) return false;
  if (!entry.windowClass.empty()) return windowExists(entry.windowClass);
  if (entry.placement == Placement::F250Channel) {
    const CatalogueEntry* f250 = findCatalogueEntry(kF250);
    return f250 && windowExists(f250->windowClass);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------

PaletteIcon::PaletteIcon(const CatalogueEntry& entry, QWidget* parent) : QWidget(parent), entry_(entry) {
  setObjectName(latin1(entry.name));
  setFixedWidth(kIconCellWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 4, 2, 4);
  layout->setSpacing(2);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("IconPanel"));
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  frame->setFixedSize(kFrameWidth, kFrameHeight);
  auto* picture = new QLabel(frame);
  picture->setObjectName(QStringLiteral("Icon"));
  picture->setPixmap(paletteIcon(entry));
  // Integer halves centre the pixmap; an odd pixel left over falls to the right and bottom.
  picture->setGeometry((kFrameWidth - kPaletteIconWidth) / 2, (kFrameHeight - kPaletteIconHeight) / 2,
                       kPaletteIconWidth, kPaletteIconHeight);
  layout->addWidget(frame, 0, Qt::AlignHCenter);

  auto* label = new QLabel(latin1(entry.label).simplified(), this);
  label->setObjectName(QStringLiteral("IconLabel"));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont small = label->font();
  small.setPointSizeF(small.pointSizeF() * 0.85);
  label->setFont(small);
  layout->addWidget(label, 1);

  setCursor(Qt::OpenHandCursor);
  // The filter sits on the icon and on every child, so an enter, press or move over the frame,
  // picture or label reaches eventFilter; mouse tracking makes moves arrive without a button held.
  for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(frame), static_cast<QWidget*>(picture),
                        static_cast<QWidget*>(label)}) {
    part->setMouseTracking(true);
    part->installEventFilter(this);
  }
}

bool PaletteIcon::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      emit hovered(latin1(entry_.hint));
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        pressed_ = true;
        // Global coordinates, because the press and the later moves may come from different child
        // widgets with different local origins.
        pressPos_ = mouse->globalPosition().toPoint();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Example: a press at (100,100) and a move to (103,102) give a Manhattan length of 5, which
      // starts a drag only if startDragDistance is 5 or less.
      if (pressed_ && (mouse->buttons() & Qt::LeftButton) &&
          (mouse->globalPosition().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag so that moves after it cannot start a second one; returning true
        // consumes this move.
        pressed_ = false;
        startDrag();
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void PaletteIcon::startDrag() {
  // Emitted before exec, which runs until the drag ends, so listeners learn the name before any
  // drop is handled.
  emit dragStarting(latin1(entry_.name));
  auto* drag = new QDrag(this);
  drag->setMimeData(DevicePalette::dragData(entry_));
  drag->setPixmap(paletteIcon(entry_));
  drag->setHotSpot(QPoint(kPaletteIconWidth / 2, kPaletteIconHeight / 2));
  // Only a copy is offered; a drop target cannot ask to move the icon away.
  drag->exec(Qt::CopyAction, Qt::CopyAction);
}

// ---------------------------------------------------------------------------------------------

DevicePalette::DevicePalette(const std::function<bool(const std::string&)>& windowExists, QWidget* parent,
                             bool everyInstrument)
    : QWidget(parent), windowExists_(windowExists), everyInstrument_(everyInstrument) {
  setObjectName(QStringLiteral("DevicePalette"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("PageControl1"));
  tabs_->setDocumentMode(false);
  tabs_->tabBar()->setExpanding(false);
  tabs_->tabBar()->setMouseTracking(true);
  // The tab bar is filtered too, so hovering a tab clears the hint (see eventFilter).
  tabs_->tabBar()->installEventFilter(this);
  // Many makers' tabs: scroll the tab row rather than squeeze the captions.
  tabs_->setUsesScrollButtons(true);
  layout->addWidget(tabs_);
  buildTabs();
}

void DevicePalette::setShowEveryInstrument(bool on) {
  if (on == everyInstrument_) return;
  everyInstrument_ = on;
  // The caption, not the index, is remembered, because the rebuilt tabs may differ in number and
  // order.
  const QString current = tabs_->count() > 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
  // Both lists hold pointers into the pages deleted below, so they are emptied first.
  icons_.clear();
  pages_.clear();
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    // removeTab does not delete the page; deleting the scroll area also deletes the page and its
    // icons.
    delete page;
  }
  buildTabs();
  // When no rebuilt tab has the old caption, the tab widget's own choice of current tab stays.
  for (int i = 0; i < tabs_->count(); ++i)
    if (tabs_->tabText(i) == current) tabs_->setCurrentIndex(i);
}

void DevicePalette::buildTabs() {
  const QColor window(WindowColour.r, WindowColour.g, WindowColour.b);
  for (const PaletteTab& tab : paletteTabs()) {
    if (!tab.shown && !everyInstrument_) continue;
    std::vector<const CatalogueEntry*> offered;
    for (const CatalogueEntry* entry : paletteEntries(tab.caption))
      if (paletteOffers(*entry, windowExists_, everyInstrument_)) offered.push_back(entry);
    // A tab with nothing to drag would only be an empty page.
    if (offered.empty()) continue;

    auto* scroll = new QScrollArea;
    scroll->setObjectName(latin1(tab.caption));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* page = new QWidget;
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, window);
    page->setPalette(pal);
    page->setAutoFillBackground(true);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    QList<PaletteIcon*> icons;
    for (const CatalogueEntry* entry : offered) {
      auto* icon = new PaletteIcon(*entry, page);
      connect(icon, &PaletteIcon::hovered, this, &DevicePalette::hovered);
      connect(icon, &PaletteIcon::dragStarting, this, &DevicePalette::dragStarting);
      icons.append(icon);
      icons_.append(icon);
    }
    pages_.append({grid, icons});
    scroll->setWidget(page);
    tabs_->addTab(scroll, latin1(tab.caption));
  }
  // Reset so that arrangeIcons cannot return early and leave the new icons unplaced.
  columns_ = 0;
  arrangeIcons();
}

void DevicePalette::arrangeIcons() {
  // What a page's scroll area leaves for the icons: its frame, the page margins and a scroll bar.
  const int room = width() - 2 * 6 - 24;
  const int columns = std::clamp(room / (kIconCellWidth + 4), 1, kColumns);
  if (columns == columns_) return;
  columns_ = columns;
  for (auto& [grid, icons] : pages_) {
    for (PaletteIcon* icon : icons) grid->removeWidget(icon);
    // Stretches set by an earlier layout may now fall inside the icon grid, so they are all zeroed
    // before new ones are set.
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowStretch(r, 0);
    for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnStretch(c, 0);
    int index = 0;
    for (PaletteIcon* icon : icons) {
      // Row-major order: with 5 columns, the icon at index 7 goes to row 1, column 2.
      grid->addWidget(icon, index / columns, index % columns, Qt::AlignTop | Qt::AlignLeft);
      ++index;
    }
    // The first empty row and column take the spare room, keeping the icons at the top left; 7
    // icons in 5 columns give stretch row (7+4)/5=2.
    grid->setRowStretch((index + columns - 1) / columns, 1);
    grid->setColumnStretch(columns, 1);
  }
}

void DevicePalette::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrangeIcons();
}

// Linear search; the first icon with that name is returned.
PaletteIcon* DevicePalette::icon(const std::string& catalogueName) const {
  for (PaletteIcon* icon : icons_)
    if (icon->entry().name == catalogueName) return icon;
  return nullptr;
}

QStringList DevicePalette::tabCaptions() const {
  QStringList out;
  for (int i = 0; i < tabs_->count(); ++i) out.append(tabs_->tabText(i));
  return out;
}

QString DevicePalette::mimeType() { return QStringLiteral("application/x-vantrel-catalogue-name"); }

QMimeData* DevicePalette::dragData(const CatalogueEntry& entry) {
  auto* data = new QMimeData;
  // The name goes both under the custom format, which draggedName reads, and as plain text; the
  // QDrag it is given to takes ownership.
  data->setData(mimeType(), QByteArray::fromStdString(entry.name));
  data->setText(latin1(entry.name));
  return data;
}

std::string DevicePalette::draggedName(const QMimeData* data) {
  if (!data || !data->hasFormat(mimeType())) return {};
  return data->data(mimeType()).toStdString();
}

bool DevicePalette::eventFilter(QObject* watched, QEvent* event) {
  // The empty hint makes the window clear its status text when the mouse is over the tabs.
  if (watched == tabs_->tabBar() && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
    emit hovered(QString());
  return QWidget::eventFilter(watched, event);
}

}  // namespace vantrel
