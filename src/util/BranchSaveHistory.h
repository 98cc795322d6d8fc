#pragma once
// A save of one database (the observations, the product editor's pages) kept as history: the
// columns of the product's row are read before and after the save, and those that changed go
// into the change record of the support database, closed at once, with the clerk's own login.
#include <QString>
#include <QStringList>
#include <map>

namespace mercalis {

class TKestIBDatabase;

class BranchSaveHistory {
 public:
  // Reads the columns now; branch is the database's branch name, what the save as the clerk
  // names it ("Estoque mínimo e máximo").
  BranchSaveHistory(TKestIBDatabase& database, QStringList loginParams, QString branch, qint64 code, QString what,
                    QStringList columns);
  // Reads them again and records what changed; the save stands whatever happens here, so a
  // failure is returned as the clerk's text (empty: recorded, or nothing changed).
  QString recordChanges();

 private:
  std::map<QString, QString> read() const;
  TKestIBDatabase& database_;
  QStringList login_;
  QString branch_, what_;
  qint64 code_;
  QStringList columns_;
  std::map<QString, QString> before_;
  QString unreadable_;
};

}  // namespace mercalis
