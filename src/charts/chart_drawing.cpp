/*
 * Builds Qt charts from ChartData and paints them. MakeChart picks horizontal bars (AddBars) or
 * lines (AddLines), and both size their value axes with ValueAxis. PaintChart lends the chart to a
 * temporary scene, lays it out, renders it, and takes it back, so the caller keeps ownership.
 * ChartImage and WriteChartPicture join MakeChart and PaintChart to make pictures. DrawnValues and
 * DrawnCategories read back what the Qt series hold and undo the bottom-up order that AddBars
 * uses.
 */
#include "charts/chart_drawing.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QMargins>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace parvane::charts {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

/// The title with the note on a second, smaller line.
QString TitleText(const ChartData& data) {
  // The title is rich text, so names are escaped; otherwise a "<" in a title or note would start a
  // tag.
  QString title = "<b>" + Q(data.title).toHtmlEscaped() + "</b>";
  if (!data.note.empty()) title += "<br><small>" + Q(data.note).toHtmlEscaped() + "</small>";
  return title;
}

/// A value axis over the series on one side (`second`), with a little room beyond the
/// figures and 0 within it.
QValueAxis* ValueAxis(const ChartData& data, bool second = false) {
  // Both ends start at 0, so 0 always lies inside the range: values 2..10 give low 0 and high 10.
  double low = 0, high = 0;
  for (const ChartSeries& s : data.series)
    if (s.secondAxis == second)
      for (const double v : s.values)
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
  // With low 0 and high 10 the margin is 0.5, so the range is 0..10.5; the end that sits at 0 gets
  // no margin.
  const double margin = (high - low) * 0.05;
  // Since both ends start at 0, they can only be equal when both are 0 (every value is 0, not
  // finite, or on the other axis), and then the range becomes -1..1.
  if (high == low) {
    high = 1;
    low = -1;
  }
  auto* axis = new QValueAxis;
  axis->setRange(low - (low < 0 ? margin : 0), high + (high > 0 ? margin : 0));
  axis->setTitleText(Q(second ? data.secondAxis : data.valueAxis));
  // Rounds the range set above outward to round tick values, so it must come after setRange.
  axis->applyNiceNumbers();
  return axis;
}

void AddBars(QChart& chart, const ChartData& data) {
  // The first category at the top, as in the table: the axis counts from the bottom, so the
  // categories and every set's values go in from the last.
  auto* series = new QHorizontalBarSeries;
  for (const ChartSeries& s : data.series) {
    auto* set = new QBarSet(Q(s.name));
    // A value that is not a number becomes a 0 bar, so each set still has one value per category
    // and its bars stay beside their names.
    for (auto it = s.values.rbegin(); it != s.values.rend(); ++it) set->append(std::isfinite(*it) ? *it : 0.0);
    series->append(set);
  }
  // The series and each axis must be in the chart before attachAxis can link them, hence this
  // order.
  chart.addSeries(series);
  auto* names = new QBarCategoryAxis;
  for (auto it = data.categories.rbegin(); it != data.categories.rend(); ++it) names->append(Q(*it));
  chart.addAxis(names, Qt::AlignLeft);
  series->attachAxis(names);
  QValueAxis* values = ValueAxis(data);
  chart.addAxis(values, Qt::AlignBottom);
  series->attachAxis(values);
}

void AddLines(QChart& chart, const ChartData& data) {
  auto* periods = new QValueAxis;
  // Point k sits at x = k, so 5 periods span 0..4; the floor of 1 gives a single period a range.
  periods->setRange(0, std::max<double>(1, static_cast<double>(data.categories.size()) - 1));
  periods->setLabelFormat("%d");
  // One tick per period up to 11: 5 periods give ticks at 0..4, while 30 periods still get only 11
  // ticks.
  periods->setTickCount(std::clamp<int>(static_cast<int>(data.categories.size()), 2, 11));
  periods->setTitleText(QObject::tr("Period"));
  chart.addAxis(periods, Qt::AlignBottom);
  QValueAxis* values = ValueAxis(data);
  chart.addAxis(values, Qt::AlignLeft);
  // The right-hand axis is made only when a series asks for it, and only once; every such series
  // then shares it.
  QValueAxis* changes = nullptr;
  for (const ChartSeries& s : data.series) {
    if (s.secondAxis && !changes) {
      changes = ValueAxis(data, true);
      chart.addAxis(changes, Qt::AlignRight);
    }
    auto* line = new QLineSeries;
    line->setName(Q(s.name));
    line->setPointsVisible(true);
    for (std::size_t k = 0; k < s.values.size(); ++k)
      if (std::isfinite(s.values[k])) line->append(static_cast<double>(k), s.values[k]);
    chart.addSeries(line);
    line->attachAxis(periods);
    line->attachAxis(s.secondAxis ? changes : values);
    // The dashed red pen tells the second-axis series apart from those on the left axis.
    if (s.secondAxis) line->setPen(QPen(QColor(200, 60, 40), 2, Qt::DashLine));
  }
}

}  // namespace

std::unique_ptr<QChart> MakeChart(const ChartData& data) {
  auto chart = std::make_unique<QChart>();
  chart->setTitle(TitleText(data));
  // Without animation, a chart painted right after it is built shows its final state.
  chart->setAnimationOptions(QChart::NoAnimation);
  // The room around the plot goes to the names and the axes instead.
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  chart->setBackgroundRoundness(0);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // One series needs no legend: the value axis names it.
  chart->legend()->setVisible(data.series.size() > 1);
  // With empty data the chart keeps only its title, with no series or axes.
  if (data.Empty()) return chart;
  if (data.kind == ChartKind::Bars)
    AddBars(*chart, data);
  else
    AddLines(*chart, data);
  return chart;
}

std::vector<std::vector<double>> DrawnValues(const QChart& chart) {
  std::vector<std::vector<double>> drawn;
  // Series come back in the order they were added, which is the data's series order.
  for (QAbstractSeries* series : chart.series()) {
    if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
      for (QBarSet* set : bars->barSets()) {
        // In category order, top down.
        std::vector<double> values;
        for (int k = set->count() - 1; k >= 0; --k) values.push_back(set->at(k));
        drawn.push_back(std::move(values));
      }
    } else if (auto* line = qobject_cast<QLineSeries*>(series)) {
      std::vector<double> values;
      // Only the points that were drawn are returned, so a skipped value shortens a line's list,
      // while a bar chart reads it back as 0.
      for (const QPointF& p : line->points()) values.push_back(p.y());
      drawn.push_back(std::move(values));
    }
  }
  return drawn;
}

std::vector<QString> DrawnCategories(const QChart& chart) {
  std::vector<QString> names;
  // Only a bar chart puts a category axis on the vertical side; a line chart's vertical axes are
  // value axes, so it yields nothing.
  for (QAbstractAxis* axis : chart.axes(Qt::Vertical))
    if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
      const QStringList list = categories->categories();
      // The axis lists them bottom up.
      for (auto it = list.crbegin(); it != list.crend(); ++it) names.push_back(*it);
    }
  return names;
}

void PaintChart(QChart& chart, QPainter& painter, const QRectF& target, QSizeF layout) {
  // A printer target of 9600×6400 with a layout of 1200×800 is laid out at 1200×800 and then
  // scaled 8 times.
  if (layout.isEmpty()) layout = target.size();
  QGraphicsScene scene;
  // The scene takes the chart as an item; removeItem below hands it back, because a scene deletes
  // its remaining items when it is destroyed.
  scene.addItem(&chart);
  chart.setGeometry(QRectF(QPointF(0, 0), layout));
  if (chart.layout()) chart.layout()->activate();
  // Laying out the axes and the legend is posted; let it happen (and nothing else) before
  // drawing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // The scene rectangle equals the chart, so render maps exactly the chart onto the target.
  scene.setSceneRect(chart.geometry());
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, target, scene.sceneRect());
  scene.removeItem(&chart);
}

QImage ChartImage(const ChartData& data, QSize size) {
  // A new QImage's pixels are undefined, so the image is filled before painting.
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  const std::unique_ptr<QChart> chart = MakeChart(data);
  QPainter painter(&image);
  PaintChart(*chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
  // The painter is ended so the drawing is complete before the image is returned.
  painter.end();
  return image;
}

PictureFormat PictureFormatOf(const QString& path) {
  // QFileInfo::suffix is the part after the last dot, and it is lower-cased, so "Chart.PNG" gives
  // Png.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == "png") return PictureFormat::Png;
  if (suffix == "svg") return PictureFormat::Svg;
  return PictureFormat::None;
}

bool WriteChartPicture(const ChartData& data, const QString& path, QString* error, QSize size) {
  const PictureFormat format = PictureFormatOf(path);
  if (format == PictureFormat::None) {
    *error = QObject::tr("A chart is saved as .png or .svg, not as %1").arg(QFileInfo(path).fileName());
    return false;
  }
  // QSaveFile writes to a temporary file, and only commit renames it over the target.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    *error = file.errorString();
    return false;
  }
  bool drawn = false;
  if (format == PictureFormat::Png) {
    drawn = ChartImage(data, size).save(&file, "PNG");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromStdString(data.title));
    const std::unique_ptr<QChart> chart = MakeChart(data);
    QPainter painter;
    // If the generator cannot begin, nothing is painted and the temporary file is discarded below.
    drawn = painter.begin(&svg);
    if (drawn) {
      PaintChart(*chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
      drawn = painter.end();
    }
  }
  // Commit is not attempted when drawing failed; the uncommitted QSaveFile then drops its
  // temporary file.
  if (!drawn || !file.commit()) {
    *error = file.errorString().isEmpty() ? QObject::tr("the picture could not be drawn") : file.errorString();
    return false;
  }
  return true;
}

}  // namespace parvane::charts
