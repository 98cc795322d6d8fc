// "Histórico": the entries listed, sorted by a title click.
#include "screens/history/TFrmHistorico.h"

#include <QLabel>
#include <QPushButton>

#include "platform/grid/DataGrid.h"
#include "util/GridSort.h"

namespace mercalis {

TFrmHistorico::TFrmHistorico(const QString& caption, std::vector<HistoryEntry> entries, const QStringList& unread,
                             QWidget* parent)
    : QDialog(parent), entries_(std::move(entries)) {
  buildControls();
  setWindowTitle(caption);
  connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(Grade, &DataGrid::titleClicked, this, [this](int, const QString& fieldName) { GradeTitleBtnClick(fieldName); });
  fillRows();
  QString status = entries_.empty() ? QStringLiteral("Nenhuma alteração registrada.")
                                    : QStringLiteral("%1 alteração(ões), da mais recente à mais antiga.").arg(entries_.size());
  if (!unread.isEmpty()) status += QStringLiteral(" Não foi possível ler: ") + unread.join(QStringLiteral("; "));
  lStatus->setText(status);
}

TFrmHistorico::~TFrmHistorico() { Grade->setDataSet(nullptr); }

void TFrmHistorico::fillRows() {
  cs_Historico.Close();
  cs_Historico.beginLoad();
  for (const HistoryEntry& e : entries_) {
    Field& at = cs_Historico.fieldAt(0);
    if (e.at.isValid())
      at.appendDateTime(e.at.date().toJulianDay(), e.at.time().msecsSinceStartOfDay());
    else
      at.appendNull();
    for (const auto& [index, text] : {std::pair{1, e.user}, {2, e.branch}, {3, e.field}, {4, e.oldValue}, {5, e.newValue},
                                      {6, e.outcome}})
      cs_Historico.fieldAt(index).appendText(text);
    cs_Historico.fieldAt(7).appendText(e.outside ? QStringLiteral("fora do módulo") : QString());
  }
  cs_Historico.endLoad();
  Grade->fitColumnsWithinWidth();
}

void TFrmHistorico::GradeTitleBtnClick(const QString& fieldName) { SortByTitleClick(cs_Historico, fieldName); }

}  // namespace mercalis
