// The add-URL dialog, as far as the toolbar uses it so far: the pattern and zoom it starts
// with, its owner, and modal showing with OK and Cancel. Recording the entry comes later.
#pragma once

#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/spin_edit.h"

namespace ui {

class TBandForm;

inline constexpr int kAutoZoomMinPercent = 10;
inline constexpr int kAutoZoomMaxPercent = 400;

class TAddAutoZoom : public toolkit::TForm {
 public:
  explicit TAddAutoZoom(toolkit::TComponent* owner);
  ~TAddAutoZoom() override;

  toolkit::TEdit* Edit1;          // the URL pattern
  toolkit::TSpinEdit* SpinEdit1;  // the zoom, kept within 10 to 400
  toolkit::TButton* BitBtn1;      // OK
  toolkit::TButton* BitBtn2;      // Cancel

  // The toolbar that opened the dialog: its page is the one to zoom.
  TBandForm* OwnerBandForm = nullptr;
};

}  // namespace ui
