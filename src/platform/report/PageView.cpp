/*
 * Shows one page of a prepared report as a white sheet on grey. display() stores what to show and
 * sizes the widget, and paintEvent() draws from that state on each repaint. The report is held by
 * pointer only, so it must outlive its display here or be replaced by a null one.
 */
#include "platform/report/PageView.h"

#include <QPainter>

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPainter.h"

namespace mercalis::report {
namespace {
constexpr int kBorder = 12;  // pixels of grey around the page
}

PageView::PageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PageView"));
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(grey);
}

double PageView::dotsPerMm() const { return logicalDpiX() / 25.4; }

void PageView::display(const PreparedReport* report, int page, double zoom, int marked) {
  report_ = report;
  page_ = page;
  zoom_ = zoom;
  marked_ = marked;
  const QSizeF paper = report ? report->paperMm() : QSizeF();
  // At 96 dots per inch, a 210 mm wide paper at zoom 1 takes 793 pixels plus 24 of border, 817 in
  // all. Without a report only the border remains.
  resize(int(paper.width() * dotsPerMm() * zoom) + 2 * kBorder, int(paper.height() * dotsPerMm() * zoom) + 2 * kBorder);
  update();
}

void PageView::paintEvent(QPaintEvent*) {
  if (!report_ || report_->pageCount() == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.translate(kBorder, kBorder);
  // Scaling after the translation keeps the border at 12 pixels whatever the zoom.
  painter.scale(zoom_, zoom_);
  const QSizeF paper = report_->paperMm() * dotsPerMm();
  // Painted first and shifted by 3, so the white sheet leaves only a shadow at the right and
  // bottom.
  painter.fillRect(QRectF(QPointF(3, 3), paper), QColor(80, 80, 80));
  painter.fillRect(QRectF(QPointF(0, 0), paper), Qt::white);
  const PageContent content = report_->page(page_);
  paintPage(painter, *report_, content, dotsPerMm());
  if (marked_ >= 0 && size_t(marked_) < content.elements.size()) {
    const QRectF& mm = content.elements[size_t(marked_)].rect;
    const double d = dotsPerMm();
    // The colour is translucent and goes on last, so the marked element stays readable beneath it.
    painter.fillRect(QRectF(mm.x() * d, mm.y() * d, mm.width() * d, mm.height() * d), QColor(255, 200, 0, 90));
  }
}

}  // namespace mercalis::report
