/*
 * Keeps two links in step, a sheet's page_control_ and the control's pages_, and decides which
 * sheet is visible. SetPageControl drives joining and leaving: it takes the sheet out of the old
 * control through RemovePage, then adds it to the new one through InsertPage. Both end in
 * SetActivePage when the active sheet has to be chosen anew, and SelectPage adds the click's
 * checks and OnChange on top of it. TabHeight and TabRect give the geometry that painting and
 * sheet alignment share.
 */
#include "toolkit/page_control.h"
#include "toolkit/event_dispatch.h"

#include <algorithm>

#include "toolkit/ansi_text.h"

namespace toolkit {

namespace {

constexpr int kTabPadding = 6;  // each side of a tab's caption
constexpr int kTabRise = 2;     // the active tab stands this much higher

}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  TControl::SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Leaves the control so that pages_ keeps no pointer to a freed sheet. When the control went
  // first, page_control_ is already null and this returns at once.
  SetPageControl(nullptr);
}

void TTabSheet::SetPageControl(TPageControl* control) {
  // Joining the same control again keeps the sheet's place; going on would move it to the end.
  if (control == page_control_) return;
  if (page_control_) page_control_->RemovePage(this);
  // Set before InsertPage, since SetActivePage ignores a sheet whose PageControl() is another
  // control.
  page_control_ = control;
  SetParent(control);
  if (control) control->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!page_control_) return -1;
  const auto& pages = page_control_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::Paint(platform::DeviceContext& context) {
  context.FillRect(ClientRect(), Color());
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // Sheets still alive after this must not call back into RemovePage of a destroyed control from
  // their own destructors.
  for (TTabSheet* page : pages_) page->page_control_ = nullptr;
  pages_.clear();
  active_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* sheet) {
  pages_.push_back(sheet);
  AlignControls();
  if (!active_) SetActivePage(sheet);
}

void TPageControl::RemovePage(TTabSheet* sheet) {
  pages_.erase(std::remove(pages_.begin(), pages_.end(), sheet), pages_.end());
  if (active_ != sheet) return;
  active_ = nullptr;
  if (!pages_.empty()) SetActivePage(pages_.front());
}

void TPageControl::SetActivePage(TTabSheet* sheet) {
  // Null passes this check and hides every page.
  if (sheet && sheet->PageControl() != this) return;
  active_ = sheet;
  for (TTabSheet* page : pages_) page->SetVisible(page == sheet);
}

int TPageControl::ActivePageIndex() const {
  return active_ ? active_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int index) {
  SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)]
                                                  : nullptr);
}

bool TPageControl::SelectPage(TTabSheet* sheet) {
  if (!sheet || sheet->PageControl() != this || !sheet->TabVisible()) return false;
  if (sheet == active_) return true;
  SetActivePage(sheet);
  // Fired after the switch, so a handler sees the new ActivePage. A click on the page already
  // active returns true without an event.
  FireEvent(OnChange, this);
  return true;
}

int TPageControl::TabHeight() const {
  return DeviceFont().height + 2 * kTabPadding - 2;
}

// Adds up the widths of the visible tabs before `sheet`. With a height of 23, a first caption 30
// wide gives {2, 2, 44, 23}, and the next visible tab starts at 44. A sheet of another control
// gets an empty rectangle.
RECT TPageControl::TabRect(const TTabSheet* sheet) const {
  int left = 2;
  for (const TTabSheet* page : pages_) {
    if (!page->TabVisible()) {
      if (page == sheet) return {};
      continue;
    }
    const int width = TextExtent(page->Caption()).cx + 2 * kTabPadding;
    if (page == sheet) return {left, kTabRise, left + width, TabHeight()};
    left += width;
  }
  return {};
}

RECT TPageControl::AlignRect() const {
  return {2, TabHeight() + 2, Width() - 2, Height() - 2};
}

void TPageControl::AlignControls() {
  const RECT area = AlignRect();
  for (TTabSheet* page : pages_)
    page->SetBounds(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

void TPageControl::Paint(platform::DeviceContext& context) {
  const RECT client = ClientRect();
  const int tabs = TabHeight();
  context.FillRect(client, Color());
  // The border of the pages' area, raised.
  const RECT area{0, tabs, client.right, client.bottom};
  context.FillRect(area, active_ ? active_->Color() : Color());
  context.Line({0, tabs}, {0, client.bottom - 1}, clBtnHighlight);
  context.Line({0, client.bottom - 1}, {client.right - 1, client.bottom - 1}, cl3DDkShadow);
  context.Line({client.right - 1, tabs}, {client.right - 1, client.bottom - 1}, cl3DDkShadow);
  const platform::Font font = DeviceFont();
  for (const TTabSheet* page : pages_) {
    RECT tab = TabRect(page);
    if (tab.right <= tab.left) continue;
    const bool active = page == active_;
    // The active tab grows by 2 on both sides, up to the top edge and 1 down over the area's edge:
    // {2, 2, 44, 23} becomes {0, 0, 46, 24}.
    if (active) tab = {tab.left - 2, 0, tab.right + 2, tabs + 1};
    context.FillRect(tab, active && page ? page->Color() : Color());
    context.Line({tab.left, tab.bottom - 1}, {tab.left, tab.top}, clBtnHighlight);
    context.Line({tab.left, tab.top}, {tab.right - 1, tab.top}, clBtnHighlight);
    context.Line({tab.right - 1, tab.top}, {tab.right - 1, tab.bottom - 1}, cl3DDkShadow);
    const SIZE size = TextExtent(page->Caption());
    context.Text({tab.left + (tab.right - tab.left - size.cx) / 2,
                  tab.top + (tab.bottom - tab.top - size.cy) / 2},
                 AnsiToUtf8(page->Caption()), font);
  }
  // The top edge of the area, broken under the active tab.
  const RECT under = active_ ? TabRect(active_) : RECT{};
  // Empty when no page is active or the active page's tab is hidden; the edge is then drawn
  // unbroken.
  if (under.right > under.left) {
    context.Line({0, tabs}, {under.left - 3, tabs}, clBtnHighlight);
    context.Line({under.right + 2, tabs}, {client.right - 1, tabs}, clBtnHighlight);
  } else {
    context.Line({0, tabs}, {client.right - 1, tabs}, clBtnHighlight);
  }
}

}  // namespace toolkit
