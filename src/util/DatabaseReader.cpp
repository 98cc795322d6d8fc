#include "util/DatabaseReader.h"

#include "data/QueryRuns.h"

namespace mercalis {

DatabaseReader::DatabaseReader(const QString& connection, const QStringList& loginParams) {
  database_.LoginPrompt = false;
  database_.setDatabaseName(connection);
  database_.Params() = loginParams;
  openConnection(database_);
  query_.Database = &database_;
  query_.Transaction = &transaction_;
}

TKestIBQuery& DatabaseReader::read(const QString& sql, const std::function<void(TKestIBQuery&)>& bind) {
  transaction_.setActive(false);
  transaction_.setActive(true);
  query_.Close();
  query_.SQL().Clear();
  query_.SQL().setText(sql);
  if (bind) bind(query_);
  query_.Open();
  return query_;
}

void DatabaseReader::change(const QString& sql, const Bind& bind) {
  changeTogether([&](const Run& run) { run(sql, bind); });
}

void DatabaseReader::changeTogether(const std::function<void(const Run&)>& statements) {
  transaction_.setActive(false);
  transaction_.StartTransaction();
  try {
    statements([this](const QString& sql, const Bind& bind) {
      query_.Close();
      query_.SQL().Clear();
      query_.SQL().setText(sql);
      if (bind) bind(query_);
      query_.ExecSQL();
    });
    transaction_.Commit();
  } catch (...) {
    transaction_.setActive(false);  // nothing of it stays
    throw;
  }
}

}  // namespace mercalis
