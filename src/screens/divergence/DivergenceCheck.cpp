#include "screens/divergence/DivergenceCheck.h"

#include <QSet>
#include <memory>

#include "data/DatabaseAction.h"
#include "platform/Error.h"
#include "screens/divergence/DivergenceSql.h"
#include "util/DatabaseReader.h"

namespace mercalis {
namespace {

constexpr int kFamiliesPerStatement = 500;  // well inside the engine's limit of a statement's size

const QString kListSeparator = QStringLiteral(", ");

// One branch database being read, with the mark its log will be read from next time.
struct OpenBranch {
  int index;
  QString name;
  std::unique_ptr<DatabaseReader> reader;
  qint64 mark = 0;
};

// Connects to every branch and takes its mark before anything is read there; the ones that
// cannot be reached go to the outcome.
std::vector<OpenBranch> openBranches(const std::vector<DivergenceBranch>& branches, const QStringList& loginParams,
                                     const CheckProgress& progress, CheckOutcome& outcome) {
  std::vector<OpenBranch> open;
  for (size_t i = 0; i < branches.size(); ++i) {
    const auto& [name, connection] = branches[i];
    if (progress) progress(QStringLiteral("Conectando à loja %1 (%2 de %3)").arg(name).arg(i + 1).arg(branches.size()));
    try {
      OpenBranch b{int(i), name, std::make_unique<DatabaseReader>(connection, loginParams)};
      b.mark = b.reader->read(oldestActiveTransactionSql()).fieldAt(0).AsLargeInt();
      open.push_back(std::move(b));
    } catch (const std::exception& e) {
      outcome.unread << QStringLiteral("%1: %2").arg(name, messageOf(e));
    }
  }
  return open;
}

QStringList namesOf(const std::vector<DivergenceBranch>& branches) {
  QStringList names;
  for (const auto& b : branches) names << b.first;
  return names;
}

// The outcome of the collector in the support database: the families compared written as found
// (with clearFirst the list starts empty), and the marks of the branches read. A refusal leaves
// the state as it was and is told in the outcome.
void record(CheckOutcome& outcome, const std::vector<OpenBranch>& read, const QList<qint64>& compared, bool clearFirst,
            const QString& supportConnection, const QStringList& loginParams) {
  std::map<qint64, const DivergentFamily*> found;
  for (const DivergentFamily& f : outcome.open) found[f.reference] = &f;
  const bool mayRemove = outcome.unread.isEmpty();
  try {
    DatabaseReader support(supportConnection, loginParams);
    support.changeTogether([&](const DatabaseReader::Run& run) {
      if (clearFirst && mayRemove) run(clearDivergencesSql(), {});
      for (qint64 reference : compared) {
        const auto f = found.find(reference);
        if (f == found.end() && !mayRemove) continue;
        run(recordDivergenceSql(), [&](TKestIBQuery& q) {
          q.ParamByName(QStringLiteral("xReferencia")).setAsLargeInt(reference);
          q.ParamByName(QStringLiteral("xNome")).setAsString(f == found.end() ? QString() : f->second->name);
          q.ParamByName(QStringLiteral("xCampos")).setAsString(f == found.end() ? QString() : divergenceFieldsText(*f->second));
          q.ParamByName(QStringLiteral("xLojas")).setAsString(f == found.end() ? QString() : divergenceBranchesText(*f->second));
        });
      }
      for (const OpenBranch& b : read)
        run(recordCheckMarkSql(), [&](TKestIBQuery& q) {
          q.ParamByName(QStringLiteral("xLoja")).setAsString(b.name);
          q.ParamByName(QStringLiteral("xTransacao")).setAsLargeInt(b.mark);
        });
    });
  } catch (const std::exception& e) {
    outcome.notRecorded = messageOf(e);
  }
}

// Runs `work` on each branch still read; one that fails goes to the outcome and off the list.
void eachReadable(std::vector<OpenBranch>& read, CheckOutcome& outcome, const std::function<void(OpenBranch&)>& work) {
  for (auto b = read.begin(); b != read.end();) {
    try {
      work(*b);
      ++b;
    } catch (const std::exception& e) {
      outcome.unread << QStringLiteral("%1: %2").arg(b->name, messageOf(e));
      b = read.erase(b);
    }
  }
}

// What was open before and stays so while a branch could not be read, beside what was found.
void keepUnconfirmed(CheckOutcome& outcome, const std::vector<DivergentFamily>& before) {
  if (outcome.unread.isEmpty()) return;
  QSet<qint64> found;
  for (const DivergentFamily& f : outcome.open) found << f.reference;
  for (const DivergentFamily& f : before)
    if (!found.contains(f.reference)) outcome.open.push_back(f);
  std::sort(outcome.open.begin(), outcome.open.end(),
            [](const DivergentFamily& a, const DivergentFamily& b) { return a.reference < b.reference; });
}

}  // namespace

QString divergenceFieldsText(const DivergentFamily& family) { return family.fields.join(kListSeparator); }
QString divergenceBranchesText(const DivergentFamily& family) { return family.branches.join(kListSeparator); }

DivergenceRecord readDivergenceRecord(const QString& supportConnection, const QStringList& loginParams) {
  DatabaseReader support(supportConnection, loginParams);
  DivergenceRecord state;
  TKestIBQuery& open = support.read(openDivergencesSql());
  for (open.First(); !open.Eof(); open.Next()) {
    DivergentFamily f;
    f.reference = open.fieldAt(0).AsLargeInt();
    f.name = open.fieldAt(1).AsString();
    f.fields = open.fieldAt(2).AsString().split(kListSeparator, Qt::SkipEmptyParts);
    f.branches = open.fieldAt(3).AsString().split(kListSeparator, Qt::SkipEmptyParts);
    state.open.push_back(f);
  }
  TKestIBQuery& marks = support.read(checkMarksSql());
  for (marks.First(); !marks.Eof(); marks.Next()) state.marks[marks.fieldAt(0).AsString().trimmed()] = marks.fieldAt(1).AsLargeInt();
  return state;
}

CheckOutcome checkLoggedChanges(const std::vector<DivergenceBranch>& branches, const QString& supportConnection,
                                const QStringList& loginParams, const CheckProgress& progress) {
  DatabaseAction action(QStringLiteral("Verificar as alterações entre filiais"));
  CheckOutcome outcome;
  const DivergenceRecord before = readDivergenceRecord(supportConnection, loginParams);
  QSet<qint64> families;
  for (const DivergentFamily& f : before.open) families << f.reference;
  std::vector<OpenBranch> read = openBranches(branches, loginParams, progress, outcome);
  eachReadable(read, outcome, [&](OpenBranch& b) {
    if (progress) progress(QStringLiteral("Lendo as alterações da loja %1").arg(b.name));
    const auto mark = before.marks.find(b.name);
    TKestIBQuery& changes = b.reader->read(changedFamiliesSql(), [&](TKestIBQuery& q) {
      q.ParamByName(QStringLiteral("xTransacao")).setAsLargeInt(mark == before.marks.end() ? 0 : mark->second);
    });
    for (changes.First(); !changes.Eof(); changes.Next()) {
      if (!changes.fieldAt(0).IsNull()) families << changes.fieldAt(0).AsLargeInt();
      bool isNumber = false;
      const qint64 left = changes.fieldAt(2).AsString().toLongLong(&isNumber);
      if (changes.fieldAt(1).AsString().trimmed() == QLatin1String("CODIGO_REFERENCIA") && isNumber) families << left;
    }
  });
  QList<qint64> compared(families.begin(), families.end());
  std::sort(compared.begin(), compared.end());
  DivergenceCollector collector(namesOf(branches));
  eachReadable(read, outcome, [&](OpenBranch& b) {
    if (progress) progress(QStringLiteral("Comparando %1 família(s) na loja %2").arg(compared.size()).arg(b.name));
    for (qsizetype from = 0; from < compared.size(); from += kFamiliesPerStatement)
      collector.addBranch(b.index, b.reader->read(divergenceFamiliesSql(compared.mid(from, kFamiliesPerStatement))));
  });
  outcome.open = collector.families();
  outcome.compared = int(compared.size());
  keepUnconfirmed(outcome, before.open);
  record(outcome, read, compared, false, supportConnection, loginParams);
  return outcome;
}

CheckOutcome scanEveryProduct(const std::vector<DivergenceBranch>& branches, const QString& supportConnection,
                              const QStringList& loginParams, const CheckProgress& progress) {
  DatabaseAction action(QStringLiteral("Verificar todos os produtos entre filiais"));
  CheckOutcome outcome;
  const DivergenceRecord before = readDivergenceRecord(supportConnection, loginParams);
  std::vector<OpenBranch> read = openBranches(branches, loginParams, progress, outcome);
  DivergenceCollector collector(namesOf(branches));
  eachReadable(read, outcome, [&](OpenBranch& b) {
    if (progress)
      progress(QStringLiteral("Lendo todos os produtos da loja %1 (%2 de %3)").arg(b.name).arg(b.index + 1).arg(branches.size()));
    collector.addBranch(b.index, b.reader->read(divergenceScanSql()));
    b.reader->query().Close();  // its rows are compared: the memory goes back
  });
  outcome.open = collector.families();
  QList<qint64> compared;
  for (const DivergentFamily& f : outcome.open) compared << f.reference;
  outcome.compared = -1;  // every family
  keepUnconfirmed(outcome, before.open);
  record(outcome, read, compared, true, supportConnection, loginParams);
  return outcome;
}

}  // namespace mercalis
