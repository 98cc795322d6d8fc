#pragma once
// The statements of the product editor.
#include <QString>
#include <cstdint>

namespace mercalis {

// The reload of a code, the code written as its digits.
QString productReloadSql(int64_t code);
// "Select Distinct(Galpao1) as Galpao From Produtos" for warehouse 1 to 3.
QString warehouseListSql(int warehouse);

QString registrationUpdateSql();  // every row of the family :xCodigo, in six databases
QString priceFamilySql();         // the family's codes with what the commission rule reads, and their commission
QString counterPriceUpdateSql();  // one row's counter price
QString stockUpdateSql();
QString taxUpdateSql();
QString tierPricesSql();          // quantities and prices of one code
// The TABELA row of a code in one store; with the list name (the store VENTOSA's fixed list) or
// keeping the stored one.
QString promotionListUpdateSql(bool withListName);
// The fixed list of a code of 5,000,000 or more: its first digit followed by "0000".
QString fixedListNameOf(int64_t code);
QString storageReferenceSql();
QString storageUpdateSql();

}  // namespace mercalis
