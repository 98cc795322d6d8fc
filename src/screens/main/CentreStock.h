#pragma once
// Stock of a product in every distribution centre: the statements read in each centre's
// database, the 90-day sales window and the forecast of the day the stock runs out.
#include <QDate>
#include <QString>

namespace mercalis {

class DataSet;

// The centres, in the connected branch database: Descricao, DB.
QString centresSql();

// Orders from 90 days before today on count, with no upper bound (orders dated ahead count too).
QDate salesWindowStart(const QDate& today);

// The average daily sales of the window as Total, in whole units: the engine divides the
// integer sum by 90 and drops the fraction (89 units give 0). Written for the reference code,
// so a promotional copy shows the product it was made from.
QString centreSalesSql(const QDate& today, int reference);

// Estoque, UChegada, QChegada of the reference code; no row when the centre lacks the product.
QString centreStockSql(int reference);

// Today plus Estoque / Media days, the fraction of a day dropped; today when nothing is sold
// per day (Media 0).
QDate stockRunsOutOn(const QDate& today, double estoque, double media);

// The fields of cs_Estoque (CD, Estoque, UltChegada, QdeChegada, Media and the calculated
// Terminar) with their column titles; opens it empty.
void defineCentreStockFields(DataSet& rows);

}  // namespace mercalis
