/*
 * Builds a chart view that fills the panel, plus a context menu and a button row that both run the
 * same three output commands. SetData keeps the figures in data_ and swaps in a chart made from
 * them. SaveAs, Copy and Print all work from data_ rather than from the chart on screen, and each
 * does nothing when data_ is empty. Print draws a fresh chart built from data_ onto the printer's
 * page. The save dialog, message box and printer all come from the shared Workbench.
 */
#include "gui/chart_panel.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "charts/chart_drawing.h"
#include "gui/form_menus.h"
#include "gui/workbench.h"

namespace parvane::gui {

// Two file types are offered; SaveAs adds .png to any chosen name that has no suffix.
QString ChartSaveFilter() { return QObject::tr("PNG image (*.png);;SVG drawing (*.svg)"); }

ChartPanel::ChartPanel(Workbench& bench, QWidget* parent) : QWidget(parent), bench_(bench) {
  setObjectName("ChartPanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QChartView(this);
  view_->setObjectName("ChartView");
  view_->setRenderHint(QPainter::Antialiasing);
  // Room for the category names and both value axes of a line chart on a small screen.
  view_->setMinimumSize(440, 260);
  layout->addWidget(view_, 1);

  menu_ = new QMenu(tr("C&hart"), this);
  menu_->setObjectName("mnuChart");
  AddMenuItem(menu_, "mnuSaveChart", tr("&Save Chart As..."), {}, [this] { SaveAs(); });
  AddMenuItem(menu_, "mnuCopyChart", tr("&Copy Chart"), {}, [this] { Copy(); });
  AddMenuItem(menu_, "mnuPrintChart", tr("&Print Chart..."), {}, [this] { Print(); });
  view_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The request gives a position in the view's coordinates, but exec needs screen coordinates.
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { menu_->exec(view_->mapToGlobal(at)); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  const auto add = [&](const char* name, const QString& text, const std::function<void()>& run) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // With autoDefault off, a button that takes the focus inside a dialog does not become the one
    // that Enter presses.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, run);
    buttons->addWidget(button);
  };
  add("butSaveChart", tr("Save Chart..."), [this] { SaveAs(); });
  add("butCopyChart", tr("Copy Chart"), [this] { Copy(); });
  add("butPrintChart", tr("Print Chart..."), [this] { Print(); });
  layout->addLayout(buttons);
  // Starting from an empty ChartData gives the view a chart built by MakeChart from the outset,
  // and the output commands stay inert until real figures arrive.
  SetData({});
}

void ChartPanel::SetData(ChartData data) {
  data_ = std::move(data);
  // The view takes the new chart and gives the old one back, to be deleted here.
  QChart* old = view_->chart();
  view_->setChart(charts::MakeChart(data_).release());
  // The old chart is deleted only after setChart, so the view never points at a freed chart.
  delete old;
}

QChart* ChartPanel::Chart() const { return view_->chart(); }

bool ChartPanel::SaveAs() {
  if (data_.Empty()) return false;
  const std::optional<QString> chosen = bench_.dialogs.saveFileName(this, tr("Save Chart As..."), ChartSaveFilter(), QString());
  // A cancelled dialog or an empty name returns false and writes nothing.
  if (!chosen || chosen->isEmpty()) return false;
  QString name = *chosen;
  // For example, "gdp" becomes "gdp.png", while "gdp.svg" is kept as it is.
  if (QFileInfo(name).suffix().isEmpty()) name += ".png";
  QString error;
  if (charts::WriteChartPicture(data_, name, &error)) return true;
  // The message gives the full name and the writer's error text, so the user can see which path
  // failed.
  bench_.ui.Show("The chart could not be saved as " + name.toStdString() + ": " + error.toStdString(),
                 "Save Chart", MessageIcon::Warning);
  return false;
}

void ChartPanel::Copy() {
  if (data_.Empty()) return;
  // The clipboard pointer is checked, and nothing is copied when there is none.
  if (QClipboard* clipboard = QApplication::clipboard()) clipboard->setImage(charts::ChartImage(data_));
}

bool ChartPanel::Print() {
  // With no printer in the Workbench, or a cancelled print dialog, the method returns false before
  // any painting.
  if (data_.Empty() || !bench_.printer) return false;
  QPrinter& printer = *bench_.printer;
  if (!bench_.dialogs.print(this, printer)) return false;
  QPainter painter;
  if (!painter.begin(&printer)) {
    bench_.ui.Show("The printer could not start.", "Print Chart", MessageIcon::Warning);
    return false;
  }
  // A separate chart made from data_ is printed, so the chart in the view is left untouched; the
  // unique_ptr frees it on return.
  const std::unique_ptr<QChart> chart = charts::MakeChart(data_);
  // The printable area is given in device pixels. For example, a 4800 by 6600 portrait page gives
  // a 4800 by 3200 target, and a 6600 by 4800 landscape page gives 6600 by min(4800, 4400) = 4400.
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  // A landscape chart on the page's width, at most its height.
  const QRectF target(0, 0, page.width(), std::min(page.height(), page.width() * 2 / 3));
  charts::PaintChart(*chart, painter, target, QSizeF(charts::kPictureWidth, charts::kPictureHeight));
  // end() reports whether the job finished, so a failed print returns false.
  return painter.end();
}

}  // namespace parvane::gui
