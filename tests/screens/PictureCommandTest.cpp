// "Imagem": the current product's picture from the picture server of config_path, in TFrmImagem.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <mutex>

#include "fixtures/LocalHttpServer.h"
#include "fixtures/QtPrinters.h"
#include "fixtures/TestDatabaseSet.h"
#include "plugin/Branch.h"
#include "screens/MainScreenSession.h"

namespace mercalis::test {
namespace {

// The local server stands in for the picture server, and its address goes into config_path before
// the screen opens. The command is then run on a copy, to show that title and request both use the
// reference.
TEST(PictureCommand, ShowsTheReferencesPictureUntilEscClosesAndClearsIt) {
  TestDatabaseSet set({.demo = true, .products = 20});
  LocalHttpServer web;
  std::mutex mutex;
  QStringList requests;
  web.server().Get(R"(/fotos/(\d+)\.(png|jpg))", [&](const httplib::Request& q, httplib::Response& r) {
    {
      // The server answers on threads of its own, so adding to the list is guarded.
      std::lock_guard<std::mutex> lock(mutex);
      requests << QString::fromStdString(q.method + " " + q.path);
    }
    // Only 50001.jpg exists. The 404 for the png makes the command go on to the other format.
    if (q.matches[1] != "50001" || q.matches[2] != "jpg") {
      r.status = 404;
      return;
    }
    // The size differs from the dialog's on purpose: the pixmap must keep its 120 by 80 while the
    // label stretches it over 871 by 597.
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    r.set_content(bytes.toStdString(), "image/jpeg");
  });
  web.start();
  {
    auto attachment = set.attach(set.support());
    fb::TransactionHandle transaction(*attachment);
    fb::StatementHandle(*attachment, transaction, "update config_path set urlimagens = '" + web.url("/fotos") + "'")
        .execute();
    transaction.commit();
  }

  MainScreenSession session(set.branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& screen = *session.screen;
  screen.e50->click();  // the copies too
  // 5000001 is a copy whose reference is 50001, so a title or request built from the code would
  // show the wrong number.
  ASSERT_TRUE(screen.Qry_Produtos.Locate("CODIGO", 5000001));
  const QString name = screen.Qry_Produtos.FieldByName("NOME").AsString();
  ASSERT_TRUE(screen.BtImprimir->isEnabled());
  bool shown = false;
  QLabel* picture = nullptr;
  // Queued before the click, because click() returns only after the dialog has closed.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = true;
    EXPECT_EQ(dialog->objectName(), "FrmImagem");
    EXPECT_EQ(dialog->windowTitle(), "50001 - " + name) << "the reference, not the copy's code";
    EXPECT_EQ(dialog->size(), QSize(871, 597));
    EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(Qt::white));
    picture = dialog->findChild<QLabel*>("Image1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), dialog->rect());
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_EQ(picture->pixmap().size(), QSize(120, 80));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    // Escape has hidden the dialog but not destroyed it at this point, so its label can still be
    // read.
    EXPECT_TRUE(picture->pixmap().isNull()) << "closing clears the picture";
  });
  screen.BtImprimir->click();
  EXPECT_TRUE(shown);
  // The png is only probed with HEAD; after its 404 the jpg is fetched directly with GET.
  EXPECT_EQ(requests, (QStringList{"HEAD /fotos/50001.png", "GET /fotos/50001.jpg"}));
  EXPECT_TRUE(QFile::exists(QCoreApplication::applicationDirPath() + "/../Imagens/Temp.jpg"));
  EXPECT_TRUE(session.boxes.empty());
  // Null means that no wait cursor was left behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without a picture, or without the picture server, the window says so in the clerk's words,
// with no box: a real server that has no picture of the product, and a port nobody listens on.
TEST(PictureCommand, TheWindowSaysWhenThereIsNoPictureOrNoServer) {
  TestDatabaseSet set({.demo = true, .products = 20});
  LocalHttpServer web;
  web.server().Get(R"(/fotos/(\d+)\.(png|jpg))", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  web.start();
  const int closedPort = [] {
    LocalHttpServer probe;
    probe.start();
    return probe.port();
  }();  // stopped again once probed
  const QString closed = QStringLiteral("http://127.0.0.1:%1/fotos").arg(closedPort);
  const struct {
    QString address;
    QString why;
  } cases[] = {
      {web.url("/fotos"), QString::fromUtf8("Não há imagem do produto 50001.")},
      {closed, QString::fromUtf8("O servidor de imagens (%1) não pôde ser alcançado. Verifique a rede e tente de novo; "
                                 "se continuar, avise o suporte.").arg(closed)},
  };
  MainScreenSession session(set.branch(BranchId::Dorval), "SYSDBA");
  TFormPrincipal& screen = *session.screen;
  ASSERT_TRUE(screen.Qry_Produtos.Locate("CODIGO", 50001));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address.toStdString());
    executeOn(set, set.support(), "update config_path set urlimagens = '" + c.address + "'");
    QString said;
    bool pictureHidden = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* why = dialog->findChild<QLabel*>("lAviso");
      ASSERT_NE(why, nullptr);
      said = why->isVisible() ? why->text() : QString();
      pictureHidden = !dialog->findChild<QLabel*>("Image1")->isVisible();
      dialog->reject();
    });
    screen.BtImprimir->click();
    EXPECT_EQ(said.toStdString(), c.why.toStdString());
    EXPECT_TRUE(pictureHidden);
  }
  EXPECT_TRUE(session.boxes.empty());
}

}  // namespace
}  // namespace mercalis::test
