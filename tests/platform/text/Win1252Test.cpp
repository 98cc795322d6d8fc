/*
 * Checks the conversion between QString and Windows-1252 in both directions, and that canEncode
 * and fromQString agree on what has no byte.
 */
#include <gtest/gtest.h>

#include "fixtures/QtPrinters.h"

#include "platform/Error.h"
#include "platform/text/Win1252.h"

using namespace mercalis;

TEST(Win1252, RoundTripsEveryByte) {
  QByteArray all;
  // Includes bytes such as 0x81 that the code page leaves unassigned, so each of them must decode
  // to a character that encodes back to the same byte.
  for (int b = 0; b < 256; ++b) all.append(char(b));
  QString text = win1252::toQString(all.constData(), size_t(all.size()));
  EXPECT_EQ(win1252::fromQString(text), all);
  EXPECT_EQ(win1252::toQString("\x80\xe7\xe3", 3), QStringLiteral("€çã"));
}

TEST(Win1252, RefusesWhatItCannotHold) {
  // U+0080 and U+009F are C1 controls, not the "€" and "Ÿ" that bytes 0x80 and 0x9F hold.
  for (const QString& text : {QStringLiteral("PNEU 😀"), QStringLiteral("Шина"), QStringLiteral("漢"),
                              QString(QChar(0x80)), QString(QChar(0x9F))}) {
    EXPECT_FALSE(win1252::canEncode(text));
    try {
      win1252::fromQString(text);
      ADD_FAILURE() << "accepted " << text.toStdString();
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().contains("Windows-1252")) << e.message().toStdString();
    }
  }
  EXPECT_TRUE(win1252::canEncode(QStringLiteral("AÇÃO É Ótima – “já” €")));
}
