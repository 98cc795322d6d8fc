/*
 * Draws page elements with a QPainter, turning millimetres into device dots, and does so over a
 * range of pages for a printer or a PDF. exportPdf opens the file and hands a PDF writer to
 * paintPages, which sets the paper, takes each page from the report and passes it to paintPage.
 * One page's content is held at a time, and the progress callback decides after each page whether
 * to go on.
 */
#include "platform/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/Error.h"
#include "platform/report/PreparedReport.h"

namespace mercalis::report {
namespace {

constexpr double kTextPaddingMm = 0.2;  // texts keep off their frames
constexpr int kPdfResolution = 600;

QRectF toDots(const QRectF& mm, double dotsPerMm) {
  return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

// A one-line text wider than its place is drawn in a font shrunk to fit it, so a figure prints
// whole and never runs into its neighbour (a price beside a stock figure).
void drawFitted(QPainter& painter, const QRectF& place, int flags, const QString& text) {
  // Measured on the painter's own device, so the width is in the same dots as the place.
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double width = metrics.horizontalAdvance(text);
  if (width <= place.width() || width <= 0) {
    painter.drawText(place, flags, text);
    return;
  }
  const QFont font = painter.font();
  QFont shrunk = font;
  // A text 120 dots wide in a place of 100 takes a 10 pt font to 8.33 pt; the four further steps
  // of 0.97 can bring it to about 7.38 pt.
  double size = font.pointSizeF() * place.width() / width;
  shrunk.setPointSizeF(size);
  // Hinting rounds the glyphs: shrink a little more until the text is inside.
  for (int step = 0; step < 4 && QFontMetricsF(shrunk, painter.device()).horizontalAdvance(text) > place.width(); ++step)
    shrunk.setPointSizeF(size *= 0.97);
  painter.setFont(shrunk);
  painter.drawText(place, flags, text);
  // paintPage sets a font only when the index changes, so a shrunk font left here would carry over
  // to the next text.
  painter.setFont(font);
}

void paintFrame(QPainter& painter, const QRectF& r, uint8_t frame) {
  if (frame & PageElement::FrameLeft) painter.drawLine(r.topLeft(), r.bottomLeft());
  if (frame & PageElement::FrameTop) painter.drawLine(r.topLeft(), r.topRight());
  if (frame & PageElement::FrameRight) painter.drawLine(r.topRight(), r.bottomRight());
  if (frame & PageElement::FrameBottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
}

}  // namespace

void paintPage(QPainter& painter, const PreparedReport& report, const PageContent& page, double dotsPerMm) {
  const std::vector<QFont>& fonts = report.fonts();
  int currentFont = -1;
  QPen framePen(Qt::black, 0.2 * dotsPerMm);
  const double padding = kTextPaddingMm * dotsPerMm;
  for (const PageElement& e : page.elements) {
    const QRectF r = toDots(e.rect, dotsPerMm);
    if (e.kind == PageElement::Line) {
      painter.setPen(QPen(Qt::black, e.lineWidthMm * dotsPerMm));
      painter.drawLine(r.topLeft(), r.bottomRight());
      continue;
    }
    if (e.frame) {
      painter.setPen(framePen);
      paintFrame(painter, r, e.frame);
    }
    if (e.text.isEmpty()) continue;
    // An index outside the list leaves the painter's font as it was; a negative one becomes a huge
    // size_t and fails the same test.
    if (e.font != currentFont && size_t(e.font) < fonts.size()) {
      painter.setFont(fonts[size_t(e.font)]);
      currentFont = e.font;
    }
    painter.setPen(Qt::black);
    // Texts never wrap, and one wider than its place still shows whole, in its place.
    const QRectF place = r.adjusted(padding, 0, -padding, 0);
    if (e.text.contains(QLatin1Char('\n')))
      painter.drawText(place, e.alignment | Qt::TextDontClip, e.text);
    else
      drawFitted(painter, place, e.alignment | Qt::TextSingleLine | Qt::TextDontClip, e.text);
  }
}

bool paintPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last,
                const PageProgress& progress) {
  // Set before the painter begins, so that size and margins hold from the first page. The margins
  // are zero because the element positions already include the template's margins.
  device.setPageSize(QPageSize(report.paperMm(), QPageSize::Millimeter));
  device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&device)) throw Error(QStringLiteral("Não foi possível iniciar a impressão"));
  // At 600 dots to the inch this is about 23.6 dots to the millimetre.
  const double dotsPerMm = device.logicalDpiX() / 25.4;
  for (int page = first; page <= last; ++page) {
    if (page > first) device.newPage();
    paintPage(painter, report, report.page(page), dotsPerMm);
    // On an early stop the painter's destructor ends the painting.
    if (progress && !progress(page - first + 1, last - first + 1)) return false;
  }
  painter.end();
  return true;
}

void exportPdf(const PreparedReport& report, const QString& path, const PageProgress& progress) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw Error("Não foi possível gravar o arquivo " + path);
  {
    // The inner scope destroys the writer before commit, while the file can still take what it has
    // left to write.
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Mercalis"));
    writer.setTitle(report.title());
    if (!paintPages(writer, report, 0, report.pageCount() - 1, progress)) {
      file.cancelWriting();
      return;
    }
  }
  if (!file.commit()) throw Error("Não foi possível gravar o arquivo " + path);
}

}  // namespace mercalis::report
