#include "screens/main/QuickEdit.h"

#include <QJsonValue>

#include "platform/Error.h"

namespace mercalis {
namespace {

struct EditableColumn {
  int position;
  QuickEditPosition rule;
};

const std::vector<EditableColumn>& editableColumns() {
  static const std::vector<EditableColumn> columns = {
      {11, {QStringLiteral("UNIDADE"), 0}},     {21, {QStringLiteral("EMBALAGEM"), 0}},
      {2, {QStringLiteral("NOME"), 30}},        {3, {QStringLiteral("TIPO"), 30}},
      {5, {QStringLiteral("FABRICANTE"), 30}},  {4, {QStringLiteral("COR"), 3}},
      {6, {QStringLiteral("CLASSE"), 40}},      {22, {QStringLiteral("FILO"), 2}},
      {45, {QStringLiteral("NCM"), 8}},         {46, {QStringLiteral("CEST"), 7}},
      {48, {QStringLiteral("NOVIDADES"), 0, false}},  // the mark of one store
  };
  return columns;
}

}  // namespace

std::optional<QuickEditPosition> quickEditPosition(int gridPosition) {
  for (const EditableColumn& c : editableColumns())
    if (c.position == gridPosition) return c.rule;
  return std::nullopt;
}

std::optional<QuickEditPosition> quickEditField(const QString& fieldName) {
  for (const EditableColumn& c : editableColumns())
    if (c.rule.field.compare(fieldName, Qt::CaseInsensitive) == 0) return c.rule;
  return std::nullopt;
}

QString quickEditSql(const QString& fieldName) {
  // For COR this gives "Set COR = :xCOR"; quickEditPlan builds the parameter name the same way, so
  // the two must stay alike.
  return QStringLiteral("Update Produtos Set ") + fieldName + QStringLiteral(" = :x") + fieldName +
         QStringLiteral(" Where Codigo_Referencia = :xCodigo");
}

QString activeBranchesSql() { return QStringLiteral("Select Nome, Db From Filiais_PF Where Ativo = 'SIM'"); }

ChangeIntent quickEditIntent(const QuickEditValues& values, const QStringList& targets) {
  ChangeIntent intent;
  intent.kind = ChangeKind::QuickEdit;
  intent.codes = QString::number(values.reference);
  intent.key = QStringLiteral("%1:%2").arg(values.field.toUpper()).arg(values.reference);
  intent.values = {{"campo", values.field.toUpper()},
                   {"referencia", QString::number(values.reference)},
                   {"antigo", values.old ? QJsonValue(*values.old) : QJsonValue()},
                   {"novo", values.text.trimmed()}};
  intent.targets = targets;
  return intent;
}

WritePlan quickEditPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const std::optional<QuickEditPosition> rule = quickEditField(intent.values.value("campo").toString());
  if (!rule) throw Error(QStringLiteral("O campo da alteração rápida não é um dos editáveis."));
  const QString field = rule->field;
  bool ok = false;
  const int64_t reference = intent.values.value("referencia").toString().toLongLong(&ok);
  if (!ok) throw Error(QStringLiteral("O código da alteração rápida é inválido."));
  const QJsonValue old = intent.values.value("antigo");
  const QString text = intent.values.value("novo").toString();
  const QString value = QStringLiteral("x") + field;
  auto bind = [&](PlannedStatement& s) {
    s.param(value).setAsString(text);
    s.param(QStringLiteral("xCodigo")).setAsLargeInt(reference);
  };
  WritePlan plan;
  plan.intent = intent;
  for (const QString& target : intent.targets) {
    DatabasePlan& database = plan.addDatabase(target, connectionOf(target));
    PlannedStatement update(quickEditSql(field), true);
    bind(update);
    PlannedStatement replay(QStringLiteral("Update Produtos Set %1 = :%2 Where ").arg(field, value) +
                                guardedWhere(QStringLiteral("Codigo_Referencia = :xCodigo"), {{field, QStringLiteral("xAntigo"), value}}),
                            true);
    bind(replay);
    if (old.isNull())
      replay.param(QStringLiteral("xAntigo")).setValue(FieldType::String, {});
    else
      replay.param(QStringLiteral("xAntigo")).setAsString(old.toString());
    replay.presenceSql = QStringLiteral("select count(*) from Produtos where Codigo_Referencia = :xCodigo");
    database.statements.push_back(update);
    database.replay.push_back(replay);
  }
  return plan;
}

QString describeQuickEdit(const ChangeIntent& intent) {
  const QJsonValue old = intent.values.value("antigo");
  return QStringLiteral("%1 do produto %2: %3 → \"%4\"")
      .arg(intent.values.value("campo").toString(), intent.values.value("referencia").toString(),
           old.isNull() ? QStringLiteral("(vazio)") : u'"' + old.toString() + u'"', intent.values.value("novo").toString());
}

}  // namespace mercalis
