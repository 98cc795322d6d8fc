#include "util/IntentValues.h"

#include <cmath>
#include <limits>

#include "platform/Error.h"

namespace mercalis {
namespace {

constexpr int64_t kLastCode = 9999999;

// The PRODUTOS columns a change carries: their type and, for a text, its length.
struct ProductColumn {
  const char* name;
  FieldType type;
  int length;
};
constexpr ProductColumn kProductColumns[] = {
    {"CODIGO", FieldType::Integer, 0},          {"CODIGO_REFERENCIA", FieldType::Integer, 0},
    {"NOME", FieldType::String, 30},            {"TIPO", FieldType::String, 30},
    {"COR", FieldType::String, 3},              {"CLASSE", FieldType::String, 40},
    {"FABRICANTE", FieldType::String, 30},      {"UNIDADE", FieldType::String, 2},
    {"FILO", FieldType::String, 1},             {"EMBALAGEM", FieldType::Integer, 0},
    {"PESO", FieldType::Float, 0},              {"DESPESA", FieldType::Float, 0},
    {"ESTOQUE_ATUAL", FieldType::Integer, 0},   {"ESTOQUE_MINIMO", FieldType::Integer, 0},
    {"ESTOQUE_MAXIMO", FieldType::Integer, 0},  {"DORVAL1", FieldType::Float, 0},
    {"DORVAL2", FieldType::Float, 0},           {"DORVAL3", FieldType::Float, 0},
    {"DORVAL4", FieldType::Float, 0},           {"COMISSAO", FieldType::Float, 0},
    {"CFOP_DENTRO_UF", FieldType::Integer, 0},  {"CFOP_FORA_UF", FieldType::Integer, 0},
    {"ICMS_DUF_CNPJ", FieldType::Float, 0},     {"ICMS_DUF_CPF", FieldType::Float, 0},
    {"ICMS_FUF_CNPJ", FieldType::Float, 0},     {"ICMS_FUF_CPF", FieldType::Float, 0},
    {"CST_ICMS", FieldType::String, 2},         {"CST_IPI", FieldType::String, 2},
    {"CST_PIS", FieldType::String, 2},          {"CST_COFINS", FieldType::String, 2},
    {"PIS", FieldType::Float, 0},               {"COFINS", FieldType::Float, 0},
    {"IPI", FieldType::Float, 0},               {"ICMS_ST", FieldType::Float, 0},
    {"NCM", FieldType::String, 8},              {"CEST", FieldType::String, 7},
    {"ORIGEM_PRODUTO", FieldType::Integer, 0},  {"EAN", FieldType::String, 13},
    {"E_NEUTRO", FieldType::Integer, 0},        {"CD", FieldType::String, 20},
};

const ProductColumn* productColumn(const QString& column) {
  for (const ProductColumn& c : kProductColumns)
    if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

const ProductColumn& knownColumn(const QString& column) {
  if (const ProductColumn* c = productColumn(column)) return *c;
  throw Error(QStringLiteral("A coluna \"%1\" não é uma das que a alteração grava.").arg(column.left(40)));
}

bool wholeNumber(const QJsonValue& value, int64_t lowest, int64_t highest) {
  if (!value.isDouble()) return false;
  const double d = value.toDouble();
  return std::isfinite(d) && d == std::floor(d) && d >= double(lowest) && d <= double(highest);
}

}  // namespace

QJsonValue codeJson(int64_t code) { return QString::number(code); }

int32_t intentCode(const QJsonValue& value, const QString& what) {
  bool ok = false;
  const QString digits = value.toString();
  const qlonglong code = digits.toLongLong(&ok);
  if (!value.isString() || !ok || digits != QString::number(code) || code < 1 || code > kLastCode)
    throw Error(QStringLiteral("O código %1 da alteração é inválido.").arg(what));
  return int32_t(code);
}

QString intentText(const QJsonValue& value, const QString& what, int maxLength) {
  if (value.isUndefined() || value.isNull()) return {};
  if (!value.isString()) throw Error(QStringLiteral("O valor de %1 na alteração não é um texto.").arg(what));
  const QString text = value.toString();
  if (text.size() > maxLength)
    throw Error(QStringLiteral("O valor de %1 na alteração tem %2 caracteres; o limite é %3.").arg(what).arg(text.size()).arg(maxLength));
  return text;
}

QDate intentDate(const QJsonValue& value, const QString& what) {
  const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
  if (!value.isString() || !date.isValid()) throw Error(QStringLiteral("A data %1 da alteração é inválida.").arg(what));
  return date;
}

BranchId intentBranch(const QString& name) {
  for (const Branch& b : allBranches())
    if (b.Name == name) return b.id;
  throw Error(QStringLiteral("A loja \"%1\" não está no catálogo do conjunto.").arg(name.left(30)));
}

QString catalogueConnection(const QString& branchName) { return BranchPath(intentBranch(branchName)); }

QJsonValue productColumnJson(const QString& column, const QVariant& value) {
  const ProductColumn& c = knownColumn(column);
  if (!value.isValid() || value.isNull()) return QJsonValue::Null;
  switch (c.type) {
    case FieldType::Integer: return QJsonValue(value.toLongLong());
    case FieldType::Float: return QJsonValue(value.toDouble());
    default: return QJsonValue(value.toString());
  }
}

bool knownProductColumn(const QString& column) { return productColumn(column) != nullptr; }

void bindProductColumn(PlannedStatement& statement, const QString& param, const QString& column, const QJsonValue& value) {
  const ProductColumn& c = knownColumn(column);
  const QString name = QLatin1String(c.name);
  TParam& p = statement.param(param);
  if (value.isNull()) {
    p.setValue(c.type, {});
    return;
  }
  switch (c.type) {
    case FieldType::Integer:
      if (!wholeNumber(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
        throw Error(QStringLiteral("O valor de %1 na alteração não é um número inteiro.").arg(name));
      p.setAsInteger(int32_t(value.toDouble()));
      return;
    case FieldType::Float:
      if (!value.isDouble() || !std::isfinite(value.toDouble()))
        throw Error(QStringLiteral("O valor de %1 na alteração não é um número.").arg(name));
      p.setAsFloat(value.toDouble());
      return;
    default: p.setAsString(intentText(value, name, c.length));
  }
}

QString intentValueText(const QJsonValue& value) {
  if (value.isNull() || value.isUndefined()) return QStringLiteral("(vazio)");
  if (value.isDouble()) return QString::number(value.toDouble(), 'g', 15);
  return value.toString();
}

}  // namespace mercalis
