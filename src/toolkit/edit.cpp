/*
 * Keeps and draws the text of a single-line box. SetText is the one place that stores it; it
 * trims, compares, stores and then reports, either through the parent's window or directly through
 * Change.
 */
#include "toolkit/edit.h"
#include "toolkit/event_dispatch.h"

#include <utility>

#include "toolkit/ansi_text.h"

namespace toolkit {

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetTabStop(true);
}

void TEdit::SetText(const std::string& text) {
  // With no line break find_first_of gives npos and substr keeps the whole text; "ab\r\ncd"
  // becomes "ab".
  std::string kept = text.substr(0, text.find_first_of("\r\n"));
  if (max_length_ > 0 && kept.size() > static_cast<std::size_t>(max_length_))
    kept.resize(static_cast<std::size_t>(max_length_));
  // Compared after both cuts, so a text that differs only in the part cut off reports no change.
  if (kept == text_) return;
  text_ = std::move(kept);
  if (HandleAllocated() && Parent() && Parent()->HandleAllocated())
    SendMessageA(Parent()->Handle(), WM_COMMAND, MakeWParam(0, EN_CHANGE),
                 reinterpret_cast<LPARAM>(Handle()));
  else
    Change();
}

bool TEdit::TypeText(const std::string& text) {
  if (read_only_) return false;
  SetText(text);
  return true;
}

void TEdit::Change() {
  FireEvent(OnChange, this);
}

void TEdit::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND && HighWord(message.WParam) == EN_CHANGE) {
    Change();
    return;
  }
  TWinControl::WndProc(message);
}

void TEdit::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  context.FillRect(client, Enabled() ? Color() : clBtnFace);
  context.FrameRect(client, clBtnShadow);
  platform::Font font = DeviceFont();
  if (!Enabled()) font.color = clGrayText;
  context.Text({3, (Height() - font.height) / 2}, AnsiToUtf8(DisplayText(), Font().Charset), font);
}

}  // namespace toolkit
