#pragma once
// Drawing prepared pages: on any painter (preview, printer, PDF), and to a printer or a PDF file.
#include <QString>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace mercalis::report {

class PreparedReport;
struct PageContent;

// Told after each page (1-based) of `count`; returning false stops the output.
using PageProgress = std::function<bool(int page, int count)>;

// One page, with `dotsPerMm` device units to the millimetre.
void paintPage(QPainter& painter, const PreparedReport& report, const PageContent& page, double dotsPerMm);

// Pages first to last (0-based, inclusive) on a printer or a PDF writer, one page at a time;
// false when the progress stopped it.
bool paintPages(QPagedPaintDevice& device, const PreparedReport& report, int first, int last,
                const PageProgress& progress = {});

// The whole report as a PDF file. The file is written beside its final name and takes that
// name only when complete; an existing file is replaced without asking. Stopped by the progress,
// it writes nothing.
void exportPdf(const PreparedReport& report, const QString& path, const PageProgress& progress = {});

}  // namespace mercalis::report
