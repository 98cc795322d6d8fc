#pragma once
// The preview of a prepared report: page navigation, zoom, find, the outline of the groups, page
// setup, print, PDF and HTML export, and save and load of the prepared report.
#include <QDialog>
#include <memory>

#include "platform/report/PreparedReport.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTreeWidget;

namespace mercalis::report {

class PageView;

class ReportPreview : public QDialog {
  Q_OBJECT

 public:
  // Prepares the template over the data; both must outlive the preview. Page setup changes the
  // template's paper and margins and prepares the report again.
  ReportPreview(ReportTemplate& layout, const DataSet& data, QWidget* parent = nullptr);
  ~ReportPreview() override;

  const PreparedReport& report() const { return *report_; }
  int currentPage() const { return page_; }  // 0-based
  void showPage(int page);
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  // The next text holding `text` (case ignored) after the last one found, from the current page
  // on; false when there is none.
  bool find(const QString& text);
  int foundElement() const { return found_; }  // on the current page; -1 when none

  void printTo(QPrinter& printer);      // the printer's page range, or every page
  void exportPdfTo(const QString& path);   // with a progress box
  void exportHtmlTo(const QString& path);
  void saveTo(const QString& path);
  void loadFrom(const QString& path);   // replaces the report; page setup is then off
  void applyPageSetup(const PageSetup& setup);

  QTreeWidget* outline;
  QSpinBox* ePagina;
  QComboBox* eZoom;
  QLineEdit* eLocalizar;
  QLabel* lPaginas;
  QAction *actPrimeira, *actAnterior, *actProxima, *actUltima, *actLocalizar, *actEstrutura, *actConfigurar,
      *actImprimir, *actPdf, *actHtml, *actSalvar, *actAbrir;

 private:
  void buildControls();
  void reportChanged();
  void fillOutline();
  template <typename Output>
  void withProgress(const QString& caption, Output output);
  void askPrint();
  void askPdf();
  void askHtml();
  void askSave();
  void askOpen();
  void askPageSetup();

  ReportTemplate* layout_ = nullptr;
  const DataSet* data_ = nullptr;
  std::unique_ptr<PreparedReport> report_;
  PageView* view_;
  QScrollArea* scroll_;
  int page_ = 0;
  double zoom_ = 1.0;
  int found_ = -1;
  QString lastFind_;
};

}  // namespace mercalis::report
