#include "data/branchwrite/WriteOutcome.h"

#include <QStringList>
#include <algorithm>

#include "data/EngineReasons.h"

namespace mercalis {

bool settled(WriteState state) { return state == WriteState::Written || state == WriteState::NoProduct; }

bool allSettled(const std::vector<DatabaseOutcome>& outcomes) {
  return std::all_of(outcomes.begin(), outcomes.end(), [](const DatabaseOutcome& o) { return settled(o.state); });
}

bool anyWritten(const std::vector<DatabaseOutcome>& outcomes) {
  return std::any_of(outcomes.begin(), outcomes.end(), [](const DatabaseOutcome& o) { return o.state == WriteState::Written; });
}

namespace {

struct StateName {
  WriteState state;
  const char* code;
  const char* text;
};

constexpr StateName kStates[] = {
    {WriteState::Pending, "A_GRAVAR", "a gravar"},
    {WriteState::Written, "GRAVADO", "gravado"},
    {WriteState::Rejected, "RECUSADO", "não gravado (recusado)"},
    {WriteState::NotReached, "SEM_CONEXAO", "não gravado (sem conexão)"},
    {WriteState::Unconfirmed, "NAO_CONFIRMADO", "não confirmado"},
    {WriteState::InUse, "EM_USO", "não gravado (produto em uso na loja)"},
    {WriteState::NoProduct, "SEM_PRODUTO", "não tem o produto"},
    {WriteState::ChangedSince, "ALTERADO_DEPOIS", "alterado depois por outra pessoa"},
};

QString listed(const QStringList& names) { return names.join(QStringLiteral(", ")) + u'.'; }

}  // namespace

QString stateCode(WriteState state) {
  for (const StateName& s : kStates)
    if (s.state == state) return QLatin1String(s.code);
  return {};
}

std::optional<WriteState> stateFromCode(const QString& code) {
  for (const StateName& s : kStates)
    if (code.trimmed() == QLatin1String(s.code)) return s.state;
  return std::nullopt;
}

QString stateText(WriteState state) {
  for (const StateName& s : kStates)
    if (s.state == state) return QString::fromUtf8(s.text);
  return {};
}

QString writeSummary(const std::vector<DatabaseOutcome>& outcomes, const QString& successMessage) {
  QStringList written, noProduct, notWritten, inUse, changed, unconfirmed, untried;
  for (const DatabaseOutcome& o : outcomes) {
    switch (o.state) {
      case WriteState::Written: written << o.target; break;
      case WriteState::NoProduct: noProduct << o.target; break;
      case WriteState::Rejected:
      case WriteState::NotReached:
        notWritten << QStringLiteral("  %1: %2.").arg(o.target, engineReason(o.message).reason);
        break;
      case WriteState::InUse: inUse << o.target; break;
      case WriteState::ChangedSince: changed << o.target; break;
      case WriteState::Unconfirmed: unconfirmed << o.target; break;
      case WriteState::Pending: untried << o.target; break;
    }
  }
  const QString noProductLine = QStringLiteral("Não têm o produto (nada a alterar): ") + listed(noProduct);
  if (allSettled(outcomes)) {
    if (noProduct.isEmpty()) return successMessage;
    QStringList lines;
    if (!successMessage.isEmpty()) lines << successMessage;
    if (!written.isEmpty()) lines << QStringLiteral("Gravado em: ") + listed(written);
    lines << noProductLine;
    return lines.join(u'\n');
  }
  QStringList lines;
  lines << (written.isEmpty() ? QStringLiteral("Não gravado em nenhuma loja.") : QStringLiteral("Gravado em: ") + listed(written));
  if (!noProduct.isEmpty()) lines << noProductLine;
  if (!notWritten.isEmpty()) lines << QStringLiteral("Não gravado em:") << notWritten;
  for (const QString& target : inUse)
    lines << QStringLiteral("Produto em uso na loja %1: não gravado lá; tente de novo em instantes.").arg(target);
  if (!changed.isEmpty())
    lines << QStringLiteral("Alterado depois por outra pessoa em: ") + changed.join(QStringLiteral(", ")) +
                 QStringLiteral(" (o valor de lá foi mantido; confira em \"Comparar Filiais\").");
  if (!unconfirmed.isEmpty())
    lines << QStringLiteral("Não confirmado em: ") + unconfirmed.join(QStringLiteral(", ")) +
                 QStringLiteral(" (a ligação caiu depois do envio; será conferido antes de gravar de novo).");
  if (!untried.isEmpty()) lines << QStringLiteral("Não tentado em: ") + listed(untried);
  lines << QStringLiteral("A alteração ficou pendente: grave de novo para completar, ou use "
                          "\"Pendências entre Filiais\" no menu Exibir.");
  return lines.join(u'\n');
}

}  // namespace mercalis
