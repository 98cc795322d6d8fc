#pragma once
// A band report template, built in code over any DataSet: a page header and a page footer on
// every page, an optional group header printed whenever a field's value changes, one master
// data band per record, and an optional summary once after the last record. Every position and size is in millimetres, from the band's top left
// corner inside the page margins.
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <vector>

namespace mercalis {
class DataSet;
}

namespace mercalis::report {

enum class TextSource {
  Literal,        // `text`
  Field,          // the record's `field`, in `format`
  PageNumber,     // `text` followed by the page number
  PrintDateTime,  // the date and time the report was prepared
};

struct Frame {
  bool left = false, top = false, right = false, bottom = false;
  static Frame all() { return {true, true, true, true}; }
};

struct TextItem {
  QString name;  // to find the item when a screen sets the report up
  QRectF rect;   // mm
  TextSource source = TextSource::Literal;
  QString text;
  QString field;
  QString format;  // "%2.0n", "%2.2n"; empty: the field's text
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool underline = false;
  std::function<bool(const DataSet&, int row)> underlineWhen;  // per record, besides `underline`
  Frame frame;
  bool visible = true;
};

struct LineItem {
  QPointF from, to;  // mm
  double widthMm = 0.2;
};

struct Band {
  double heightMm = 0;
  std::vector<TextItem> texts;
  std::vector<LineItem> lines;
  bool present() const { return heightMm > 0; }
};

struct PageSetup {
  QSizeF paperMm{210, 297};
  double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
  QSizeF printableMm() const { return {paperMm.width() - leftMm - rightMm, paperMm.height() - topMm - bottomMm}; }
};

struct ReportTemplate {
  QString title;  // names the report where it goes: its print job, its PDF, its preview
  PageSetup page;
  Band pageHeader;
  Band groupHeader;
  QString groupField;  // the group header prints on every change of this field
  Band masterData;
  Band summary;  // once, under the last record; on a page of its own when it does not fit there
  Band pageFooter;

  // The text item of that name in any band; raises when there is none.
  TextItem& text(const QString& name);
};

// A text item of one line at a position, in a face and size.
TextItem textItem(const QString& name, const QRectF& rectMm, const QString& text, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
TextItem fieldItem(const QRectF& rectMm, const QString& field, const QFont& font,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QString& format = {});
QFont reportFont(const QString& family, double points, bool bold = false);

}  // namespace mercalis::report
