/*
 * Runs typedTextProblem over accepted and refused texts and compares the whole message, where an
 * empty one means accepted. NUL is refused whether or not multiLine is set, while line breaks and
 * tabs pass only when it is set.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/text/TypedText.h"

using namespace mercalis;

TEST(TypedText, RefusesControlCharactersAndNamesThem) {
  struct Case {
    QString text;
    bool multiLine;
    QString problem;  // empty: accepted
  };
  // Positions in the messages count from 1, so the NUL after the four letters of PNEU is reported
  // at 5. Likewise the break after the seven characters of "linha 1" is at 8.
  const QString nul = QStringLiteral("PNEU") + QChar(0) + QStringLiteral("ARO");
  const Case cases[] = {
      {QStringLiteral("PNEU ARO 18 – “já” €"), false, {}},
      {QString(), false, {}},
      {nul, false, QStringLiteral("O texto não pode conter o caractere nulo (NUL) (posição 5).")},
      {nul, true, QStringLiteral("O texto não pode conter o caractere nulo (NUL) (posição 5).")},
      {QStringLiteral("A\x01"), true, QStringLiteral("O texto não pode conter o caractere de controle U+0001 (posição 2).")},
      {QStringLiteral("A\x1b[31m"), false, QStringLiteral("O texto não pode conter o caractere de controle U+001B (posição 2).")},
      {QStringLiteral("DEL\x7f"), true, QStringLiteral("O texto não pode conter o caractere de controle U+007F (posição 4).")},
      {QStringLiteral("linha 1\r\nlinha 2\tfim"), true, {}},
      {QStringLiteral("linha 1\nlinha 2"), false, QStringLiteral("O texto não pode conter a quebra de linha (posição 8).")},
      {QStringLiteral("A\rB"), false, QStringLiteral("O texto não pode conter a quebra de linha (posição 2).")},
      {QStringLiteral("A\tB"), false, QStringLiteral("O texto não pode conter a tabulação (posição 2).")},
  };
  for (const Case& c : cases) EXPECT_EQ(typedTextProblem(c.text, c.multiLine), c.problem) << c.text.toStdString();
}
