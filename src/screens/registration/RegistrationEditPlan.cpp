#include "screens/registration/RegistrationEditPlan.h"

#include <QJsonArray>

#include "platform/Error.h"
#include "screens/registration/NewProductSql.h"
#include "screens/registration/ProductEditSql.h"

namespace mercalis {
namespace {

struct TextField {
  const char* column;  // as guarded and stored
  const char* param;
  QString RegistrationEdit::*member;
};

const std::vector<TextField>& textFields() {
  static const std::vector<TextField> fields = {
      {"NOME", "xNome", &RegistrationEdit::nome},       {"TIPO", "xTipo", &RegistrationEdit::tipo},
      {"COR", "xCor", &RegistrationEdit::cor},          {"CLASSE", "xClasse", &RegistrationEdit::classe},
      {"FILO", "xFilo", &RegistrationEdit::filo},       {"FABRICANTE", "xFabricante", &RegistrationEdit::fabricante},
      {"UNIDADE", "xUnidade", &RegistrationEdit::unidade}, {"EAN", "xEAN", &RegistrationEdit::ean},
      {"ALTERADO_POR", "xAlterado", &RegistrationEdit::alteradoPor},
  };
  return fields;
}

int64_t codeOf(const QJsonValue& v) {
  bool ok = false;
  const int64_t code = v.toString().toLongLong(&ok);
  if (!ok || code <= 0) throw Error(QStringLiteral("Código inválido no registro da alteração do cadastro."));
  return code;
}

}  // namespace

const QStringList& registrationGuardedFields() {
  static const QStringList fields = {"NOME", "TIPO", "COR", "CLASSE", "FILO", "FABRICANTE", "UNIDADE"};
  return fields;
}

std::map<QString, std::optional<QString>> guardedFieldsOf(const RegistrationEdit& edit) {
  std::map<QString, std::optional<QString>> fields;
  for (const TextField& f : textFields())
    if (registrationGuardedFields().contains(QLatin1String(f.column))) fields[QLatin1String(f.column)] = edit.*f.member;
  return fields;
}

ChangeIntent registrationEditIntent(const RegistrationEdit& edit) {
  ChangeIntent intent;
  intent.kind = ChangeKind::RegistrationEdit;
  intent.codes = QString::number(edit.codigo);
  intent.key = QStringLiteral("CADASTRO:%1").arg(edit.codigo);
  intent.values.insert("codigo", QString::number(edit.codigo));
  intent.values.insert("referencia", QString::number(edit.referencia));
  for (const TextField& f : textFields()) intent.values.insert(QLatin1String(f.column), edit.*f.member);
  QJsonObject old;
  for (const QString& field : registrationGuardedFields()) {
    const auto at = edit.old.find(field);
    old.insert(field, at == edit.old.end() || !at->second ? QJsonValue() : QJsonValue(*at->second));
  }
  intent.values.insert("antigos", old);
  QJsonArray commissions;
  for (const auto& [code, commission] : edit.commissions)
    commissions.append(QJsonObject{{"codigo", QString::number(code)}, {"comissao", commission}});
  intent.values.insert("comissoes", commissions);
  for (BranchId branch : operationOrder(BranchOperation::RegistrationEdit)) intent.targets << branchOf(branch).Name;
  return intent;
}

WritePlan registrationEditPlan(const ChangeIntent& intent, const std::function<QString(const QString& target)>& connectionOf) {
  const QJsonObject& v = intent.values;
  const int64_t codigo = codeOf(v.value("codigo"));
  const int64_t referencia = codeOf(v.value("referencia"));
  const QJsonObject old = v.value("antigos").toObject();
  std::vector<GuardedColumn> guards;
  for (const QString& field : registrationGuardedFields())
    guards.push_back({field, QStringLiteral("xAntigo") + field, QStringLiteral("x") + field.left(1) + field.mid(1).toLower()});
  const QString update = registrationUpdateSql();
  const QString where = QStringLiteral(" Where Codigo_Referencia = :xCodigo");
  const QString replaySql = update.left(update.indexOf(where)) + QStringLiteral(" Where ") +
                            guardedWhere(QStringLiteral("Codigo_Referencia = :xCodigo"), guards);

  auto bind = [&](PlannedStatement& s) {
    for (const TextField& f : textFields()) {
      QString text = v.value(QLatin1String(f.column)).toString();
      if (f.member == &RegistrationEdit::ean && text == QLatin1String("0")) text.clear();
      s.param(QLatin1String(f.param)).setAsString(text);
    }
    s.param(QStringLiteral("xCodRef")).setAsLargeInt(referencia);
    s.param(QStringLiteral("xCodigo")).setAsLargeInt(codigo);
  };
  WritePlan plan;
  plan.intent = intent;
  for (const QString& target : intent.targets) {
    DatabasePlan& database = plan.addDatabase(target, connectionOf(target));
    PlannedStatement first(update, true), replay(replaySql, true);
    bind(first);
    bind(replay);
    for (const QString& field : registrationGuardedFields()) {
      const QJsonValue was = old.value(field);
      TParam& p = replay.param(QStringLiteral("xAntigo") + field);
      if (was.isString())
        p.setAsString(was.toString());
      else
        p.setValue(FieldType::String, {});
    }
    replay.presenceSql = QStringLiteral("select count(*) from Produtos where Codigo_Referencia = :xCodigo");
    database.statements.push_back(first);
    database.replay.push_back(replay);
    for (const QJsonValue& c : v.value("comissoes").toArray()) {
      PlannedStatement commission(newProductCommissionSql());
      commission.param(QStringLiteral("xComissao")).setAsFloat(c.toObject().value("comissao").toDouble());
      commission.param(QStringLiteral("xCodigo")).setAsLargeInt(codeOf(c.toObject().value("codigo")));
      database.statements.push_back(commission);
      database.replay.push_back(commission);
    }
  }
  return plan;
}

QString describeRegistrationEdit(const ChangeIntent& intent) {
  QStringList lines{QStringLiteral("Cadastro do produto %1:").arg(intent.values.value("codigo").toString())};
  const QJsonObject old = intent.values.value("antigos").toObject();
  for (const TextField& f : textFields()) {
    const QString column = QLatin1String(f.column);
    if (column == QLatin1String("ALTERADO_POR")) continue;
    const QString now = intent.values.value(column).toString();
    const QString was = old.value(column).toString();
    if (old.contains(column) && was == now) continue;
    lines << (old.contains(column) ? QStringLiteral("  %1: \"%2\" → \"%3\"").arg(column, was, now)
                                   : QStringLiteral("  %1: \"%2\"").arg(column, now));
  }
  return lines.join(u'\n');
}

}  // namespace mercalis
