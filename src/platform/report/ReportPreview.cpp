/*
 * Shows a prepared report in a dialog with paging, zoom, an outline and text search, and sends it
 * to a printer, a PDF, an HTML file or a saved report. The toolbar leads to the ask methods, which
 * get a path or printer settings and pass them on to the method that does the work. Code that
 * replaces report_ must call reportChanged straight after, to refill the controls and give the
 * view the new report. Page changes go through showPage, which keeps page_, the page box and the
 * search mark in step.
 */
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ShowFailures.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/PageView.h"
#include "platform/report/ReportPainter.h"
#include "platform/widgets/BusyCursor.h"
#include "platform/widgets/CentreOnScreen.h"
#include "platform/widgets/Named.h"

namespace mercalis::report {
namespace {

// buildControls selects index 2, the 1.0, so a value put in before it changes the zoom the box
// starts with.
const double kZooms[] = {0.5, 0.75, 1.0, 1.5, 2.0};

QAction* action(QToolBar* bar, const char* name, const QString& caption) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

}  // namespace

// The template and the dataset are kept as pointers for a later applyPageSetup, so both must
// outlive their use here. The controls are built before the report, because reportChanged fills
// them.
ReportPreview::ReportPreview(ReportTemplate& layout, const DataSet& data, QWidget* parent)
    : QDialog(parent), layout_(&layout), data_(&data) {
  setObjectName(QStringLiteral("ReportPreview"));
  setWindowTitle(QStringLiteral("Visualização"));
  buildControls();
  {
    BusyCursor busy;
    report_ = PreparedReport::prepare(layout, data);
  }
  reportChanged();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::buildControls() {
  resize(1000, 760);
  fitOnScreen(*this);  // a page and the outline on a wide screen; all the tools on 1024x768
  auto* bar = new QToolBar(this);
  actAbrir = action(bar, "actAbrir", QStringLiteral("Abrir"));
  actSalvar = action(bar, "actSalvar", QStringLiteral("Salvar"));
  actImprimir = action(bar, "actImprimir", QStringLiteral("Imprimir"));
  actPdf = action(bar, "actPdf", QStringLiteral("PDF"));
  actHtml = action(bar, "actHtml", QStringLiteral("HTML"));
  actConfigurar = action(bar, "actConfigurar", QStringLiteral("Página"));
  bar->addSeparator();
  actEstrutura = action(bar, "actEstrutura", QStringLiteral("Estrutura"));
  actEstrutura->setCheckable(true);
  actEstrutura->setChecked(true);
  eZoom = named(new QComboBox(bar), "eZoom");
  for (double zoom : kZooms) eZoom->addItem(QString::number(int(zoom * 100)) + "%", zoom);
  eZoom->setCurrentIndex(2);
  bar->addWidget(eZoom);
  bar->addSeparator();
  actPrimeira = action(bar, "actPrimeira", QStringLiteral("|<"));
  actAnterior = action(bar, "actAnterior", QStringLiteral("<"));
  ePagina = named(new QSpinBox(bar), "ePagina");
  bar->addWidget(ePagina);
  lPaginas = new QLabel(bar);
  bar->addWidget(lPaginas);
  actProxima = action(bar, "actProxima", QStringLiteral(">"));
  actUltima = action(bar, "actUltima", QStringLiteral(">|"));
  bar->addSeparator();
  eLocalizar = named(new QLineEdit(bar), "eLocalizar");
  eLocalizar->setPlaceholderText(QStringLiteral("Localizar"));
  eLocalizar->setMaximumWidth(160);
  bar->addWidget(eLocalizar);
  actLocalizar = action(bar, "actLocalizar", QStringLiteral("Localizar"));

  outline = named(new QTreeWidget(this), "outline");
  outline->setHeaderHidden(true);
  // Made without a parent because the scroll area takes ownership in setWidget.
  view_ = new PageView;
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(view_);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  auto* split = new QSplitter(this);
  split->addWidget(outline);
  split->addWidget(scroll_);
  split->setStretchFactor(1, 1);
  split->setSizes({180, 820});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(split, 1);

  // The paging buttons pass page_ - 1 or page_ + 1 unchecked and rely on showPage to clamp at both
  // ends.
  connect(actPrimeira, &QAction::triggered, this, [this] { showPage(0); });
  connect(actAnterior, &QAction::triggered, this, [this] { showPage(page_ - 1); });
  connect(actProxima, &QAction::triggered, this, [this] { showPage(page_ + 1); });
  connect(actUltima, &QAction::triggered, this, [this] { showPage(report_->pageCount() - 1); });
  // The box counts from 1 and page_ from 0.
  connect(ePagina, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
  // The activated signal comes only from the user's choice, so setting the index in code does not
  // call setZoom.
  connect(eZoom, &QComboBox::activated, this, [this](int index) { setZoom(eZoom->itemData(index).toDouble()); });
  connect(actEstrutura, &QAction::toggled, outline, &QWidget::setVisible);
  // Activation covers the keyboard and clicking the mouse. Where one gesture sends both signals,
  // the second call shows the same page again and keeps the mark.
  connect(outline, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt()); });
  connect(outline, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toInt()); });
  const auto findNext = [this] {
    if (!find(eLocalizar->text())) Dialogs::information("Texto não encontrado: " + eLocalizar->text());
  };
  connect(actLocalizar, &QAction::triggered, this, findNext);
  connect(eLocalizar, &QLineEdit::returnPressed, this, findNext);
  // The ask methods can throw Error, for example when a file cannot be opened, so they run inside
  // showFailures instead of letting the exception leave a slot.
  connect(actImprimir, &QAction::triggered, this, [this] { showFailures([this] { askPrint(); }); });
  connect(actPdf, &QAction::triggered, this, [this] { showFailures([this] { askPdf(); }); });
  connect(actHtml, &QAction::triggered, this, [this] { showFailures([this] { askHtml(); }); });
  connect(actSalvar, &QAction::triggered, this, [this] { showFailures([this] { askSave(); }); });
  connect(actAbrir, &QAction::triggered, this, [this] { showFailures([this] { askOpen(); }); });
  connect(actConfigurar, &QAction::triggered, this, [this] { showFailures([this] { askPageSetup(); }); });
}

// The view holds a plain pointer to the report, and the old report is gone once report_ is
// assigned. This must run before control returns to the event loop, so that the next paint uses
// the new one.
void ReportPreview::reportChanged() {
  const int pages = report_->pageCount();
  {
    // Going from 40 pages to 3 pulls the box from 40 down to 3; unblocked, that would call
    // showPage in the middle of the change.
    const QSignalBlocker block(ePagina);
    ePagina->setRange(pages > 0 ? 1 : 0, pages);
  }
  lPaginas->setText(QStringLiteral(" de %1 ").arg(pages));
  setWindowTitle(report_->title().isEmpty() ? QStringLiteral("Visualização")
                                            : QStringLiteral("Visualização - ") + report_->title());
  actConfigurar->setEnabled(layout_ != nullptr);
  fillOutline();
  // No page has this number, so showPage(0) counts as a change of page and drops a mark left from
  // the previous report.
  page_ = -1;
  showPage(0);
}

void ReportPreview::fillOutline() {
  outline->clear();
  for (const OutlineEntry& entry : report_->outline()) {
    auto* item = new QTreeWidgetItem(outline, {entry.text});
    // The page is stored 0-based, as showPage takes it when the item is clicked.
    item->setData(0, Qt::UserRole, entry.page);
  }
}

void ReportPreview::showPage(int page) {
  // In a report of 3 pages, 5 becomes 2 and -1 becomes 0. The inner max keeps the upper bound at 0
  // for a report without pages, since clamp needs its bounds in order.
  page = std::clamp(page, 0, std::max(0, report_->pageCount() - 1));
  // found_ is an element's index within one page and means nothing on another. Showing the same
  // page again keeps the mark.
  if (page != page_) found_ = -1;
  page_ = page;
  {
    // Without the block, setValue would send valueChanged and call showPage again from inside
    // itself.
    const QSignalBlocker block(ePagina);
    ePagina->setValue(page + 1);
  }
  view_->display(report_.get(), page_, zoom_, found_);
}

void ReportPreview::setZoom(double zoom) {
  zoom_ = zoom;
  view_->display(report_.get(), page_, zoom_, found_);
}

// Searches forward from the current mark to the last page, without wrapping round; on failure the
// page and the mark stay. Each page passed is made, or read from its file, to look at its texts.
bool ReportPreview::find(const QString& text) {
  if (text.isEmpty() || report_->pageCount() == 0) return false;
  // Another text starts again at the top of the current page; the same text goes on after the last
  // match.
  if (text != lastFind_) found_ = -1;
  lastFind_ = text;
  for (int page = page_; page < report_->pageCount(); ++page) {
    const PageContent content = report_->page(page);
    // With the mark on element 4 the current page is searched from 5, and with no mark (-1) from
    // 0. Later pages start at 0.
    const size_t from = page == page_ ? size_t(found_ + 1) : 0;
    for (size_t e = from; e < content.elements.size(); ++e) {
      if (!content.elements[e].text.contains(text, Qt::CaseInsensitive)) continue;
      // showPage clears found_ when the page changes, so the mark is set after it and the view is
      // told a second time.
      showPage(page);
      found_ = int(e);
      view_->display(report_.get(), page_, zoom_, found_);
      return true;
    }
  }
  return false;
}

// Runs an output with a progress dialog and hands it the callback to call after each page. The
// callback refers to the local dialog, so the output must not keep it after returning. The dialog
// blocks the preview window meanwhile, which keeps the user from replacing the report being read.
template <typename Output>
void ReportPreview::withProgress(const QString& caption, Output output) {
  QProgressDialog progress(caption, QStringLiteral("Cancelar"), 0, report_->pageCount(), this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  output([&progress](int page, int count) {
    // A print range can be shorter than the report: pages 3 to 5 count to 3, not to the page count
    // given at the start.
    progress.setMaximum(count);
    // On a modal dialog setValue also processes events, which is how a click on the cancel button
    // is noticed during the output.
    progress.setValue(page);
    return !progress.wasCanceled();
  });
}

void ReportPreview::printTo(QPrinter& printer) {
  // The print system names the job, and a PDF printer its file, after the report.
  printer.setDocName(report_->title().isEmpty() ? QStringLiteral("Relatório") : report_->title());
  int first = 0, last = report_->pageCount() - 1;
  // The printer counts from 1: pages 3 to 5 become 2 to 4. An end past the report is cut to its
  // last page, and an end before the start prints the start page alone. A fromPage of 0 means no
  // range was set.
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::clamp(printer.fromPage() - 1, 0, last);
    last = std::clamp(printer.toPage() - 1, first, last);
  }
  withProgress(QStringLiteral("Imprimindo..."),
               [&](const PageProgress& progress) { paintPages(printer, *report_, first, last, progress); });
}

void ReportPreview::exportPdfTo(const QString& path) {
  withProgress(QStringLiteral("Exportando para PDF..."),
               [&](const PageProgress& progress) { exportPdf(*report_, path, progress); });
}

void ReportPreview::exportHtmlTo(const QString& path) {
  withProgress(QStringLiteral("Exportando para HTML..."),
               [&](const PageProgress& progress) { exportHtml(*report_, path, progress); });
}

// The shown report stays the one it was, so one made from a template can still change its page
// setup after saving.
void ReportPreview::saveTo(const QString& path) {
  BusyCursor busy;
  report_->save(path);
}

void ReportPreview::loadFrom(const QString& path) {
  // A file that fails to load throws before the assignment, leaving the shown report and its
  // template in place.
  report_ = PreparedReport::load(path);
  layout_ = nullptr;  // a loaded report has no template to lay out again
  // Cleared together with layout_, because applyPageSetup tests only layout_ before using both.
  data_ = nullptr;
  reportChanged();
}

// Writes the setup into the caller's own template, where it remains after the dialog closes, then
// lays the whole report out again and returns to the first page.
void ReportPreview::applyPageSetup(const PageSetup& setup) {
  if (!layout_) return;
  layout_->page = setup;
  {
    BusyCursor busy;
    report_ = PreparedReport::prepare(*layout_, *data_);
  }
  reportChanged();
}

void ReportPreview::askPrint() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(report_->paperMm(), QPageSize::Millimeter));
  // Offers the whole report as the range, counted from 1 as printTo reads it back.
  printer.setFromTo(1, report_->pageCount());
  QPrintDialog dialog(&printer, this);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  if (dialog.exec() == QDialog::Accepted) printTo(printer);
}

void ReportPreview::askPdf() {
  // The file chosen is replaced without a second question.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar para PDF"), {},
                                                    QStringLiteral("PDF (*.pdf)"), nullptr,
                                                    QFileDialog::DontConfirmOverwrite);
  // An empty path means the file dialog was cancelled.
  if (!path.isEmpty()) exportPdfTo(path);
}

void ReportPreview::askHtml() {
  // Unlike askPdf, this leaves on the dialog's own question before an existing file is replaced.
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exportar para HTML"), {},
                                                    QStringLiteral("HTML (*.html *.htm)"));
  if (!path.isEmpty()) exportHtmlTo(path);
}

void ReportPreview::askSave() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"), {},
                                                    QStringLiteral("Relatório preparado (*.mrp)"));
  if (!path.isEmpty()) saveTo(path);
}

void ReportPreview::askOpen() {
  const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir relatório"), {},
                                                    QStringLiteral("Relatório preparado (*.mrp)"));
  if (!path.isEmpty()) loadFrom(path);
}

void ReportPreview::askPageSetup() {
  if (!layout_) return;
  QPrinter printer;
  const PageSetup& page = layout_->page;
  // Portrait takes the width and height as they stand in paperMm, so a template of 297 by 210 mm
  // stays wide.
  printer.setPageLayout(QPageLayout(QPageSize(page.paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                                    QMarginsF(page.leftMm, page.topMm, page.rightMm, page.bottomMm),
                                    QPageLayout::Millimeter));
  QPageSetupDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QPageLayout chosen = printer.pageLayout();
  PageSetup setup;
  // fullRect follows the chosen orientation, so A4 turned to landscape arrives as 297 by 210 mm
  // and the orientation needs no field of its own here.
  setup.paperMm = chosen.fullRect(QPageLayout::Millimeter).size();
  const QMarginsF margins = chosen.margins(QPageLayout::Millimeter);
  setup.leftMm = margins.left();
  setup.topMm = margins.top();
  setup.rightMm = margins.right();
  setup.bottomMm = margins.bottom();
  applyPageSetup(setup);
}

}  // namespace mercalis::report
