// "Imprimir Tabela": the dialog's rules, the sales tables of each entry in both layouts read back
// from their PDF, the title prompt, the stock list over the seven databases, and the rights.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QProcess>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "data/TKestIBDatabase.h"
#include "fixtures/PdfText.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/widgets/RadioGroup.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/promotions/DialogScript.h"
#include "screens/promotions/PromotionRows.h"
#include "screens/promotions/TFrmImprimir.h"

namespace mercalis::test {
namespace {

using report::ReportPreview;

// A product with the default prices 10 to 13, its own code as reference and a factory price of 1.
// The named fields must stay in the order in which ProductRow declares them, or the code won't
// compile.
ProductRow product(int code, const char* nome, const char* classe, const char* filo, int estoque = 5) {
  return {.codigo = code, .nome = nome, .classe = classe, .filo = filo, .estoque = estoque};
}

// The databases are built once and shared by all tests of the suite, while every test gets its own
// connection and dialog. A test that adds products must therefore delete them again, or later
// tables would list them.
class PriceTablePrinting : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet;
    const TestDatabaseSet& s = *set_;
    ProductRow amortecedor = product(1000, "AMORTECEDOR", "SUSPENSAO", "M");
    // 100 against the 99 of BAGAGEIRO below: the two sides of the limit from which a product's
    // name is underlined.
    amortecedor.novidades = 100;
    // The first price needs a thousands point and a padded decimal when printed: 1.234,50.
    amortecedor.dorval = {1234.5, 1300, 1400, 1500};
    insertProduct(s, BranchId::Dorval, amortecedor);
    ProductRow bagageiro = product(1001, "BAGAGEIRO", "ACESSORIOS", "O", 3);
    bagageiro.novidades = 99;
    insertProduct(s, BranchId::Dorval, bagageiro);
    insertProduct(s, BranchId::Dorval, product(1002, "CORRENTE", "TRANSMISSAO", "B", 2));
    // No stock in any database, so it stays off the normal table and the stock list, yet the user
    // list OFERTAS still prints it.
    insertProduct(s, BranchId::Dorval, product(1003, "DISCO", "FREIOS", "M", 0));
    ProductRow espelho = product(1004, "ESPELHO", "ACESSORIOS", "M");
    // With no factory price it is left off the sales table but still counts for the stock list.
    espelho.precoFabrica = 0;
    insertProduct(s, BranchId::Dorval, espelho);
    insertProduct(s, BranchId::Dorval, product(1005, "FAROL", "ELETRICA", "M", 0));
    // The copies have stock, a factory price and, for 5000100 and 7000100, the family of their
    // reference. Their absence from the normal table therefore comes from their being copies and
    // from nothing else in the row.
    ProductRow copy70 = product(7000100, "AMORTECEDOR", "SUSPENSAO", "M", 4);
    copy70.referencia = 1000;
    // Four different quantities, so the fixed list's page shows whether each lands in its own
    // column.
    copy70.quant = {5, 4, 3, 2};
    ProductRow copy50 = product(5000100, "AMORTECEDOR", "SUSPENSAO", "M", 4);
    copy50.referencia = 1000;
    ProductRow copy90 = product(9000100, "CORRENTE", "TRANSMISSAO", "B", 1);
    copy90.referencia = 1002;
    for (const ProductRow& copy : {copy70, copy50, copy90}) insertProduct(s, BranchId::Dorval, copy);
    insertListItem(s, BranchId::Dorval, "70000", copy70);
    insertListItem(s, BranchId::Dorval, "70000", copy90);            // a bicycle: not on the Moto table
    insertListItem(s, BranchId::Dorval, "70000", copy50, "OUTRA");   // not the store's
    // One motorcycle and one bicycle part in the same list, to show that a user list isn't split
    // by family.
    insertListItem(s, BranchId::Dorval, "OFERTAS", product(1003, "DISCO", "FREIOS", "M"));
    insertListItem(s, BranchId::Dorval, "OFERTAS", product(1002, "CORRENTE", "TRANSMISSAO", "B"));
    insertListItem(s, BranchId::Dorval, "20000", product(1001, "BAGAGEIRO", "ACESSORIOS", "O"));
    // Stock in the branches: FAROL only in QUIRAMÇA, AMORTECEDOR in three databases.
    insertProduct(s, BranchId::Quiramca, product(1000, "AMORTECEDOR", "SUSPENSAO", "M", 7));
    // Dorval holds FAROL with no stock, so these 9 pieces are what brings it into the stock list.
    insertProduct(s, BranchId::Quiramca, product(1005, "FAROL", "ELETRICA", "M", 9));
    insertProduct(s, BranchId::Lumares, product(1000, "AMORTECEDOR", "SUSPENSAO", "M", 2));
    insertProduct(s, BranchId::VeloPonto, product(1002, "CORRENTE", "TRANSMISSAO", "B", 8));
  }
  static void TearDownTestSuite() { delete set_; }

  void SetUp() override {
    // The rights are global to the program, so they are set again before each test, whatever the
    // one before left.
    SessionRights.grantAll();
    database_ = std::make_unique<TKestIBDatabase>(QStringLiteral("AIBZEL"));
    database_->setDatabaseName(set_->branch(BranchId::Dorval));
    database_->Params() = {"user_name=" + set_->user(), "password=" + set_->password()};
    database_->Open();
    // Binds the plugin's parameters to those of the connection just opened, and does so before the
    // dialog is built.
    PluginState.DbParams.bind(&paramsOwner_, &database_->Params());
    dialog_ = std::make_unique<TFrmImprimir>(*database_);
    dialog_->Inicializar();
    dialog_->show();
  }
  void TearDown() override {
    // The dialog was built on a reference to the database, so it has to go first.
    dialog_.reset();
    database_.reset();
  }

  // The entry must exist: findText gives -1 for an unknown name and the selection would be
  // cleared.
  void choose(const QString& entry) { dialog_->eTabelas->setCurrentIndex(dialog_->eTabelas->findText(entry)); }
  // The buttons are found by the group's object name plus their index, counted from 0: index 1 of
  // eTipo is the button eTipo1. An index without a button gives a null pointer and a crash.
  void click(RadioGroup* group, int index) { group->findChild<QRadioButton*>(group->objectName() + QString::number(index))->click(); }

  // Presses Ok; the preview that opens is exported to a PDF and closed. The pages of the PDF;
  // none when no preview opened.
  QStringList printed(const std::function<void(ReportPreview&)>& inspect = {}) {
    QStringList pages;
    // A new file name for each printing, so a test that prints twice can't read back the pages of
    // the first.
    const QString pdf = folder_.filePath(QStringLiteral("tabela%1.pdf").arg(++printings_));
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
      if (!preview) return;
      // Stopped before the work starts, or a tick that comes in while the inspector or the export
      // processes events would enter this handler again.
      poll.stop();
      if (inspect) inspect(*preview);
      preview->exportPdfTo(pdf);
      pages = pdfPages(pdf);
      // Closing the preview is what ends the blocked click; without it the test would hang.
      preview->reject();
    });
    poll.start();
    dialog_->AdvGlowButton1->click();
    return pages;
  }

  static TestDatabaseSet* set_;
  QObject paramsOwner_;
  std::unique_ptr<TKestIBDatabase> database_;
  std::unique_ptr<TFrmImprimir> dialog_;
  QTemporaryDir folder_;
  int printings_ = 0;
};
TestDatabaseSet* PriceTablePrinting::set_ = nullptr;

// Walks the choices in order, because each check depends on the state left by the clicks before
// it. In eTipoTabela, index 0 is the sales table and 1 the stock list; in eImpressao, index 1 is
// the second layout.
TEST_F(PriceTablePrinting, TheDialogsControlsFollowTheChoices) {
  QStringList entries;
  for (int i = 0; i < dialog_->eTabelas->count(); ++i) entries << dialog_->eTabelas->itemText(i);
  // 70000 has three rows in the table but appears once, and NORMAL stands ahead of the stored
  // lists.
  EXPECT_EQ(entries, (QStringList{"NORMAL", "20000", "70000", "OFERTAS"}));
  EXPECT_EQ(dialog_->eTabelas->currentText(), "NORMAL");
  EXPECT_EQ(dialog_->eTipo->title(), QString::fromUtf8(" Peças de... "));
  EXPECT_EQ(dialog_->eTipo->itemText(), "Bicicletas");
  EXPECT_TRUE(dialog_->eTipo->isVisible());
  choose("OFERTAS");
  // A user list prints both families together, so the choice of family is hidden for it.
  EXPECT_FALSE(dialog_->eTipo->isVisible());
  choose("70000");
  EXPECT_TRUE(dialog_->eTipo->isVisible());
  click(dialog_->eTipoTabela, 1);
  EXPECT_FALSE(dialog_->eTabelas->isEnabled());
  click(dialog_->eImpressao, 1);
  // Changing the layout must not bring the list choice back while the stock list is selected.
  EXPECT_FALSE(dialog_->eTabelas->isEnabled());
  click(dialog_->eTipoTabela, 0);
  EXPECT_TRUE(dialog_->eTabelas->isEnabled());
  EXPECT_TRUE(dialog_->Label1->text().isEmpty());
}

TEST_F(PriceTablePrinting, NormalTableListsTheStockedOrdinaryProductsOfTheFamilyByClassAndName) {
  click(dialog_->eTipo, 1);  // Moto
  bool underlined = false, plain = true;
  // The underline can't be read from the PDF's text, so it is taken from the fonts of the report's
  // elements while the preview is open.
  const QStringList pages = printed([&](ReportPreview& preview) {
    for (const auto& e : preview.report().page(0).elements) {
      const bool u = preview.report().fonts()[size_t(e.font)].underline();
      if (e.text == "AMORTECEDOR") underlined = u;
      if (e.text == "BAGAGEIRO") plain = !u;
    }
  });
  ASSERT_EQ(pages.size(), 1);
  const QString& page = pages[0];
  EXPECT_TRUE(page.contains(QRegularExpression("^\\s*Moto\\s*$", QRegularExpression::MultilineOption))) << page.toStdString();
  EXPECT_TRUE(page.contains(QRegularExpression(QString::fromUtf8("Código\\s+Produto\\s+Un.\\s+Fabricante\\s+Tipo\\s+Cor\\s+Emb.\\s+Estoque\\s+Valor\\s+30dd\\s+30/60"))));
  // Stock 5, then the first three prices. The fourth, 1500, has no column in this layout.
  EXPECT_TRUE(page.contains(QRegularExpression("1000\\s+AMORTECEDOR\\s+PC\\s+FAB\\s+TIPO\\s+AZ\\s+6\\s+5\\s+1.234,50\\s+1.300,00\\s+1.400,00")));
  // Each class heading must come before its products and the classes must follow the alphabet.
  // indexOf gives -1 for a missing text, so a product that isn't printed fails these comparisons
  // too.
  EXPECT_LT(page.indexOf("ACESSORIOS"), page.indexOf("BAGAGEIRO"));
  EXPECT_LT(page.indexOf("BAGAGEIRO"), page.indexOf("SUSPENSAO"));
  EXPECT_LT(page.indexOf("SUSPENSAO"), page.indexOf("AMORTECEDOR"));
  // Each is missing for its own reason: CORRENTE is a bicycle part, DISCO has no stock, ESPELHO
  // has no factory price, and the last two are promotional copies.
  for (const char* absent : {"CORRENTE", "DISCO", "ESPELHO", "5000100", "7000100"}) EXPECT_FALSE(page.contains(absent)) << absent;
  EXPECT_TRUE(page.contains(QString::fromUtf8("Pág. 1")));
  EXPECT_TRUE(page.contains(QDate::currentDate().toString("dd/MM/yyyy")));
  EXPECT_TRUE(underlined) << "Novidades 100";
  EXPECT_TRUE(plain) << "Novidades 99";
}

// Four-digit prices beside a two-digit stock, and a price too long for its column: every figure
// prints whole and apart from the one beside it.
TEST_F(PriceTablePrinting, EveryFigurePrintsWholeAndApartFromItsNeighbours) {
  // Both are bicycle products because the dialog starts on Bicicletas and this test leaves it
  // there.
  ProductRow quadro = product(1010, "QUADRO ARO 29", "QUADROS", "B", 38);
  quadro.dorval = {1674.90, 1750, 1820, 1900};
  // The stock also needs a thousands point, 12.345, and the first price of 123456.78 prints as
  // 123.456,78.
  ProductRow bicicleta = product(1011, "BICICLETA ELETRICA", "QUADROS", "B", 12345);
  bicicleta.dorval = {123456.78, 98765.4, 99999.99, 1};
  insertProduct(*set_, BranchId::Dorval, quadro);
  insertProduct(*set_, BranchId::Dorval, bicicleta);
  const QStringList pages = printed();
  // Deleted before the first check that can end the test, because the databases are shared and
  // these rows would otherwise show up in the other tests' tables.
  execute(*set_, BranchId::Dorval, "Delete From Produtos Where Codigo In (1010, 1011)");
  ASSERT_EQ(pages.size(), 1);
  const QString& page = pages[0];
  EXPECT_TRUE(page.contains(QRegularExpression("1010\\s+QUADRO ARO 29\\s.*\\s38\\s+1.674,90\\s+1.750,00\\s+1.820,00\\s*$",
                                               QRegularExpression::MultilineOption)))
      << page.toStdString();
  EXPECT_TRUE(page.contains(QRegularExpression("\\s12.345\\s+123.456,78\\s+98.765,40\\s+99.999,99\\s*$",
                                               QRegularExpression::MultilineOption)))
      << page.toStdString();
  // This is how stock 38 and price 1.674,90 would read if they ran together.
  EXPECT_FALSE(page.contains("381.674,90"));
}

// The print system names each job after its report, as the PDF and the HTML name their document.
TEST_F(PriceTablePrinting, EachPrintJobCarriesTheReportsTitle) {
  // While it exists, the script answers the dialogs; the title prompt would otherwise have nobody
  // to fill it in.
  DialogScript script;
  const struct {
    const char* entry;
    int layout, kind;
    const char* title;  // typed at the prompt, when asked
    const char* job;
  } cases[] = {{"NORMAL", 0, 0, nullptr, "Bicicleta"},
               {"OFERTAS", 0, 0, "MINHA TABELA", "MINHA TABELA"},
               {"OFERTAS", 1, 0, "FEIRA DE MAIO", "FEIRA DE MAIO"},
               {"NORMAL", 0, 1, nullptr, "Estoque de Bicicleta"}};
  // Type and layout are set anew for every case, as all the cases share one dialog and would
  // inherit the last choice. The title is queued before printing because the prompt comes up
  // during the click on Ok.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    click(dialog_->eTipoTabela, c.kind);
    click(dialog_->eImpressao, c.layout);
    // Sets the index in code, so it also works when the stock list has disabled the box.
    choose(QLatin1String(c.entry));
    if (c.title) script.answer(true, QLatin1String(c.title));
    const QString pdf = folder_.filePath(QStringLiteral("impresso.pdf"));
    QString job;
    printed([&](ReportPreview& preview) {
      // A printer that writes to a PDF file takes the place of a real one, so the job's name can
      // be read from the printer and the title from the file.
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      preview.printTo(printer);
      job = printer.docName();
      EXPECT_TRUE(preview.windowTitle().endsWith(QLatin1String(c.job)));
      const QString html = folder_.filePath(QStringLiteral("impresso.html"));
      preview.exportHtmlTo(html);
      QFile page(html);
      // A failed ASSERT returns from this inner function alone, and the preview is still exported
      // and closed afterwards. The job name was taken before it for that reason too.
      ASSERT_TRUE(page.open(QIODevice::ReadOnly));
      EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains("<title>" + QLatin1String(c.job) + "</title>"));
    });
    EXPECT_EQ(job, QLatin1String(c.job));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // The test needs the pdfinfo tool on the machine; when it can't be started, the wait fails and
    // the test ends here.
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("^Title:\\s+" + QLatin1String(c.job) + "$", QRegularExpression::MultilineOption)));
  }
}

// The list 70000 holds three rows, and a single one passes both tests of store and family.
TEST_F(PriceTablePrinting, AFixedListPrintsOnlyItsStoresRowsOfTheFamilyWithItsColumns) {
  choose("70000");
  click(dialog_->eTipo, 1);
  DialogScript script;  // no title prompt
  const QStringList pages = printed();
  EXPECT_TRUE(script.boxes.empty());
  ASSERT_EQ(pages.size(), 1);
  const QString& page = pages[0];
  EXPECT_TRUE(page.contains("Produtos Promocional - 70.000 - Moto"));
  EXPECT_TRUE(page.contains(QString::fromUtf8("Quant. Mínima Para Venda")));
  EXPECT_TRUE(page.contains(QRegularExpression("Valor\\s+A Vista\\s+30 dias\\s+30/60\\s+30/60/90")));
  // The price 10,00 followed by the copy's four quantities in the order they were stored.
  EXPECT_TRUE(page.contains(QRegularExpression("7000100\\s+AMORTECEDOR.*10,00\\s+5\\s+4\\s+3\\s+2")));
  // 9000100 is a bicycle part, and 5000100 below belongs to the store OUTRA.
  EXPECT_FALSE(page.contains("9000100"));
  EXPECT_FALSE(page.contains("5000100"));
}

TEST_F(PriceTablePrinting, AUserListAsksItsTitleAndCancellingPrintsNothing) {
  choose("OFERTAS");
  DialogScript script;
  // The one queued answer cancels the prompt, so Ok must end without a preview and the list of
  // pages stays empty.
  script.answer(false);
  EXPECT_TRUE(printed().isEmpty()) << "no preview after a cancelled title";
  ASSERT_EQ(script.boxes.size(), 1u);
  EXPECT_EQ(script.boxes[0].caption, "Titulo");
  EXPECT_EQ(script.boxes[0].text, "Titulo da Tabela OFERTAS");

  script.answer(true, "MINHA TABELA");
  const QStringList pages = printed();
  ASSERT_EQ(pages.size(), 1);
  // The typed title is printed in place of the list's name.
  EXPECT_TRUE(pages[0].contains("MINHA TABELA"));
  EXPECT_TRUE(pages[0].contains("DISCO")) << "a user list prints all its rows";
  EXPECT_TRUE(pages[0].contains("CORRENTE"));
  EXPECT_TRUE(pages[0].contains(QRegularExpression("Estoque\\s+Valor\\s+30dd\\s+30/60")));

  // "20000" keeps the last title, without asking.
  choose("20000");
  // Emptied so that a prompt raised by the next printing would be seen.
  script.boxes.clear();
  const QStringList kept = printed();
  EXPECT_TRUE(script.boxes.empty());
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(kept[0].contains("MINHA TABELA"));
  EXPECT_TRUE(kept[0].contains("BAGAGEIRO"));
  // A new dialog starts with "TABELAS".
  dialog_ = std::make_unique<TFrmImprimir>(*database_);
  dialog_->Inicializar();
  choose("20000");
  const QStringList fresh = printed();
  ASSERT_EQ(fresh.size(), 1);
  EXPECT_TRUE(fresh[0].contains("TABELAS"));
}

TEST_F(PriceTablePrinting, TheFairLayoutHasItsOwnColumns) {
  click(dialog_->eTipo, 1);
  click(dialog_->eImpressao, 1);
  const QStringList pages = printed();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains(QRegularExpression(QString::fromUtf8("Código\\s+Nome\\s+Un.\\s+Fabricante\\s+Tipo\\s+Cor\\s+Preço\\s+Quant."))));
  // This layout prints a single price, the second one: 1.300,00 and not 1.234,50.
  EXPECT_TRUE(pages[0].contains(QRegularExpression("1000\\s+AMORTECEDOR\\s+PC\\s+FAB\\s+TIPO\\s+AZ\\s+1.300,00")));
  EXPECT_FALSE(pages[0].contains("Moto")) << "layout 2 has no title";
}

TEST_F(PriceTablePrinting, TheStockListHoldsEveryBranchAndABranchOnlyProduct) {
  click(dialog_->eTipo, 1);
  click(dialog_->eTipoTabela, 1);
  QStringList progress;
  bool disabledWhileWorking = true, stayedOpen = true;
  // With an interval of 0 the timer fires whenever the event loop is free, so it catches the
  // dialog at work each time the stock list lets events through. It notes the progress texts,
  // looks at the controls and tries to close the dialog.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString text = dialog_->Label1->text();
    // An empty label means that the work hasn't begun or is over. Once the preview is up, closing
    // the dialog is no longer the point of the test.
    if (text.isEmpty() || qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) return;
    // The timer can fire several times during one store, so a text is noted just when it changes.
    if (progress.isEmpty() || progress.last() != text) progress << text;
    disabledWhileWorking = disabledWhileWorking && !dialog_->AdvGlowButton1->isEnabled() && !dialog_->eTipo->isEnabled();
    // Closing must have no effect while the data is gathered; the next line checks that the dialog
    // is still there.
    dialog_->close();
    stayedOpen = stayedOpen && dialog_->isVisible();
  });
  watch.start();
  int rows = 0;
  // Counted while the preview is open, before the dialog returns to its resting state.
  const QStringList pages = printed([&](ReportPreview&) { rows = dialog_->cs_Estoque.RecordCount(); });
  watch.stop();
  // The seven texts also prove that the timer ran during the work. Without them the two flags
  // below, which start as true, would show nothing. The database called Lumares in the code
  // appears as Ribalta.
  EXPECT_EQ(progress, (QStringList{"Gerando dados da loja Dorval", QString::fromUtf8("Gerando dados da loja Quiramça"),
                                   "Gerando dados da loja Orbelha Nova", "Gerando dados da loja Termiola",
                                   QString::fromUtf8("Gerando dados da loja Funtá"), "Gerando dados da loja Ribalta",
                                   "Gerando dados da loja VeloPonto"}));
  EXPECT_TRUE(disabledWhileWorking);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(dialog_->Label1->text().isEmpty());
  EXPECT_EQ(dialog_->pb->value(), -1) << "the bar is reset";
  EXPECT_TRUE(dialog_->AdvGlowButton1->isEnabled());
  // CORRENTE is missing for its family, DISCO because no database has any stock of it, and the
  // copies aren't counted as rows of their own.
  EXPECT_EQ(rows, 4);  // AMORTECEDOR, BAGAGEIRO, ESPELHO (no factory price matters not here), FAROL
  ASSERT_EQ(pages.size(), 1);
  const QString& page = pages[0];
  EXPECT_TRUE(page.contains("Estoque de Moto"));
  for (const char* heading : {"Dorval", "Quiramça", "Orbelha", "Nova", "Termiola", "Funtá", "Ribalta", "VeloPonto"})
    EXPECT_TRUE(page.contains(QString::fromUtf8(heading))) << heading;
  EXPECT_EQ(dialog_->cs_Estoque.FieldByName("Descricao").AsString(), "AMORTECEDOR  TIPO  AZ  FAB");
  // Codigo, description, then Dorval, Quiramca, Orbelha, Termiola, Funta, Lumares, VeloPonto.
  EXPECT_TRUE(page.contains(QRegularExpression("1000\\s+AMORTECEDOR\\s+TIPO\\s+AZ\\s+FAB\\s+5\\s+7\\s+0\\s+0\\s+0\\s+2\\s+0")));
  EXPECT_TRUE(page.contains(QRegularExpression("1005\\s+FAROL\\s+TIPO\\s+AZ\\s+FAB\\s+0\\s+9\\s+0\\s+0\\s+0\\s+0\\s+0")));
  EXPECT_LT(page.indexOf("AMORTECEDOR"), page.indexOf("BAGAGEIRO"));
  EXPECT_LT(page.indexOf("BAGAGEIRO"), page.indexOf("FAROL"));
  EXPECT_FALSE(page.contains("CORRENTE")) << "a bicycle part";
  EXPECT_TRUE(page.contains(QRegularExpression("\\s1\\s*$")));  // the bare page number
}

// Crosses the two rights: the sales table is tried with the stock right alone, then the stock list
// with the sales right alone. In both cases Ok must open no preview.
TEST_F(PriceTablePrinting, WithoutTheRightOkDoesNothingForThatTableType) {
  SessionRights.clear();
  SessionRights.Tabelas_Relatorios_Estoque = true;
  EXPECT_TRUE(printed().isEmpty());
  click(dialog_->eTipoTabela, 1);
  SessionRights.Tabelas_Relatorios_Estoque = false;
  SessionRights.Tabelas_Relatorios_Vendas = true;
  EXPECT_TRUE(printed().isEmpty());
  // Given back because the rights are shared by the whole test program.
  SessionRights.grantAll();
}

}  // namespace
}  // namespace mercalis::test
