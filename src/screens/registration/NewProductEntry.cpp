/*
 * Tests the entry without stopping at the first failure and gathers one text per failed test,
 * which the second function joins into a single message.
 */
#include "screens/registration/NewProductEntry.h"

namespace mercalis {

QStringList newProductErrors(const NewProductEntry& e) {
  QStringList errors;
  bool codesValid = e.codes[0] >= 1000000;
  // Range 5 tests codes[1] against 5,000,000 to 5,999,999, range 9 tests codes[5] likewise. The
  // flag only ever falls, so several bad codes still give one error line.
  for (int range = 5; range <= 9; ++range) {
    const int64_t code = e.codes[size_t(range - 4)];
    codesValid = codesValid && code >= range * 1000000LL && code <= range * 1000000LL + 999999;
  }
  if (!codesValid) errors << QStringLiteral("Código inválido...");
  if (e.nome.isEmpty()) errors << QStringLiteral("Nome do produto inválido");
  if (e.tipo.isEmpty()) errors << QStringLiteral("Tipo do produto inválido");
  if (e.fabricante.isEmpty()) errors << QStringLiteral("Fabricante inválido");
  if (e.unidade.isEmpty()) errors << QStringLiteral("Unidade não reconhecida");
  if (e.filo.isEmpty()) errors << QStringLiteral("Filo não cadastrado");
  if (e.comissaoText.isEmpty()) errors << QStringLiteral("Comissão não cadastrada");
  // Only the length is tested, so any eight characters pass.
  if (e.ncmText.size() != 8) errors << QStringLiteral("NCM Inválido...");
  return errors;
}

QString newProductErrorsMessage(const QStringList& errors) {
  QString message = QStringLiteral("ERROS: \r");
  for (const QString& error : errors) message += error + QLatin1Char('\r');
  return message;
}

}  // namespace mercalis
