#pragma once
// A chart written as a picture by the batch tool: PNG or SVG, drawn by the workbench's chart
// code on Qt's offscreen platform. Only in a parvane-batch built with the workbench
// (PARVANE_BATCH_CHARTS).

#include <string>

#include "model/session.h"
#include "results/chart_data.h"

namespace parvane::batch {

/// True when `path` ends in .png or .svg (any case); false after a message under `title`.
bool ChartPictureNamed(Session& session, const std::string& path, const char* title);

/// Draws `chart` into `path` (its extension says PNG or SVG), starting a QApplication on the
/// offscreen platform unless another platform is asked for. False after a message under
/// `title` when the chart has no figures or the file could not be written (an earlier file
/// is then left as it was).
bool WriteChartFile(Session& session, const ChartData& chart, const std::string& path, const char* title);

}  // namespace parvane::batch
