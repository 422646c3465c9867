#include "ui/add_auto_zoom_form.h"

namespace ui {
namespace {

template <typename Control>
Control* Place(toolkit::TForm* form, const char* name, int left, int top, int width, int height) {
  auto* control = new Control(form);
  control->SetName(name);
  control->SetParent(form);
  control->SetBounds(left, top, width, height);
  return control;
}

}  // namespace

TAddAutoZoom::TAddAutoZoom(toolkit::TComponent* owner) : TForm(owner) {
  SetName("AddAutoZoom");
  SetBorderStyle(toolkit::TFormBorderStyle::bsToolWindow);
  SetBounds(277, 275, 527, 159);
  SetColor(toolkit::clBtnFace);
  Font().Name = "Arial";
  Font().Height = -13;

  Edit1 = Place<toolkit::TEdit>(this, "Edit1", 100, 24, 405, 24);
  SpinEdit1 = Place<toolkit::TSpinEdit>(this, "SpinEdit1", 100, 64, 69, 26);
  SpinEdit1->SetMinValue(kAutoZoomMinPercent);
  SpinEdit1->SetMaxValue(kAutoZoomMaxPercent);
  SpinEdit1->SetValue(kAutoZoomMinPercent);
  BitBtn1 = Place<toolkit::TButton>(this, "BitBtn1", 220, 116, 101, 29);
  BitBtn1->SetCaption("OK");
  BitBtn1->SetModalResult(toolkit::mrOk);
  BitBtn1->SetDefault(true);
  BitBtn2 = Place<toolkit::TButton>(this, "BitBtn2", 408, 116, 95, 29);
  BitBtn2->SetCaption("Cancel");
  BitBtn2->SetModalResult(toolkit::mrCancel);
  BitBtn2->SetCancel(true);
  SetActiveControl(Edit1);
  DoCreate();
}

TAddAutoZoom::~TAddAutoZoom() {
  DoDestroy();
}

}  // namespace ui
