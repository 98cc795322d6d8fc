#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/TKestMultiTierProps.h"

namespace mercalis {

namespace fb {
class AttachmentHandle;
}
class TKestIBTransaction;
struct ZelSettings;

// The value of a "name=value" line of a connection's parameters, the name's case ignored.
QString parameterLineValue(const QStringList& lines, const QString& key);

// A database connection that works directly on Firebird or, when the settings say so,
// through the ZEL web server (then no database connection is opened at all).
class TKestIBDatabase {
 public:
  explicit TKestIBDatabase(const QString& name = QStringLiteral("IBDatabase"));
  virtual ~TKestIBDatabase();  // disconnects
  TKestIBDatabase(const TKestIBDatabase&) = delete;
  TKestIBDatabase& operator=(const TKestIBDatabase&) = delete;

  const QString& objectName() const { return name_; }

  const QString& DatabaseName() const { return databaseName_; }
  void setDatabaseName(const QString& name);  // raises while connected
  QStringList& Params() { return params_; }   // "user_name=...", "password=...", "sql_role_name=..."
  const QStringList& Params() const { return params_; }
  QString paramValue(const QString& key) const;  // value of a name=value line, case ignored

  bool LoginPrompt = false;
  int SQLDialect = 3;
  int IdleTimer = 0;
  bool UseRegProps = true;
  bool AlwaysConnected = false;

  TKestMultiTierProps& KestMultiTierProps() { return props_; }
  const TKestMultiTierProps& KestMultiTierProps() const { return props_; }
  bool webMode() const { return props_.Active; }

  bool Connected() const { return GetConnected(); }
  void setConnected(bool connected);
  void Open() { setConnected(true); }
  void Close() { setConnected(false); }

  void LoadRegProps();

  // Data layer only: the direct-mode attachment; raises when not connected directly.
  fb::AttachmentHandle& attachment();
  std::shared_ptr<fb::AttachmentHandle> sharedAttachment();  // kept by rows that read from it later
  void registerTransaction(TKestIBTransaction* transaction);
  void unregisterTransaction(TKestIBTransaction* transaction);

 protected:
  virtual void DoConnect();
  virtual void DoDisconnect();
  virtual bool GetConnected() const;

 private:
  // The web server's reply to the login request (web-server transport).
  QByteArray LoginToWebServer();
  void takeWebSettings(const ZelSettings& settings);
  // Direct mode: the texts checked, then the engine's attachment; a failure also names what is
  // wrong with the settings file, if anything is.
  void attachDirectly(const ZelSettings& settings);

  QString name_;
  QString databaseName_;
  QStringList params_;
  TKestMultiTierProps props_;
  bool webConnected_ = false;
  std::shared_ptr<fb::AttachmentHandle> attachment_;
  std::vector<TKestIBTransaction*> transactions_;  // ended before the attachment goes
};

}  // namespace mercalis
