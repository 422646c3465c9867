#include "ui/options_form.h"

namespace ui {

TForm1::TForm1(toolkit::TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetBorderStyle(toolkit::TFormBorderStyle::bsDialog);
  SetColor(toolkit::clBtnFace);
  DoCreate();
}

TForm1::~TForm1() {
  DoDestroy();
}

}  // namespace ui
