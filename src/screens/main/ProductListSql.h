#pragma once
// The statements of the main screen's product list.
#include <QString>

namespace mercalis {

// The 67 product columns of the list, in the order the statement names them.
QString productColumns();

// Which boxes of " Filo" and " Tipo do Produto " are ticked.
struct FamilyChoice {
  bool bike = false, moto = false, outros = false;
};
struct PriceTypeChoice {
  bool normal = false;
  bool ranges[5] = {};  // 50.000 ... 90.000
};

// The ticked parts joined with " or "; empty when nothing is ticked.
QString familyCondition(const FamilyChoice& choice);
QString priceTypeCondition(const PriceTypeChoice& choice);

// "Select <columns>" / "From Produtos Where " / "(<price type>) and (<family>)". An empty group
// gives "()", which the database refuses, so the list stays empty.
QString productListSql(const PriceTypeChoice& priceType, const FamilyChoice& family);

// The web-server search: rows whose field begins with the text, ordered by it. The text
// is written as an SQL string literal.
QString webSearchSql(const QString& fieldName, const QString& text);

// Stock of a product family; parameter xCodigo_Referencia.
QString stockTotalSql();

}  // namespace mercalis
