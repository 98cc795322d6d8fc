#pragma once
// A prepared report as one XHTML page: every report page a block of the paper's fixed width,
// one after the other at the left (not centred), no background; every text in its place, with
// its spaces and empty lines kept.
#include <QString>

#include "platform/report/ReportPainter.h"

namespace mercalis::report {

class PreparedReport;

void exportHtml(const PreparedReport& report, const QString& path, const PageProgress& progress = {});

}  // namespace mercalis::report
