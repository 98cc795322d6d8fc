#pragma once
// A small price list and a band template over it, for the report engine's tests.
#include <QString>

#include "platform/dataset/DataSet.h"
#include "platform/report/ReportTemplate.h"

namespace mercalis::test {

// `rows` products in `classes` classes (sorted by class, then name): CODIGO, NOME, CLASSE,
// PRECO (double), ESTOQUE (integer), NOVIDADES (100 on every tenth row).
void fillPriceList(DataSet& data, int rows, int classes);
// Page header with a title and headings, a group header on CLASSE, one detail line per product,
// and a footer with "Pág. " and the page number; A4 with 10 mm margins.
report::ReportTemplate priceListTemplate();

}  // namespace mercalis::test
