#include "data/TKestIBQuery.h"

#include <QRegularExpression>
#include <optional>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBTransaction.h"
#include "data/firebird/CursorFeed.h"
#include "data/firebird/FbApi.h"
#include "data/firebird/TransactionBlobs.h"
#include "platform/Error.h"

namespace mercalis {

// ---------------------------------------------------------------- TSQLLines

namespace {

QStringList splitLines(const QString& text) {
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  QStringList lines = text.split(lineBreak);
  // "a\nb\n" splits into "a", "b" and "", and the empty tail is dropped, so joinLines gives the
  // same text back. Empty text yields no lines.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the break after the last line
  return lines;
}

QString joinLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + u'\n';
  return text;
}

}  // namespace

void TSQLLines::Clear() {
  lines_.clear();
  changed_();
}

void TSQLLines::Add(const QString& line) {
  lines_ << line;
  changed_();
}

void TSQLLines::setText(const QString& text) {
  lines_ = splitLines(text);
  changed_();
}

void TSQLLines::assign(const QStringList& lines) {
  // Equal text returns before changed_, so the parameters are not rebuilt.
  if (joinLines(lines) == Text()) return;
  lines_ = lines;
  changed_();
}

QString TSQLLines::Text() const { return joinLines(lines_); }

// ---------------------------------------------------------------- TKestIBQuery

TKestIBQuery::TKestIBQuery(const QString& name)
    : TZELAppDataSet(name), sql_([this] { Params().rebuildFrom(sql_.Text()); }) {
  setReadOnly(true);  // changes go through statements
}

TKestIBQuery::~TKestIBQuery() = default;

QString TKestIBQuery::prefixed(const QString& message) const {
  return objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message;
}

TParam& TKestIBQuery::ParamByName(const QString& name) {
  if (TParam* p = Params().FindParam(name)) return *p;
  throw Error(prefixed(QStringLiteral("Parameter '%1' not found").arg(name)));
}

TKestIBDatabase& TKestIBQuery::requireDatabase() const {
  if (!Database) throw Error(prefixed(QStringLiteral("Database not assigned")));
  return *Database;
}

TKestIBTransaction& TKestIBQuery::requireTransaction() const {
  if (!Transaction) throw Error(prefixed(QStringLiteral("Transaction not assigned")));
  return *Transaction;
}

bool TKestIBQuery::useWebServer() const { return requireDatabase().webMode(); }

void TKestIBQuery::prepareDirect() {
  TKestIBDatabase& database = requireDatabase();
  TKestIBTransaction& transaction = requireTransaction();
  // The connection comes first because a transaction starts on its attachment.
  if (!database.Connected()) database.Open();
  if (!transaction.Active()) transaction.StartTransaction();
}

QVariantList TKestIBQuery::parameterValues() const {
  QVariantList values;
  values.reserve(Params().Count());
  // A null parameter still takes its place as an empty QVariant, so the values after it keep their
  // positions.
  for (const TParam& p : Params().items()) values << (p.IsNull() ? QVariant() : p.Value());
  return values;
}

void TKestIBQuery::copyWebServerSettings() {
  const TKestIBDatabase& database = requireDatabase();
  const TKestMultiTierProps& props = database.KestMultiTierProps();
  URL = props.URL;
  WebServer = props.WebServer;
  AltWebServer = props.AltWebServer;
  ProxyHost = props.ProxyHost;
  ProxyPass = props.ProxyPass;
  ProxyPort = props.ProxyPort;
  ProxyUser = props.ProxyUser;
  UseProxy = props.UseProxy;
  Compressed = props.Compressed;
  Limits = props.Limits;
  DataBaseName = database.DatabaseName();
  User = database.paramValue(QStringLiteral("user_name"));
  Password = database.paramValue(QStringLiteral("password"));
}

void TKestIBQuery::Open() {
  if (!useWebServer()) {
    prepareDirect();
    if (!useWebServer()) {  // connecting re-reads the settings
      bool keepFields = fieldCount() > 0 && !ownFields_;
      // Set before fetching: a fetch that fails after defining the result's fields must not
      // leave them standing as the screen's own for the next Open.
      ownFields_ = !keepFields;
      {
        const QString sql = toPositionalSql(SQL().Text()).text;
        const QVariantList values = parameterValues();
        // Over a network link the texts come inline by one statement; embedded, by their ids.
        std::optional<fb::TransactionBlobs::Query> inlineTexts;
        if (fb::throughServer(Database->DatabaseName())) inlineTexts = fb::TransactionBlobs::Query{sql, values};
        auto statement = std::make_unique<fb::StatementHandle>(Database->attachment(), Transaction->handle(), sql);
        auto texts = std::make_unique<fb::TransactionBlobs>(Database->sharedAttachment(), Transaction->sharedHandle(),
                                                            std::move(inlineTexts));
        if (RowsAtOpen <= 0) {
          statement->fetchAll(values, *this, keepFields, std::move(texts));
        } else {
          statement->openInto(values, *this, keepFields, std::move(texts));
          try {
            if (statement->fetchInto(RowsAtOpen))
              setRowFeed(std::make_unique<fb::CursorFeed>(std::move(statement), Transaction->sharedHandle(),
                                                          Database->sharedAttachment()));
            endLoad();
          } catch (...) {
            Close();
            throw;
          }
        }
      }
      // Rows still to come, and text BLOBs left to read, keep the transaction open for them.
      if (loadingRows())
        Transaction->handOver();
      else if (unreadCount() > 0)
        Transaction->commitAndHandOver();
      else
        Transaction->Commit();
      return;
    }
  }
  Close();
  copyWebServerSettings();
  loadIntoDefinedFields_ = fieldCount() > 0 && !ownFields_;
  ownFields_ = !loadIntoDefinedFields_;
  ExecuteOnWebServer(SQL().Text(), Database->KestMultiTierProps().ShowWait);
  if (!Active()) throw Error(QStringLiteral("Missing data provider or data packet"));
}

void TKestIBQuery::ExecSQL() {
  if (!useWebServer()) {
    prepareDirect();
    if (!useWebServer()) {
      fb::StatementHandle statement(Database->attachment(), Transaction->handle(),
                                    toPositionalSql(SQL().Text()).text);
      statement.executeOnly(parameterValues());  // nothing reads the row count: no round trip for it
      return;
    }
  }
  copyWebServerSettings();
  ExecuteOnWebServer(SQL().Text(), Database->KestMultiTierProps().ShowWait);
}

}  // namespace mercalis
