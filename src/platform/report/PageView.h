#pragma once
#include <QWidget>

namespace mercalis::report {

class PreparedReport;
struct PageContent;

// One page of a prepared report on the screen, at a zoom, with the found text marked.
class PageView : public QWidget {
  Q_OBJECT

 public:
  explicit PageView(QWidget* parent = nullptr);
  void display(const PreparedReport* report, int page, double zoom, int marked);
  double dotsPerMm() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PreparedReport* report_ = nullptr;
  int page_ = 0;
  double zoom_ = 1;
  int marked_ = -1;
};

}  // namespace mercalis::report
