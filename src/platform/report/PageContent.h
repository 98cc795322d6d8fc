#pragma once
// One prepared page as the painters and exports draw it: texts, rules and frames at their
// places in millimetres from the paper's top left corner. Fonts are held once per report.
#include <QFont>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace mercalis::report {

struct PageElement {
  enum Kind : uint8_t { Text, Line };
  Kind kind = Text;
  QRectF rect;        // mm; a line runs from the top left to the bottom right corner
  QString text;
  int font = 0;       // index into the report's fonts
  int alignment = 0;  // Qt::Alignment
  uint8_t frame = 0;  // FrameLeft | FrameTop | FrameRight | FrameBottom
  double lineWidthMm = 0;
  enum FrameSide : uint8_t { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8 };
  bool operator==(const PageElement&) const = default;
};

struct PageContent {
  std::vector<PageElement> elements;
  bool operator==(const PageContent&) const = default;
};

// A group heading of the outline and the page it starts on (0-based).
struct OutlineEntry {
  QString text;
  int page = 0;
  bool operator==(const OutlineEntry&) const = default;
};

}  // namespace mercalis::report
