/*
 * Gathers the stock of the branches into one row per product code, then loads the rows into a
 * dataset sorted by description. Calls to add come first, one per product and branch, and fill
 * follows once the rows are complete. Column names, headings, each row's stock array and the
 * dataset's stock fields share one order, so an index means the same branch in all of them.
 */
#include "screens/promotions/StockList.h"

#include "platform/dataset/DataSet.h"

namespace mercalis {

const std::array<QString, kStockBranches>& stockColumnNames() {
  static const std::array<QString, kStockBranches> names{"Dorval", "Quiramca", "Orbelha", "Termiola",
                                                         "Funta", "Lumares", "VeloPonto"};
  return names;
}

const std::array<QString, kStockBranches>& stockColumnHeadings() {
  static const std::array<QString, kStockBranches> headings{
      QStringLiteral("Dorval"), QString::fromUtf8("Quiramça"), QStringLiteral("Orbelha\nNova"), QStringLiteral("Termiola"),
      QString::fromUtf8("Funtá"), QStringLiteral("Ribalta"), QStringLiteral("VeloPonto")};
  return headings;
}

// Empty parts keep their separators, so a missing part leaves four blanks between its neighbours.
QString stockDescription(const QString& nome, const QString& tipo, const QString& cor, const QString& fabricante) {
  return QStringList{nome, tipo, cor, fabricante}.join(QStringLiteral("  "));
}

void StockList::add(int column, int codigo, const QString& nome, const QString& tipo, const QString& cor,
                    const QString& fabricante, int estoque) {
  // The hash keeps positions, not pointers, because growing the vector can move its rows.
  auto found = byCode_.constFind(codigo);
  size_t row;
  if (found != byCode_.constEnd()) {
    row = *found;
  } else {
    row = rows_.size();
    rows_.push_back({codigo, stockDescription(nome, tipo, cor, fabricante), {}});
    byCode_.insert(codigo, row);
  }
  // Assigns instead of adding, so a code repeated within one branch keeps its last stock. The
  // column must be 0 to 6.
  rows_[row].stock[size_t(column)] = estoque;
}

void StockList::fill(DataSet& data) const {
  data.addField(QStringLiteral("Codigo"), FieldType::Integer);
  data.addField(QStringLiteral("Descricao"), FieldType::String, 100);
  for (const QString& name : stockColumnNames()) data.addField(name, FieldType::Integer);
  data.beginLoad();
  for (const Row& row : rows_) {
    data.fieldAt(0).appendInteger(row.codigo);
    data.fieldAt(1).appendText(row.descricao);
    // Fields 0 and 1 are the code and the description, so column 6 goes to field 8. Every row
    // appends to every field, which keeps their lengths equal.
    for (int b = 0; b < kStockBranches; ++b) data.fieldAt(2 + b).appendInteger(row.stock[size_t(b)]);
  }
  data.endLoad();
  data.setIndexFieldNames(QStringLiteral("Descricao"));
  data.First();
}

}  // namespace mercalis
