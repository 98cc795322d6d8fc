#include "data/TKestIBDatabase.h"

#include <algorithm>

#include "data/TKestIBTransaction.h"
#include "data/firebird/FbApi.h"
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

QString TKestIBDatabase::paramValue(const QString& key) const {
  for (const QString& line : params_) {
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
  if (!UseRegProps) return;
  ZelSettings s = ZelSettings::read();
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
  if (!attachment_) throw Error(QStringLiteral("Cannot perform operation -- DB is not open"));
  return *attachment_;
}

void TKestIBDatabase::registerTransaction(TKestIBTransaction* transaction) {
  if (std::find(transactions_.begin(), transactions_.end(), transaction) == transactions_.end())
    transactions_.push_back(transaction);
}

void TKestIBDatabase::unregisterTransaction(TKestIBTransaction* transaction) {
  transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), transaction), transactions_.end());
}

void TKestIBDatabase::DoConnect() {
  LoadRegProps();
  if (!props_.Active) {
    attachment_ = fb::AttachmentHandle::attach(databaseName_, paramValue(QStringLiteral("user_name")),
                                               paramValue(QStringLiteral("password")));
    return;
  }
  QString reply = AlwaysConnected ? LoginToWebServer() : QStringLiteral("true");
  webConnected_ = reply.toLower() == QLatin1String("true");
  if (reply.toLower() == QLatin1String("false"))
    Dialogs::error(QStringLiteral("Não foi possível conectar. Usuário/Senha inválidos\n") + reply);
}

void TKestIBDatabase::DoDisconnect() {
  webConnected_ = false;
  if (!attachment_) return;
  // The transactions end with the attachment, so no handle outlives it.
  for (TKestIBTransaction* t : std::vector<TKestIBTransaction*>(transactions_)) t->databaseDisconnecting();
  attachment_.reset();
}

bool TKestIBDatabase::GetConnected() const { return attachment_ != nullptr || webConnected_; }

}  // namespace mercalis
