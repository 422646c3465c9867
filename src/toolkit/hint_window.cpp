/*
 * Shows a line of text in a popup window that exists only between ActivateHint and ReleaseHandle.
 * The caption is stored first, because both window creation and painting read it.
 */
#include "toolkit/hint_window.h"

#include "toolkit/ansi_text.h"

namespace toolkit {

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  TControl::SetVisible(false);
  SetColor(clInfoBk);
}

void THintWindow::ActivateHint(const RECT& rect, const std::string& text) {
  caption_ = text;
  SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  SetVisible(true);
  // CreateParams passes the caption only when a window is made; a window already up needs its text
  // replaced here.
  SetWindowTextA(Handle(), caption_.c_str());
}

void THintWindow::ReleaseHandle() {
  DestroyHandle();
  SetVisible(false);
}

bool THintWindow::Shown() const {
  // Asks HandleAllocated rather than Handle(), which would make a window just to answer.
  return HandleAllocated() && Visible();
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.WinClassName = "THintWindow";
  params.Caption = caption_;
  // Over everything else, child of nothing: it is not placed on the control it belongs to.
  params.Style = WS_POPUP;
  params.WndParent = nullptr;
}

void THintWindow::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Color());
  context.FrameRect(client, clBlack);
  platform::Font font = DeviceFont();
  font.color = clInfoText;
  context.Text({2, (Height() - font.height) / 2}, AnsiToUtf8(caption_), font);
}

}  // namespace toolkit
