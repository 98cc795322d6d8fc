#include "util/BranchSaveHistory.h"

#include <QJsonArray>

#include "data/QueryRuns.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/branchwrite/PendingRecord.h"
#include "platform/Error.h"

namespace mercalis {

BranchSaveHistory::BranchSaveHistory(TKestIBDatabase& database, QStringList loginParams, QString branch, qint64 code,
                                     QString what, QStringList columns)
    : database_(database),
      login_(std::move(loginParams)),
      branch_(std::move(branch)),
      what_(std::move(what)),
      code_(code),
      columns_(std::move(columns)) {
  try {
    before_ = read();
  } catch (const std::exception& e) {
    unreadable_ = messageOf(e);
  }
}

std::map<QString, QString> BranchSaveHistory::read() const {
  TKestIBTransaction transaction(&database_);
  TKestIBQuery query(QStringLiteral("qryHistorico"));
  query.Database = &database_;
  query.Transaction = &transaction;
  // The column names are the screen's own, never typed.
  openRead(transaction, query,
           QStringLiteral("select %1 from Produtos where Codigo = %2").arg(columns_.join(QStringLiteral(", "))).arg(code_));
  std::map<QString, QString> values;
  for (int i = 0; i < query.fieldCount() && i < columns_.size(); ++i)
    values[columns_[i].toUpper()] = query.IsEmpty() ? QString() : query.fieldAt(i).AsString();
  transaction.setActive(false);
  return values;
}

QString BranchSaveHistory::recordChanges() {
  if (!unreadable_.isEmpty()) return QStringLiteral("O histórico desta alteração não foi registrado: ") + unreadable_;
  try {
    const std::map<QString, QString> after = read();
    QJsonArray fields;
    for (const auto& [column, value] : after)
      if (before_[column] != value) fields.append(QJsonObject{{"campo", column}, {"antigo", before_[column]}, {"novo", value}});
    if (fields.isEmpty()) return {};
    ChangeIntent intent;
    intent.id = newOperationId();
    intent.kind = ChangeKind::BranchSave;
    intent.codes = QString::number(code_);
    intent.key = QStringLiteral("LOJA:") + intent.id;  // supersedes nothing
    intent.values = {{"operacao", what_}, {"codigo", QString::number(code_)}, {"campos", fields}};
    intent.targets = {branch_};
    TKestIBDatabase support(QStringLiteral("IBHistorico"));
    connectSupportAs(support, login_);
    PendingRecord(support).recordMade(intent, {branch_, WriteState::Written, {}});
  } catch (const std::exception& e) {
    return QStringLiteral("O histórico desta alteração não foi registrado: ") + messageOf(e);
  }
  return {};
}

}  // namespace mercalis
