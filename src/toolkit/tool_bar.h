// Tool bars: a row of tool buttons laid out left to right in the order they were added.
//
// Visible buttons are placed one after another from the left edge (hidden ones take no room,
// so the gap closes); buttons are ButtonWidth wide (a separator keeps its own width) and
// ButtonHeight high. With Wrapable on, a button that would pass the right edge starts a new
// row. With AutoSize on, the bar's height follows its rows. The layout is redone after every
// change to the bar or its buttons, and by RecreateWnd.
#pragma once

#include "toolkit/win_control.h"

namespace toolkit {

class TImageList;
class TToolButton;

// EdgeBorders flags.
inline constexpr unsigned ebLeft = 0x1;
inline constexpr unsigned ebTop = 0x2;
inline constexpr unsigned ebRight = 0x4;
inline constexpr unsigned ebBottom = 0x8;

enum class TEdgeStyle { esNone, esRaised, esLowered };

class TToolBar : public TWinControl {
 public:
  explicit TToolBar(TComponent* owner);

  int ButtonCount() const;
  // The tool buttons among the bar's controls, in their order.
  TToolButton* Buttons(int index) const;

  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  int ButtonWidth() const { return button_width_; }
  void SetButtonWidth(int width);
  int ButtonHeight() const { return button_height_; }
  void SetButtonHeight(int height);
  bool Flat() const { return flat_; }
  void SetFlat(bool flat) { flat_ = flat; }
  // Captions beside the pictures rather than below them (drawn only with ShowCaptions).
  bool List() const { return list_; }
  void SetList(bool list) { list_ = list; }
  // Paints no background of its own: the parent's shows through.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  bool Wrapable() const { return wrapable_; }
  void SetWrapable(bool wrapable);
  unsigned EdgeBorders() const { return edge_borders_; }
  void SetEdgeBorders(unsigned borders);
  TEdgeStyle EdgeInner() const { return edge_inner_; }
  void SetEdgeInner(TEdgeStyle style) {
    edge_inner_ = style;
    LayoutButtons();
  }
  TEdgeStyle EdgeOuter() const { return edge_outer_; }
  void SetEdgeOuter(TEdgeStyle style) {
    edge_outer_ = style;
    LayoutButtons();
  }
  bool ShowCaptions() const { return show_captions_; }
  void SetShowCaptions(bool show) { show_captions_ = show; }
  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images) { images_ = images; }

  // Lays the buttons out again, and makes the window anew when it has one.
  void RecreateWnd() override;
  // A new width lays the buttons out again (it decides where rows wrap).
  void SetBounds(int left, int top, int width, int height) override;
  // Places the visible buttons (see the top of this file).
  void LayoutButtons();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void ControlsChanged() override;
  void Paint(platform::DeviceContext& context) override;

 private:
  // The room that the edge borders take on each side.
  RECT Edges() const;

  bool auto_size_ = false;
  int button_width_ = 23;
  int button_height_ = 22;
  bool flat_ = false;
  bool list_ = false;
  bool transparent_ = false;
  bool wrapable_ = true;
  unsigned edge_borders_ = ebTop;
  TEdgeStyle edge_inner_ = TEdgeStyle::esRaised;
  TEdgeStyle edge_outer_ = TEdgeStyle::esLowered;
  bool show_captions_ = false;
  TImageList* images_ = nullptr;
  bool laying_out_ = false;
};

}  // namespace toolkit
