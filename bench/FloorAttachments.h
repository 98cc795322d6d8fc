#pragma once
// The floors' attachments through a server, kept from one change to the next as the module keeps
// its own (embedded, neither keeps them: each change attaches).
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "data/firebird/FbApi.h"

namespace mercalis::bench {

struct FloorAttachments {
  QString password;
  std::map<QString, std::unique_ptr<fb::AttachmentHandle>> kept;

  // Before the threads start: the map is not changed while they run.
  void expect(const QStringList& databases) {
    for (const QString& database : databases) kept[database];
  }
  // What a thread writes the database on: its kept attachment through a server, made at first
  // use; embedded, `own`, attached now.
  fb::AttachmentHandle& take(const QString& database, std::unique_ptr<fb::AttachmentHandle>& own) {
    std::unique_ptr<fb::AttachmentHandle>& held = fb::throughServer(database) ? kept.at(database) : own;
    if (!held) held = fb::AttachmentHandle::attach(database, QStringLiteral("SYSDBA"), password);
    return *held;
  }
};

}  // namespace mercalis::bench
