// Every change to several databases, with one database failing in each of three ways: not
// reached (its file away), rejected (a check constraint refuses the row) and unconfirmed (the
// link cut right after the commit request, through the link relay), at the first, a middle and
// the last database of the operation. One summary names each database's outcome; one retry, or
// "Completar" from the pending record, leaves every database holding the change exactly once.
#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "relay/LinkRelay.h"
#include "data/TKestIBDatabase.h"
#include "data/branchwrite/PendingRecord.h"
#include "fixtures/TestDatabaseSet.h"
#include "platform/dataset/DataSet.h"
#include "platform/dialogs/Dialogs.h"
#include "screens/comparison/BranchComparison.h"
#include "screens/comparison/PropagationPlan.h"
#include "screens/main/QuickEdit.h"
#include "screens/promotions/PromotionalCopies.h"
#include "screens/registration/NewProductPlan.h"
#include "screens/registration/ProductCopyPlan.h"
#include "screens/registration/RegistrationEditPlan.h"
#include "plugin/Branch.h"
#include "screens/pending/ChangePlans.h"
#include "util/BranchChange.h"
#include "util/IntentValues.h"

namespace mercalis::test {
namespace {

// The values index the failures table in describe(), so a new kind needs its text at the same
// position there and a case in both switches of runCell().
enum class Failure { NotReached, Rejected, Unconfirmed };
// A commit slowed by the trigger below takes the server a second or two.
constexpr int kSlowCommitSteps = 30000000;
// The values index the places table in describe(); runCell() turns them into a position in the
// plan.
enum class Where { First, Middle, Last };

// One case of the matrix: the kind of failure and which of the plan's databases suffers it.
struct Cell {
  Failure failure;
  Where where;
};

// Gives nine cells, with the failure as the outer loop: indexes 0 to 2 are not reached, 3 to 5
// rejected, 6 to 8 unconfirmed. runCell() uses the parity of that index to choose how the change
// is finished.
std::vector<Cell> matrix() {
  std::vector<Cell> cells;
  for (Failure f : {Failure::NotReached, Failure::Rejected, Failure::Unconfirmed})
    for (Where w : {Where::First, Where::Middle, Where::Last}) cells.push_back({f, w});
  return cells;
}

// Cell {Rejected, Middle} reads "rejected at the middle database"; the text labels each assertion.
std::string describe(const Cell& c) {
  static const char* failures[] = {"not reached", "rejected", "unconfirmed"};
  static const char* places[] = {"first", "middle", "last"};
  return std::string(failures[int(c.failure)]) + " at the " + places[int(c.where)] + " database";
}

// One operation's change for one cell: its plan, the database the cell fails, the constraint
// that rejects it there, and what every database must hold afterwards.
// Watches the slow commit's sequence from a connection of its own, which never commits: once the
// server is in the middle of the commit the link stops passing anything, and once the commit is
// done there the link is cut, so the commit stands and its answer never arrives. finish() waits
// for that.
class CutDuringSlowCommit {
 public:
  // The initialisers run in member order, and start_ calls value(), so the attachment, transaction
  // and statement must be declared before it. The relay is held by reference in the thread and
  // must outlive this object.
  CutDuringSlowCommit(const TestDatabaseSet& set, const QString& database, relay::LinkRelay& relay)
      : attachment_(set.attach(database)), transaction_(*attachment_),
        sequence_(*attachment_, transaction_, QStringLiteral("select gen_id(G_MATRIZ_LENTO, 0) from rdb$database")),
        start_(value()) {
    // The thread starts in the body, once every member it reads has been initialised. From here on
    // only the thread uses the statement.
    watcher_ = std::thread([this, &relay] {
      // The limit keeps a commit that never comes from hanging the test; done_ then stays false
      // and finish() reports it.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      bool held = false;
      while (std::chrono::steady_clock::now() < giveUp) {
        const qint64 now = value();
        // The trigger advances the sequence once before its loop and once after it. With start_ at
        // 4, a reading of 5 means the server is inside the commit, and 6 means the loop is over.
        if (now >= start_ + 1 && !held) {
          relay.setStalled(true);
          held = true;
        }
        if (now >= start_ + 2) {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the commit ends after its trigger
          // The link is cut while still stalled, so a commit answer waiting in the relay cannot
          // slip through first. Stalling ends afterwards because the retry connects through the
          // same relay.
          relay.cutAll();
          relay.setStalled(false);
          done_ = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // Reached only on timeout; the relay must not stay stalled for the cells that follow.
      relay.setStalled(false);
    });
  }
  // Covers a test that leaves before finish(), for instance on a failed assertion: destroying a
  // thread that is still joinable would terminate the program.
  ~CutDuringSlowCommit() {
    if (watcher_.joinable()) watcher_.join();
  }
  // Call it once only, as a second join would throw. Joining first makes the value of done_ final.
  bool finish() {
    watcher_.join();
    return done_;
  }

 private:
  // gen_id with a step of 0 reads the sequence without moving it. Sequences stand outside
  // transaction control, so this open transaction sees steps made by a commit still in progress.
  qint64 value() {
    DataSet rows;
    sequence_.fetchAll({}, rows);
    return rows.fieldAt(0).AsLargeInt();
  }
  std::unique_ptr<fb::AttachmentHandle> attachment_;
  fb::TransactionHandle transaction_;
  fb::StatementHandle sequence_;
  const qint64 start_;
  std::atomic<bool> done_{false};
  std::thread watcher_;
};

// What an operation's test hands to runCell(): the plan to write, and two callbacks that take a
// connection string, so that they can be applied to whichever database the cell concerns.
struct Change {
  WritePlan plan;
  // Gives the condition that must hold for a row of produtos, so it is phrased as the opposite of
  // the value being written.
  std::function<QString(const QString& connection)> rejectCondition;  // a CHECK that refuses it
  std::function<void(const QString& connection, const std::string& where)> expectHeld;
};

class BranchWriteMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestDatabaseSet::serverConfigured()) GTEST_SKIP() << "no test server";
    set_ = std::make_unique<TestDatabaseSet>(TestSetOptions{.demo = true, .products = 20, .server = true});
    relay_ = std::make_unique<relay::LinkRelay>("127.0.0.1", 3050);
    login_ = set_->loginParams();
    // Armed by a row of another transaction, the trigger slows the next commit and disarms; its
    // sequence, which no transaction holds back, tells when the slow part begins and ends.
    for (const QString& database : set_->result().branchDatabases) {
      execute(database, QStringLiteral("create table MATRIZ_LENTO (X bigint)"));
      execute(database, QStringLiteral("create sequence G_MATRIZ_LENTO"));
      execute(database, QStringLiteral("create trigger TR_MATRIZ_LENTO on transaction commit as declare i integer = 0; "
                                       "declare mark bigint; begin if (exists(select 1 from MATRIZ_LENTO where X <> "
                                       "current_transaction)) then begin delete from MATRIZ_LENTO; "
                                       "mark = gen_id(G_MATRIZ_LENTO, 1); while (i < %1) do i = i + 1; "
                                       "mark = gen_id(G_MATRIZ_LENTO, 1); end end")
                            .arg(kSlowCommitSteps));
    }
  }

  // The connection string of a database of the set, through the relay.
  QString viaRelay(BranchId id) const { return viaRelay(set_->branch(id)); }
  QString viaRelay(const QString& connection) const {
    return QStringLiteral("127.0.0.1/%1:%2").arg(relay_->port()).arg(connection.section(u':', 1));
  }
  // The relay's port follows a slash, not a colon, so the same split finds the path in relayed and
  // direct strings alike.
  QString direct(const QString& relayed) const { return QStringLiteral("127.0.0.1:") + relayed.section(u':', 1); }
  QString filePath(const QString& connection) const { return connection.section(u':', 1); }

  // Preparation and checks bypass the relay, so a stalled or cut link affects only the operation
  // under test.
  void execute(const QString& connection, const QString& sql) { set_->attach(direct(connection))->executeImmediate(sql); }
  int count(const QString& connection, const QString& sql) { return set_->queryValue(direct(connection), sql).toInt(); }

 public:
  // Public access to count() for familyHolds(), a free function that cannot reach the fixture's
  // protected members.
  int countOn(const QString& connection, const QString& sql) { return count(connection, sql); }

 protected:
  int pendingOperations() {
    return count(set_->support(), QStringLiteral("select count(*) from pendencias_filiais where situacao = 'ABERTA'"));
  }

 public:
  // A branch's database by its name, through the relay.
  std::function<QString(const QString&)> relayed() {
    return [this](const QString& target) { return viaRelay(*branchFromAnyName(target)); };
  }
  // The text a column of the family's reference row holds at the head office; nothing when empty.
  std::optional<QString> headOfficeValue(qint64 reference, const QString& column) {
    const QVariant v = set_->queryValue(set_->branch(BranchId::Dorval),
                                        QStringLiteral("select %1 from produtos where codigo = %2").arg(column).arg(reference));
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
  }

 protected:

  // Runs one cell: the change with its failure, the summary, the record, then the retry (or
  // Completar) and what every database holds.
  void runCell(const Cell& cell, int index, const std::function<Change()>& make) {
    const std::string what = describe(cell);
    Change change = make();
    const size_t n = change.plan.databases.size();
    const size_t failing = cell.where == Where::First ? 0 : cell.where == Where::Last ? n - 1 : n / 2;
    const QString target = change.plan.databases[failing].target;
    const QString connection = change.plan.databases[failing].connection;
    // The branches are written at once: only the failing one goes through the link that is cut.
    if (cell.failure == Failure::Unconfirmed)
      for (size_t i = 0; i < n; ++i)
        if (i != failing) change.plan.databases[i].connection = direct(change.plan.databases[i].connection);
    const QString file = filePath(connection);
    std::unique_ptr<CutDuringSlowCommit> cutter;
    switch (cell.failure) {
      case Failure::NotReached: ASSERT_TRUE(QFile::rename(file, file + ".away")) << what; break;
      case Failure::Rejected:
        execute(connection, QStringLiteral("alter table produtos add constraint CK_MATRIZ check (%1)")
                                .arg(change.rejectCondition(connection)));
        break;
      case Failure::Unconfirmed:
        // The next commit there takes the server seconds: the relay cuts the link while the
        // client waits for its answer.
        execute(connection, QStringLiteral("insert into MATRIZ_LENTO values (current_transaction)"));
        cutter = std::make_unique<CutDuringSlowCommit>(*set_, direct(connection), *relay_);
        break;
    }
    std::vector<Dialogs::Request> boxes;
    ScopedResponder responder([&](const Dialogs::Request& r) {
      boxes.push_back(r);
      return Dialogs::Answer{};
    });
    QWidget screen;
    BranchChange writes(screen, login_);
    EXPECT_FALSE(writes.run(change.plan, QStringLiteral("Tudo gravado"))) << what;
    switch (cell.failure) {
      case Failure::NotReached: QFile::rename(file + ".away", file); break;
      case Failure::Rejected: execute(connection, QStringLiteral("alter table produtos drop constraint CK_MATRIZ")); break;
      case Failure::Unconfirmed:
        ASSERT_TRUE(cutter->finish()) << what << ": the slow commit was not seen";
        change.expectHeld(connection, what + ": the commit whose answer was lost stands");
        break;
    }

    // One summary, naming every database.
    ASSERT_EQ(boxes.size(), 1u) << what;
    const QString summary = boxes.front().text;
    for (size_t i = 0; i < n; ++i)
      EXPECT_TRUE(summary.contains(change.plan.databases[i].target)) << what << "\n" << summary.toStdString();
    if (cell.failure == Failure::Unconfirmed)
      EXPECT_TRUE(summary.contains(QString::fromUtf8("Não confirmado em: ") + target)) << what << "\n" << summary.toStdString();
    else
      EXPECT_TRUE(summary.contains(QString::fromUtf8("Não gravado em:\n  ") + target + ": ")) << what << "\n"
                                                                                               << summary.toStdString();
    if (n > 1)
      EXPECT_TRUE(summary.startsWith(QStringLiteral("Gravado em: ")) || failing == 0 || cell.failure == Failure::Unconfirmed)
          << what << "\n" << summary.toStdString();
    EXPECT_EQ(pendingOperations(), 1) << what;

    // One retry, or Completar from the record, finishes it.
    boxes.clear();
    if (index % 2 == 0) {
      EXPECT_TRUE(writes.run(change.plan, QStringLiteral("Tudo gravado"))) << what;
      ASSERT_EQ(boxes.size(), 1u) << what;
      EXPECT_EQ(boxes.front().text, "A alteração pendente foi completada: gravado em todas as lojas.\nTudo gravado") << what;
    } else {
      TKestIBDatabase support;
      connectSupportAs(support, login_);
      const std::vector<PendingOperation> pending = PendingRecord(support).openOperations();
      ASSERT_EQ(pending.size(), 1u) << what;
      ASSERT_TRUE(pending.front().unreadable.isEmpty()) << pending.front().unreadable.toStdString();
      PendingRecord(support).claim(pending.front().intent.id);
      BranchChange completion(screen, login_);
      completion.complete(pending.front(), planOf(pending.front().intent, relayed()));
      EXPECT_TRUE(allSettled(completion.outcomes())) << what;
    }
    EXPECT_EQ(pendingOperations(), 0) << what;
    for (const DatabasePlan& d : change.plan.databases) change.expectHeld(d.connection, what + " in " + d.target.toStdString());
  }

  // Declared before the relay, so the relay is destroyed first.
  std::unique_ptr<TestDatabaseSet> set_;
  std::unique_ptr<relay::LinkRelay> relay_;
  QStringList login_;
};

// Joins the codes for an SQL "in" list; {1, 2} gives "1, 2". An empty list would give an invalid
// clause.
QString codeList(const std::vector<int64_t>& codes) {
  QStringList texts;
  for (int64_t c : codes) texts << QString::number(c);
  return texts.join(QStringLiteral(", "));
}

TEST_F(BranchWriteMatrix, NewProduct) {
  int index = 0;
  for (const Cell& cell : matrix()) {
    const int64_t base = 1500000 + 10 * index;
    runCell(cell, index++, [&] {
      NewProductValues v;
      const int64_t serial = base - 1500000;
      v.codes = {base, 5500000 + serial, 6500000 + serial, 7500000 + serial, 8500000 + serial, 9500000 + serial};
      v.nome = QStringLiteral("PRODUTO %1").arg(base);
      v.tipo = QStringLiteral("TIPO");
      v.fabricante = QStringLiteral("VOLSPAR");
      v.unidade = QStringLiteral("UN");
      v.filo = QStringLiteral("1");
      v.ncm = QStringLiteral("87149990");
      v.taxSets[BranchId::Quiramca].cstIcms = QStringLiteral("60");
      v.today = QDate::currentDate();
      Change c;
      c.plan = newProductPlan(newProductIntent(v), relayed());
      const std::vector<int64_t> codes(v.codes.begin(), v.codes.end());
      c.rejectCondition = [base](const QString&) { return QStringLiteral("CODIGO <> %1").arg(base); };
      c.expectHeld = [this, codes](const QString& connection, const std::string& where) {
        const QString in = codeList(codes);
        EXPECT_EQ(count(connection, "select count(*) from produtos where codigo in (" + in + ")"), 6) << where;
        EXPECT_EQ(count(connection, "select count(*) from calculo where loja = 'VENTOSA' and codigo in (" + in + ")"), 6) << where;
        EXPECT_EQ(count(connection, "select count(*) from produtos where comissao is not null and codigo in (" + in + ")"), 6)
            << where;
      };
      return c;
    });
  }
}

// The reference product of a family of one row, present in every database of the set.
qint64 loneProduct(const TestDatabaseSet& set) {
  // Picks the lowest code that is its own reference and has no other row referring to it. The
  // result is 0 when there is none, which the caller must check.
  return set
      .queryValue(set.branch(BranchId::Dorval),
                  "select first 1 p.codigo from produtos p where p.codigo = p.codigo_referencia and p.codigo < 5000000 and "
                  "not exists (select 1 from produtos c where c.codigo_referencia = p.codigo and c.codigo <> p.codigo) "
                  "order by p.codigo")
      .toLongLong();
}

// Every row of the family holds the text in the field.
std::function<void(const QString&, const std::string&)> familyHolds(BranchWriteMatrix* test, qint64 reference,
                                                                      const QString& field, const QString& text) {
  // Captures by value, because the returned function outlives this call. The fixture pointer stays
  // valid for the length of the test.
  return [=](const QString& connection, const std::string& where) {
    const QString family = QStringLiteral(" from produtos where codigo_referencia = %1").arg(reference);
    const int rows = test->countOn(connection, "select count(*)" + family);
    // Without this check an empty family would pass, as 0 matching rows would equal 0 rows.
    EXPECT_GT(rows, 0) << where;
    EXPECT_EQ(test->countOn(connection, "select count(*)" + family + " and " + field + " = '" + text + "'"), rows) << where;
  };
}

TEST_F(BranchWriteMatrix, QuickEdit) {
  const qint64 reference = 50001;
  int index = 0;
  for (const Cell& cell : matrix()) {
    const QString text = QStringLiteral("RAPIDA %1").arg(index);
    runCell(cell, index++, [&] {
      QStringList targets;
      for (const Branch& b : allBranches()) targets << b.Name;
      const QuickEditValues values{QStringLiteral("NOME"), reference, headOfficeValue(reference, QStringLiteral("NOME")), text};
      return Change{quickEditPlan(quickEditIntent(values, targets), relayed()),
                    [text](const QString&) { return QStringLiteral("NOME <> '%1'").arg(text); },
                    familyHolds(this, reference, QStringLiteral("NOME"), text)};
    });
  }
}

TEST_F(BranchWriteMatrix, RegistrationEdit) {
  const qint64 reference = 50001;
  int index = 0;
  for (const Cell& cell : matrix()) {
    const QString text = QStringLiteral("EDITADO %1").arg(index);
    runCell(cell, index++, [&] {
      RegistrationEdit edit;
      edit.codigo = edit.referencia = reference;
      edit.nome = text;
      edit.tipo = QStringLiteral("TIPO");
      edit.unidade = QStringLiteral("UN");
      edit.ean = QStringLiteral("0");
      edit.alteradoPor = QStringLiteral("ALTERADO POR SYSDBA");
      for (const QString& field : registrationGuardedFields()) edit.old[field] = headOfficeValue(reference, field);
      return Change{registrationEditPlan(registrationEditIntent(edit), relayed()),
                    [text](const QString&) { return QStringLiteral("NOME <> '%1'").arg(text); },
                    familyHolds(this, reference, QStringLiteral("NOME"), text)};
    });
  }
}

TEST_F(BranchWriteMatrix, StandaloneCopy) {
  int index = 0;
  for (const Cell& cell : matrix()) {
    const int32_t code = 3900000 + index;
    runCell(cell, index++, [&] {
      ProductCopyValues copy;
      copy.code = code;
      copy.origin = BranchId::Dorval;
      copy.destination = BranchId::Termiola;
      const QStringList texts = {"AVULSO", "FABRICA", "CLASSE", "TIPO", "AZL", "UN", "1"};
      for (int i = 0; i < texts.size(); ++i) copy.product.insert(travellingColumns()[i], texts[i]);
      copy.product.insert("EMBALAGEM", productColumnJson("EMBALAGEM", 1));
      copy.product.insert("PESO", productColumnJson("PESO", 0.5));
      copy.product.insert("CODIGO_REFERENCIA", productColumnJson("CODIGO_REFERENCIA", code));
      copy.today = QDate::currentDate();
      return Change{productCopyPlan(productCopyIntent(copy), relayed()),
                    [code](const QString&) { return QStringLiteral("CODIGO <> %1").arg(code); },
                    [this, code](const QString& connection, const std::string& where) {
                      EXPECT_EQ(countOn(connection, QStringLiteral("select count(*) from produtos where codigo = %1").arg(code)), 1)
                          << where;
                      EXPECT_EQ(countOn(connection, QStringLiteral("select count(*) from calculo where codigo = %1").arg(code)), 1)
                          << where;
                    }};
    });
  }
}

TEST_F(BranchWriteMatrix, PromotionalCopies) {
  const qint64 reference = loneProduct(*set_);
  ASSERT_GT(reference, 0);
  int index = 0;
  for (const Cell& cell : matrix()) {
    const std::vector<int> codes = {5900000 + index, 7900000 + index};
    runCell(cell, index++, [&] {
      const QString in = QStringLiteral("%1, %2").arg(codes[0]).arg(codes[1]);
      return Change{promotionalCopyPlan(promotionalCopyIntent({int(reference), codes, QStringLiteral("PNEU"), QStringLiteral("ARO"),
                                                               QDate::currentDate()}),
                                        relayed()),
                    [codes](const QString&) { return QStringLiteral("CODIGO <> %1").arg(codes[1]); },
                    [this, in, reference](const QString& connection, const std::string& where) {
                      EXPECT_EQ(countOn(connection, "select count(*) from produtos where codigo_referencia = " +
                                                        QString::number(reference) + " and codigo in (" + in + ")"),
                                2)
                          << where;
                      EXPECT_EQ(countOn(connection, "select count(*) from calculo where loja = 'VENTOSA' and codigo in (" + in + ")"),
                                2)
                          << where;
                      EXPECT_EQ(countOn(connection, "select count(*) from produtos where comissao is not null and codigo in (" +
                                                        in + ")"),
                                2)
                          << where;
                    }};
    });
  }
}

TEST_F(BranchWriteMatrix, Propagation) {
  const qint64 reference = 50001;
  int index = 0;
  for (const Cell& cell : matrix()) {
    const QString text = QStringLiteral("PROPAGADO %1").arg(index);
    runCell(cell, index++, [&] {
      std::vector<BranchSnapshot> snapshots;
      for (BranchId id : mainScreenBranches()) {
        BranchSnapshot s;
        s.branch = id;
        s.state = BranchSnapshot::State::Read;
        s.codes = {reference};
        // What the comparison read there: the value the replay expects to find.
        s.values[QStringLiteral("NOME")] =
            id == BranchId::Dorval ? text
                                   : set_->queryValue(set_->branch(id), QStringLiteral("select nome from produtos where codigo = %1")
                                                                            .arg(reference))
                                         .toString();
        snapshots.push_back(s);
      }
      const BranchSnapshot source = snapshots.front();
      return Change{propagationPlan(propagationIntent({reference, {QStringLiteral("NOME")}, false}, source, snapshots, {},
                                                      QDate::currentDate()),
                                    relayed()),
                    [text](const QString&) { return QStringLiteral("NOME <> '%1'").arg(text); },
                    familyHolds(this, reference, QStringLiteral("NOME"), text)};
    });
  }
}

}  // namespace
}  // namespace mercalis::test
