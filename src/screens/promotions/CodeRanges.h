#pragma once
// Product code classes: ordinary codes below 5,000,000 and the five promotional ranges.
#include <QString>

namespace mercalis {

// 5 to 9 for a code in a promotional range, 0 for an ordinary code.
int FaixaPromocional(int codigo);

// Label of a range on screens ("50.000"), name of its fixed promotion list ("50000").
QString rangeLabel(int faixa);
QString rangeListName(int faixa);
bool isFixedPromotionList(const QString& name);
// First and last code of a promotional range (5 to 9): 5000000 and 5999999 for range 5.
int rangeFirstCode(int faixa);
int rangeLastCode(int faixa);
// SQL condition of a class: "(Codigo < 5000000)" for 0, "(Codigo Between 5000000 and 5999999)"...
QString rangeCondition(int faixa);

// Sales commission in per cent for a code, product name and product class.
double CalculaComissao(int codigo, const QString& nome, const QString& classe);

}  // namespace mercalis
