// Page controls: a row of tabs over a set of pages (tab sheets), one shown at a time. A sheet
// joins the control by SetPageControl; the control sizes every sheet to the area below the
// tabs. Clicking a tab (SelectPage) shows its sheet and fires OnChange; setting ActivePage from
// code fires nothing.
#pragma once

#include <string>
#include <vector>

#include "toolkit/win_control.h"

namespace toolkit {

class TPageControl;

class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* owner);
  ~TTabSheet() override;

  // Bytes in the system code page: the tab's text.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  TPageControl* PageControl() const { return page_control_; }
  // Makes the sheet the last page of `control` (null: of none).
  void SetPageControl(TPageControl* control);
  // Its place among the pages, -1 off a page control.
  int PageIndex() const;
  // A sheet whose tab is hidden cannot be shown by a click.
  bool TabVisible() const { return tab_visible_; }
  void SetTabVisible(bool visible) { tab_visible_ = visible; }

 protected:
  void Paint(platform::DeviceContext& context) override;

 private:
  friend class TPageControl;
  std::string caption_;
  TPageControl* page_control_ = nullptr;
  bool tab_visible_ = true;
};

class TPageControl : public TWinControl {
 public:
  explicit TPageControl(TComponent* owner);
  // The sheets, freed with the control's children, leave it first.
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int index) const { return pages_.at(static_cast<std::size_t>(index)); }
  TTabSheet* ActivePage() const { return active_; }
  // Shows `sheet` (one of the pages) and hides the others.
  void SetActivePage(TTabSheet* sheet);
  int ActivePageIndex() const;
  void SetActivePageIndex(int index);
  // A click on the sheet's tab: shown, then OnChange. False for a hidden tab or another
  // control's sheet.
  bool SelectPage(TTabSheet* sheet);

  // The tab of `sheet` in client coordinates (empty for a hidden tab).
  RECT TabRect(const TTabSheet* sheet) const;
  // The area the sheets fill: below the tabs, inside the border.
  RECT AlignRect() const override;
  // Sizes every sheet, shown or not, to that area.
  void AlignControls() override;

  TNotifyEvent OnChange;

 protected:
  friend class TTabSheet;
  void Paint(platform::DeviceContext& context) override;

 private:
  void InsertPage(TTabSheet* sheet);
  void RemovePage(TTabSheet* sheet);
  int TabHeight() const;

  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

}  // namespace toolkit
