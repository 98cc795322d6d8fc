// The copy of one product between branches, driven as a user would.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "fixtures/QtPrinters.h"
#include "screens/CompleteFromRecord.h"
#include "platform/widgets/NumberEdit.h"
#include "screens/registration/RegistrationTestSupport.h"
#include "screens/registration/TFrmCadastroAvulso.h"

namespace mercalis::test {
namespace {

using B = BranchId;

class ProductCopy : public ::testing::Test {
 protected:
  // The source row is inserted before the screen is built. Its stock of 40 and its cst_icms of
  // '60' are there so that the copy test can show both staying behind.
  void SetUp() override {
    // A promotional copy whose packing and weight are missing in QUIRAMÇA.
    execute(set_, B::Quiramca,
            "insert into produtos (codigo, codigo_referencia, nome, tipo, cor, classe, fabricante, unidade, filo, "
            "cst_icms, estoque_atual) values (6000123, 1200000, 'CORRENTE 428H', 'CG 125', 'PRT', 'MOTO', "
            "'VOLSPAR', 'PC', 'M', '60', 40)");
    screen = std::make_unique<TFrmCadastroAvulso>();
    screen->Label4->clear();
    giveLogin(screen->IBDados, set_, B::Dorval);
    // Has to follow giveLogin, which is handed a branch; the login stays while the database name
    // is emptied.
    screen->IBDados.setDatabaseName(QString());  // its database is chosen on the screen
    showActive(*screen);
  }

  // Picks a list entry with the keyboard.
  void choose(QComboBox* list, int index) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
    if (list->currentIndex() != index) QTest::keyClick(list, Qt::Key_Down);  // from no entry
  }
  void typeCode(int code) {
    screen->eCodigo->setFocus();
    screen->eCodigo->selectAll();
    QTest::keyClicks(screen->eCodigo, QString::number(code));
    QTest::keyClick(screen->eCodigo, Qt::Key_Return);  // Enter moves on to the destination
  }
  // The chain from QUIRAMÇA into LUMARES, whose cost table takes no row: the copy is refused there.
  void copyWhileLumaresRefusesCostRows() {
    execute(set_, B::Lumares, "alter table calculo add constraint ck_no_rows check (codigo < 0)");
    choose(screen->eOrigem, 1);
    typeCode(6000123);
    choose(screen->eDestino, 5);
    QTest::mouseClick(screen->Button1, Qt::LeftButton);
  }
  int lumaresRows(const char* table) {
    return countOf(set_, B::Lumares, QStringLiteral("select count(*) from %1 where codigo = 6000123").arg(table));
  }

  // Declared first and so destroyed last: the screen goes before the recorder and the databases it
  // works with.
  TestDatabaseSet set_;
  RecordedBoxes boxes;
  std::unique_ptr<TFrmCadastroAvulso> screen;
};

TEST_F(ProductCopy, CopiesTheRegistrationDataIntoTheDestination) {
  EXPECT_EQ(screen->windowTitle(), "Cadatrar Produto Avulso");
  EXPECT_EQ(screen->eOrigem->count(), 7);
  EXPECT_EQ(screen->eDestino->itemText(6), "VELOPONTO");
  EXPECT_EQ(screen->eOrigem->currentIndex(), -1);
  EXPECT_EQ(screen->eCodigo->text(), "0");

  // The origin comes before the code, because the product is looked up there as soon as Enter
  // leaves the code field.
  choose(screen->eOrigem, 1);  // QUIRAMÇA
  QTest::keyClick(screen->eOrigem, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), screen->eCodigo);
  typeCode(6000123);
  // Name, type, colour and maker are joined with single spaces; the class 'MOTO' is left out.
  EXPECT_EQ(screen->Label4->text(), "CORRENTE 428H CG 125 PRT VOLSPAR");
  EXPECT_EQ(QApplication::focusWidget(), screen->eDestino);
  choose(screen->eDestino, 5);  // position 5 of this list is LUMARES

  // Has to exist before the click: the status texts come and go within it, and Label5 is empty
  // again by the time the click returns.
  PaintedTexts status(screen->Label5);
  QTest::mouseClick(screen->Button1, Qt::LeftButton);
  EXPECT_EQ(status.texts,
            (QStringList{"Iniciando processos", "Conectado loja origem", "Colhendo dados da loja origem",
                         "Conectando loja destino", "Verificando se já está cadastrado na loja destino",
                         "Inserindo produto na loja destino"}))
      << "the product and its cost row go in one transaction";
  EXPECT_EQ(boxes.texts(), QStringList{"Produto importado, favor cadastrar indices fiscais na loja"});
  const auto rows = set_.queryRows(set_.branch(B::Lumares),
                                   "select nome, fabricante, embalagem, peso, estoque_atual, codigo_referencia, "
                                   "cst_icms from produtos where codigo = 6000123");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0].toString(), "CORRENTE 428H");
  EXPECT_EQ(rows[0][1].toString(), "VOLSPAR");
  // Packing and weight were never given at the origin and arrive as 0. The stock is 0 for another
  // reason: the origin's 40 pieces are not the destination's.
  EXPECT_EQ(rows[0][2].toInt(), 0);
  EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 0);
  EXPECT_EQ(rows[0][4].toInt(), 0);
  EXPECT_EQ(rows[0][5].toInt(), 1200000) << "still referring to its reference product";
  EXPECT_FALSE(rows[0][6].isValid()) << "the fiscal data stay behind";
  // The cost row is filed under 'VENTOSA' although the product went to LUMARES, and the server's
  // own current date is used for both dates.
  EXPECT_EQ(countOf(set_, B::Lumares,
                    "select count(*) from calculo where codigo = 6000123 and loja = 'VENTOSA' "
                    "and data = current_date and dt_entrada = current_date"),
            1);
  EXPECT_EQ(screen->eCodigo->text(), "0");
  EXPECT_EQ(screen->Label4->text(), "");
  EXPECT_EQ(screen->Label5->text(), "");
  EXPECT_EQ(screen->eOrigem->currentIndex(), 1) << "the branch choices stay";
  EXPECT_EQ(screen->eDestino->currentIndex(), 5);
  EXPECT_EQ(QApplication::focusWidget(), screen->eOrigem);

  // Only the code is typed again, as both branch choices survived the first copy. The counts of 1
  // below show that the refusal added nothing.
  typeCode(6000123);
  QTest::mouseClick(screen->Button1, Qt::LeftButton);  // a second time
  EXPECT_EQ(boxes.texts().last(), "Código já cadastrado na loja destino");
  EXPECT_EQ(QApplication::focusWidget(), screen->eDestino);
  EXPECT_EQ(lumaresRows("produtos"), 1);
  EXPECT_EQ(lumaresRows("calculo"), 1);
}

TEST_F(ProductCopy, RefusesWithoutWritingAnything) {
  typeCode(6000123);  // before any origin: a clear word, no connection error
  EXPECT_EQ(screen->Label4->text(), "Escolha primeiro a loja origem");
  EXPECT_TRUE(boxes.boxes.empty());

  // The rows also fix the order of the checks: with -1 in both lists the equality check answers
  // first, so the message is about equal branches and not about a missing origin.
  struct Case { int origin, destination; int code; const char* message; QWidget* focus; };
  const Case cases[] = {
      {-1, -1, 6000123, "Loja destino e origem são iguais", screen->eOrigem},
      {2, 2, 6000123, "Loja destino e origem são iguais", screen->eOrigem},
      {-1, 5, 6000123, "Escolha a loja origem", screen->eOrigem},
      {1, -1, 6000123, "Escolha a loja destino", screen->eDestino},
      {1, 5, 6000999, "Código não cadastrado", screen->eCodigo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Set directly, since the arrow keys cannot bring a list back to no entry.
    screen->eOrigem->setCurrentIndex(c.origin);
    screen->eDestino->setCurrentIndex(c.destination);
    typeCode(c.code);
    QTest::mouseClick(screen->Button1, Qt::LeftButton);
    // The recorder is not emptied between rounds, so the newest message is the one that belongs to
    // this case.
    EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(c.message));
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    EXPECT_EQ(screen->Label5->text(), "");
  }
  // Left by the last case, the one whose code is unknown at the origin; moving that case would
  // change this text.
  EXPECT_EQ(screen->Label4->text(), "Código não encontrado");
  EXPECT_EQ(lumaresRows("produtos"), 0);
}

TEST_F(ProductCopy, ACodeBeyondTheRangesIsRefusedNotWrapped) {
  choose(screen->eOrigem, 1);
  choose(screen->eDestino, 5);
  // The first number is 2^32 + 1000990, so cut to 32 bits it would pass for the ordinary code
  // 1000990. The second fits in 32 bits and is refused for its size alone.
  for (const char* typed : {"4295968286", "10000000"}) {
    screen->eCodigo->setFocus();
    screen->eCodigo->selectAll();
    // typeCode cannot be used here: its int parameter does not hold the first number.
    QTest::keyClicks(screen->eCodigo, QLatin1String(typed));
    QTest::mouseClick(screen->Button1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), QString::fromUtf8("Código inválido...")) << typed;
    EXPECT_EQ(QApplication::focusWidget(), screen->eCodigo) << typed;
  }
  EXPECT_EQ(lumaresRows("produtos"), 0);
}

TEST_F(ProductCopy, AFailedCostRowLeavesNoProductBehind) {
  copyWhileLumaresRefusesCostRows();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(boxes.boxes[0].text.contains("CK_NO_ROWS")) << boxes.boxes[0].text.toStdString();
  EXPECT_TRUE(boxes.boxes[0].text.contains(QString::fromUtf8("Não gravado em:\n  LUMARES: "))) << boxes.boxes[0].text.toStdString();
  EXPECT_EQ(lumaresRows("produtos"), 0) << "the product row went back with its cost row";
  EXPECT_EQ(lumaresRows("calculo"), 0);
  ASSERT_EQ(openRecords(set_).size(), 1u) << "the copy is recorded before LUMARES was written";
  EXPECT_EQ(openRecords(set_)[0].intent.key, "CADASTRO_AVULSO:6000123:LUMARES");

  // Saved again once the destination takes it, the copy is finished as it was read.
  execute(set_, B::Lumares, "alter table calculo drop constraint ck_no_rows");
  QTest::mouseClick(screen->Button1, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].text, QString::fromUtf8("A alteração pendente foi completada: gravado em todas as lojas.\n"
                                                   "Produto importado, favor cadastrar indices fiscais na loja"));
  EXPECT_EQ(lumaresRows("produtos"), 1);
  EXPECT_EQ(lumaresRows("calculo"), 1);
  EXPECT_TRUE(openRecords(set_).empty());
}

// The copy left pending is finished by Completar from its record alone, once; another clerk's
// product that took the code meanwhile is refused there, never written over.
TEST_F(ProductCopy, APendingCopyIsCompletedFromItsRecordAndNeverOverAnotherProduct) {
  copyWhileLumaresRefusesCostRows();
  ASSERT_EQ(openRecords(set_).size(), 1u);

  // Another clerk registers a product under the code in LUMARES: the retry is refused.
  execute(set_, B::Lumares, "alter table calculo drop constraint ck_no_rows");
  execute(set_, B::Lumares, "insert into produtos (codigo, nome, estoque_atual) values (6000123, 'OUTRO PRODUTO', 7)");
  QTest::mouseClick(screen->Button1, Qt::LeftButton);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].kind, Dialogs::Kind::Error);
  EXPECT_TRUE(boxes.boxes[1].text.contains(QString::fromUtf8("LUMARES: o código 6000123 já existe nessa loja.")))
      << boxes.boxes[1].text.toStdString();
  EXPECT_EQ(set_.queryValue(set_.branch(B::Lumares), "select nome || '/' || estoque_atual from produtos where codigo = 6000123")
                .toString(),
            "OUTRO PRODUTO/7");
  EXPECT_EQ(lumaresRows("calculo"), 0);

  // Once that product is gone, Completar writes the copy as it was read, and the record closes.
  execute(set_, B::Lumares, "delete from produtos where codigo = 6000123");
  const QString summary = completeTheOpenRecord(set_);
  EXPECT_TRUE(summary.contains("completada")) << summary.toStdString();
  EXPECT_EQ(set_.queryValue(set_.branch(B::Lumares), "select nome from produtos where codigo = 6000123").toString(),
            "CORRENTE 428H");
  EXPECT_EQ(lumaresRows("calculo"), 1);
  EXPECT_TRUE(openRecords(set_).empty());
  EXPECT_EQ(countOf(set_, B::Lumares, "select count(*) from operacoes_aplicadas"), 1);
}

}  // namespace
}  // namespace mercalis::test
