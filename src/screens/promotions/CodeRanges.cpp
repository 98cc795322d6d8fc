/*
 * Sorts product codes into ordinary ones and the promotional ranges 5 to 9, and derives from the
 * range number the labels, list names, SQL conditions and commission.
 */
#include "screens/promotions/CodeRanges.h"

namespace mercalis {

int FaixaPromocional(int codigo) {
  // Integer division keeps the leading digit: 5123456 gives 5. The upper bound matters, as
  // 10000000 would otherwise give 10.
  if (codigo >= 5000000 && codigo <= 9999999) return codigo / 1000000;
  return 0;
}

QString rangeLabel(int faixa) { return faixa == 0 ? QStringLiteral("Normal") : QString::number(faixa) + "0.000"; }

QString rangeListName(int faixa) { return faixa == 0 ? QString() : QString::number(faixa) + "0000"; }

bool isFixedPromotionList(const QString& name) {
  // Starting at 5 leaves out class 0, whose null list name would compare equal to an empty name.
  for (int faixa = 5; faixa <= 9; ++faixa)
    if (name == rangeListName(faixa)) return true;
  return false;
}

int rangeFirstCode(int faixa) { return faixa * 1000000; }

int rangeLastCode(int faixa) { return faixa * 1000000 + 999999; }

QString rangeCondition(int faixa) {
  if (faixa == 0) return QStringLiteral("(Codigo < 5000000)");
  const QString digit = QString::number(faixa);
  return "(Codigo Between " + digit + "000000 and " + digit + "999999)";
}

double CalculaComissao(int codigo, const QString& nome, const QString& classe) {
  // The search is case-sensitive. "PNEU" in the name is enough, but "BICICLETA" also needs a
  // fitting class.
  const bool tyreOrBicycle =
      nome.contains(QLatin1String("PNEU")) ||
      (nome.contains(QLatin1String("BICICLETA")) &&
       (classe.contains(QLatin1String("BICICLETA")) || classe.contains(QLatin1String("KIT"))));
  switch (FaixaPromocional(codigo)) {
    case 5: return tyreOrBicycle ? 0.5 : 1;
    case 6:
    case 7: return tyreOrBicycle ? 1 : 3;
    default: return tyreOrBicycle ? 3 : 5;  // ordinary, ranges 8 and 9
  }
}

}  // namespace mercalis
