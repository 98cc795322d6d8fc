#pragma once
// The statements of the new-product screen.
#include <QString>

#include "plugin/Branch.h"

namespace mercalis {

QString newProductInsertSql();      // PRODUTOS, 38 columns, parameters of the same names
QString newProductCostRecordSql();  // CALCULO, 32 columns
QString newProductCommissionSql();  // "Update Produtos Set Comissao = :xComissao Where Codigo = :xCodigo"
QString productByCodeSql();         // every column of the row of :xCodigo
QString productFamilySql();         // every column of the rows of reference :xCodigo, by code

// The status text while the save writes a database: "Gravando produto na loja QUIRAMÇA".
QString newProductSaveProgressText(BranchId branch);

}  // namespace mercalis
