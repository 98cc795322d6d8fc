#pragma once
// The branch stock list: one row per product code, with the stock each branch database holds,
// built branch after branch in the order of the list's columns.
#include <QHash>
#include <QString>
#include <array>
#include <vector>

namespace mercalis {

class DataSet;

// The stock columns, left to right: Dorval, Quiramca, Orbelha, Termiola, Funta, Lumares, VeloPonto.
inline constexpr int kStockBranches = 7;
const std::array<QString, kStockBranches>& stockColumnNames();
const std::array<QString, kStockBranches>& stockColumnHeadings();  // "Dorval", "Quiramça", "Orbelha\nNova"...

class StockList {
 public:
  // A product's stock in the branch of `column`. A code seen first in a later branch gets its
  // description from that branch and zeros in the others.
  void add(int column, int codigo, const QString& nome, const QString& tipo, const QString& cor,
           const QString& fabricante, int estoque);
  int size() const { return int(rows_.size()); }
  // Defines the fields of a closed dataset without fields and loads the rows, indexed by Descricao.
  void fill(DataSet& data) const;

 private:
  struct Row {
    int codigo;
    QString descricao;
    std::array<int, kStockBranches> stock{};
  };
  std::vector<Row> rows_;
  QHash<int, size_t> byCode_;
};

// "Nome  Tipo  Cor  Fabricante".
QString stockDescription(const QString& nome, const QString& tipo, const QString& cor, const QString& fabricante);

}  // namespace mercalis
