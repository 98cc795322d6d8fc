#pragma once
// The comparison behind "Divergências entre Filiais": the product rows of several branch
// databases, branch after branch, and the families whose shared fields differ between them. A
// row that only one database holds differs from nothing (a product registered at some branches
// only is no difference of its fields); the branches named for a field are those that hold
// another value than most of them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mercalis {

class DataSet;

struct DivergentFamily {
  qint64 reference = 0;
  QString name;         // NOME as the first database read holds it
  QStringList fields;   // labels of the fields that differ, in the shared fields' order
  QStringList branches; // the branches whose value differs from most of them, in reading order
};

// The columns a database is read with: CODIGO, then the shared fields in their order.
QString divergenceColumns();

class DivergenceCollector {
 public:
  explicit DivergenceCollector(QStringList branchNames);  // at most 32, in reading order

  // Every row of the dataset (columns as divergenceColumns() gives them) as the branch holds it.
  void addBranch(int branch, const DataSet& rows);
  // The families found to differ, by reference.
  std::vector<DivergentFamily> families() const;

 private:
  struct Seen {
    std::string values;   // the row's shared fields, each with its length
    uint32_t branches;    // the branches that hold these very values
  };
  struct Differing {
    qint64 reference = 0;
    std::vector<std::pair<int, std::string>> values;  // per branch
  };
  QStringList branchNames_;
  std::unordered_map<qint64, Seen> seen_;
  std::unordered_map<qint64, Differing> differing_;
  std::string row_;
};

}  // namespace mercalis
