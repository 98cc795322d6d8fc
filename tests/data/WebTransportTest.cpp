// The web-server transport against real HTTP servers on 127.0.0.1 standing in for a web server,
// among them ones that answer what a web server must never answer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <mutex>

#include "TestDatabases.h"
#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"
#include "data/web/ServerReply.h"
#include "data/web/WebRequest.h"
#include "fixtures/LocalHttpServer.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"

namespace mercalis {
namespace {

// The message is cut out by the length of these markers as well as by their text, so changing one
// character here shifts the result.
const std::string kMarkerStart = "<p align=center><strong><font face=Arial color=#990000 size=6>";
const std::string kMarkerEnd = "</font></strong></p>";

// The message goes in unescaped, so a test can pass markup and see it arrive exactly as sent.
std::string errorPage(const std::string& message) {
  return "<HTML><HEAD><TITLE>ZEL.Net</TITLE></HEAD><BODY>\r\n" + kMarkerStart + message + kMarkerEnd +
         "\r\n</BODY></HTML>";
}

std::string packetOfOneRow() {
  DataSet ds;
  ds.addField("CODIGO", FieldType::Integer);
  ds.addField("NOME", FieldType::String, 40);
  ds.CreateDataSet();
  ds.setReadOnly(false);
  ds.Append();
  ds.FieldByName("CODIGO").setAsInteger(50001);
  ds.FieldByName("NOME").setAsString("PNEU ÁGUIA");
  ds.Post();
  return ds.saveToXml().toStdString();
}

struct Received {
  std::string path, body, version, contentType, proxyAuthorization;
};

// A stand-in web server: each request is recorded, then answered by the route's handler.
class WebTransport : public ::testing::Test {
 protected:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  void SetUp() override {
    // The routes look up onLogin and onSql when a request comes in, so a test can replace either
    // one between requests without registering again.
    for (const char* path : {"/izelwebserver.dll/login", "/izelwebserver.dll/sql"}) {
      web.server().Post(path, [this](const httplib::Request& q, httplib::Response& r) {
        {
          // Handlers run on the server's thread while the test reads the list. The lock ends
          // before the answer is made, so a slow handler does not block last().
          std::lock_guard lock(mutex);
          received.push_back({q.path, q.body, q.version, q.get_header_value("Content-Type"), {}});
        }
        (q.path.ends_with("/login") ? onLogin : onSql)(q, r);
      });
    }
    // The target of the redirect case: reaching it at all is what the test wants to rule out.
    web.server().Get("/elsewhere", [this](const httplib::Request&, httplib::Response& r) {
      redirectFollowed = true;
      r.set_content("followed", "text/plain");
    });
    // Starts before the ini is written, since web.url() needs the port that the server got.
    web.start();
    ini = test::testFolder() + "/web-transport.ini";
    writeIni("");
    db.setDatabaseName("servidor:/zel/dorval.fdb");
    // The password holds an ampersand, an at sign and a blank, so each request also exercises the
    // form encoding.
    db.Params() << "user_name=VENDAS" << "password=s&nh@ 1";
    db.AlwaysConnected = true;
    query.Database = &db;
    query.Transaction = &transaction;
  }
  void TearDown() override {
    db.Close();
    qunsetenv("ZEL_INI");
  }

  // Replaces the whole file. The extra text follows URLBase directly, so its keys belong to
  // [General] unless it opens a section of its own. Settings are read on connecting, so tests call
  // connect() afterwards.
  void writeIni(const QString& extra) {
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("[General]\nWebServerActive=1\nURLBase=" + web.url() + "\n" + extra).toUtf8());
    file.close();
    qputenv("ZEL_INI", QFile::encodeName(ini));
  }
  // Installs a login that accepts and opens afresh. It leaves onSql alone, which has no default: a
  // test must set it before its first statement.
  void connect() {
    onLogin = [](const httplib::Request&, httplib::Response& r) { r.set_content("true", "text/html"); };
    db.Close();
    db.Open();
    ASSERT_TRUE(db.Connected());
  }
  // Returns a copy made under the lock, or blank fields when nothing has arrived yet.
  Received last() {
    std::lock_guard lock(mutex);
    return received.empty() ? Received{} : received.back();
  }
  // Runs the statement as a screen does; boxes holds the message boxes it showed.
  void run(const QString& sql, bool open) {
    // Emptied first, so a test sees the boxes of this statement and none from before.
    boxes.clear();
    query.SQL().setText(sql);
    if (open)
      query.Open();
    else
      query.ExecSQL();
  }

  test::LocalHttpServer web;
  Handler onLogin, onSql;
  std::mutex mutex;
  std::vector<Received> received;
  // Written on the server's thread and read by the test without the mutex, hence atomic.
  std::atomic<bool> redirectFollowed = false;
  std::vector<QString> boxes;
  // Stands in for the user at message boxes. Any box that is not an error box fails the test at
  // once.
  ScopedResponder responder{[this](const Dialogs::Request& r) {
    EXPECT_EQ(r.kind, Dialogs::Kind::Error);
    boxes.push_back(r.text);
    return Dialogs::Answer{};
  }};
  QString ini;
  TKestIBDatabase db{"AIBZEL"};
  TKestIBTransaction transaction{&db};
  TKestIBQuery query{"Qry_Produtos"};
};

TEST(WebRequestEncoding, LettersAndDigitsStayBlanksArePlusAndEveryOtherByteIsEscaped) {
  EXPECT_EQ(formEncodeValue("select * from t where n = 'a&b'"),
            "select+%2A+from+t+where+n+%3D+%27a%26b%27");
  // Stricter than usual URL encoding: hyphen, underscore, point and tilde are escaped too, and
  // only letters and digits stay.
  EXPECT_EQ(formEncodeValue("Az09-_.~\r\n"), "Az09%2D%5F%2E%7E%0D%0A");
  // Escaped byte by byte from UTF-8, so ç gives C3 A7 and takes six characters.
  EXPECT_EQ(formEncodeValue("ção"), "%C3%A7%C3%A3o");
  // Each pair ends with an ampersand, the last one too, and an empty value keeps its name and
  // equals sign.
  EXPECT_EQ(formBody({{"z", "false"}, {"p", ""}, {"q", "a b"}}), "z=false&p=&q=a+b&");
}

TEST(ServerReplies, ExtractServerErrorCutsBetweenTheMarkersAsItsFourStepsSay) {
  // The case table counts on these lengths, 62 above all; if a marker changes, this fails before
  // the cases do.
  ASSERT_EQ(kMarkerStart.size(), 62u);
  ASSERT_EQ(kMarkerEnd.size(), 20u);
  const QString start = QString::fromStdString(kMarkerStart), end = QString::fromStdString(kMarkerEnd);
  struct Case {
    const char* what;
    QString reply, expected;
  };
  // In the row with only the end marker, trimming removes the blank and the tab, 61 x fill
  // positions 1 to 61, and the cut starts at 62 with the A. It stops one character short of the
  // marker, so ABCDEFGH gives ABCDEFG.
  const Case cases[] = {
      {"a normal page", QString::fromStdString(errorPage("Tabela inexistente")), "Tabela inexistente"},
      {"no markers", "<HTML><TITLE>ZEL.Net</TITLE>Erro</HTML>", ""},
      {"empty message", start + end, ""},
      {"only the end marker: cut from position 62 of the trimmed reply",
       " \t" + QString(61, 'x') + "ABCDEFGH" + end, "ABCDEFG"},
      {"only the start marker", "x" + start + "message without an end", ""},
      {"end marker before the start marker", end + start + "x", ""},
      {"a second pair: the first end marker", start + "one" + end + start + "two" + end, "one"},
      {"an empty reply", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ExtractServerError(c.reply), c.expected);
    // There is one form for text and one for raw bytes; they must agree on all cases.
    EXPECT_EQ(ExtractServerError(c.reply.toUtf8()), c.expected) << "cut from the bytes";
  }
  // Positions count characters, also when the reply's bytes are not one per character.
  EXPECT_EQ(ExtractServerError((QString(61, QChar(0xE9)) + "ABCDEFGH" + end).toUtf8()), "ABCDEFG");
  // A message beyond 64 KiB is shortened to a whole character and says how long it was.
  const QString longMessage = QString(70000, QChar(0xE7));
  const QString shortened = ExtractServerError(QString::fromStdString(errorPage(longMessage.toStdString())).toUtf8());
  // ç takes two bytes: 64 KiB hold 32768 of them, and the note gives the full length of 70000
  // times two bytes.
  EXPECT_EQ(shortened, QString(32768, QChar(0xE7)) + "\n[mensagem cortada: tinha 140000 bytes]");
  // The error title is matched with its case, as the lower-case tag below shows.
  EXPECT_TRUE(isServerErrorPage("..<TITLE>ZEL.Net</TITLE>.."));
  EXPECT_FALSE(isServerErrorPage("..<title>ZEL.Net</title>.."));
  // Leading blanks and tabs are skipped and case is ignored, but a blank must follow the word, so
  // a lone "select" does not count.
  EXPECT_TRUE(isSelectStatement("   Select * from t"));
  EXPECT_TRUE(isSelectStatement("\tSELECT 1 "));
  EXPECT_FALSE(isSelectStatement("selectx from t"));
  EXPECT_FALSE(isSelectStatement("select"));
  EXPECT_FALSE(isSelectStatement("update t set a = 1"));
}

TEST_F(WebTransport, TheRequestsCarryTheirFieldsInOrderEncodedAsHttp10FormPosts) {
  connect();
  Received login = last();
  EXPECT_EQ(login.path, "/izelwebserver.dll/login");
  EXPECT_EQ(login.body, "db=servidor%3A%2Fzel%2Fdorval%2Efdb&u=VENDAS&p=s%26nh%40+1&");
  EXPECT_EQ(login.version, "HTTP/1.0");
  EXPECT_EQ(login.contentType, "application/x-www-form-urlencoded");

  onSql = [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>feito</html>", "text/html"); };
  query.SQL().setText("update produtos\r\nset nome = :xNome where codigo=:xCodigo");
  query.ParamByName("xNome").setAsString("O'NEIL & FILHOS");
  query.ParamByName("xCodigo").setAsInteger(1234567);
  query.ExecSQL();
  Received sql = last();
  EXPECT_EQ(sql.path, "/izelwebserver.dll/sql");
  // The line break arrives as a single blank, another blank follows the last line, and the equals
  // sign before the parameter is widened. The quote is doubled before encoding, which gives
  // %27%27.
  EXPECT_EQ(sql.body,
            "z=false&db=servidor%3A%2Fzel%2Fdorval%2Efdb&u=VENDAS&p=s%26nh%40+1&"
            "q=update+produtos+set+nome+%3D+%27O%27%27NEIL+%26+FILHOS%27+where+codigo%3D+1234567+&");
  EXPECT_EQ(sql.version, "HTTP/1.0");
  EXPECT_EQ(sql.contentType, "application/x-www-form-urlencoded");

  db.Close();
  db.Params().clear();
  db.Params() << "user_name=VENDAS" << "password=";
  connect();
  // An empty password is still sent as a field, so the number and order of the fields stay the
  // same.
  EXPECT_EQ(last().body, "db=servidor%3A%2Fzel%2Fdorval%2Efdb&u=VENDAS&p=&");
}

TEST_F(WebTransport, LoginRepliesConnectRefuseWithTheMessageOrLeaveDisconnectedSilently) {
  struct Case {
    std::string reply;
    bool connected;
    QString box;
  };
  // The reply is compared as a whole, without case: "True" connects, but "true" with a line break
  // does not. False in any case gives the box; other replies leave the database closed without a
  // word.
  const Case cases[] = {
      {"True", true, {}},
      {"FALSE", false, "Não foi possível conectar. Usuário/Senha inválidos\nFALSE"},
      {"false", false, "Não foi possível conectar. Usuário/Senha inválidos\nfalse"},
      {"ok", false, {}},
      {"true\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    onLogin = [&](const httplib::Request&, httplib::Response& r) { r.set_content(c.reply, "text/html"); };
    boxes.clear();
    // Every case starts closed, so Connected() afterwards tells of this reply alone.
    db.Close();
    EXPECT_NO_THROW(db.Open());
    EXPECT_EQ(db.Connected(), c.connected);
    EXPECT_EQ(boxes, c.box.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.box});
  }
  // An error status raises the client's error from the connect, without the password.
  onLogin = [](const httplib::Request&, httplib::Response& r) { r.status = 500; };
  db.Close();
  try {
    db.Open();
    FAIL();
  } catch (const Error& e) {
    // Compared in full: the text holds the status and the address and nothing of the form that was
    // posted.
    EXPECT_EQ(e.message(), "HTTP 500 for " + web.url("/izelwebserver.dll/login"));
  }
  EXPECT_FALSE(db.Connected());
}

TEST_F(WebTransport, RepliesAreReadByTheTableErrorPagesLoadNothingAndOtherRepliesAreIgnored) {
  connect();
  struct Case {
    const char* what;
    std::string reply;
    QString sql;
    bool open;
    std::vector<QString> boxes;
    bool loaded;
    QString raised = {};  // when it raises
  };
  const QString select = "select codigo, nome from produtos where codigo = :c";
  const Case cases[] = {
      {"a packet for a select", packetOfOneRow(), select, true, {}, true},
      {"leading blanks and a line break before Select", packetOfOneRow(), "  \r\nSelect codigo from produtos", true,
       {}, true},
      // A refused select raises the server's message for its caller's one box, as the engine's
      // refusal does, and shows none of its own.
      {"an error page", errorPage("Tabela inexistente"), select, true, {}, false, "Tabela inexistente"},
      {"the error title without the markers", "<HTML><TITLE>ZEL.Net</TITLE>falhou</HTML>", select, true, {},
       false, "O servidor web recusou a consulta."},
      {"an update answered by an ordinary page", "<html>ok</html>", "update produtos set nome = 'x'", false, {},
       false},
      // A refused change raises the server's message for its caller to report, once, and shows no box.
      {"an update answered by an error page", errorPage("violation of PRIMARY KEY"), "update produtos set a = 1",
       false, {}, false, "violation of PRIMARY KEY"},
      {"a delete answered by an error page with markup", errorPage("<b>negado</b> <img src=file:///etc/passwd>"),
       "delete from produtos", false, {}, false, "<b>negado</b> <img src=file:///etc/passwd>"},
      {"an insert answered by the error title alone", "<HTML><TITLE>ZEL.Net</TITLE>falhou</HTML>",
       "insert into produtos (codigo) values (1)", false, {}, false, "O servidor web recusou o comando."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    onSql = [&](const httplib::Request&, httplib::Response& r) { r.set_content(c.reply, "text/html"); };
    bool raised = false;
    try {
      run(c.sql, c.open);
      EXPECT_TRUE(c.loaded || !c.open);
    } catch (const Error& e) {
      raised = true;
      EXPECT_FALSE(c.loaded);
      EXPECT_EQ(e.message(), c.raised);
    }
    EXPECT_EQ(raised, !c.loaded && (c.open || std::string_view(c.reply).find("ZEL.Net") != std::string_view::npos));
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(query.Active(), c.loaded);
    if (c.loaded) {
      EXPECT_EQ(query.RecordCount(), 1);
      EXPECT_EQ(query.FieldByName("NOME").AsString(), "PNEU ÁGUIA");
    }
  }
}

TEST_F(WebTransport, WhatAWebServerMustNeverAnswerIsRefusedWithAClearMessage) {
  connect();
  const QString select = "select codigo from produtos";
  // Pages that are no packet: the loading error raised, for the caller's one box.
  const std::pair<std::string, QString> unreadable[] = {
      {"<html><body>Internal error</body></html>", "Invalid data packet"},
      {"<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>", "Invalid data packet"},
      {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
       "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"9\"/>"
       "</FIELDS></METADATA><ROWDATA><ROW A=\"&b;\"/></ROWDATA></DATAPACKET>",
       "Invalid data packet"},
      {std::string(200000, '<'), "Invalid data packet"},
  };
  for (const auto& [reply, message] : unreadable) {
    SCOPED_TRACE(reply.substr(0, 60));
    onSql = [&](const httplib::Request&, httplib::Response& r) { r.set_content(reply, "text/html"); };
    QString raised;
    try {
      run(select, true);
    } catch (const Error& e) {
      raised = e.message();
    }
    EXPECT_TRUE(raised.startsWith(message)) << raised.toStdString();
    EXPECT_FALSE(raised.endsWith("\n")) << raised.toStdString();
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(query.Active());
  }

  // Failures of the request itself raise the HTTP client's error to the caller.
  writeIni("[Mercalis]\nWebServerTimeout=1\n");
  connect();
  onSql = [](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("text/html", [](size_t offset, httplib::DataSink& sink) {
      if (offset > 40) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      sink.write("<", 1);
      return true;
    });
  };
  EXPECT_THROW(run(select, true), Error) << "a trickle slower than the timeout";
  onSql = [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/elsewhere"); };
  EXPECT_THROW(run(select, true), Error) << "a redirect";
  EXPECT_FALSE(redirectFollowed);
  onSql = [](const httplib::Request&, httplib::Response& r) {
    r.status = 500;
    r.set_content(errorPage("x"), "text/html");
  };
  EXPECT_THROW(run(select, true), Error) << "an error status";

  writeIni("");
  connect();
  onSql = [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(300LL * 1024 * 1024, "text/html", [](size_t offset, size_t length, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, 'x');
      return sink.write(block.data(), std::min(length, block.size()));
    });
  };
  try {
    run(select, true);
    FAIL() << "a 300 MB reply";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains("larger than 268435456 bytes")) << e.message().toStdString();
  }

  web.stop();
  try {
    run(select, true);
    FAIL() << "a closed port";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QString::number(web.port()))) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("s&nh@"));
  }
}

// The process's peak resident size since the last reset, in bytes (Linux).
int64_t peakResidentBytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  // VmHWM is the kernel's high-water mark and is given in kB, hence the factor 1024. The result is
  // -1 when the file or the entry is absent.
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
  return -1;
}

bool resetPeakResident() {
  // Writing 5 to clear_refs sets the high-water mark back to the current size. False means the
  // system does not allow it, and the caller then skips.
  QFile refs("/proc/self/clear_refs");
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

TEST_F(WebTransport, ALargeFailingReplyCostsLittleMoreThanItself) {
  constexpr int64_t kReplyBytes = 96LL * 1024 * 1024;
  writeIni("[Mercalis]\nWebServerMaxBytes=134217728\n");
  connect();
  // The stand-in writes its page in blocks, so the only large copy in this process is the module's.
  const std::string head = "<HTML><HEAD><TITLE>ZEL.Net</TITLE></HEAD><BODY>" + kMarkerStart;
  const std::string tail = kMarkerEnd + "</BODY></HTML>";
  onSql = [&](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(size_t(kReplyBytes), "text/html", [&](size_t offset, size_t length, httplib::DataSink& sink) {
      static const std::string block(64 * 1024, 'x');
      if (offset == 0) return sink.write(head.data(), head.size());
      const size_t left = size_t(kReplyBytes) - offset;
      if (left <= tail.size()) return sink.write(tail.data() + (tail.size() - left), left);
      return sink.write(block.data(), std::min({length, block.size(), left - tail.size()}));
    });
  };
  for (const QString& sql : {QStringLiteral("select codigo from produtos"), QStringLiteral("delete from produtos")}) {
    SCOPED_TRACE(sql.toStdString());
    if (!resetPeakResident()) GTEST_SKIP() << "the peak resident size cannot be reset here";
    const int64_t before = peakResidentBytes();
    QString message;
    try {
      run(sql, sql.startsWith("select"));
    } catch (const Error& e) {
      message = e.message();
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(message.endsWith(QStringLiteral("[mensagem cortada: tinha %1 bytes]")
                                     .arg(kReplyBytes - int64_t(head.size() + tail.size()))))
        << message.right(60).toStdString();
    const double ratio = double(peakResidentBytes() - before) / double(kReplyBytes);
    EXPECT_LT(ratio, 1.5) << "peak growth of " << ratio << " times the reply";
  }
}

TEST_F(WebTransport, TheWaitWindowStandsDuringTheRequestOnlyAndOnlyWhenAskedFor) {
  struct Seen {
    bool shown = false;
    QRect geometry;
    QString caption, text;
    bool onTop = false;
  };
  Seen seen;
  // The test's thread waits inside the request while the server's thread looks at the windows.
  onSql = [&](const httplib::Request&, httplib::Response& r) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "WebServerWaitWindow" && w->isVisible()) {
        seen.shown = true;
        seen.geometry = w->geometry();
        seen.caption = w->windowTitle();
        seen.onTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                     w->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (auto* panel = w->findChild<QWidget*>("Panel")) seen.text = panel->property("text").toString();
      }
    r.set_content("<html>ok</html>", "text/html");
  };
  // Counts hidden windows too, so zero means that the window was destroyed and not merely hidden.
  auto waitWindows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->objectName() == "WebServerWaitWindow";
    return n;
  };
  connect();
  run("update produtos set a = 1", false);
  EXPECT_FALSE(seen.shown);

  writeIni("WebServerShowWait=1\n");
  connect();
  run("update produtos set a = 1", false);
  EXPECT_TRUE(seen.shown);
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge: on a
  // screen 768 high the window starts at 768 - 100 = 668.
  EXPECT_EQ(seen.geometry, QRect(screen.left() + 10, screen.bottom() + 1 - 100, 300, 40));
  EXPECT_EQ(seen.caption, "Aguarde...");
  EXPECT_EQ(seen.text, "Conectando ao WebServer");
  EXPECT_TRUE(seen.onTop);
  EXPECT_EQ(waitWindows(), 0);

  // Now the request fails by an error instead of a reply, and the window must go on that path as
  // well.
  web.stop();
  EXPECT_THROW(run("update produtos set a = 1", false), Error);
  EXPECT_EQ(waitWindows(), 0) << "gone also when the server cannot be reached";
}

// A forwarding proxy of our own on loopback that asks for basic authentication and records
// what passed through it.
class RecordingProxy {
 public:
  // The pattern matches anything, because a client sends a proxy the absolute address and not just
  // a path. An empty expectation turns the authentication off.
  explicit RecordingProxy(std::string expectedAuthorization) : expected_(std::move(expectedAuthorization)) {
    proxy_.server().Post(R"(.*)", [this](const httplib::Request& q, httplib::Response& r) {
      const std::string authorization = q.get_header_value("Proxy-Authorization");
      {
        std::lock_guard lock(mutex_);
        // Recorded before the check, so refused requests are counted too.
        seen_.push_back({q.target, authorization});
      }
      if (!expected_.empty() && authorization != expected_) {
        r.status = 407;
        r.set_header("Proxy-Authenticate", "Basic realm=\"zel\"");
        return;
      }
      // Forward to the origin named in the absolute address of the request.
      httplib::Client origin(q.target.substr(0, q.target.find('/', 7)));
      auto reply = origin.Post(q.target.substr(q.target.find('/', 7)), q.body, q.get_header_value("Content-Type"));
      // No reply from the origin is passed on as 502, so the client sees an error status and not a
      // broken connection.
      if (!reply) {
        r.status = 502;
        return;
      }
      r.status = reply->status;
      r.set_content(reply->body, reply->get_header_value("Content-Type"));
    });
    proxy_.start();
  }
  int port() const { return proxy_.port(); }
  // Returns a copy made under the lock, since the proxy's thread may still add to the list.
  std::vector<std::pair<std::string, std::string>> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  std::string expected_;
  test::LocalHttpServer proxy_;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> seen_;  // target, Proxy-Authorization
};

TEST_F(WebTransport, StatementsGoThroughTheProxyWithBasicAuthenticationAndTheLoginDoesNot) {
  RecordingProxy proxy("Basic " + QByteArray("zel:pr0xy").toBase64().toStdString());
  onSql = [](const httplib::Request&, httplib::Response& r) { r.set_content(packetOfOneRow(), "text/xml"); };
  writeIni(QStringLiteral("ProxyEnabled=1\nProxyHost=127.0.0.1\nProxyPorta=%1\nProxyUsuario=zel\nProxySenha=pr0xy\n")
               .arg(proxy.port()));
  connect();
  EXPECT_TRUE(proxy.seen().empty()) << "the login has a client of its own, without proxy";
  run("select codigo from produtos", true);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(query.RecordCount(), 1);
  ASSERT_EQ(proxy.seen().size(), 1u);
  // The target is the full address of the web server, which shows that the request was sent in
  // proxy form and not straight to the origin.
  EXPECT_EQ(proxy.seen()[0].first, web.url("/izelwebserver.dll/sql").toStdString());
  EXPECT_EQ(proxy.seen()[0].second, "Basic " + QByteArray("zel:pr0xy").toBase64().toStdString());

  // A wrong proxy password: the proxy's refusal is an error status, and the text holds no password.
  writeIni(QStringLiteral("ProxyEnabled=1\nProxyHost=127.0.0.1\nProxyPorta=%1\nProxyUsuario=zel\nProxySenha=errada\n")
               .arg(proxy.port()));
  connect();
  try {
    run("select codigo from produtos", true);
    FAIL();
  } catch (const Error& e) {
    // The proxy's status has to be visible to the user, while the rejected password must not be.
    EXPECT_TRUE(e.message().contains("407")) << e.message().toStdString();
    EXPECT_FALSE(e.message().contains("errada"));
  }

  // Without a proxy user no authentication is offered; with the proxy off the proxy sees nothing.
  RecordingProxy open("");
  writeIni(QStringLiteral("ProxyEnabled=1\nProxyHost=127.0.0.1\nProxyPorta=%1\n").arg(open.port()));
  connect();
  run("select codigo from produtos", true);
  ASSERT_EQ(open.seen().size(), 1u);
  // The header is recorded as empty when it was not sent, so this also shows that no credentials
  // are made up.
  EXPECT_EQ(open.seen()[0].second, "");
  writeIni(QStringLiteral("ProxyEnabled=0\nProxyHost=127.0.0.1\nProxyPorta=%1\n").arg(open.port()));
  connect();
  run("select codigo from produtos", true);
  // Still the one request from before: with the switch off, the host and port in the ini are
  // ignored and the statement goes direct.
  EXPECT_EQ(open.seen().size(), 1u);
}

}  // namespace
}  // namespace mercalis
