// The add-URL dialog: the person confirms a URL pattern and a zoom for the auto-zoom list.
// On OK the pattern's entry is updated, or a new one appended, in memory and in the settings
// file; the person is offered to switch auto zoom on when it is off; the page takes the zoom.
// Cancel, or any other way out, changes nothing. Made by the toolbar, one per process at a
// time, on the toolbar's thread; its texts follow the system code page (read here directly).
#pragma once

#include "toolkit/bit_btn.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/spin_edit.h"

namespace ui {

class TBandForm;

inline constexpr int kAutoZoomMinPercent = 10;
inline constexpr int kAutoZoomMaxPercent = 400;

class TAddAutoZoom : public toolkit::TForm {
 public:
  explicit TAddAutoZoom(toolkit::TComponent* owner);
  ~TAddAutoZoom() override;

  // Texts and the font's character set.
  void FormCreate(toolkit::TObject* Sender);
  // Records the entry (OK). The zoom is kept within 10 to 400 however OK is given, by a click
  // or by Enter while a number above the limit is still being typed.
  void BitBtn1Click(toolkit::TObject* Sender);

  toolkit::TLabel* Label1;
  toolkit::TEdit* Edit1;  // the pattern
  toolkit::TLabel* Label2;
  toolkit::TSpinEdit* SpinEdit1;  // the zoom, 10 to 400
  toolkit::TBitBtn* BitBtn1;      // OK
  toolkit::TBitBtn* BitBtn2;      // Cancel

  // The toolbar that opened the dialog: its page is the one to zoom. May be null.
  TBandForm* OwnerBandForm = nullptr;
};

}  // namespace ui
