/*
 * Paints a picture through a stored drawing callback, at the top left or centred by the size given
 * with it.
 */
#include "toolkit/image.h"

#include <utility>

namespace toolkit {

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 105, 105);
}

void TImage::SetPicture(TImageDrawer picture, int width, int height) {
  picture_ = std::move(picture);
  picture_width_ = width;
  picture_height_ = height;
}

void TImage::Paint(platform::DeviceContext& context) {
  // Calling an empty std::function would throw.
  if (!picture_) return;
  // A 16-wide picture in the default 105-wide control starts at (105 - 16) / 2 = 44.
  if (center_)
    picture_(context, {(Width() - picture_width_) / 2, (Height() - picture_height_) / 2});
  else
    picture_(context, {0, 0});
}

}  // namespace toolkit
