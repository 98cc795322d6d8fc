#pragma once
// One database opened with a user's login, for the screens that read several databases in turn
// (the histories, the differences between branches): its statements run on its own connection.
#include <QString>
#include <QStringList>
#include <functional>

#include "data/TKestIBDatabase.h"
#include "data/TKestIBQuery.h"
#include "data/TKestIBTransaction.h"

namespace mercalis {

class DatabaseReader {
 public:
  // Connects; raises the engine's error (or the web server's) when it cannot.
  DatabaseReader(const QString& connection, const QStringList& loginParams);

  // A read in a transaction of its own: the text, its parameters set by `bind`, every row
  // fetched into query().
  TKestIBQuery& read(const QString& sql, const std::function<void(TKestIBQuery&)>& bind = {});
  using Bind = std::function<void(TKestIBQuery&)>;
  // A change committed at once, its parameters set by `bind`.
  void change(const QString& sql, const Bind& bind = {});
  // Several changes committed together: `statements` runs each through the function it is given;
  // a failure leaves none of them.
  using Run = std::function<void(const QString& sql, const Bind& bind)>;
  void changeTogether(const std::function<void(const Run&)>& statements);

  TKestIBQuery& query() { return query_; }

 private:
  TKestIBDatabase database_{QStringLiteral("ibLeitura")};
  TKestIBTransaction transaction_{&database_};
  TKestIBQuery query_{QStringLiteral("qryLeitura")};
};

}  // namespace mercalis
