#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "data/SqlParams.h"
#include "data/TZELAppDataSet.h"

namespace mercalis {

class TKestIBDatabase;
class TKestIBTransaction;

// The statement text of a query: lines; every change rebuilds the owner's parameters.
class TSQLLines {
 public:
  explicit TSQLLines(std::function<void()> changed) : changed_(std::move(changed)) {}
  void Clear();
  void Add(const QString& line);
  void setText(const QString& text);           // splits into lines
  void assign(const QStringList& lines);        // copies only when the text differs
  QString Text() const;                         // every line followed by a line break
  const QStringList& lines() const { return lines_; }

 private:
  QStringList lines_;
  std::function<void()> changed_;
};

// SQL with named parameters; Open reads every row into memory (a detached copy; text BLOBs
// are read when first needed or while the program is idle, in the query's transaction, which
// stays open for them, its work committed, until every one is read or the rows are closed),
// ExecSQL runs a statement that returns no rows. With RowsAtOpen, Open returns once it has
// that many rows and the rest come while the program is idle (DataSet::setRowFeed), in the
// query's transaction, which the rows then hold; through the web server every row comes at once.
class TKestIBQuery : public TZELAppDataSet {
 public:
  explicit TKestIBQuery(const QString& name = QStringLiteral("IBQuery"));
  ~TKestIBQuery() override;

  TSQLLines& SQL() { return sql_; }
  const TSQLLines& SQL() const { return sql_; }
  TParam& ParamByName(const QString& name);  // raises "<name>: Parameter 'x' not found"

  TKestIBDatabase* Database = nullptr;
  TKestIBTransaction* Transaction = nullptr;
  int Tag = 0;
  int RowsAtOpen = 0;  // 0: Open reads every row

  // Fields defined before the first Open (labels, formats, calculated fields) are kept and
  // filled by name; otherwise every Open defines the fields from the result.
  void Open();
  void ExecSQL();

 private:
  bool useWebServer() const;
  TKestIBDatabase& requireDatabase() const;
  TKestIBTransaction& requireTransaction() const;
  void prepareDirect();               // connects and starts the transaction when needed
  QVariantList parameterValues() const;
  void copyWebServerSettings();
  QString prefixed(const QString& message) const;

  TSQLLines sql_;
  bool ownFields_ = false;  // the fields were defined by the last Open
};

}  // namespace mercalis
