// The library's C entry points, called as a host calls them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTranslator>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <dlfcn.h>

#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "mercalis/plugin.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/text/Win1252.h"
#include "plugin/PluginState.h"
#include "plugin/SessionRights.h"
#include "screens/main/TFormPrincipal.h"

namespace mercalis::test {
namespace {

// Looks a symbol up among those visible to the whole process and gives null when there is none.
// Nothing checks that Fn matches the real signature, so the caller has to state it correctly.
template <typename Fn>
Fn exported(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

// The entry point stores a pointer to UTF-16 text that the caller owns and releases with
// std::free. A missing export gives a marker text, so that the comparison fails readably instead
// of calling through null.
QString wideResult(const char* name) {
  auto fn = exported<void (*)(char16_t**)>(name);
  if (!fn) return QStringLiteral("<no export>");
  char16_t* text = nullptr;
  fn(&text);
  QString result = QString::fromUtf16(text);
  std::free(text);
  return result;
}

// What the engine itself says when asked to open the database.
QString attachError(const QString& database, const QString& user, const QString& password) {
  // The handle is discarded at once, as only the failure matters. A successful attach gives an
  // empty text, so callers that expect an error must also check that the message is not empty.
  try {
    fb::AttachmentHandle::attach(database, user, password);
  } catch (const Error& e) {
    return e.message();
  }
  return {};
}

void closeScreen(QWidget* screen) {
  if (!screen) return;
  screen->close();
  // Deferred deletions normally wait for the event loop, which these tests do not run, so they are
  // carried out here. The null receiver covers the objects of this thread. After this call a
  // closed screen's pointer must no longer be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A host window; CallProc opens the module in it with every box recorded.
class Host : public ::testing::Test {
 protected:
  // One set of databases serves the whole suite, so a test must not leave changes that another
  // would notice.
  static void SetUpTestSuite() { set_ = new TestDatabaseSet({.demo = true, .products = 40}); }
  static void TearDownTestSuite() { delete set_; }
  void SetUp() override {
    host_.resize(1024, 600);
    host_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
  }
  void TearDown() override {
    // Reaches only screens placed directly in the host window; a test that opens one without a
    // parent has to close it itself.
    for (auto* screen : host_.findChildren<TFormPrincipal*>(Qt::FindDirectChildrenOnly)) closeScreen(screen);
  }

  TFormPrincipal* callProc(const QString& database, const QString& user = "SYSDBA", const QString& password = {},
                           const QString& caption = "Produtos", int32_t index = 4, int32_t reserved = 0,
                           const char* reserved2 = nullptr) {
    // The encoded texts need names of their own: CallProc receives bare pointers into them, which
    // must stay valid until it returns.
    const QByteArray c = win1252::fromQString(caption), d = win1252::fromQString(database),
                     u = win1252::fromQString(user), p = win1252::fromQString(password);
    CallProc(c.constData(), &host_, index, reserved, d.constData(), u.constData(), p.constData(), reserved2);
    // PluginState describes the newest screen, so this is the one just opened. The cast gives null
    // if there is no such window.
    return qobject_cast<TFormPrincipal*>(PluginState.MainWindow.data());
  }
  static QString dorval() { return set_->branch(BranchId::Dorval); }
  // Gives 0 for a closed query as well as for an empty one.
  static int listed(TFormPrincipal* screen) {
    return screen->Qry_Produtos.Active() ? screen->Qry_Produtos.RecordCount() : 0;
  }

  static TestDatabaseSet* set_;
  QWidget host_;
  std::vector<Dialogs::Request> boxes_;
  // Records each request and answers with a default Answer, so no box waits for a user. Declared
  // after boxes_, it is destroyed first and never refers to a vector that is gone.
  ScopedResponder responder_{[this](const Dialogs::Request& r) {
    boxes_.push_back(r);
    return Dialogs::Answer{};
  }};
};
TestDatabaseSet* Host::set_ = nullptr;

TEST(Exports, NewPositionBeforeAnyCallProcDoesNothing) {
  // Holds in whatever order the tests run only because the others close the screens they open.
  ASSERT_TRUE(PluginState.MainWindow.isNull());
  auto newPosition = exported<void (*)()>("NewPosition");
  ASSERT_NE(newPosition, nullptr);
  newPosition();
  EXPECT_TRUE(PluginState.MainWindow.isNull());
}

TEST(Exports, DescribeTheModuleToTheHost) {
  EXPECT_EQ(wideResult("Description"), "Produtos");
  EXPECT_EQ(wideResult("Category"), "Consultas");
  auto selectIcon = exported<int32_t (*)()>("SelectIcon");
  auto categoryIcon = exported<int32_t (*)()>("CategoryIcon");
  ASSERT_NE(selectIcon, nullptr);
  ASSERT_NE(categoryIcon, nullptr);
  EXPECT_EQ(selectIcon(), 21);
  EXPECT_EQ(categoryIcon(), 2);
  // Asks for a plain pointer because only the presence of the export matters here.
  EXPECT_NE(exported<void*>("CallProc"), nullptr);
  Description(nullptr);  // no place for a result: nothing happens
}

TEST_F(Host, CallProcOpensTheScreenInTheHostWindow) {
  // This test program exports no SetLibOpen or ResetLibOpen: the module opens and closes all the same.
  ASSERT_EQ(dlsym(RTLD_DEFAULT, "SetLibOpen"), nullptr);
  // The password has spaces and an accented letter, to show that it reaches the connection
  // parameters whole and correctly decoded.
  TFormPrincipal* screen = callProc(dorval(), "SYSDBA", QStringLiteral("seu segredo é"), "Produtos", 9);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(screen->parentWidget(), &host_);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->geometry(), host_.rect());
  host_.resize(900, 500);
  EXPECT_EQ(screen->geometry(), host_.rect()) << "follows the host's size";
  EXPECT_EQ(screen->windowTitle(), "Produtos");

  EXPECT_EQ(PluginState.LibIndex, 9);
  EXPECT_EQ(PluginState.UserName, "SYSDBA");
  EXPECT_EQ(*PluginState.DbParams, QStringList({"user_name=SYSDBA", QStringLiteral("password=seu segredo é")}));
  EXPECT_FALSE(PluginState.WebMode);
  EXPECT_EQ(screen->CCDS->currentIndex(), 0);
  EXPECT_EQ(screen->AIBZEL.DatabaseName(), BranchPath(BranchId::Dorval));
  EXPECT_TRUE(screen->AIBZEL.Connected());
  EXPECT_GT(listed(screen), 0);
  EXPECT_EQ(screen->window()->focusWidget(), screen->eValor);

  // NewPosition shows it again, filling the host.
  NewPosition();
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->geometry(), host_.rect());

  // QPointer turns null when its object is deleted, so it can be tested after the close, where the
  // raw pointer could not be used.
  QPointer<TFormPrincipal> watched = screen;
  closeScreen(screen);
  EXPECT_TRUE(watched.isNull()) << "the screen is freed";
  EXPECT_TRUE(PluginState.MainWindow.isNull());
  EXPECT_TRUE(PluginState.DbParams->isEmpty()) << "no list outlives its connection";
  NewPosition();
  EXPECT_TRUE(boxes_.empty());
}

// A host's own translator: it answers for its own texts only.
class HostTranslator : public QTranslator {
 public:
  // A QTranslator with no catalogue loaded reports itself empty, and Qt declines to install an
  // empty one.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    // The null string tells Qt that this translator has no answer, so it goes on to the other
    // installed ones.
    return QLatin1String(context) == QLatin1String("ZelHost") ? QStringLiteral("Sair do ZEL") + QLatin1String(source) : QString();
  }
};

// Counts the language changes the application is told of (one per translator installed).
class LanguageChanges : public QObject {
 public:
  int count = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application object sees events bound for other objects too, so the receiver
    // is compared to avoid counting those sent on to windows. Returning false lets the event
    // continue.
    if (watched == qApp && event->type() == QEvent::LanguageChange) ++count;
    return false;
  }
};

TEST_F(Host, QtsOwnTextsArePortugueseAndTheHostsTranslatorStays) {
  HostTranslator hosts;
  ASSERT_TRUE(QCoreApplication::installTranslator(&hosts));
  ASSERT_NE(callProc(dorval()), nullptr);
  // Created after the screen has opened, because the standard buttons take their translated texts
  // when they are made.
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirma"), QStringLiteral("Excluir?"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sim"));
  EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Não"));
  QFileDialog files;
  // A native dialog would have no Qt labels to look up by name.
  files.setOption(QFileDialog::DontUseNativeDialog);
  files.setAcceptMode(QFileDialog::AcceptSave);
  const auto label = [&files](const char* name) { return files.findChild<QLabel*>(QLatin1String(name))->text().remove(QLatin1Char('&')); };
  EXPECT_EQ(label("lookInLabel"), QStringLiteral("Procurar em:"));
  EXPECT_EQ(label("fileNameLabel"), QStringLiteral("Nome do arquivo:"));
  EXPECT_EQ(QCoreApplication::translate("ZelHost", "?"), QStringLiteral("Sair do ZEL?")) << "the host's translator is still there";

  // A second opening adds no second catalogue.
  closeScreen(PluginState.MainWindow);
  // Delivers what is still pending for the application before the counting starts, so that only
  // the second opening can add to it.
  QCoreApplication::sendPostedEvents(qApp, QEvent::LanguageChange);
  LanguageChanges changes;
  qApp->installEventFilter(&changes);
  ASSERT_NE(callProc(dorval()), nullptr);
  QCoreApplication::sendPostedEvents(qApp, QEvent::LanguageChange);
  qApp->removeEventFilter(&changes);
  EXPECT_EQ(changes.count, 0);
  QCoreApplication::removeTranslator(&hosts);
}

TEST_F(Host, TextsArriveInWindows1252) {
  // The name and the caption hold characters outside ASCII, so a wrong decoding would show in the
  // title, in UserName or in DbParams.
  TFormPrincipal* screen = callProc(dorval(), QStringLiteral("JOÃO"), {}, QStringLiteral("Produtos Açaí"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("Produtos Açaí"));
  EXPECT_EQ(PluginState.UserName, QStringLiteral("JOÃO"));
  EXPECT_EQ(PluginState.DbParams->first(), QStringLiteral("user_name=JOÃO"));
  // Null texts are empty texts.
  CallProc(nullptr, &host_, 1, 0, nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(boxes_.size(), 1u) << "an empty database name cannot be opened";
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Information);
  EXPECT_EQ(PluginState.MainWindow->windowTitle(), QString());
}

TEST_F(Host, TheDatabaseNameSelectsTheBranchAndTheReservedArgumentsChangeNothing) {
  TFormPrincipal* plain = callProc(set_->branch(BranchId::Lumares));
  ASSERT_NE(plain, nullptr);
  // Position 1 in the list is Lumares, as position 0 is Dorval in the test that opens that branch.
  EXPECT_EQ(plain->CCDS->currentIndex(), 1);
  EXPECT_EQ(plain->AIBZEL.DatabaseName(), BranchPath(BranchId::Lumares));
  const int rows = listed(plain);
  EXPECT_GT(rows, 0);

  // A second CallProc makes a second screen; PluginState then describes the newer one.
  TFormPrincipal* other =
      callProc(set_->branch(BranchId::Lumares), "SYSDBA", {}, "Produtos", 4, -123456, "anything at all");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, plain);
  // The first screen stays open beside the second; TearDown closes both.
  EXPECT_EQ(host_.findChildren<TFormPrincipal*>().size(), 2);
  EXPECT_EQ(other->CCDS->currentIndex(), 1);
  EXPECT_EQ(listed(other), rows);
  // Compares addresses, not contents: PluginState points at the newer screen's own parameter list
  // rather than holding a copy. The list therefore lives only as long as that screen's connection.
  EXPECT_EQ(PluginState.DbParams.operator->(), &other->AIBZEL.Params());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(Host, AHostNameWrittenAsTheCatalogueSaysOpensThatDatabase) {
  struct Case {
    QString hostName;
    int position;
    BranchId branch;
  };
  // Each name is written in the Windows form the catalogue uses, yet the screen must end up with
  // the path of the matching test database. Neither letter case nor the direction of the slashes
  // may affect the match.
  const Case cases[] = {
      {"d:\\zel\\dados\\zel.fdb", 0, BranchId::Dorval},
      {"D:\\ZEL\\LOJAS\\VENTOSAI\\DADOS\\ZEL.FDB", 1, BranchId::Lumares},  // in capitals
      {"d:\\zel\\lojas\\OrbelhaN\\dados\\zel.fdb", 4, BranchId::OrbelhaNova},
      {"d:/zel/lojas/termiola/dados/zel.fdb", 3, BranchId::Termiola},  // forward slashes, as Firebird takes them
  };
  for (const Case& c : cases) {
    TFormPrincipal* screen = callProc(c.hostName);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(boxes_.empty()) << c.hostName.toStdString();
    EXPECT_EQ(screen->CCDS->currentIndex(), c.position);
    EXPECT_EQ(screen->AIBZEL.DatabaseName(), set_->branch(c.branch));
    EXPECT_GT(listed(screen), 0);
    // Closed within the loop, so that each case starts with no screen left in PluginState.
    closeScreen(screen);
  }
}

TEST_F(Host, WithoutAParentTheScreenIsABorderlessMaximisedWindow) {
  const QByteArray d = win1252::fromQString(dorval());
  // Called directly because the fixture's callProc passes the host window as parent.
  CallProc("Produtos", nullptr, 2, 0, d.constData(), "SYSDBA", "", nullptr);
  QPointer<QWidget> screen = PluginState.MainWindow;
  ASSERT_FALSE(screen.isNull());
  EXPECT_TRUE(screen->isWindow());
  EXPECT_TRUE(screen->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(screen->isMaximized());
  EXPECT_TRUE(boxes_.empty());
  closeScreen(screen);
  EXPECT_TRUE(screen.isNull());
}

TEST_F(Host, AnUnopenableDatabaseShowsTheEngineMessageAndLeavesAnEmptyScreen) {
  // Opens and closes a working session first, so that at least one right is set and the loop below
  // can show that a failed opening does not inherit it.
  closeScreen(callProc(dorval(), "SYSDBA"));  // an earlier session's rights
  ASSERT_TRUE(SessionRights.Cadastra_Novo);
  const QString missing = set_->root() + "/nowhere/zel.fdb";
  TFormPrincipal* screen = callProc(missing, "GERENTE");
  ASSERT_NE(screen, nullptr) << "the screen stays in the host";
  for (const SessionRight& right : sessionRightColumns())
    EXPECT_FALSE(SessionRights.*right.flag) << right.column << ": the gate has not run for this user";
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, Dialogs::Kind::Information);
  // The expected text comes from attaching to the same path directly. The user differs, SYSDBA
  // here and GERENTE above, but the message is the same, as it is about the database file.
  EXPECT_EQ(boxes_[0].text, attachError(missing, "SYSDBA", {}));
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_FALSE(boxes_[0].text.isEmpty());
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(listed(screen), 0);
  EXPECT_EQ(screen->Grade->model()->rowCount(), 0);
  closeScreen(screen);
  EXPECT_EQ(boxes_.size(), 1u) << "closing says nothing";
}

TEST_F(Host, ClosingTheScreenWhileItsStartMessageIsUpEndsTheMessageFirst) {
  // Without a responder the request opens a modal box, which runs its own event loop inside
  // callProc.
  Dialogs::setResponder({});  // a real box
  bool shown = false;
  QPointer<QWidget> screen;
  // Must be queued before callProc, which blocks until the box ends; the timer then fires inside
  // the box's loop. An ASSERT in the lambda leaves only the lambda, so `shown` tells the test
  // whether it got as far as finding a box.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr) << "no message was shown";
    shown = true;
    screen = host_.findChild<TFormPrincipal*>();
    ASSERT_FALSE(screen.isNull());
    screen->close();  // as the host closes it
    EXPECT_FALSE(box->isVisible());
    // CallProc is still on the stack at this point, so deleting the screen now would pull it from
    // under running code. The deletion is left to the posted events delivered after callProc
    // returns.
    EXPECT_FALSE(screen.isNull()) << "not freed under its message";
  });
  callProc(set_->root() + "/nowhere/zel.fdb");
  EXPECT_TRUE(shown);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(screen.isNull());
}

TEST(ServerHost, AWrongPasswordShowsTheServerMessageAndLeavesAnEmptyList) {
  MERCALIS_SKIP_WITHOUT_TEST_SERVER();
  TestDatabaseSet served({.server = true});
  std::vector<Dialogs::Request> boxes;
  // This test stands outside the Host fixture because it needs a database set on a server, so it
  // records the boxes itself.
  ScopedResponder responder([&](const Dialogs::Request& r) {
    boxes.push_back(r);
    return Dialogs::Answer{};
  });
  QWidget host;
  host.resize(800, 500);
  host.show();
  const QString database = served.branch(BranchId::Dorval);
  const QByteArray d = win1252::fromQString(database);
  CallProc("Produtos", &host, 1, 0, d.constData(), "SYSDBA", "not-the-password", nullptr);
  auto* screen = host.findChild<TFormPrincipal*>("FormPrincipal");
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, Dialogs::Kind::Information);
  // The attach is repeated with the same wrong password, so the box must show the server's own
  // words; the next check makes sure that they do not include the password.
  EXPECT_EQ(boxes[0].text, attachError(database, "SYSDBA", "not-the-password"));
  EXPECT_FALSE(boxes[0].text.contains("not-the-password"));
  EXPECT_FALSE(screen->Qry_Produtos.Active());
  EXPECT_EQ(screen->Grade->model()->rowCount(), 0);
  // The old screen has to be gone before the next CallProc, as findChild looks screens up by name
  // and could return this one.
  closeScreen(screen);

  // With the right password, the server and the catalogue path the host writes open the list.
  boxes.clear();
  // Puts the server's name before the catalogue path, in Firebird's "server:path" form. The screen
  // must turn this into the served test database, which the DatabaseName check below compares with
  // the first path.
  const QByteArray catalogue = win1252::fromQString(qEnvironmentVariable("MERCALIS_TEST_SERVER") +
                                                    QStringLiteral(":d:\\zel\\dados\\zel.fdb"));
  const QByteArray password = served.password().toUtf8();
  CallProc("Produtos", &host, 1, 0, catalogue.constData(), "SYSDBA", password.constData(), nullptr);
  screen = host.findChild<TFormPrincipal*>("FormPrincipal");
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(screen->AIBZEL.DatabaseName(), database);
  EXPECT_TRUE(screen->Qry_Produtos.Active());
  closeScreen(screen);
}

}  // namespace
}  // namespace mercalis::test
