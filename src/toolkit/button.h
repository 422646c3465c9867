// Push buttons. A click gives the button's ModalResult (when set) to the form that holds it,
// which closes a modal form, and then fires OnClick (which may set the form's back to mrNone).
// Space clicks the focused button; Enter and Escape reach Default and Cancel buttons through
// the form (form.h).
#pragma once

#include <string>

#include "toolkit/form.h"

namespace toolkit {

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  // Bytes in the system code page.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }
  // The button that Enter (Default) or Escape (Cancel) presses.
  bool Default() const { return default_; }
  void SetDefault(bool value) { default_ = value; }
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  void Click() override;
  void KeyDown(WORD& key, TShiftState shift) override;

 protected:
  // Face, raised frame (a thicker one when Default), the caption centred.
  void Paint(platform::DeviceContext& context) override;
  // The face and frame alone.
  void PaintFace(platform::DeviceContext& context);
  // The caption's font, grey when disabled.
  platform::Font CaptionFont() const;

 private:
  std::string caption_;
  TModalResult modal_result_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

}  // namespace toolkit
