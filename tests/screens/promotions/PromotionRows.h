#pragma once
// Rows of the promotion tests, written straight into a database of a test set.
#include <QString>
#include <array>
#include <initializer_list>

#include "fixtures/TestDatabaseSet.h"

namespace mercalis::test {

struct ProductRow {
  int codigo = 0;
  int referencia = 0;  // 0: the product's own code
  QString nome = QStringLiteral("PRODUTO");
  QString classe = QStringLiteral("CLASSE");
  QString filo = QStringLiteral("M");
  int estoque = 1;
  double precoFabrica = 1;
  std::array<double, 4> dorval{10, 11, 12, 13};
  std::array<int, 4> quant{};
  int novidades = 0;
  QString fabricante = QStringLiteral("FAB");
  double despesa = 2.6;
};

void execute(const TestDatabaseSet& set, BranchId database, const QString& sql);
void insertProduct(const TestDatabaseSet& set, BranchId database, const ProductRow& row);
void insertProduct(const TestDatabaseSet& set, std::initializer_list<BranchId> databases, const ProductRow& row);
// A TABELA row of a list.
void insertListItem(const TestDatabaseSet& set, BranchId database, const QString& list, const ProductRow& row,
                    const QString& loja = QStringLiteral("VENTOSA"));

// The head office and the four branches that receive promotional copies.
inline constexpr std::initializer_list<BranchId> kCopyDatabases = {
    BranchId::Dorval, BranchId::Quiramca, BranchId::Termiola, BranchId::OrbelhaNova, BranchId::Funta};

}  // namespace mercalis::test
