/*
 * Lays a template out over a dataset and makes the content of a page on request. The constructor
 * registers fonts and fields, then layOut walks the records once, noting where each band stands
 * and at which placement each page starts. Later, page takes the placements of one page and
 * addBand turns them into positioned texts and lines, reading the template and the dataset at that
 * moment. A change to the template's page setup therefore needs a new report.
 */
#include "platform/report/PreparedReport.h"

#include <QDateTime>
#include <array>

#include "platform/dataset/DataSet.h"
#include "platform/report/ReportFormat.h"

namespace mercalis::report {
namespace {

// Where a band stands on a page: band, record (physical row; -1 for the page bands), top in mm.
struct Placement {
  uint8_t band;
  int32_t row;
  float topMm;
};

// The values index both bands_ and items_, so their order must match the list built in the
// constructor.
enum BandIndex : uint8_t { PageHeaderBand, GroupHeaderBand, MasterDataBand, SummaryBand, PageFooterBand };

class BandReport : public PreparedReport {
 public:
  BandReport(const ReportTemplate& layout, const DataSet& data)
      : layout_(layout), data_(data), printedAt_(QDateTime::currentDateTime()) {
    paperMm_ = layout.page.paperMm;
    title_ = layout.title;
    bands_ = {&layout.pageHeader, &layout.groupHeader, &layout.masterData, &layout.summary, &layout.pageFooter};
    for (size_t b = 0; b < bands_.size(); ++b)
      for (const TextItem& item : bands_[b]->texts) {
        // Both fonts are registered now, because underlineWhen decides per record while page is
        // const and cannot add to fonts_. Invisible items get an entry too, which keeps
        // items_[b][i] beside texts[i].
        ItemFonts fonts{fontIndex(item.font), 0, item.source == TextSource::Field ? data.FindField(item.field) : nullptr};
        QFont underlined = item.font;
        underlined.setUnderline(true);
        fonts.underlined = fontIndex(underlined);
        items_[b].push_back(fonts);
      }
    layOut();
  }

  int pageCount() const override { return int(pageStarts_.size()); }

  PageContent page(int index) const override {
    PageContent content;
    // The last page has no following start and runs to the end of placements_. With starts 0, 42
    // and 85 and 100 placements, page 1 takes 42 to 84 and page 2 takes 85 to 99.
    const size_t end = size_t(index + 1) < pageStarts_.size() ? pageStarts_[size_t(index) + 1] : placements_.size();
    for (size_t p = pageStarts_[size_t(index)]; p < end; ++p) addBand(content, placements_[p], index);
    return content;
  }

  size_t memoryUsage() const override {
    return placements_.capacity() * sizeof(Placement) + pageStarts_.capacity() * sizeof(uint32_t) +
           outline_.capacity() * sizeof(OutlineEntry);
  }

 private:
  struct ItemFonts {
    int plain;
    int underlined;
    const Field* field;
  };

  int fontIndex(const QFont& font) {
    for (size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] == font) return int(i);
    fonts_.push_back(font);
    return int(fonts_.size() - 1);
  }

  void layOut() {
    const PageSetup& page = layout_.page;
    // Records may fill the page down to here: a top margin of 10, 277 mm printable and an 8 mm
    // footer give 279.
    footerTop_ = page.topMm + page.printableMm().height() - layout_.pageFooter.heightMm;
    const Field* group = layout_.groupField.isEmpty() ? nullptr : data_.FindField(layout_.groupField);
    startPage();
    QString lastGroup;
    const double detail = layout_.masterData.heightMm;
    for (int record = 0; record < data_.RecordCount(); ++record) {
      const int row = data_.rowAt(record);
      // The first record opens a group even when its value is empty and so equals the initial
      // lastGroup. Only neighbours are compared: a value that returns later opens another group.
      if (group && (record == 0 || group->stringAt(row) != lastGroup)) {
        lastGroup = group->stringAt(row);
        // Room for one record is asked for as well, so the header is not left alone at the foot of
        // the page. With the limit at 279, an 8 mm header and a 5 mm record starting at 267 would
        // reach 280 and break.
        if (top_ + layout_.groupHeader.heightMm + detail > footerTop_) breakPage();
        // Added after the break, so the entry points to the page the header lands on.
        outline_.push_back({lastGroup, pageCount() - 1});
        place(GroupHeaderBand, row);
      }
      if (top_ + detail > footerTop_) breakPage();
      place(MasterDataBand, row);
    }
    if (layout_.summary.present()) {
      if (top_ + layout_.summary.heightMm > footerTop_) breakPage();
      place(SummaryBand, -1);
    }
    endPage();
  }

  void place(BandIndex band, int row) {
    placements_.push_back({band, row, float(top_)});
    top_ += bands_[band]->heightMm;
  }
  void startPage() {
    pageStarts_.push_back(uint32_t(placements_.size()));
    top_ = layout_.page.topMm;
    if (layout_.pageHeader.present()) place(PageHeaderBand, -1);
  }
  void endPage() {
    if (!layout_.pageFooter.present()) return;
    top_ = footerTop_;
    place(PageFooterBand, -1);
  }
  void breakPage() {
    endPage();
    startPage();
  }

  QString textOf(const TextItem& item, const ItemFonts& fonts, int row, int pageIndex) const {
    switch (item.source) {
      case TextSource::Literal: return item.text;
      // Page bands and the summary carry row -1 and print an empty text for a field; a group
      // header carries the first row of its group.
      case TextSource::Field: return fonts.field && row >= 0 ? fieldText(*fonts.field, row, item.format) : QString();
      case TextSource::PageNumber: return item.text + QString::number(pageIndex + 1);
      case TextSource::PrintDateTime: return printedAt_.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    return {};
  }

  void addBand(PageContent& content, const Placement& placement, int pageIndex) const {
    const Band& band = *bands_[placement.band];
    const QPointF origin(layout_.page.leftMm, placement.topMm);
    for (size_t i = 0; i < band.texts.size(); ++i) {
      const TextItem& item = band.texts[i];
      if (!item.visible) continue;
      const ItemFonts& fonts = items_[placement.band][i];
      PageElement element;
      element.rect = item.rect.translated(origin);
      element.text = textOf(item, fonts, placement.row, pageIndex);
      const bool underline =
          item.underline || (item.underlineWhen && placement.row >= 0 && item.underlineWhen(data_, placement.row));
      element.font = underline ? fonts.underlined : fonts.plain;
      element.alignment = int(item.alignment);
      element.frame = uint8_t((item.frame.left ? PageElement::FrameLeft : 0) | (item.frame.top ? PageElement::FrameTop : 0) |
                              (item.frame.right ? PageElement::FrameRight : 0) |
                              (item.frame.bottom ? PageElement::FrameBottom : 0));
      content.elements.push_back(std::move(element));
    }
    for (const LineItem& line : band.lines) {
      PageElement element;
      element.kind = PageElement::Line;
      // The two corners keep the line's direction, even with a negative width or height; paintPage
      // draws from topLeft to bottomRight.
      element.rect = QRectF(line.from + origin, line.to + origin);
      element.lineWidthMm = line.widthMm;
      content.elements.push_back(element);
    }
  }

  const ReportTemplate& layout_;
  const DataSet& data_;
  // Taken once, so the pages show the same instant however late they are drawn.
  QDateTime printedAt_;
  std::array<const Band*, 5> bands_{};
  std::array<std::vector<ItemFonts>, 5> items_;
  std::vector<Placement> placements_;
  std::vector<uint32_t> pageStarts_;
  double top_ = 0, footerTop_ = 0;
};

}  // namespace

std::unique_ptr<PreparedReport> PreparedReport::prepare(const ReportTemplate& layout, const DataSet& data) {
  return std::make_unique<BandReport>(layout, data);
}

}  // namespace mercalis::report
