#include "data/branchwrite/ChangeIntent.h"

#include <QJsonDocument>
#include <QUuid>

#include "platform/Error.h"

namespace mercalis {
namespace {

struct KindName {
  ChangeKind kind;
  const char* code;
  const char* text;
  const char* right;
};

constexpr KindName kKinds[] = {
    {ChangeKind::QuickEdit, "ALTERACAO_RAPIDA", "Alteração rápida", "Altera_Cadastro"},
    {ChangeKind::NewProduct, "CADASTRO_PRODUTO", "Cadastro de produto", "Cadastra_Novo"},
    {ChangeKind::RegistrationEdit, "ALTERACAO_CADASTRO", "Alteração do cadastro", "Altera_Cadastro"},
    {ChangeKind::ProductCopy, "CADASTRO_AVULSO", "Cadastro avulso", "Cadastra_Novo"},
    {ChangeKind::PromotionalCopies, "COPIAS_PROMOCIONAIS", "Cópias promocionais", "Visualiza_Promocoes"},
    {ChangeKind::Propagation, "PROPAGACAO", "Propagação entre filiais", "Altera_Cadastro"},
    {ChangeKind::BranchSave, "ALTERACAO_LOJA", "Alteração numa loja", "Altera_Cadastro"},
};

const KindName& nameOf(ChangeKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k;
  return kKinds[0];
}

}  // namespace

QString kindCode(ChangeKind kind) { return QLatin1String(nameOf(kind).code); }
QString kindText(ChangeKind kind) { return QString::fromUtf8(nameOf(kind).text); }
QString kindRight(ChangeKind kind) { return QLatin1String(nameOf(kind).right); }

std::optional<ChangeKind> kindFromCode(const QString& code) {
  for (const KindName& k : kKinds)
    if (code.trimmed() == QLatin1String(k.code)) return k.kind;
  return std::nullopt;
}

bool ChangeIntent::sameChangeAs(const ChangeIntent& other) const {
  return kind == other.kind && key == other.key && values == other.values && targets == other.targets;
}

QByteArray storedValues(const ChangeIntent& intent) {
  // Plain ASCII: every other character as a JSON escape, so any value reaches the record.
  QByteArray json;
  for (const QChar c : QString::fromUtf8(QJsonDocument(intent.values).toJson(QJsonDocument::Compact))) {
    if (c.unicode() < 0x80)
      json += char(c.unicode());
    else
      json += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
  }
  if (json.size() > kMaxValueBytes)
    throw Error(QStringLiteral("A alteração é grande demais para ser registrada (%1 bytes; o limite é %2).")
                    .arg(json.size())
                    .arg(kMaxValueBytes));
  return json;
}

QJsonObject valuesFromStore(const QByteArray& stored) {
  if (stored.size() > kMaxValueBytes) throw Error(QStringLiteral("O registro passa do tamanho permitido."));
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(stored, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject())
    throw Error(QStringLiteral("O registro está ilegível."));
  return document.object();
}

QString newOperationId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

}  // namespace mercalis
