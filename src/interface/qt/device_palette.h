#pragma once
// The device palette: one tab per instrument maker, each holding the icons of that maker's
// instruments. Dragging an icon carries the entry's catalogue name to the connected-devices tree;
// hovering an icon or its framing panel reports the entry's hint.
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QGridLayout;
class QMimeData;
class QResizeEvent;
class QTabWidget;

namespace vantrel {

struct InstrumentEntry;
using CatalogueEntry = InstrumentEntry;

// Whether the palette offers an entry: its row says shown (or `everyInstrument` is on) and its
// window can be built (`windowExists` answers for a window class). A switchbox without a window
// of its own is offered when the F250 it configures can be built.
bool paletteOffers(const CatalogueEntry& entry, const std::function<bool(const std::string&)>& windowExists,
                   bool everyInstrument = false);

// An icon with its framing panel and its label.
class PaletteIcon : public QWidget {
  Q_OBJECT
 public:
  PaletteIcon(const CatalogueEntry& entry, QWidget* parent = nullptr);
  const CatalogueEntry& entry() const { return entry_; }

 signals:
  void hovered(const QString& hint);
  void dragStarting(const QString& catalogueName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void startDrag();

  const CatalogueEntry& entry_;
  QPoint pressPos_;
  bool pressed_ = false;
};

class DevicePalette : public QWidget {
  Q_OBJECT
 public:
  // `everyInstrument`: offer also the entries and tabs the catalogue keeps out of sight.
  explicit DevicePalette(const std::function<bool(const std::string&)>& windowExists, QWidget* parent = nullptr,
                         bool everyInstrument = false);

  // Builds the tabs again for the setting, keeping the tab shown when it is still there.
  void setShowEveryInstrument(bool on);
  bool showsEveryInstrument() const { return everyInstrument_; }

  QTabWidget* tabs() const { return tabs_; }
  // The icon of an entry, or nullptr when the palette does not offer it.
  PaletteIcon* icon(const std::string& catalogueName) const;
  // Captions of the tabs shown, in order.
  QStringList tabCaptions() const;

  // What a drag from an icon carries, and the catalogue name it carries (empty for any other
  // drag).
  static QString mimeType();
  static QMimeData* dragData(const CatalogueEntry& entry);
  static std::string draggedName(const QMimeData* data);

 signals:
  // The mouse is over an icon (its hint) or a tab (empty: tabs have no hint).
  void hovered(const QString& hint);
  void dragStarting(const QString& catalogueName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildTabs();
  // Lays the icons of every page out in `columns_` columns.
  void arrangeIcons();

  std::function<bool(const std::string&)> windowExists_;
  bool everyInstrument_ = false;
  QTabWidget* tabs_ = nullptr;
  QList<PaletteIcon*> icons_;
  // Icons per page, in palette order; the columns follow the palette's width so that a narrow
  // palette scrolls down rather than cutting icons off at the right.
  QList<QPair<QGridLayout*, QList<PaletteIcon*>>> pages_;
  int columns_ = 0;
};

}  // namespace vantrel
