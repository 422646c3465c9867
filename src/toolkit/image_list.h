// Image lists: numbered pictures of one size that tool bars and menus draw by index. A picture
// is a drawing callback, so it stays sharp at any scale and shows in the display list.
#pragma once

#include <functional>
#include <vector>

// First: device_context.h uses LPARAM without including windows.h.
#include "platform/win32/windows.h"

#include "platform/win32/device_context.h"
#include "toolkit/component.h"

namespace toolkit {

// Draws one picture with its top left at `at`.
using TImageDrawer = std::function<void(platform::DeviceContext& context, POINT at)>;

class TImageList : public TComponent {
 public:
  explicit TImageList(TComponent* owner) : TComponent(owner) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Clears the list, as a change of size does.
  void SetWidth(int width);
  void SetHeight(int height);
  // Pictures drawn transparent over what lies below (the callbacks decide what they cover).
  bool Masked() const { return masked_; }
  void SetMasked(bool masked) { masked_ = masked; }

  int Count() const { return static_cast<int>(images_.size()); }
  // Appends a picture; returns its index.
  int Add(TImageDrawer drawer);
  void Clear() { images_.clear(); }
  // Draws picture `index` with its top left at (x, y); an index outside the list draws nothing.
  // A disabled picture is drawn as the same shapes (the display list does not grey them).
  void Draw(platform::DeviceContext& context, int x, int y, int index, bool enabled = true) const;

 private:
  int width_ = 16;
  int height_ = 16;
  bool masked_ = true;
  std::vector<TImageDrawer> images_;
};

}  // namespace toolkit
