#pragma once
// The three report templates of price table printing, at their positions in millimetres.
#include "platform/report/ReportTemplate.h"
#include "screens/promotions/PriceTable.h"

namespace mercalis {

// "Modelo 1 - Normal": 220 x 290 mm, grouped by Classe, five value columns A to E.
report::ReportTemplate normalLayout();
// The title (when given), the note and the five value columns of an entry.
void applyPriceTableSetup(report::ReportTemplate& layout, const PriceTableSetup& setup);
// "Modelo 2 - Feiras": Letter, framed cells with an empty "Quant." cell to write in.
report::ReportTemplate fairLayout();
// The branch stock list: A4, a stock column per branch.
report::ReportTemplate stockLayout(const QString& title);

}  // namespace mercalis
