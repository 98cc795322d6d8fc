/*
 * Builds the items a report layout is made of and finds one again by name, so that code can adjust
 * a finished template.
 */
#include "platform/report/ReportTemplate.h"

#include "platform/Error.h"

namespace mercalis::report {

TextItem& ReportTemplate::text(const QString& name) {
  // Pointers to the bands are walked, not copies, so the reference returned edits the template
  // itself. When two items share a name, the first in this band order wins.
  for (Band* band : {&pageHeader, &groupHeader, &masterData, &summary, &pageFooter})
    for (TextItem& item : band->texts)
      if (item.name == name) return item;
  throw Error("Report item not found: " + name);
}

TextItem textItem(const QString& name, const QRectF& rectMm, const QString& text, const QFont& font,
                  Qt::Alignment alignment) {
  TextItem item;
  item.name = name;
  item.rect = rectMm;
  item.text = text;
  item.font = font;
  item.alignment = alignment;
  return item;
}

TextItem fieldItem(const QRectF& rectMm, const QString& field, const QFont& font, Qt::Alignment alignment,
                   const QString& format) {
  // The field name doubles as the item name, so text() finds a field item by its field.
  TextItem item = textItem(field, rectMm, {}, font, alignment);
  item.source = TextSource::Field;
  item.field = field;
  item.format = format;
  return item;
}

QFont reportFont(const QString& family, double points, bool bold) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace mercalis::report
