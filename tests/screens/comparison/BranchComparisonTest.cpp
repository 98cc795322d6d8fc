// "Comparar Filiais" on a set where LUMARES holds another name, VELO PONTO lacks the product and
// FUNTÁ cannot be reached; the rules behind it as plain tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/grid/DataGrid.h"
#include "plugin/SessionRights.h"
#include "screens/MainScreenSession.h"
#include "platform/Error.h"
#include "screens/CompleteFromRecord.h"
#include "screens/PlanChecks.h"
#include "screens/comparison/BranchComparison.h"
#include "screens/comparison/PropagationPlan.h"
#include "screens/comparison/TFrmCompararFiliais.h"

namespace mercalis::test {
namespace {

// Builds a snapshot in the Read state for the rule tests. EMBALAGEM is fixed at 1, so two
// snapshots made here can differ only in NOME and in their codes, which default to the single code
// 100.
BranchSnapshot held(BranchId id, const QString& name, QList<qint64> codes = {100}) {
  BranchSnapshot s;
  s.branch = id;
  s.state = BranchSnapshot::State::Read;
  s.values[QStringLiteral("NOME")] = name;
  s.values[QStringLiteral("EMBALAGEM")] = 1;
  s.codes = codes;
  return s;
}

TEST(BranchComparisonRules, MarksPicksTargetsAndWritesTheFamily) {
  const BranchSnapshot source = held(BranchId::Dorval, "PNEU");
  BranchSnapshot missing;
  missing.branch = BranchId::VeloPonto;
  BranchSnapshot unreachable;
  unreachable.branch = BranchId::Funta;
  unreachable.state = BranchSnapshot::State::Unreachable;
  // The checks below address this list by position: 1 is LUMARES with another name, 2 is TERMIOLA
  // with the same name but one code more. The source is in the list too, and branchesToWrite has
  // to leave it out.
  const std::vector<BranchSnapshot> all = {source, held(BranchId::Lumares, "PNEU X"), held(BranchId::Termiola, "PNEU", {100, 6000100}),
                                           missing, unreachable};
  EXPECT_TRUE(differs(source, all[1], "NOME"));
  EXPECT_FALSE(differs(source, all[2], "NOME"));
  // NOME is equal in both, but the code lists {100} and {100, 6000100} are not, so the family
  // label is compared through codes rather than through values.
  EXPECT_TRUE(differs(source, all[2], kFamilyCodesLabel));
  EXPECT_FALSE(differs(source, missing, "NOME"));      // nothing to compare: shown as such
  EXPECT_FALSE(differs(source, unreachable, "NOME"));
  // TERMIOLA already has the name and the last two snapshots hold no name to compare, which leaves
  // LUMARES alone.
  EXPECT_EQ(branchesToWrite(source, all, {"NOME"}), std::vector<BranchId>{BranchId::Lumares});
  EXPECT_TRUE(branchesToWrite(source, all, {"EMBALAGEM"}).empty());
  EXPECT_EQ(cellText(missing, "NOME"), "(sem o produto)");
  EXPECT_EQ(cellText(unreachable, "NOME"), "(inacessível)");
  EXPECT_EQ(familyCodesText(all[2]), "100, 6000100");
  // The where clause goes by CODIGO_REFERENCIA, so one statement updates a whole family. Each
  // parameter is the field name behind an x, and xCodigo takes the reference code.
  EXPECT_EQ(propagationSql({"NOME", "EAN"}), "update PRODUTOS set NOME = :xNOME, EAN = :xEAN where CODIGO_REFERENCIA = :xCodigo");
  // The question runs one way: which source codes the other branch lacks. TERMIOLA's additional
  // 6000100 is therefore not reported.
  EXPECT_EQ(missingCodes(source, all[2]), QList<qint64>{});
  EXPECT_EQ(missingCodes(source, missing), source.codes) << "a database without the product lacks the whole family";
  // A branch that could not be read yields no codes to add, unlike one that was read and lacks the
  // product.
  EXPECT_EQ(missingCodes(source, unreachable), QList<qint64>{});
  // The reference product's own row is compared, not a copy listed before it.
  const BranchSnapshot read = snapshotFromRows(BranchId::Dorval, 200, {{qlonglong(150), "COPIA"}, {qlonglong(200), "PNEU"}});
  EXPECT_EQ(cellText(read, "CODIGO_REFERENCIA"), "");
  // Both rows add their code to the family in the order read, so 150 stays in the list although
  // the reference is 200.
  EXPECT_EQ(read.codes, (QList<qint64>{150, 200}));
}

// DORVAL the source; LUMARES holds another name and commission, TERMIOLA lacks a copy, VELO
// PONTO the whole family, FUNTÁ was not reached.
struct Compared {
  BranchSnapshot source = held(BranchId::Dorval, "PNEU", {100, 6000100});
  std::vector<BranchSnapshot> branches;
  QList<QVariantMap> sourceRows;
  Compared() {
    source.commissions = {{100, 5.0}, {6000100, 1.0}};
    BranchSnapshot lumares = held(BranchId::Lumares, "PNEU X", {100, 6000100});
    lumares.commissions = {{100, 5.0}, {6000100, 2.5}};
    BranchSnapshot termiola = held(BranchId::Termiola, "PNEU", {100});
    termiola.commissions = {{100, 5.0}};
    BranchSnapshot veloPonto;
    veloPonto.branch = BranchId::VeloPonto;
    BranchSnapshot funta;
    funta.branch = BranchId::Funta;
    funta.state = BranchSnapshot::State::Unreachable;
    branches = {source, lumares, termiola, funta, veloPonto};
    for (qint64 code : source.codes) {
      QVariantMap row;
      for (const QString& column : newProductRowColumns()) row[column] = QVariant();
      row["CODIGO"] = code;
      row["CODIGO_REFERENCIA"] = 100;
      row["NOME"] = "PNEU";
      row["EMBALAGEM"] = 1;
      row["PESO"] = 2.5;
      row["ESTOQUE_ATUAL"] = 40;  // the source's own stock stays there
      row["COMISSAO"] = source.commissions.at(code);
      sourceRows << row;
    }
  }
  static QStringList newProductRowColumns() {
    return {"CODIGO", "NOME", "FABRICANTE", "CLASSE", "TIPO", "COR", "UNIDADE", "FILO", "EMBALAGEM", "PESO", "DESPESA",
            "ESTOQUE_MINIMO", "ESTOQUE_MAXIMO", "CFOP_DENTRO_UF", "CFOP_FORA_UF", "ICMS_DUF_CNPJ", "ICMS_FUF_CNPJ",
            "ICMS_DUF_CPF", "ICMS_FUF_CPF", "CST_PIS", "CST_COFINS", "CST_IPI", "CST_ICMS", "PIS", "COFINS", "IPI",
            "ICMS_ST", "NCM", "ORIGEM_PRODUTO", "CODIGO_REFERENCIA", "ESTOQUE_ATUAL", "E_NEUTRO", "DORVAL1", "DORVAL2",
            "DORVAL3", "DORVAL4", "CD", "CEST", "COMISSAO"};
  }
  ChangeIntent intent(QStringList fields = {"NOME", "EMBALAGEM", kCommissionsLabel}) const {
    return propagationIntent({100, fields, true}, source, branches, sourceRows, QDate(2027, 1, 2));
  }
};

TEST(PropagationPlan, EachBranchGetsWhatItLacksAndItsUpdatesGuardedByWhatItHeld) {
  const ChangeIntent intent = Compared().intent();
  EXPECT_EQ(intent.kind, ChangeKind::Propagation);
  EXPECT_EQ(intent.targets, (QStringList{"LUMARES", "TERMIOLA", "VELO PONTO"})) << "FUNTÁ was not read; the source is none";
  const QJsonObject lumares = intent.values["lojas"].toObject()["LUMARES"].toObject();
  EXPECT_EQ(lumares["campos"].toObject()["NOME"].toObject(), (QJsonObject{{"antigo", "PNEU X"}, {"novo", "PNEU"}}));
  EXPECT_FALSE(lumares["campos"].toObject().contains("EMBALAGEM")) << "the same there";
  EXPECT_EQ(lumares["comissoes"].toObject().keys(), QStringList{"6000100"});

  const WritePlan plan = propagationPlan(intent, test::fakeConnection);
  ASSERT_EQ(plan.databases.size(), 3u);
  const DatabasePlan& l = plan.databases[0];
  ASSERT_EQ(l.statements.size(), 2u);
  EXPECT_EQ(l.statements[0].sql, "update PRODUTOS set NOME = :xNOME where CODIGO_REFERENCIA = :xCodigo");
  EXPECT_EQ(l.statements[0].valueOf("xNOME").toString(), "PNEU");
  ASSERT_EQ(l.replay.size(), 2u);
  EXPECT_EQ(l.replay[0].sql, "update PRODUTOS set NOME = :xNOME where CODIGO_REFERENCIA = :xCodigo and (NOME is not distinct "
                             "from :xAntigoNOME or NOME is not distinct from :xNOME)");
  EXPECT_EQ(l.replay[0].valueOf("xAntigoNOME").toString(), "PNEU X") << "the value LUMARES held, not the source's";
  EXPECT_EQ(l.replay[0].presenceSql, "select count(*) from PRODUTOS where CODIGO_REFERENCIA = :xCodigo");
  EXPECT_TRUE(l.replay[0].mustChangeRows);
  EXPECT_EQ(l.statements[1].valueOf("xCodigo").toInt(), 6000100);
  EXPECT_DOUBLE_EQ(l.replay[1].valueOf("xComissao").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(l.replay[1].valueOf("xAntigo").toDouble(), 2.5);
  EXPECT_EQ(l.replay[1].presenceSql, "select count(*) from Produtos where Codigo = :xCodigo");

  // A branch without the product gets the family's rows: inserts, the same when written again.
  const DatabasePlan& v = plan.databases[2];
  ASSERT_EQ(v.statements.size(), 6u);
  EXPECT_TRUE(v.replay.empty());
  EXPECT_TRUE(v.statements[0].sql.startsWith("insert into produtos (Codigo, Nome,"));
  EXPECT_EQ(v.statements[0].valueOf("Codigo").toInt(), 100);
  EXPECT_EQ(v.statements[0].valueOf("CD").toString(), "VELOPONTO");
  EXPECT_EQ(v.statements[0].valueOf("Estoque_Atual").toInt(), 0) << "stock and prices are the branch's own";
  EXPECT_DOUBLE_EQ(v.statements[0].valueOf("Peso").toDouble(), 2.5);
  EXPECT_EQ(v.statements[3].valueOf("Codigo").toInt(), 6000100);
  EXPECT_DOUBLE_EQ(v.statements[5].valueOf("xComissao").toDouble(), 1.0);
  // TERMIOLA lacks the copy alone.
  ASSERT_EQ(plan.databases[1].statements.size(), 3u);
  EXPECT_EQ(plan.databases[1].statements[0].valueOf("Codigo").toInt(), 6000100);

  EXPECT_EQ(test::planText(propagationPlan(test::throughTheRecord(intent), test::fakeConnection)), test::planText(plan));
  EXPECT_EQ(describePropagation(intent), QString::fromUtf8("Propagação de DORVAL, produto 100:\n"
                                                           "  LUMARES: NOME de \"PNEU X\" para \"PNEU\"; comissão de 6000100 de 2.5 para 1\n"
                                                           "  TERMIOLA: inserir os códigos 6000100\n"
                                                           "  VELO PONTO: inserir os códigos 100, 6000100"));
}

TEST(PropagationPlan, ValuesItCannotUseRaise) {
  using test::withValue;
  const ChangeIntent good = Compared().intent();
  ChangeIntent unknown = good, origin = good, lost = good;
  unknown.targets[0] = "CASA DO VIZINHO";
  origin.targets[0] = "DORVAL";
  lost.targets.removeLast();
  const QJsonArray rows = good.values["lojas"].toObject()["VELO PONTO"].toObject()["inserir"].toArray();
  QJsonObject foreign = rows[0].toObject();
  foreign["CODIGO_REFERENCIA"] = 999;
  QJsonObject partial = rows[0].toObject();
  partial.remove("NCM");
  struct Case {
    const char* what;
    ChangeIntent intent;
  };
  const Case cases[] = {
      {"a field the comparison does not write", withValue(good, "lojas/LUMARES/campos/OBS", QJsonObject{{"antigo", ""}, {"novo", "x"}})},
      {"a packing that is text", withValue(good, "lojas/LUMARES/campos/EMBALAGEM", QJsonObject{{"antigo", 1}, {"novo", "x"}})},
      {"a name longer than the column", withValue(good, "lojas/LUMARES/campos/NOME/novo", QString(31, 'N'))},
      {"a field without its old value", withValue(good, "lojas/LUMARES/campos/NOME/antigo", QJsonValue::Undefined)},
      {"a commission that is text", withValue(good, "lojas/LUMARES/comissoes/6000100/novo", "muito")},
      {"a commission of no code", withValue(good, "lojas/LUMARES/comissoes/abc", QJsonObject{{"antigo", 1}, {"novo", 2}})},
      {"a row of another family", withValue(good, "lojas/VELO PONTO/inserir", QJsonArray{foreign})},
      {"a row without a column", withValue(good, "lojas/VELO PONTO/inserir", QJsonArray{partial})},
      {"nothing for a branch", withValue(good, "lojas/TERMIOLA", QJsonObject{})},
      {"an unknown branch", unknown},
      {"the source as a target", origin},
      {"targets that are not those written", lost},
      {"a reference that is no code", withValue(good, "referencia", "100 or 1=1")},
      {"an unknown source", withValue(good, "origem", "X")},
  };
  for (const Case& c : cases) {
    try {
      propagationPlan(c.intent, test::fakeConnection);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& e) {
      EXPECT_FALSE(e.message().isEmpty()) << c.what;
    }
  }
}

class BranchComparisonScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Takes the lowest code that is its own reference, the head of a family, because the dialog
    // and the SQL below address families by that code.
    reference = set.queryValue(set.branch(BranchId::Dorval),
                               "select first 1 CODIGO from PRODUTOS where CODIGO = CODIGO_REFERENCIA order by CODIGO").toLongLong();
    name = set.queryValue(set.branch(BranchId::Dorval), QStringLiteral("select NOME from PRODUTOS where CODIGO = %1").arg(reference)).toString();
    // Only the row of the reference product is renamed; other rows of its family keep their names.
    set.attach(set.branch(BranchId::Lumares))->executeImmediate(QStringLiteral("update PRODUTOS set NOME = 'OUTRO NOME' where CODIGO = %1").arg(reference));
    // Deletes by CODIGO_REFERENCIA so that the whole family goes. Deleting by CODIGO alone could
    // leave siblings behind, and the branch would not lack the product entirely.
    set.attach(set.branch(BranchId::VeloPonto))->executeImmediate(QStringLiteral("delete from PRODUTOS where CODIGO_REFERENCIA = %1").arg(reference));
    // With the file renamed, opening the database under its usual path fails. The assertion
    // matters because a failed rename would leave FUNTÁ readable and upset the later checks.
    ASSERT_TRUE(QFile::rename(set.branch(BranchId::Funta), set.branch(BranchId::Funta) + ".fora"));
    login = {QStringLiteral("user_name=") + set.user(), QStringLiteral("password=") + set.password()};
    // SessionRights is shared by the whole process, so each test starts without rights and sets
    // the ones it needs itself.
    SessionRights.clear();
  }
  // Runs after a failed assertion as well, so a right granted by one test does not reach the next.
  void TearDown() override { SessionRights.clear(); }

  // Reads the text of one cell. The row is the field's position in comparedFields(), so the grid
  // must list its rows in that order; a name not found there gives the row just after the last
  // compared field. The column is looked up by the branch's Code.
  QString shownCell(TFrmCompararFiliais& dialog, const QString& field, BranchId branch) {
    const int row = int(std::find_if(comparedFields().begin(), comparedFields().end(),
                                     [&](const ComparedField& f) { return field == QLatin1String(f.name); }) - comparedFields().begin());
    return dialog.Grade->model()->index(row, dialog.Grade->findColumn(branchOf(branch).Code)).data().toString();
  }
  // Asks the grid for the background it would use for a cell. The tests compare two branches in
  // the same row instead of naming a colour, so the palette can change without breaking them.
  QColor background(TFrmCompararFiliais& dialog, int row, BranchId branch) {
    const QModelIndex index = dialog.Grade->model()->index(row, dialog.Grade->findColumn(branchOf(branch).Code));
    return dialog.Grade->cellParams(index, dialog.Grade->font(), false).background;
  }

  TestDatabaseSet set{{.demo = true, .products = 40}};
  std::vector<Dialogs::Request> boxes;  // every box, each answered yes
  ScopedResponder responder{[this](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  }};
  qint64 reference = 0;
  QString name;
  QStringList login;
};

TEST_F(BranchComparisonScreen, ShowsEveryDatabaseAndMarksWhatDiffersFromTheSource) {
  TFrmCompararFiliais dialog(reference, name, BranchId::Dorval, login);
  // The dialog is not shown here: the assertions read the model, the cell parameters and the
  // labels, which Carregar fills.
  dialog.Carregar();
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Dorval), name);
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Lumares), "OUTRO NOME");
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::VeloPonto), "(sem o produto)");
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Funta), "(inacessível)");
  // TERMIOLA still holds the source's name, so its cell serves as the unmarked background in row
  // 0.
  EXPECT_NE(background(dialog, 0, BranchId::Lumares), background(dialog, 0, BranchId::Termiola));
  EXPECT_EQ(background(dialog, 1, BranchId::Lumares), background(dialog, 1, BranchId::Termiola)) << "TIPO is the same";
  // SetUp changed NOME and no other compared field, so one entry is expected, shown by its caption
  // and not by the column name. The count is asserted first because item(0) is used next.
  ASSERT_EQ(dialog.lCampos->count(), 1);
  EXPECT_EQ(dialog.lCampos->item(0)->text(), "Nome");
  EXPECT_TRUE(dialog.lStatus->text().contains("FUNTÁ inacessível")) << dialog.lStatus->text().toStdString();
  EXPECT_TRUE(dialog.lStatus->text().contains("VELO PONTO sem o produto"));

  // With LUMARES as the source, every other branch that holds the product differs.
  dialog.cOrigem->setCurrentIndex(1);
  // Changing the source is enough to redo the marks, without another Carregar. FUNTÁ has nothing
  // to compare and stays unmarked, which makes it the background to measure against.
  EXPECT_NE(background(dialog, 0, BranchId::Dorval), background(dialog, 0, BranchId::Funta));
  EXPECT_FALSE(dialog.btPropagar->isEnabled()) << "without Altera_Cadastro";
}

// Whole names where the window has room (1366 pixels); within the window where it has not, the
// field names whole and the databases sharing the rest.
TEST_F(BranchComparisonScreen, TheColumnsFitTheirContentsWithinTheWindow) {
  TFrmCompararFiliais dialog(reference, name, BranchId::Dorval, login);
  dialog.resize(1340, 560);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.Carregar();
  DataGrid& grid = *dialog.Grade;
  const auto widths = [&] {
    int sum = 0;
    for (int c = 0; c < grid.columnCount(); ++c) sum += grid.columnWidth(c);
    return sum;
  };
  for (int c = 0; c < grid.columnCount(); ++c)
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
      const QString text = grid.model()->index(r, c).data().toString();
      EXPECT_LE(grid.cellTextWidth(text), grid.columnWidth(c)) << text.toStdString();
    }
  EXPECT_LE(widths(), grid.viewport()->width());

  dialog.resize(1000, 560);
  QApplication::processEvents();
  EXPECT_LE(widths(), grid.viewport()->width()) << "no column out of sight";
  for (int r = 0; r < grid.model()->rowCount(); ++r)
    EXPECT_LE(grid.cellTextWidth(grid.model()->index(r, 0).data().toString()), grid.columnWidth(0));
  // A bar code stays whole in every database's column (that shows one: not the one out of reach,
  // nor the one without the product); a name cut there shows whole in its tip.
  for (int c = 1; c < grid.columnCount(); ++c) {
    if (grid.model()->index(0, c).data().toString().startsWith(u'(')) continue;
    EXPECT_GE(grid.columnWidth(c), grid.cellTextWidth(QStringLiteral("7891234567895"))) << grid.columnTitle(c).toStdString();
  }
  const QModelIndex cut = grid.model()->index(0, grid.findColumn(branchOf(BranchId::Dorval).Code));
  ASSERT_GT(grid.cellTextWidth(cut.data().toString()), grid.columnWidth(cut.column())) << "a name that is cut";
  const QPoint at = grid.visualRect(cut).center();
  QHelpEvent tip(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
  QApplication::sendEvent(grid.viewport(), &tip);
  EXPECT_EQ(QToolTip::text(), "<qt>" + name.toHtmlEscaped() + "</qt>");
  const QModelIndex whole = grid.model()->index(1, cut.column());  // the type, short
  const QPoint there = grid.visualRect(whole).center();
  QHelpEvent none(QEvent::ToolTip, there, grid.viewport()->mapToGlobal(there));
  QApplication::sendEvent(grid.viewport(), &none);
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "no tip for a whole value";
}

TEST_F(BranchComparisonScreen, PropagarWritesTheBranchesThatDifferAndReportsTheOneThatFails) {
  SessionRights.Altera_Cadastro = true;
  set.attach(set.branch(BranchId::Termiola))->executeImmediate(QStringLiteral("update PRODUTOS set NOME = 'TERCEIRO' where CODIGO = %1").arg(reference));
  set.attach(set.branch(BranchId::Termiola))->executeImmediate(QStringLiteral("alter table PRODUTOS add constraint CK_TESTE check (NOME <> '%1')").arg(name));
  TFrmCompararFiliais dialog(reference, name, BranchId::Dorval, login);
  dialog.Carregar();
  ASSERT_TRUE(dialog.btPropagar->isEnabled());
  QTest::mouseClick(dialog.btPropagar, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Confirmation);
  EXPECT_TRUE(boxes[1].text.contains("Gravado em: LUMARES")) << boxes[1].text.toStdString();
  EXPECT_TRUE(boxes[1].text.contains(QString::fromUtf8("Não gravado em:\n  TERMIOLA: "))) << boxes[1].text.toStdString();
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Lumares), QStringLiteral("select NOME from PRODUTOS where CODIGO = %1").arg(reference)).toString(), name);
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Lumares), name) << "the view reloaded";
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Termiola), "TERCEIRO");
  EXPECT_TRUE(dialog.wroteTo(BranchId::Lumares));

  // VELO PONTO lacked the product: it now holds the source's family with cost rows and commissions.
  EXPECT_TRUE(boxes[0].text.contains("VELO PONTO")) << boxes[0].text.toStdString();
  const QString family = QStringLiteral(" where CODIGO_REFERENCIA = %1").arg(reference);
  const int rows = set.queryValue(set.branch(BranchId::Dorval), "select count(*) from PRODUTOS" + family).toInt();
  EXPECT_EQ(set.queryValue(set.branch(BranchId::VeloPonto), "select count(*) from PRODUTOS" + family).toInt(), rows);
  EXPECT_EQ(set.queryValue(set.branch(BranchId::VeloPonto),
                           "select count(*) from PRODUTOS" + family + " and COMISSAO is not null").toInt(),
            rows);
  EXPECT_EQ(set.queryValue(set.branch(BranchId::VeloPonto),
                           "select count(*) from CALCULO where LOJA = 'VENTOSA' and CODIGO in (select CODIGO from PRODUTOS" +
                               family + ")").toInt(),
            rows);
  EXPECT_EQ(set.queryValue(set.branch(BranchId::VeloPonto), QStringLiteral("select CD from PRODUTOS where CODIGO = %1").arg(reference))
                .toString(),
            "VELOPONTO");
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::VeloPonto), name);

  // Propagar again finishes what TERMIOLA refused once it takes it.
  set.attach(set.branch(BranchId::Termiola))->executeImmediate("alter table PRODUTOS drop constraint CK_TESTE");
  boxes.clear();
  QTest::mouseClick(dialog.btPropagar, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u) << "the earlier propagation is finished without a new question";
  EXPECT_EQ(shownCell(dialog, "NOME", BranchId::Termiola), name);
}

TEST_F(BranchComparisonScreen, AnyUserOpensItFromTheExibirMenu) {
  MainScreenSession session(set.branch(BranchId::Dorval), "VENDEDOR");
  ASSERT_NE(session.screen, nullptr);
  auto* action = session.control<QAction>("CompararFiliais1");
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isEnabled());
  // The menu action works on the current record of the product query, so the product is located
  // first; the caption shows that this one was taken.
  ASSERT_TRUE(session.screen->Qry_Produtos.Locate("CODIGO", reference));
  QString caption;
  QTimer poll;  // the databases are read before the dialog shows
  // Fires inside the dialog's own event loop. Until the dialog is the active modal window the cast
  // gives null and the tick does nothing; then the caption is kept and accept() lets trigger()
  // return.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<TFrmCompararFiliais*>(QApplication::activeModalWidget())) {
      caption = dialog->windowTitle();
      dialog->accept();
    }
  });
  // Has to start before trigger(), which does not return while the dialog is open.
  poll.start(20);
  action->trigger();
  EXPECT_EQ(caption, QStringLiteral("Comparar Filiais - %1 - %2").arg(reference).arg(name));
}

// Written again, Propagar leaves a branch that someone changed since with its value; the one it
// could not write then is finished by Completar from the record alone.
TEST_F(BranchComparisonScreen, AgainItNeverWritesOverANewerValueAndCompletarFinishesTheRest) {
  SessionRights.Altera_Cadastro = true;
  const auto nameIn = [&](BranchId branch) {
    return set.queryValue(set.branch(branch), QStringLiteral("select NOME from PRODUTOS where CODIGO = %1").arg(reference)).toString();
  };
  for (BranchId branch : {BranchId::Termiola, BranchId::Quiramca}) {
    set.attach(set.branch(branch))->executeImmediate(QStringLiteral("update PRODUTOS set NOME = 'OUTRO NOME' where CODIGO_REFERENCIA = %1").arg(reference));
    set.attach(set.branch(branch))->executeImmediate(QStringLiteral("alter table PRODUTOS add constraint CK_TESTE check (NOME <> '%1')").arg(name));
  }
  TFrmCompararFiliais dialog(reference, name, BranchId::Dorval, login);
  dialog.Carregar();
  QTest::mouseClick(dialog.btPropagar, Qt::LeftButton);
  ASSERT_EQ(openRecords(set).size(), 1u);
  EXPECT_EQ(nameIn(BranchId::Lumares), name);

  // Another clerk renames the product in TERMIOLA; Propagar again leaves that name there.
  set.attach(set.branch(BranchId::Termiola))->executeImmediate("alter table PRODUTOS drop constraint CK_TESTE");
  set.attach(set.branch(BranchId::Termiola))->executeImmediate(QStringLiteral("update PRODUTOS set NOME = 'MAIS NOVO' where CODIGO_REFERENCIA = %1").arg(reference));
  boxes.clear();
  QTest::mouseClick(dialog.btPropagar, Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.contains("TERMIOLA")) << boxes[0].text.toStdString();
  EXPECT_EQ(nameIn(BranchId::Termiola), "MAIS NOVO");
  EXPECT_EQ(nameIn(BranchId::Quiramca), "OUTRO NOME") << "still refused there";

  // QUIRAMÇA takes it now: Completar writes it from the record, and nothing else.
  set.attach(set.branch(BranchId::Quiramca))->executeImmediate("alter table PRODUTOS drop constraint CK_TESTE");
  const QString summary = completeTheOpenRecord(set);
  EXPECT_EQ(nameIn(BranchId::Quiramca), name) << summary.toStdString();
  EXPECT_EQ(nameIn(BranchId::Termiola), "MAIS NOVO");
  EXPECT_EQ(set.queryValue(set.branch(BranchId::Lumares), "select count(*) from OPERACOES_APLICADAS").toInt(), 1) << "written once";
}

}  // namespace
}  // namespace mercalis::test
