// Every box of the platform shows its text exactly as given: markup that a server or the engine
// sends is never rendered, and no <img> makes Qt read a file.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>

#include "fixtures/QtPrinters.h"
#include "platform/dialogs/Dialogs.h"
#include "screens/OnModal.h"

namespace mercalis {
namespace {

const QString kHostile[] = {
    QStringLiteral("<b>Tabela inexistente</b>"),
    QStringLiteral("Clique <a href=\"http://x.example/\">aqui</a>"),
    QStringLiteral("<img src=file:///etc/passwd> falhou"),
    QStringLiteral("<html><body><h1>ZEL.Net</h1><p align=center>erro &amp; fim</p></body></html>"),
};

// The label of the open box that holds the text, as the user sees it.
struct SeenText {
  bool found = false;
  Qt::TextFormat format = Qt::AutoText;
};

SeenText showAndRead(const std::function<void()>& open, const QString& text) {
  SeenText seen;
  const bool opened = test::onModal<QDialog>(open, [&](QDialog& box) {
    for (QLabel* label : box.findChildren<QLabel*>()) {
      if (label->text() != text) continue;
      seen.found = true;
      seen.format = label->textFormat();
    }
    box.reject();
  });
  EXPECT_TRUE(opened);
  return seen;
}

TEST(PlainTextBoxes, EveryKindOfBoxShowsHostileTextAsPlainText) {
  struct Kind {
    const char* name;
    std::function<void(const QString&)> open;
  };
  const Kind kinds[] = {
      {"information", [](const QString& t) { Dialogs::information(t); }},
      {"error", [](const QString& t) { Dialogs::error(t); }},
      {"confirmation", [](const QString& t) { Dialogs::confirm(t); }},
      {"input", [](const QString& t) {
         QString value = QStringLiteral("valor");
         Dialogs::input(QStringLiteral("Entrada"), t, value);
       }},
  };
  for (const Kind& kind : kinds) {
    for (const QString& text : kHostile) {
      const SeenText seen = showAndRead([&] { kind.open(text); }, text);
      EXPECT_TRUE(seen.found) << kind.name << ": " << text.toStdString();
      EXPECT_EQ(seen.format, Qt::PlainText) << kind.name << ": " << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace mercalis
