#pragma once
// A report built page by page. A page holds only where each band stands and which record it
// prints; its texts are made when the page is drawn, so preparing a report of hundreds of
// thousands of rows keeps no picture of every page. A report loaded from a file reads each page
// from the file when it is drawn.
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/PageContent.h"
#include "platform/report/ReportTemplate.h"

namespace mercalis::report {

class PreparedReport {
 public:
  // The template and the dataset must outlive the report; the dataset's current view (index,
  // filter) gives the order of the records.
  static std::unique_ptr<PreparedReport> prepare(const ReportTemplate& layout, const DataSet& data);
  // A report saved by save(); raises with a clear message when the file is not one.
  static std::unique_ptr<PreparedReport> load(const QString& path);
  virtual ~PreparedReport() = default;

  virtual int pageCount() const = 0;
  QSizeF paperMm() const { return paperMm_; }
  // The template's title; a report loaded from a file takes the file's name.
  const QString& title() const { return title_; }
  const std::vector<QFont>& fonts() const { return fonts_; }
  const std::vector<OutlineEntry>& outline() const { return outline_; }
  virtual PageContent page(int index) const = 0;

  // Every page with its texts, the fonts and the outline, to be loaded and shown again.
  void save(const QString& path) const;

  // Bytes held for the pages (not counting the template and the dataset).
  virtual size_t memoryUsage() const = 0;

 protected:
  PreparedReport() = default;
  QSizeF paperMm_;
  QString title_;
  std::vector<QFont> fonts_;
  std::vector<OutlineEntry> outline_;
};

}  // namespace mercalis::report
