// Images: a picture on the parent, without a window; drawn at the top left, or centred.
#pragma once

#include "toolkit/control.h"
#include "toolkit/image_list.h"

namespace toolkit {

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);

  // Draws the picture with its top left at the point given; its size is PictureWidth by
  // PictureHeight (16 by 16 unless set).
  const TImageDrawer& Picture() const { return picture_; }
  void SetPicture(TImageDrawer picture, int width = 16, int height = 16);
  bool Center() const { return center_; }
  void SetCenter(bool center) { center_ = center; }

 protected:
  void Paint(platform::DeviceContext& context) override;

 private:
  TImageDrawer picture_;
  int picture_width_ = 16;
  int picture_height_ = 16;
  bool center_ = false;
};

}  // namespace toolkit
