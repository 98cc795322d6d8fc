#include "data/EngineReasons.h"

#include <QRegularExpression>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <optional>

namespace mercalis {
namespace {

// The lines of an engine message without the "-" that starts each line after the first.
QStringList linesOf(const QString& message) {
  QStringList lines;
  for (QString line : message.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('-'))) line = line.mid(1).trimmed();
    if (!line.isEmpty()) lines << line;
  }
  return lines;
}

bool hasLine(const QStringList& lines, const char* start) {
  for (const QString& line : lines)
    if (line.startsWith(QLatin1String(start), Qt::CaseInsensitive)) return true;
  return false;
}

// The line after the one that starts with start ("Table unknown" is followed by the table).
QString lineAfter(const QStringList& lines, const char* start) {
  for (qsizetype i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].startsWith(QLatin1String(start), Qt::CaseInsensitive)) return lines[i + 1];
  return {};
}

QString captured(const QString& text, const QString& pattern, int group = 1) {
  const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
  return match.hasMatch() ? match.captured(group) : QString();
}

// The system's reason for an errno, in English or in the locale's language (the engine formats
// it with strerror in this process, the server in its own).
bool isSystemReason(const QString& line, int error, const char* english) {
  return line.compare(QLatin1String(english), Qt::CaseInsensitive) == 0 ||
         line == QString::fromLocal8Bit(std::strerror(error));
}

// "CODIGO" = 1 of "Problematic key value is ("CODIGO" = 1)": column and value.
struct KeyValue {
  QString column;
  QString value;
};
KeyValue problematicKey(const QStringList& lines) {
  for (const QString& line : lines) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Problematic key value is \\(\"([^\"]+)\" = (.*)\\)$")).match(line);
    if (match.hasMatch()) return {match.captured(1), match.captured(2)};
  }
  return {};
}

QString keyText(const KeyValue& key) { return key.column + QStringLiteral(" = ") + key.value; }

const char* const kRetry = "Tente de novo; se o erro continuar, avise o suporte.";

EngineReason reason(EngineFailure failure, const QString& text) {
  static const struct {
    EngineFailure failure;
    const char* advice;
  } advices[] = {
      {EngineFailure::DatabaseMissing, "Peça ao suporte que confira o banco de dados dessa loja no servidor e tente de novo."},
      {EngineFailure::DatabaseUnreachable, "Confira a rede e se o servidor está ligado, e tente de novo."},
      {EngineFailure::LinkLost, "Confira a rede e tente de novo."},
      {EngineFailure::RowInUse, "Outro usuário está alterando o mesmo registro: aguarde um instante e tente de novo."},
      {EngineFailure::ValueRefused, "Corrija o valor e tente de novo."},
      {EngineFailure::CodeTaken, "Confira o que já está cadastrado nessa loja antes de tentar de novo."},
      {EngineFailure::StatementRefused, "O banco de dados dessa loja pode estar desatualizado: avise o suporte."},
      {EngineFailure::NoPermission, "Peça ao suporte essa permissão no banco de dados."},
      {EngineFailure::LoginRefused, "Confira o usuário e a senha, ou peça ao suporte que cadastre o usuário no servidor."},
      {EngineFailure::Other, kRetry},
  };
  for (const auto& a : advices)
    if (a.failure == failure) return {failure, text, QString::fromUtf8(a.advice)};
  return {failure, text, QString::fromUtf8(kRetry)};
}

std::optional<EngineReason> databaseFileReason(const QStringList& lines) {
  if (!lines.first().startsWith(QLatin1String("I/O error during"))) return std::nullopt;
  if (hasLine(lines, "File size is less than expected") || hasLine(lines, "not a valid database"))
    return reason(EngineFailure::DatabaseMissing,
                  QStringLiteral("o arquivo do banco de dados dessa loja não é um banco de dados válido"));
  const QString cause = lines.last();
  if (isSystemReason(cause, ENOENT, "No such file or directory"))
    return reason(EngineFailure::DatabaseMissing, QStringLiteral("o banco de dados dessa loja não foi encontrado no servidor"));
  if (isSystemReason(cause, EACCES, "Permission denied"))
    return reason(EngineFailure::DatabaseMissing,
                  QStringLiteral("o servidor não tem permissão para abrir o banco de dados dessa loja"));
  return reason(EngineFailure::DatabaseMissing,
                QStringLiteral("o banco de dados dessa loja não pôde ser aberto (%1)").arg(cause));
}

std::optional<EngineReason> serverReason(const QStringList& lines) {
  const QString& first = lines.first();
  const QString host = captured(first, QStringLiteral("^Unable to complete network request to host \"([^\"]*)\""));
  if (!host.isEmpty()) {
    if (hasLine(lines, "Failed to locate host machine"))
      return reason(EngineFailure::DatabaseUnreachable, QStringLiteral("o servidor %1 não foi encontrado na rede").arg(host));
    return reason(EngineFailure::DatabaseUnreachable, QStringLiteral("não foi possível conectar ao servidor %1").arg(host));
  }
  if (hasLine(lines, "connection rejected by remote interface"))
    return reason(EngineFailure::DatabaseUnreachable, QStringLiteral("o servidor recusou a conexão"));
  if (QRegularExpression(QStringLiteral("^database .* shutdown$")).match(first).hasMatch())
    return reason(EngineFailure::DatabaseUnreachable,
                  QStringLiteral("o banco de dados dessa loja está fechado para manutenção"));
  for (const char* lost : {"Error reading data from the connection", "Error writing data to the connection",
                           "connection lost to database", "connection shutdown"})
    if (hasLine(lines, lost))
      return reason(EngineFailure::LinkLost, QStringLiteral("a ligação com o servidor caiu no meio da operação"));
  if (first.startsWith(QLatin1String("Your user name and password are not defined")))
    return reason(EngineFailure::LoginRefused, QStringLiteral("o servidor não aceitou o usuário e a senha"));
  return std::nullopt;
}

std::optional<EngineReason> rowReason(const QStringList& lines) {
  for (const char* conflict : {"deadlock", "update conflicts with concurrent update", "lock conflict on no wait transaction",
                               "lock time-out on wait transaction"})
    if (hasLine(lines, conflict))
      return reason(EngineFailure::RowInUse,
                    QStringLiteral("o mesmo registro estava sendo alterado por outro usuário nessa loja"));
  return std::nullopt;
}

std::optional<EngineReason> ruleReason(const QStringList& lines) {
  const QString& first = lines.first();
  if (first.startsWith(QLatin1String("violation of PRIMARY or UNIQUE KEY constraint")) ||
      first.startsWith(QLatin1String("attempt to store duplicate value"))) {
    const KeyValue key = problematicKey(lines);
    if (key.column.isEmpty()) return reason(EngineFailure::CodeTaken, QStringLiteral("o valor já existe nessa loja"));
    if (key.column.contains(QLatin1String("CODIGO"), Qt::CaseInsensitive) && !key.column.contains(u','))
      return reason(EngineFailure::CodeTaken, QStringLiteral("o código %1 já existe nessa loja").arg(key.value));
    return reason(EngineFailure::CodeTaken, QStringLiteral("%1 já existe nessa loja").arg(keyText(key)));
  }
  if (first.startsWith(QLatin1String("validation error for column"))) {
    const QString column = captured(first, QStringLiteral("\"([^\"]+)\"(, value|$)"));
    const QString value = captured(first, QStringLiteral(", value \"(.*)\"$"));
    if (value == QLatin1String("*** null ***"))
      return reason(EngineFailure::ValueRefused, QStringLiteral("o campo %1 não pode ficar vazio").arg(column));
    return reason(EngineFailure::ValueRefused, QStringLiteral("o valor %1 não é aceito no campo %2").arg(value, column));
  }
  if (first.startsWith(QLatin1String("Operation violates CHECK constraint"))) {
    const QString rule = captured(first, QStringLiteral("CHECK constraint \"?([^\" ]+)\"? on view or table \"?([^\" ]+)"));
    const QString table = captured(first, QStringLiteral("on view or table \"?([^\" ]+)"));
    return reason(EngineFailure::ValueRefused, QStringLiteral("um valor foi recusado pela regra %1 da tabela %2").arg(rule, table));
  }
  if (first.startsWith(QLatin1String("violation of FOREIGN KEY constraint"))) {
    const QString table = captured(first, QStringLiteral("on table \"([^\"]+)\""));
    const KeyValue key = problematicKey(lines);
    if (hasLine(lines, "Foreign key references are present"))
      return reason(EngineFailure::ValueRefused,
                    QStringLiteral("o registro %1 ainda é usado por outros cadastros").arg(keyText(key)));
    return reason(EngineFailure::ValueRefused,
                  QStringLiteral("%1 não existe no cadastro que a tabela %2 exige").arg(keyText(key), table));
  }
  if (first.startsWith(QLatin1String("arithmetic exception, numeric overflow, or string truncation"))) {
    if (hasLine(lines, "string right truncation")) {
      for (const QString& line : lines) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^expected length (\\d+), actual (\\d+)$")).match(line);
        if (m.hasMatch())
          return reason(EngineFailure::ValueRefused, QStringLiteral("um texto tem %1 caracteres, onde o campo aceita %2")
                                                         .arg(m.captured(2), m.captured(1)));
      }
      return reason(EngineFailure::ValueRefused, QStringLiteral("um texto é mais longo do que o campo aceita"));
    }
    return reason(EngineFailure::ValueRefused, QStringLiteral("um número passa do limite que o campo aceita"));
  }
  const QString notConverted = captured(first, QStringLiteral("^conversion error from string \"(.*)\"$"));
  if (!notConverted.isNull())
    return reason(EngineFailure::ValueRefused, QStringLiteral("o valor \"%1\" não é um número nem uma data válida").arg(notConverted));
  return std::nullopt;
}

std::optional<EngineReason> statementReason(const QStringList& lines) {
  const QString& first = lines.first();
  const QRegularExpressionMatch denied =
      QRegularExpression(QStringLiteral("^no permission for (\\w+) access to (\\w+) \"?([^\"]+)\"?$")).match(first);
  if (denied.hasMatch()) {
    static const struct {
      const char* engine;
      const char* clerk;
    } verbs[] = {{"SELECT", "ler"}, {"INSERT", "incluir em"}, {"UPDATE", "alterar"}, {"DELETE", "excluir de"},
                 {"EXECUTE", "executar"}, {"REFERENCES", "referenciar"}},
      objects[] = {{"TABLE", "a tabela"}, {"VIEW", "a visão"}, {"PROCEDURE", "o procedimento"}, {"COLUMN", "a coluna"}};
    QString verb = denied.captured(1).toLower(), object = denied.captured(2).toLower();
    for (const auto& v : verbs)
      if (denied.captured(1) == QLatin1String(v.engine)) verb = QString::fromUtf8(v.clerk);
    for (const auto& o : objects)
      if (denied.captured(2) == QLatin1String(o.engine)) object = QString::fromUtf8(o.clerk);
    return reason(EngineFailure::NoPermission, QStringLiteral("o usuário não tem permissão para %1 %2 %3 nessa loja")
                                                   .arg(verb, object, denied.captured(3)));
  }
  if (first != QLatin1String("Dynamic SQL Error")) return std::nullopt;
  if (const QString table = lineAfter(lines, "Table unknown"); !table.isEmpty())
    return reason(EngineFailure::StatementRefused, QStringLiteral("a tabela %1 não existe no banco de dados dessa loja").arg(table));
  if (const QString column = lineAfter(lines, "Column unknown"); !column.isEmpty())
    return reason(EngineFailure::StatementRefused, QStringLiteral("a coluna %1 não existe no banco de dados dessa loja").arg(column));
  if (const QString procedure = lineAfter(lines, "Procedure unknown"); !procedure.isEmpty())
    return reason(EngineFailure::StatementRefused,
                  QStringLiteral("o procedimento %1 não existe no banco de dados dessa loja").arg(procedure));
  if (const QString token = lineAfter(lines, "Token unknown"); !token.isEmpty())
    return reason(EngineFailure::StatementRefused,
                  QStringLiteral("o banco de dados dessa loja não entendeu o comando perto de \"%1\"").arg(token));
  // Otherwise the lines that say why, without the code and the position.
  QStringList cause;
  for (const QString& line : lines.mid(1))
    if (!line.startsWith(QLatin1String("SQL error code")) && !line.startsWith(QLatin1String("At line"))) cause << line;
  return reason(EngineFailure::StatementRefused,
                cause.isEmpty() ? QStringLiteral("o banco de dados dessa loja não aceitou o comando")
                                : QStringLiteral("o banco de dados dessa loja não aceitou o comando (%1)")
                                      .arg(cause.join(QStringLiteral(": "))));
}

}  // namespace

EngineReason engineReason(const QString& engineMessage) {
  const QStringList lines = linesOf(engineMessage);
  if (lines.isEmpty()) return reason(EngineFailure::Other, QStringLiteral("o banco de dados não disse o motivo"));
  for (auto read : {databaseFileReason, serverReason, rowReason, ruleReason, statementReason})
    if (std::optional<EngineReason> found = read(lines)) return *found;
  // The module's own message, or one the engine seldom gives: as it is.
  QString own = lines.first();
  if (own.endsWith(u'.')) own.chop(1);
  return reason(EngineFailure::Other, own);
}

Error stoppedBeforeWriting(const QString& branch, const QString& doing, const std::exception& failure) {
  const QString message = messageOf(failure);
  const EngineReason why = engineReason(message);
  return Error(QStringLiteral("Não foi possível %1 na loja %2: %3.\nNada foi gravado. %4").arg(doing, branch, why.reason, why.advice),
               message);
}

}  // namespace mercalis
