#include "util/ApplyFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "data/TKestIBQuery.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/widgets/BusyCursor.h"
#include "util/FieldList.h"
#include "util/FilterSql.h"
#include "util/TFormFiltro.h"

namespace mercalis {

QString SavedFilterSql;

namespace {

void openUnfiltered(TKestIBQuery& query, const QString& sql) {
  query.Close();
  query.SQL().setText(sql);
  query.Open();
  // Set last: if Open throws, the Tag keeps its former value.
  query.Tag = 0;
}

}  // namespace

void ApplyFilter(TKestIBQuery& query, QWidget* parent, const std::function<QString(const QString&)>& fieldTitle) {
  TFormFiltro form(parent);
  form.EValor1()->clear();
  form.EValor2()->clear();
  FillFieldList(query, *form.CCampos(), false);
  for (int i = 0; fieldTitle && i < form.CCampos()->count(); ++i)
    if (const QString title = fieldTitle(form.CCampos()->itemData(i).toString()); !title.isEmpty())
      form.CCampos()->setItemText(i, title);
  form.CCampos()->setCurrentIndex(form.CCampos()->count() > 0 ? 0 : -1);

  if (query.Tag != 0) {
    openUnfiltered(query, SavedFilterSql);
    return;
  }

  form.showValueFields(false);
  if (form.exec() != QDialog::Accepted) return;
  std::optional<BusyCursor> busy(std::in_place);  // the filtered list's statement, once the dialog is gone
  const Field* field = FieldOfEntry(query, *form.CCampos(), form.CCampos()->currentIndex());
  if (!field) return;

  FilterChoice choice;
  choice.column = RemoveChar(field->Origin(), QLatin1Char('"'));
  if (choice.column.isEmpty()) choice.column = field->FieldName();
  choice.type = field->DataType();
  choice.comparison = FilterComparison(qMax(0, form.CCondicoes()->currentIndex()));
  choice.first = form.EValor1()->text();
  choice.second = form.EValor2()->text();

  query.Close();
  const QString saved = query.SQL().Text();
  SavedFilterSql = saved;

  QString filtered;
  try {
    filtered = FilteredSql(saved, choice);  // a date or time that cannot be read goes to the caller
  } catch (const RefusedFilterValue& e) {
    openUnfiltered(query, saved);
    busy.reset();
    // Said, so that nobody takes the whole list for the filtered one.
    Dialogs::information(e.message() + QStringLiteral("\nA lista continua sem filtro."), QStringLiteral("Filtro"));
    return;
  }
  query.SQL().setText(filtered);
  try {
    query.Open();
    query.Tag = 1;
  } catch (const std::exception&) {
    openUnfiltered(query, saved);
  }
}

}  // namespace mercalis
