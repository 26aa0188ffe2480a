#pragma once
// Charts drawn with Qt Charts from a ChartData, for the workbench's windows and for the
// batch tool's chart command: the chart itself, and its picture as a PNG image or an SVG
// drawing. Needs a QApplication (the offscreen platform will do).

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

#include "results/chart_data.h"

class QPainter;
class QRectF;

QT_BEGIN_NAMESPACE
class QChart;
QT_END_NAMESPACE

namespace parvane::charts {

/// Size of a chart picture written without a window.
inline constexpr int kPictureWidth = 1200;
inline constexpr int kPictureHeight = 800;

/// The chart of `data`: horizontal bars, one bar set per series, the categories on the
/// vertical axis so that long names stay readable; or lines over the categories (periods).
/// A value that is not a number draws as no bar (0) or no point.
std::unique_ptr<QChart> MakeChart(const ChartData& data);

/// The values a chart draws, series by series in category order, read back from its Qt
/// series (what the picture shows, for tests and checks).
std::vector<std::vector<double>> DrawnValues(const QChart& chart);
/// The names of the categories on a bar chart's axis (empty for a line chart).
std::vector<QString> DrawnCategories(const QChart& chart);

/// Draws `chart` into `target` on `painter`, laid out at `layout` pixels (default: the
/// target's size) and scaled to the target, so that a printer's fine resolution does not
/// shrink the texts.
void PaintChart(QChart& chart, QPainter& painter, const QRectF& target, QSizeF layout = {});

/// The chart as an image of `size` pixels.
QImage ChartImage(const ChartData& data, QSize size = {kPictureWidth, kPictureHeight});

enum class PictureFormat { None, Png, Svg };
/// The format a file name asks for, by its extension in any case.
PictureFormat PictureFormatOf(const QString& path);

/// Writes the chart to `path` as PNG or SVG (by its extension), through a temporary file
/// renamed into place, so a failure leaves an earlier file as it was. False with `error`
/// set when the extension is neither or the file could not be written.
bool WriteChartPicture(const ChartData& data, const QString& path, QString* error,
                       QSize size = {kPictureWidth, kPictureHeight});

}  // namespace parvane::charts
