#include "data/TKestIBDatabase.h"

#include <algorithm>

#include "data/ConnectionTexts.h"
#include "data/TKestIBTransaction.h"
#include "data/firebird/FbApi.h"
#include "data/web/ServerReply.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/settings/ZelSettings.h"

namespace mercalis {

TKestIBDatabase::TKestIBDatabase(const QString& name) : name_(name) {}

TKestIBDatabase::~TKestIBDatabase() {
  try {
    setConnected(false);
  } catch (...) {
    // A destructor cannot report; the attachment is gone either way.
  }
  for (TKestIBTransaction* t : std::vector<TKestIBTransaction*>(transactions_)) t->databaseDestroyed();
}

void TKestIBDatabase::setDatabaseName(const QString& name) {
  if (name == databaseName_) return;
  if (Connected()) throw Error(QStringLiteral("Cannot perform operation -- DB is currently open"));
  databaseName_ = name;
}

QString TKestIBDatabase::paramValue(const QString& key) const { return parameterLineValue(params_, key); }

QString parameterLineValue(const QStringList& lines, const QString& key) {
  for (const QString& line : lines) {
    qsizetype eq = line.indexOf(u'=');
    if (eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return {};
}

void TKestIBDatabase::setConnected(bool connected) {
  if (connected == Connected()) return;
  if (connected)
    DoConnect();
  else
    DoDisconnect();
}

void TKestIBDatabase::LoadRegProps() {
  if (UseRegProps) takeWebSettings(ZelSettings::read());
}

void TKestIBDatabase::takeWebSettings(const ZelSettings& s) {
  props_.Active = s.webServerActive;
  props_.ShowWait = s.webServerShowWait;
  props_.URL = s.urlBase;
  props_.UseProxy = s.proxyEnabled;
  props_.ProxyHost = s.proxyHost;
  props_.ProxyPort = s.proxyPorta;
  props_.ProxyUser = s.proxyUsuario;
  props_.ProxyPass = s.proxySenha;
  props_.Limits = webServerLimits(s);
}

fb::AttachmentHandle& TKestIBDatabase::attachment() {
  if (!attachment_ || attachment_->lost()) throw Error(QStringLiteral("Cannot perform operation -- DB is not open"));
  return *attachment_;
}

std::shared_ptr<fb::AttachmentHandle> TKestIBDatabase::sharedAttachment() {
  attachment();  // raises when not connected directly
  return attachment_;
}

void TKestIBDatabase::registerTransaction(TKestIBTransaction* transaction) {
  if (std::find(transactions_.begin(), transactions_.end(), transaction) == transactions_.end())
    transactions_.push_back(transaction);
}

void TKestIBDatabase::unregisterTransaction(TKestIBTransaction* transaction) {
  transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), transaction), transactions_.end());
}

void TKestIBDatabase::DoConnect() {
  // A lost attachment (abandoned or broken) is let go; the connect makes a new one.
  if (attachment_) DoDisconnect();
  const ZelSettings settings = ZelSettings::read();
  if (UseRegProps) takeWebSettings(settings);
  if (!props_.Active) {
    attachDirectly(settings);
    return;
  }
  const QByteArray page = AlwaysConnected ? LoginToWebServer() : QByteArrayLiteral("true");
  // The web server's refusal to try the login (a database it will not open) is its error page:
  // its message is the reason the module cannot open, so it goes to the caller.
  if (isServerErrorPage(page)) throw Error(ExtractServerError(page));
  const QString reply = QString::fromUtf8(page);
  webConnected_ = reply.toLower() == QLatin1String("true");
  if (reply.toLower() == QLatin1String("false"))
    Dialogs::error(QStringLiteral("Não foi possível conectar. Usuário/Senha inválidos\n") + reply);
}

void TKestIBDatabase::attachDirectly(const ZelSettings& settings) {
  const QString user = paramValue(QStringLiteral("user_name"));
  const QString password = paramValue(QStringLiteral("password"));
  const QString problem = connectionTextProblem(databaseName_, user, password);
  if (!problem.isEmpty()) throw Error(problem);
  try {
    attachment_ = fb::AttachmentHandle::attach(databaseName_, user, password, paramValue(QStringLiteral("sql_role_name")));
  } catch (const Error& e) {
    // A settings file that could not serve is the likely cause of a database not found: it comes
    // first, the engine's words after it.
    const QString diagnosis = settings.fileDiagnosis();
    if (diagnosis.isEmpty()) throw;
    throw Error(diagnosis + QStringLiteral("\n\n") + e.message());
  }
}

void TKestIBDatabase::DoDisconnect() {
  webConnected_ = false;
  if (!attachment_) return;
  // The transactions end with the attachment, so no handle outlives it.
  for (TKestIBTransaction* t : std::vector<TKestIBTransaction*>(transactions_)) t->databaseDisconnecting();
  attachment_.reset();
}

bool TKestIBDatabase::GetConnected() const { return (attachment_ && !attachment_->lost()) || webConnected_; }

}  // namespace mercalis
