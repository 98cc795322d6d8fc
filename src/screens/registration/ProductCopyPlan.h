#pragma once
// The copy of one product into another branch's database as a plan: its PRODUTOS row and its
// cost row in one transaction.
#include <QDate>
#include <QStringList>
#include <QVariant>

#include "data/branchwrite/WritePlan.h"

namespace mercalis {

// The columns that travel, read from the origin.
struct TravellingProduct {
  QStringList texts;  // Nome, Fabricante, Classe, Tipo, Cor, Unidade, Filo
  int32_t embalagem = 0;
  double peso = 0;
  QVariant referencia;
};

WritePlan productCopyPlan(const TravellingProduct& product, int32_t code, const QString& destinationName,
                          const QString& destinationConnection, const QDate& today);

}  // namespace mercalis
