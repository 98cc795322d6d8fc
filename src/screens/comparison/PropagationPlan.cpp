#include "screens/comparison/PropagationPlan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "platform/Error.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/TaxSets.h"
#include "util/CostRecord.h"
#include "util/IntentValues.h"

namespace mercalis {
namespace {

const QString kFamily = QStringLiteral("CODIGO_REFERENCIA = :xCodigo");

// The columns of a row the branch lacks that come from the source's row; stock, prices and CD
// are the branch's own.
QStringList insertedColumns() {
  QStringList columns;
  for (const QString& c : newProductColumns())
    if (!newProductBranchColumn(c) && c.compare(QLatin1String("CD"), Qt::CaseInsensitive) != 0) columns << c.toUpper();
  return columns << QStringLiteral("COMISSAO");
}

// "update PRODUTOS set NOME = :xNOME, ... where "
QString propagationSet(const QStringList& fields) {
  QStringList assignments;
  for (const QString& f : fields) assignments << QStringLiteral("%1 = :x%1").arg(f);
  return QStringLiteral("update PRODUTOS set %1 where ").arg(assignments.join(QStringLiteral(", ")));
}

bool comparedField(const QString& name) {
  const auto& fields = comparedFields();
  return std::any_of(fields.begin(), fields.end(), [&](const ComparedField& f) { return name == QLatin1String(f.name); });
}

QJsonObject change(const QJsonValue& old, const QJsonValue& now) { return {{"antigo", old}, {"novo", now}}; }

QJsonValue snapshotValue(const BranchSnapshot& snapshot, const QString& field) {
  const auto found = snapshot.values.find(field);
  return productColumnJson(field, found == snapshot.values.end() ? QVariant() : found->second);
}

// What one branch gets, read from the intent.
struct BranchPart {
  BranchId branch;
  QList<QJsonObject> rows;           // to insert
  QList<std::pair<QString, QJsonObject>> fields;  // name, {antigo, novo}
  QList<std::pair<int32_t, QJsonObject>> commissions;
};

struct ReadPropagation {
  int32_t reference;
  BranchId origin;
  QDate today;
  std::vector<BranchPart> parts;  // in the order of the targets
};

QJsonObject changeOf(const QJsonValue& value, const QString& what) {
  const QJsonObject c = value.toObject();
  if (!value.isObject() || !c.contains("antigo") || !c.contains("novo"))
    throw Error(QStringLiteral("A alteração de %1 na propagação está incompleta.").arg(what));
  return c;
}

BranchPart readPart(const QString& target, const QJsonObject& part, int32_t reference) {
  BranchPart read{intentBranch(target), {}, {}, {}};
  for (const QJsonValue& row : part.value("inserir").toArray()) {
    const QJsonObject r = row.toObject();
    for (const QString& column : insertedColumns())
      if (!r.contains(column)) throw Error(QStringLiteral("Falta o valor de %1 num código a inserir em %2.").arg(column, target));
    if (r.value("CODIGO").toInt(0) < 1 || r.value("CODIGO").toInt(0) > 9999999 || r.value("CODIGO_REFERENCIA").toInt(0) != reference)
      throw Error(QStringLiteral("Um código a inserir em %1 não é da família do produto %2.").arg(target).arg(reference));
    read.rows << r;
  }
  const QJsonObject fields = part.value("campos").toObject();
  for (auto f = fields.begin(); f != fields.end(); ++f) {
    if (!comparedField(f.key())) throw Error(QStringLiteral("O campo \"%1\" não é um dos que a propagação grava.").arg(f.key().left(40)));
    read.fields << std::pair{f.key(), changeOf(f.value(), f.key())};
  }
  const QJsonObject commissions = part.value("comissoes").toObject();
  for (auto c = commissions.begin(); c != commissions.end(); ++c)
    read.commissions << std::pair{intentCode(c.key(), QStringLiteral("de uma comissão")), changeOf(c.value(), QStringLiteral("COMISSAO"))};
  if (read.rows.isEmpty() && read.fields.isEmpty() && read.commissions.isEmpty())
    throw Error(QStringLiteral("A propagação não tem o que gravar em %1.").arg(target));
  return read;
}

ReadPropagation readPropagation(const ChangeIntent& intent) {
  const QJsonObject& v = intent.values;
  ReadPropagation read{intentCode(v.value("referencia"), QStringLiteral("do produto")), intentBranch(v.value("origem").toString()),
                       intentDate(v.value("data"), QStringLiteral("do custo")), {}};
  const QJsonObject parts = v.value("lojas").toObject();
  if (intent.targets.isEmpty() || intent.targets.size() != parts.size())
    throw Error(QStringLiteral("As lojas da propagação não conferem com o que ela grava."));
  for (const QString& target : intent.targets) {
    if (!parts.value(target).isObject()) throw Error(QStringLiteral("A propagação não diz o que gravar em %1.").arg(target.left(30)));
    read.parts.push_back(readPart(target, parts.value(target).toObject(), read.reference));
    const BranchId branch = read.parts.back().branch;
    if (branch == read.origin || std::count_if(read.parts.begin(), read.parts.end(), [&](const BranchPart& p) { return p.branch == branch; }) > 1)
      throw Error(QStringLiteral("A loja %1 aparece mais de uma vez na propagação, ou é a de origem.").arg(target));
  }
  return read;
}

void addMissingRow(DatabasePlan& database, const QJsonObject& row, BranchId branch, int32_t reference, const QDate& today) {
  const int32_t code = row.value("CODIGO").toInt();
  PlannedStatement insert(newProductInsertSql());
  for (const QString& column : newProductColumns()) {
    if (column.compare(QLatin1String("CD"), Qt::CaseInsensitive) == 0)
      insert.param(column).setAsString(newProductCd(branch, reference));
    else if (newProductBranchColumn(column))
      insert.param(column).setAsInteger(0);
    else
      bindProductColumn(insert, column, column, row.value(column.toUpper()));
  }
  // A database that lost the product may still hold its cost row: it keeps that one.
  PlannedStatement cost(costRecordRewriteSql());
  bindCostRecord(cost, code, today);
  PlannedStatement commission(newProductCommissionSql(), true);
  bindProductColumn(commission, QStringLiteral("xComissao"), QStringLiteral("COMISSAO"), row.value("COMISSAO"));
  commission.param(QStringLiteral("xCodigo")).setAsInteger(code);
  database.statements.insert(database.statements.end(), {insert, cost, commission});
}

// The fields' update, first and guarded.
std::pair<PlannedStatement, PlannedStatement> fieldUpdates(const BranchPart& part, int32_t reference) {
  QStringList names;
  std::vector<GuardedColumn> guards;
  for (const auto& [field, c] : part.fields) {
    names << field;
    guards.push_back({field, QStringLiteral("xAntigo") + field, QStringLiteral("x") + field});
  }
  PlannedStatement update(propagationSql(names), true);
  PlannedStatement replay(propagationSet(names) + guardedWhere(kFamily, guards), true);
  replay.presenceSql = QStringLiteral("select count(*) from PRODUTOS where ") + kFamily;
  for (PlannedStatement* s : {&update, &replay}) {
    for (const auto& [field, c] : part.fields) bindProductColumn(*s, QStringLiteral("x") + field, field, c.value("novo"));
    s->param(QStringLiteral("xCodigo")).setAsInteger(reference);
  }
  for (const auto& [field, c] : part.fields) bindProductColumn(replay, QStringLiteral("xAntigo") + field, field, c.value("antigo"));
  return {update, replay};
}

std::pair<PlannedStatement, PlannedStatement> commissionUpdates(int32_t code, const QJsonObject& c) {
  PlannedStatement update(newProductCommissionSql());
  PlannedStatement replay(QStringLiteral("Update Produtos Set Comissao = :xComissao Where ") +
                              guardedWhere(QStringLiteral("Codigo = :xCodigo"), {{QStringLiteral("Comissao"), QStringLiteral("xAntigo"), QStringLiteral("xComissao")}}),
                          true);
  replay.presenceSql = QStringLiteral("select count(*) from Produtos where Codigo = :xCodigo");
  for (PlannedStatement* s : {&update, &replay}) {
    bindProductColumn(*s, QStringLiteral("xComissao"), QStringLiteral("COMISSAO"), c.value("novo"));
    s->param(QStringLiteral("xCodigo")).setAsInteger(code);
  }
  bindProductColumn(replay, QStringLiteral("xAntigo"), QStringLiteral("COMISSAO"), c.value("antigo"));
  return {update, replay};
}

}  // namespace

QString propagationSql(const QStringList& fields) { return propagationSet(fields) + kFamily; }

ChangeIntent propagationIntent(const PropagationRequest& request, const BranchSnapshot& source,
                               const std::vector<BranchSnapshot>& branches, const QList<QVariantMap>& sourceRows,
                               const QDate& today) {
  ChangeIntent intent;
  intent.kind = ChangeKind::Propagation;
  intent.codes = QString::number(request.reference);
  intent.key = QStringLiteral("PROPAGACAO:%1").arg(request.reference);
  const QString commissionsField = QString::fromUtf8(kCommissionsLabel);
  QJsonObject parts;
  for (const BranchSnapshot& branch : branches) {
    if (branch.branch == source.branch || branch.state == BranchSnapshot::State::Unreachable) continue;
    QJsonArray rows;
    const QList<qint64> missing = request.insertMissing ? missingCodes(source, branch) : QList<qint64>{};
    for (const QVariantMap& row : sourceRows) {
      if (!missing.contains(row.value(QStringLiteral("CODIGO")).toLongLong())) continue;
      QJsonObject inserted;
      for (const QString& column : insertedColumns()) inserted.insert(column, productColumnJson(column, row.value(column)));
      rows << inserted;
    }
    QJsonObject fields, commissions;
    for (const QString& f : request.fields)
      if (f != commissionsField && differs(source, branch, f)) fields.insert(f, change(snapshotValue(branch, f), snapshotValue(source, f)));
    if (request.fields.contains(commissionsField))
      for (qint64 code : commissionsDiffering(source, branch))
        commissions.insert(QString::number(code), change(productColumnJson(QStringLiteral("COMISSAO"), branch.commissions.at(code)),
                                                         productColumnJson(QStringLiteral("COMISSAO"), source.commissions.at(code))));
    if (rows.isEmpty() && fields.isEmpty() && commissions.isEmpty()) continue;  // nothing differs there
    const QString name = branchOf(branch.branch).Name;
    intent.targets << name;
    parts.insert(name, QJsonObject{{"inserir", rows}, {"campos", fields}, {"comissoes", commissions}});
  }
  intent.values = {{"referencia", QString::number(request.reference)},
                   {"origem", branchOf(source.branch).Name},
                   {"data", today.toString(Qt::ISODate)},
                   {"lojas", parts}};
  return intent;
}

WritePlan propagationPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const ReadPropagation read = readPropagation(intent);
  WritePlan plan;
  plan.intent = intent;
  for (const BranchPart& part : read.parts) {
    const QString name = branchOf(part.branch).Name;
    DatabasePlan& database = plan.addDatabase(name, connectionOf(name));
    for (const QJsonObject& row : part.rows) addMissingRow(database, row, part.branch, read.reference, read.today);
    std::vector<PlannedStatement> replay = database.statements;
    const auto add = [&](const std::pair<PlannedStatement, PlannedStatement>& updates) {
      database.statements.push_back(updates.first);
      replay.push_back(updates.second);
    };
    if (!part.fields.isEmpty()) add(fieldUpdates(part, read.reference));
    for (const auto& [code, c] : part.commissions) add(commissionUpdates(code, c));
    if (!part.fields.isEmpty() || !part.commissions.isEmpty()) database.replay = replay;
  }
  return plan;
}

QString describePropagation(const ChangeIntent& intent) {
  const ReadPropagation read = readPropagation(intent);
  QStringList lines{QStringLiteral("Propagação de %1, produto %2:").arg(branchOf(read.origin).Name).arg(read.reference)};
  for (const BranchPart& part : read.parts) {
    QStringList what;
    if (!part.rows.isEmpty()) {
      QStringList codes;
      for (const QJsonObject& row : part.rows) codes << QString::number(row.value("CODIGO").toInt());
      what << QStringLiteral("inserir os códigos %1").arg(codes.join(QStringLiteral(", ")));
    }
    for (const auto& [field, c] : part.fields)
      what << QStringLiteral("%1 de \"%2\" para \"%3\"").arg(field, intentValueText(c.value("antigo")), intentValueText(c.value("novo")));
    for (const auto& [code, c] : part.commissions)
      what << QStringLiteral("comissão de %1 de %2 para %3").arg(code).arg(intentValueText(c.value("antigo")), intentValueText(c.value("novo")));
    lines << QStringLiteral("  %1: %2").arg(branchOf(part.branch).Name, what.join(QStringLiteral("; ")));
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace mercalis
