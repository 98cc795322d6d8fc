#pragma once
// The printed list of the stock-exit screen: the entries under the grid's headings, then the
// "Total:" and "P. Pedido:" rows with the "Lançado:" and "Data:" lines at their left, as the
// screen's totals panel shows them.
#include "platform/report/ReportTemplate.h"
#include "screens/exits/ExitAmounts.h"

namespace mercalis {

// Over the entry list (fields Codigo, Quantidade, Nome, Pedido, Vlr_IPI, Vlr_Fin, Vlr_Frete,
// Vlr_ICME). `lancado` and `data` are printed as given ("Lançado: GERENTE", "Data: 24/12/2026").
report::ReportTemplate exitListLayout(const ExitTotals& totals, const QString& lancado, const QString& data);

}  // namespace mercalis
