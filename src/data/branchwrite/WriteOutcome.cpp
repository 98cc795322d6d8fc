#include "data/branchwrite/WriteOutcome.h"

#include <QStringList>
#include <algorithm>

#include "data/EngineReasons.h"

namespace mercalis {

bool allWritten(const std::vector<DatabaseOutcome>& outcomes) {
  return std::all_of(outcomes.begin(), outcomes.end(),
                     [](const DatabaseOutcome& o) { return o.state == WriteState::Written; });
}

namespace {

struct StateName {
  WriteState state;
  const char* code;
  const char* text;
};

constexpr StateName kStates[] = {
    {WriteState::Pending, "PENDENTE", "pendente"},
    {WriteState::Written, "GRAVADO", "gravado"},
    {WriteState::Rejected, "RECUSADO", "não gravado (recusado)"},
    {WriteState::NotReached, "SEM_CONEXAO", "não gravado (sem conexão)"},
    {WriteState::Unconfirmed, "NAO_CONFIRMADO", "não confirmado"},
};

}  // namespace

QString stateCode(WriteState state) {
  for (const StateName& s : kStates)
    if (s.state == state) return QLatin1String(s.code);
  return {};
}

std::optional<WriteState> stateFromCode(const QString& code) {
  for (const StateName& s : kStates)
    if (code == QLatin1String(s.code)) return s.state;
  return std::nullopt;
}

QString stateText(WriteState state) {
  for (const StateName& s : kStates)
    if (s.state == state) return QString::fromUtf8(s.text);
  return {};
}

QString writeSummary(const std::vector<DatabaseOutcome>& outcomes, const QString& successMessage) {
  if (allWritten(outcomes)) return successMessage;
  QStringList written, notWritten, unconfirmed, untried;
  for (const DatabaseOutcome& o : outcomes) {
    switch (o.state) {
      case WriteState::Written: written << o.target; break;
      case WriteState::Rejected:
      case WriteState::NotReached:
        notWritten << QStringLiteral("  %1: %2.").arg(o.target, engineReason(o.message).reason);
        break;
      case WriteState::Unconfirmed: unconfirmed << o.target; break;
      case WriteState::Pending: untried << o.target; break;
    }
  }
  QStringList lines;
  lines << (written.isEmpty() ? QStringLiteral("Não gravado em nenhuma loja.")
                              : QStringLiteral("Gravado em: ") + written.join(QStringLiteral(", ")) + u'.');
  if (!notWritten.isEmpty()) lines << QStringLiteral("Não gravado em:") << notWritten;
  if (!unconfirmed.isEmpty())
    lines << QStringLiteral("Não confirmado em: ") + unconfirmed.join(QStringLiteral(", ")) +
                 QStringLiteral(" (a ligação caiu depois do envio; será conferido antes de gravar de novo).");
  if (!untried.isEmpty()) lines << QStringLiteral("Não tentado em: ") + untried.join(QStringLiteral(", ")) + u'.';
  lines << QStringLiteral("A alteração ficou pendente: grave de novo para completar, ou use "
                          "\"Pendências entre Filiais\" no menu Exibir.");
  return lines.join(u'\n');
}

}  // namespace mercalis
