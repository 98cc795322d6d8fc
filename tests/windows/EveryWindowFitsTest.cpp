// Every window of the module, opened as a clerk opens it, on the screen this program runs on
// (1024x768 under ctest): the window lies inside the screen, and so does each visible button,
// on every page of its tabs, whole (no part cut off by its window); the buttons' Alt+letters do
// not clash. MERCALIS_WINDOW_PICTURES=FOLDER also saves a picture of each window page there.
//
// A new window is one more line of windowCases(): its objectName, what the clerk does on the
// main screen to open it, and what he does on each window on the way.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <map>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/text/QtTranslations.h"
#include "platform/widgets/CentreOnScreen.h"
#include "screens/MainScreenSession.h"
#include "screens/OnModal.h"
#include "screens/main/TFormPrincipal.h"
#include "util/TFrmImagem.h"

namespace mercalis::test {
namespace {

using Step = std::function<void(QWidget&)>;

struct WindowCase {
  const char* window;                         // objectName of the window checked
  std::function<void(TFormPrincipal&)> open;  // on the main screen; empty: the main screen itself
  std::vector<Step> through = {};             // on each window opened on the way, in order
  Step readable = {};                         // what of the window's contents a clerk must read whole
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.window; }

Step click(const char* button) {
  return [button](QWidget& window) { window.findChild<QAbstractButton*>(QLatin1String(button))->click(); };
}

// The promotional copies' codes, drawn bold, and their title with its sort arrow.
void copyCodesWhole(QWidget& window) {
  auto* grid = window.findChild<DataGrid*>(QStringLiteral("Grade2"));
  ASSERT_NE(grid, nullptr);
  QFont bold = grid->font();
  bold.setBold(true);
  const int code = QFontMetrics(bold).horizontalAdvance(QStringLiteral("9999999")) + grid->cellTextWidth({});
  EXPECT_GE(grid->columnWidth(0), code) << "a code is cut";
  EXPECT_GE(grid->columnWidth(0), grid->titleTextWidth(0)) << "the title is cut";
}

// Every database's column holds a bar code whole (or all it shows, when that is less); the
// field list its names.
void comparedValuesReadable(QWidget& window) {
  auto* grid = window.findChild<DataGrid*>(QStringLiteral("Grade"));
  ASSERT_NE(grid, nullptr);
  for (int column = 1; column < grid->columnCount(); ++column) {
    int widest = 0;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      widest = std::max(widest, grid->cellTextWidth(grid->model()->index(row, column).data().toString()));
    EXPECT_GE(grid->columnWidth(column), std::min(widest, grid->cellTextWidth(QStringLiteral("7891234567895"))))
        << grid->columnTitle(column).toStdString() << " cuts a bar code";
  }
  auto* fields = window.findChild<QListWidget*>(QStringLiteral("lCampos"));
  ASSERT_NE(fields, nullptr);
  for (const char* longest : {"Código de Referência", "Comissões"}) {
    QListWidgetItem probe(QString::fromUtf8(longest));
    probe.setFlags(probe.flags() | Qt::ItemIsUserCheckable);
    probe.setCheckState(Qt::Checked);
    fields->addItem(new QListWidgetItem(probe));
  }
  EXPECT_LE(fields->sizeHintForColumn(0), fields->viewport()->width()) << "a field name is cut";
}

const std::vector<WindowCase>& windowCases() {
  static const std::vector<WindowCase> cases = {
      {"FormPrincipal", {}},
      {"FrmNovo", [](TFormPrincipal& s) { s.NovoProduto1->trigger(); }},
      {"FrmCadastroAvulso", [](TFormPrincipal& s) { s.AvulsoImportandodaDorval1->trigger(); }},
      {"FrmEditar", [](TFormPrincipal& s) { s.AlterarProdutoSelecionado1->trigger(); }},
      {"FormObs", [](TFormPrincipal& s) { s.AlterarObservaes1->trigger(); }},
      {"FrmTabelas", [](TFormPrincipal& s) { s.abelasPromocionais1->trigger(); }, {}, copyCodesWhole},
      {"FrmEstoque", [](TFormPrincipal& s) { s.EstoqueporCDs1->trigger(); }},
      {"FrmCompararFiliais", [](TFormPrincipal& s) { s.CompararFiliais1->trigger(); }, {}, comparedValuesReadable},
      {"FrmPendencias", [](TFormPrincipal& s) { s.PendenciasFiliais1->trigger(); }},
      {"FrmHistorico", [](TFormPrincipal& s) { s.Historico1->trigger(); }},
      {"FrmDivergencias", [](TFormPrincipal& s) { s.DivergenciasFiliais1->trigger(); }},
      {"FrmPromocoes", [](TFormPrincipal& s) { s.btProm->click(); }},
      {"FrmImprimir", [](TFormPrincipal& s) { s.btProm->click(); }, {click("AdvGlowButton1")}},
      {"ReportPreview", [](TFormPrincipal& s) { s.btProm->click(); }, {click("AdvGlowButton1"), click("AdvGlowButton1")}},
      {"FormSaida", [](TFormPrincipal& s) { s.btMontagem->click(); }},
      {"FrmPrivilegios", [](TFormPrincipal& s) { s.btPrivilegios->click(); }},
      {"FormFiltro", [](TFormPrincipal& s) { s.btFiltro->click(); }},
      {"FormCampos", [](TFormPrincipal& s) { s.AdvGlowButton4->click(); }},
      {"FrmImagem", [](TFormPrincipal& s) { TFrmImagem(&s).exec(); }},  // its size is fixed, whatever the picture
  };
  return cases;
}

QRect onScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

// A command button of the window's own (not a tab bar's or a tool bar's arrows).
bool isCommand(const QAbstractButton& button) {
  if (!qobject_cast<const QPushButton*>(&button) && !qobject_cast<const QToolButton*>(&button)) return false;
  for (const QObject* up = button.parent(); up; up = up->parent())
    if (qobject_cast<const QTabBar*>(up) || qobject_cast<const QToolBar*>(up)) return false;
  return true;
}

// Every combination a clerk sees: each page of each tab widget in turn.
std::vector<std::function<QString()>> pagesOf(QWidget& window) {
  std::vector<std::function<QString()>> pages{[] { return QString(); }};
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i)
      pages.push_back([tabs, i] {
        tabs->setCurrentIndex(i);
        return tabs->objectName() + QLatin1Char('-') + QString::number(i);
      });
  return pages;
}

void savePicture(QWidget& window, const QString& name, const QString& page) {
  const QString folder = qEnvironmentVariable("MERCALIS_WINDOW_PICTURES");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  const QScreen* screen = window.screen();
  const QString file = QStringLiteral("%1x%2-%3%4.png")
                           .arg(screen->geometry().width())
                           .arg(screen->geometry().height())
                           .arg(name, page.isEmpty() ? QString() : QLatin1Char('-') + page);
  window.grab().save(QDir(folder).filePath(file));
}

void checkFits(QWidget& window, const char* name) {
  const QRect screen = window.screen()->availableGeometry();
  for (const auto& page : pagesOf(window)) {
    const QString shown = page();
    QApplication::processEvents();
    SCOPED_TRACE(shown.toStdString());
    savePicture(window, QLatin1String(name), shown);
    // A window manager's title bar comes on top of the frame a window knows before it is shown.
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen.contains(frame) && frame.height() + (window.isMaximized() ? 0 : kTitleBarAllowance) <= screen.height())
        << "window " << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
    std::map<QChar, QString> letters;
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->window() != &window) continue;
      const std::string name = (button->objectName() + " \"" + button->text() + "\"").toStdString();
      const QRect place = onScreen(*button);
      EXPECT_TRUE(screen.contains(place)) << name << " at " << place.x() << "," << place.y();
      EXPECT_EQ(button->visibleRegion(), QRegion(button->rect())) << name << " is cut off by its window";
      if (!isCommand(*button)) continue;
      const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
      EXPECT_FALSE(mnemonic.isEmpty()) << name << " has no Alt+letter";
      if (mnemonic.isEmpty()) continue;
      const QChar letter = QChar(mnemonic[0].key()).toUpper();
      EXPECT_TRUE(letters.emplace(letter, button->objectName()).second)
          << name << " takes Alt+" << QString(letter).toStdString() << " of " << letters[letter].toStdString();
    }
  }
}

// The main screen's bottom bar with the pending count shown: the search box, every command and
// the count whole, side by side.
void checkBottomBar(TFormPrincipal& screen) {
  ASSERT_TRUE(screen.lPendencias->isVisible()) << "the pending record's count";
  std::vector<QWidget*> shown;
  for (QWidget* w : screen.eBarra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible()) shown.push_back(w);
  std::sort(shown.begin(), shown.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  for (size_t i = 0; i < shown.size(); ++i) {
    const QWidget& w = *shown[i];
    const std::string name = w.objectName().toStdString();
    // As a layout takes it: the minimum width given, else the one the widget's content needs.
    const int least = w.minimumWidth() > 0 ? w.minimumWidth() : w.minimumSizeHint().width();
    EXPECT_GE(w.width(), least) << name << " is squeezed";
    EXPECT_LE(w.geometry().right(), screen.eBarra->contentsRect().right()) << name << " goes past the bar";
    if (i > 0) EXPECT_GT(w.x(), shown[i - 1]->geometry().right()) << name << " covers " << shown[i - 1]->objectName().toStdString();
  }
  EXPECT_GE(screen.lPendencias->width(), screen.lPendencias->sizeHint().width()) << "the count is cut";
}

class EveryWindow : public ::testing::TestWithParam<WindowCase> {
 protected:
  // With a change that did not reach every branch, whose count the main screen's bottom bar shows.
  static void SetUpTestSuite() {
    set_ = new TestDatabaseSet({.demo = true, .products = 40});
    executeOn(*set_, set_->support(),
              "insert into pendencias_filiais (operacao_id, operacao, chave, codigos, valores, usuario, momento, situacao) values "
              "('a1b2c3d4-0000-0000-0000-000000000000', 'ALTERACAO_RAPIDA', 'NOME:50001', '50001', '{}', 'SYSDBA', "
              "current_timestamp, 'ABERTA')");
    executeOn(*set_, set_->support(),
              "insert into pendencias_filiais_lojas (operacao_id, posicao, loja, estado, mensagem) values "
              "('a1b2c3d4-0000-0000-0000-000000000000', 0, 'TERMIOLA', 'SEM_CONEXAO', 'I/O error during \"open\" operation')");
  }
  static void TearDownTestSuite() { delete set_; }
  static TestDatabaseSet* set_;
};
TestDatabaseSet* EveryWindow::set_ = nullptr;

TEST_P(EveryWindow, FitsTheScreenWithEveryButtonInside) {
  const WindowCase& c = GetParam();
  MainScreenSession session(set_->branch(BranchId::Dorval), "SYSDBA");
  ASSERT_NE(session.screen, nullptr);
  // The host fills the screen below its title bar, as maximised, and the module the host.
  QWidget& host = session.host;
  const QRect frame = host.frameGeometry(), inside = host.geometry();
  host.setGeometry(host.screen()->availableGeometry().adjusted(inside.left() - frame.left(),
                                                               inside.top() - frame.top() + kTitleBarAllowance,
                                                               inside.right() - frame.right(), inside.bottom() - frame.bottom()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.screen->size() == host.size(); }));
  session.screen->Qry_Produtos.First();
  if (!c.open) {
    checkBottomBar(*session.screen);
    checkFits(host, c.window);
    return;
  }
  bool checked = false;
  size_t step = 0;
  std::vector<QDialog*> opened;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal || std::find(opened.begin(), opened.end(), modal) != opened.end()) return;
    opened.push_back(modal);
    if (modal->objectName() == QLatin1String(c.window)) {
      poll.stop();
      checked = true;
      checkFits(*modal, c.window);
      if (c.readable) c.readable(*modal);
      for (auto window = opened.rbegin(); window != opened.rend(); ++window) QTimer::singleShot(0, *window, &QDialog::reject);
    } else if (step < c.through.size()) {
      QTimer::singleShot(0, modal, [modal, action = c.through[step++]] { action(*modal); });
    }
  });
  poll.start();
  c.open(*session.screen);
  poll.stop();
  EXPECT_TRUE(checked) << c.window << " was not shown";
  EXPECT_TRUE(session.boxes.empty()) << session.boxes.front().text.toStdString();
}

// The error box of a branch out of reach, with the engine's text opened under "Mostrar
// detalhes...": the box and its buttons stay on the screen, in Portuguese.
TEST(ErrorBox, FitsTheScreenWithItsDetailsOpen) {
  installQtTranslations();
  const QString text = QStringLiteral(
      "A loja TERMIOLA não foi alcançada: nada foi gravado lá. As outras lojas foram gravadas; a alteração "
      "fica pendente e é completada em Exibir > Pendências entre Filiais quando a loja voltar.");
  QString details;
  for (int i = 0; i < 60; ++i)
    details += QStringLiteral("Unable to complete network request to host \"termiola.zel.local\". "
                              "Failed to establish a connection. (%1)\n").arg(i);
  const bool shown = onModal<QMessageBox>([&] { Dialogs::error(text, {}, details); }, [](QMessageBox& box) {
    QAbstractButton* more = nullptr;
    for (QAbstractButton* b : box.buttons())
      if (box.buttonRole(b) == QMessageBox::ActionRole) more = b;
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->text().startsWith(QStringLiteral("Mostrar detalhes"))) << more->text().toStdString();
    more->click();
    QApplication::processEvents();
    const QRect screen = box.screen()->availableGeometry();
    const QRect frame = box.frameGeometry();
    EXPECT_TRUE(screen.contains(frame) && frame.height() + kTitleBarAllowance <= screen.height())
        << "box " << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      EXPECT_TRUE(screen.contains(onScreen(*b))) << b->text().toStdString();
      EXPECT_EQ(b->visibleRegion(), QRegion(b->rect())) << b->text().toStdString() << " is cut off";
    }
    savePicture(box, QStringLiteral("ErrorBox"), QStringLiteral("detalhes"));
    QTimer::singleShot(0, &box, &QDialog::accept);
  });
  EXPECT_TRUE(shown);
}

INSTANTIATE_TEST_SUITE_P(Module, EveryWindow, ::testing::ValuesIn(windowCases()),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.window); });

}  // namespace
}  // namespace mercalis::test
