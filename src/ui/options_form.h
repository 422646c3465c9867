// The options dialog, as far as the toolbar uses it so far: made by a toolbar, which it knows
// as its owner, and shown modally. Its pages and the applying of the settings come later.
#pragma once

#include "toolkit/form.h"

namespace ui {

class TBandForm;

class TForm1 : public toolkit::TForm {
 public:
  explicit TForm1(toolkit::TComponent* owner);
  ~TForm1() override;

  // The toolbar that opened the dialog.
  TBandForm* OwnerBandForm = nullptr;
};

}  // namespace ui
