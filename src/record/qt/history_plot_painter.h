#pragma once
// The plot of a unit's history: the error at each set-point over the calibration dates, one
// coloured series per set-point, as the "Unit History..." window shows it and `history --plot`
// saves it.
#include <QImage>
#include <string>
#include <vector>

#include "record/unit_history.h"

class QPainter;

namespace vantrel {

void PaintHistoryPlot(QPainter& painter, const QRect& area, const std::vector<HistoryPoint>& points);
QImage HistoryPlotImage(const std::vector<HistoryPoint>& points, int width, int height);
// False with `error` naming the file when it cannot be written.
bool SaveHistoryPlot(const std::vector<HistoryPoint>& points, const std::string& path, std::string& error);

}  // namespace vantrel
