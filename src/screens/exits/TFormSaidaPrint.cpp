// "Imprimir": the entry list with its totals in the report preview, which prints it and
// exports it to PDF or HTML.
#include <QLabel>

#include "platform/report/ReportPreview.h"
#include "screens/exits/ExitListReport.h"
#include "screens/exits/TFormSaida.h"

namespace mercalis {

void TFormSaida::btImprimirClick() {
  report::ReportTemplate layout = exitListLayout(totals(), LLancado->text(), LData->text());
  report::ReportPreview preview(layout, cdsSaidas, this);
  preview.exec();
}

}  // namespace mercalis
