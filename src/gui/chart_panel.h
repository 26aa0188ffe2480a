#pragma once
// The chart beside a table: draws a ChartData with Qt Charts and offers the chart's own
// output commands (save as PNG or SVG, copy to the clipboard, print), on buttons and in a
// context menu. It holds the figures it was given and nothing else.

#include <QWidget>

#include "results/chart_data.h"

class QMenu;
QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace parvane::gui {

struct Workbench;

/// Filter of the chart save dialog.
QString ChartSaveFilter();

class ChartPanel : public QWidget {
  Q_OBJECT
 public:
  ChartPanel(Workbench& bench, QWidget* parent = nullptr);

  /// Draws `data` in place of the chart shown.
  void SetData(ChartData data);
  const ChartData& Data() const { return data_; }
  QChart* Chart() const;

  /// "Save C&hart As...": asks for a .png or .svg name (a name without one gets .png) and
  /// writes the chart; true when written.
  bool SaveAs();
  /// Puts the chart's picture on the clipboard.
  void Copy();
  /// The print dialog, then the chart on one page; true when printed.
  bool Print();

  /// The menu of these commands, for a window's menu bar.
  QMenu* Menu() const { return menu_; }

 private:
  Workbench& bench_;
  ChartData data_;
  QChartView* view_;
  QMenu* menu_;
};

}  // namespace parvane::gui
