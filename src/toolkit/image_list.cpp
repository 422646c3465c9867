/*
 * Keeps drawing callbacks by index and draws them on request; changing the size empties the list,
 * so indexes handed out earlier lapse.
 */
#include "toolkit/image_list.h"

#include <utility>

namespace toolkit {

void TImageList::SetWidth(int width) {
  // Setting the present width keeps the pictures.
  if (width == width_) return;
  width_ = width;
  Clear();
}

void TImageList::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Clear();
}

int TImageList::Add(TImageDrawer drawer) {
  images_.push_back(std::move(drawer));
  return Count() - 1;
}

void TImageList::Draw(platform::DeviceContext& context, int x, int y, int index, bool) const {
  if (index < 0 || index >= Count() || !images_[index]) return;
  images_[index](context, POINT{x, y});
}

}  // namespace toolkit
