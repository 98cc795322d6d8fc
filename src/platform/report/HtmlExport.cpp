/*
 * Turns a prepared report into one XHTML document, with each page a block of the paper's size and
 * each element a div placed inside it in millimetres. exportHtml writes the frame of the document
 * and walks the pages in order, and writeElement adds one element with a style put together by the
 * small helpers. The output goes through a QSaveFile, so the target is replaced only by the commit
 * at the end; a failure or a stop before that leaves an earlier file as it was.
 */
#include "platform/report/HtmlExport.h"

#include <QSaveFile>
#include <cmath>
#include <QXmlStreamWriter>

#include "platform/Error.h"
#include "platform/report/PreparedReport.h"

namespace mercalis::report {
namespace {

// QString::number ignores the user's locale, so 12.5 becomes "12.50mm" with the point that CSS
// demands, never a comma.
QString mm(double value) { return QString::number(value, 'f', 2) + "mm"; }

QString fontStyle(const QFont& font) {
  QString style = "font-family:'" + font.family() + "';font-size:" + QString::number(font.pointSizeF()) + "pt;";
  if (font.bold()) style += "font-weight:bold;";
  if (font.underline()) style += "text-decoration:underline;";
  return style;
}

// The value is a set of flags, so single bits are tested: AlignRight together with AlignVCenter
// gives right. Whatever is neither right nor centred horizontally falls to the left.
QString alignStyle(int alignment) {
  if (alignment & Qt::AlignRight) return QStringLiteral("text-align:right;");
  if (alignment & Qt::AlignHCenter) return QStringLiteral("text-align:center;");
  return QStringLiteral("text-align:left;");
}

// The sides are bits that add up: 5 is FrameLeft (1) plus FrameRight (4) and draws those two
// borders.
QString frameStyle(uint8_t frame) {
  QString style;
  if (frame & PageElement::FrameLeft) style += "border-left:0.2mm solid black;";
  if (frame & PageElement::FrameTop) style += "border-top:0.2mm solid black;";
  if (frame & PageElement::FrameRight) style += "border-right:0.2mm solid black;";
  if (frame & PageElement::FrameBottom) style += "border-bottom:0.2mm solid black;";
  return style;
}

void writeElement(QXmlStreamWriter& xml, const PreparedReport& report, const PageElement& e) {
  const QRectF& r = e.rect;
  xml.writeStartElement(QStringLiteral("div"));
  if (e.kind == PageElement::Line) {
    // A rule is drawn as one border of a box without thickness, and the longer extent decides
    // which. A rectangle of width 0 and height 40 is vertical: a box 0 wide and 40 high with a
    // left border. The sizes are compared without their sign because a line may run backwards;
    // normalized() then gives the real top left corner.
    const bool vertical = std::abs(r.width()) < std::abs(r.height());
    const QRectF line = r.normalized();
    xml.writeAttribute(QStringLiteral("style"),
                       "position:absolute;box-sizing:border-box;left:" + mm(line.x()) + ";top:" + mm(line.y()) +
                           ";width:" + mm(vertical ? 0 : line.width()) + ";height:" + mm(vertical ? line.height() : 0) +
                           ";" + (vertical ? "border-left:" : "border-top:") + mm(e.lineWidthMm) + " solid black;");
    // Even an empty text closes the start tag, so the writer produces a separate end tag. An HTML
    // parser does not accept the short form for a div and would nest the following elements in it.
    xml.writeCharacters(QString());
    xml.writeEndElement();
    return;
  }
  const QFont& font = report.fonts().at(size_t(e.font));
  xml.writeAttribute(QStringLiteral("class"), QStringLiteral("t"));
  // A line height equal to the box's height centres a single line of text vertically.
  xml.writeAttribute(QStringLiteral("style"), "left:" + mm(r.x()) + ";top:" + mm(r.y()) + ";width:" + mm(r.width()) +
                                                  ";height:" + mm(r.height()) + ";line-height:" + mm(r.height()) +
                                                  ";" + fontStyle(font) + alignStyle(e.alignment) + frameStyle(e.frame));
  xml.writeCharacters(e.text);
  xml.writeEndElement();
}

}  // namespace

void exportHtml(const PreparedReport& report, const QString& path, const PageProgress& progress) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw Error("Não foi possível gravar o arquivo " + path);
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
  xml.writeStartElement(QStringLiteral("html"));
  xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
  xml.writeStartElement(QStringLiteral("head"));
  xml.writeEmptyElement(QStringLiteral("meta"));
  xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
  xml.writeTextElement(QStringLiteral("title"), report.title().isEmpty() ? QStringLiteral("Relatório") : report.title());
  const QSizeF paper = report.paperMm();
  // The relative position makes each page the origin for the absolute coordinates of its elements,
  // and the hidden overflow cuts what reaches past the paper.
  xml.writeTextElement(QStringLiteral("style"),
                       "body{margin:0;}\n.page{position:relative;overflow:hidden;margin:0 0 5mm 0;width:" +
                           mm(paper.width()) + ";height:" + mm(paper.height()) +
                           ";}\n.t{position:absolute;box-sizing:border-box;padding:0 0.5mm;white-space:pre;"
                           "overflow:hidden;}");
  xml.writeEndElement();  // head
  xml.writeStartElement(QStringLiteral("body"));
  for (int page = 0; page < report.pageCount(); ++page) {
    xml.writeStartElement(QStringLiteral("div"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("page%1").arg(page + 1));
    for (const PageElement& element : report.page(page).elements) writeElement(xml, report, element);
    xml.writeEndElement();
    if (progress && !progress(page + 1, report.pageCount())) {
      // Discards what was written so far; the function then returns normally, without an Error.
      file.cancelWriting();
      return;
    }
  }
  xml.writeEndElement();  // body
  xml.writeEndElement();  // html
  xml.writeEndDocument();
  // The order matters: after a writer error the commit is not attempted, so an incomplete document
  // does not replace the target.
  if (xml.hasError() || !file.commit()) throw Error("Não foi possível gravar o arquivo " + path);
}

}  // namespace mercalis::report
