#pragma once
// The statements of the new-product screen.
#include <QString>
#include <QStringList>

#include "plugin/Branch.h"

namespace mercalis {

QStringList newProductColumns();           // the 38 PRODUTOS columns of a new product's rows
// The columns of a new product's rows that start at zero in every branch and are the branch's own
// afterwards (stock and prices): CODIGO aside, what a rewrite of the registration leaves alone.
bool newProductBranchColumn(const QString& column);
QString newProductInsertSql();      // PRODUTOS, 38 columns, parameters of the same names
QString newProductCommissionSql();  // "Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo"
QString productByCodeSql();         // every column of the row of :xCodigo
QString productFamilySql();         // every column of the rows of reference :xCodigo, by code

}  // namespace mercalis
