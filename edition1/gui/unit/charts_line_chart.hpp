// A line chart: one poly-line through a list of integer values spread evenly
// over the inner area (the bounds less a border on each side), optional
// horizontal grid lines, a line width, lines cropped short of each value, and
// a dot on each value. The chart shares its list: changes to the list show
// when the list is assigned again (OnSetRecords) or the chart is redrawn.
#pragma once

#include "kit/views/rectangle.hpp"

namespace ed1 {

// One value of a curve and the colour of its dot.
class Record : public Core::Object {
 public:
  int32_t Value = 0;
  Core::Ref<Record> Next;
  Graphics::Color Color = Graphics::White;
};

// The values of one curve in drawing order.
class RecordList : public Core::Object {
 public:
  ~RecordList() override;

  Core::Ref<Record> FirstRecord, LastRecord;
  int32_t NoOfRecords = 0;

  // Empties the list; no chart is redrawn.
  void ClearList();
  // Appends a value; no chart is redrawn.
  Core::Ref<Record> AddRecord(int32_t value, Graphics::Color color);
};

class LineChart : public Core::Group {
 public:
  void Init() override;
  void UpdateLayout(Core::Point size) override;
  void Draw(cairo_t* cr, const Core::Rect& clip, Core::Point origin, int opacity) override;

  // Frames of the dot image; an index from here on draws no dots.
  static constexpr int32_t kDotFrames = 10;

  Graphics::Color OnGetLineColor() const { return lineColor_; }
  void OnSetLineColor(Graphics::Color c);
  int32_t OnGetLineWidth() const { return lineWidth_; }
  // 0 (dots only) to 10.
  void OnSetLineWidth(int32_t width);
  Core::Point OnGetBorderSize() const { return borderSize_; }
  void OnSetBorderSize(Core::Point size);
  int32_t OnGetMaxValue() const { return maxValue_; }
  // The value drawn at the top of the inner area; at least 1.
  void OnSetMaxValue(int32_t value);
  Graphics::Color OnGetBackColor() const { return backColor_; }
  void OnSetBackColor(Graphics::Color c);
  Graphics::Color OnGetGridLineColor() const { return gridLineColor_; }
  void OnSetGridLineColor(Graphics::Color c);
  int32_t OnGetNoOfGridLines() const { return noOfGridLines_; }
  // 0 to 10; one line lies on the base line.
  void OnSetNoOfGridLines(int32_t count);
  Core::Ref<RecordList> OnGetRecords() const { return records_; }
  // Shares the list and redraws, also when it is the same list.
  void OnSetRecords(const Core::Ref<RecordList>& records);
  int32_t OnGetLineCropping() const { return lineCropping_; }
  // Pixels left out at both ends of every segment; 0 to 20.
  void OnSetLineCropping(int32_t pixels);
  int32_t OnGetDotBitmapIndex() const { return dotBitmapIndex_; }
  void OnSetDotBitmapIndex(int32_t index);

  Core::Ref<Views::Rectangle> Background;

 private:
  void DrawSegment(cairo_t* cr, double x1, double y1, double x2, double y2, int opacity);
  void DrawDot(cairo_t* cr, double x, double y, Graphics::Color color, int opacity);

  Graphics::Color lineColor_ = Graphics::White;
  int32_t lineWidth_ = 1;
  Core::Point borderSize_{20, 10};
  int32_t maxValue_ = 100;
  Graphics::Color backColor_ = Graphics::Hex(0x202020);
  Graphics::Color gridLineColor_ = Graphics::Hex(0x005F3F);
  int32_t noOfGridLines_ = 5;
  Core::Ref<RecordList> records_;
  int32_t lineCropping_ = 0;
  int32_t dotBitmapIndex_ = 0;
};

}  // namespace ed1
