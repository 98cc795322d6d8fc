#pragma once
// A change to several databases as the clerk asked for it: the operation, its codes, its typed
// values (the new ones and, for updates, those the fields held when the clerk started) and the
// target branches by their catalogue names. The pending record keeps this and nothing else: the
// statements are built again from it by the operation's own plan builder, so a record that
// another account wrote can ask for no statement the module would not build.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace mercalis {

enum class ChangeKind {
  QuickEdit,
  NewProduct,
  RegistrationEdit,
  ProductCopy,
  PromotionalCopies,
  Propagation,
  BranchSave,  // a save of one database (observations, the editor's other pages), kept as history
};

QString kindCode(ChangeKind kind);  // as stored: "ALTERACAO_RAPIDA"
std::optional<ChangeKind> kindFromCode(const QString& code);
QString kindText(ChangeKind kind);  // as the clerk reads it: "Alteração rápida"
// The session right whose holder may complete anyone's change of this kind (the owner always may).
QString kindRight(ChangeKind kind);

struct ChangeIntent {
  QString id;  // the operation's id, also written into every database that takes the change
  ChangeKind kind = ChangeKind::QuickEdit;
  QString codes;  // the products it concerns: "1000123, 5000123"
  QString key;    // a newer change with the same key supersedes this one
  QJsonObject values;
  QStringList targets;  // branch names, in the operation's order
  QString user;         // stamped by the support database
  QDateTime at;
  bool sameChangeAs(const ChangeIntent& other) const;  // same kind, key, values and targets
};

// The values as stored: compact JSON of at most kMaxValueBytes; more raises.
constexpr int kMaxValueBytes = 64 * 1024;
QByteArray storedValues(const ChangeIntent& intent);
// Raises for a text that is too long or not a JSON object.
QJsonObject valuesFromStore(const QByteArray& stored);

// A new operation id (36 characters).
QString newOperationId();

}  // namespace mercalis
