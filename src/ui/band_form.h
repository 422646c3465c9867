// The toolbar form that the desk band shows in a browser window: the page, clipboard,
// automatic-mode, zoom and options commands on one tool bar, the auto-mode drop-down menu, the
// right-click menu with every command, and the hint that shows a new zoom for one second.
//
// One form per browser window, on that window's thread. Each form puts its window on the
// process's list of toolbar windows while it lives, so that a change of the automatic mode or
// the auto-zoom switch on any toolbar is shown on all of them (band_refresh.h).
#pragma once

#include "platform/browser/web_browser.h"
#include "platform/com/com_ptr.h"
#include "toolkit/form.h"
#include "toolkit/hint_window.h"
#include "toolkit/image_list.h"
#include "toolkit/popup_menu.h"
#include "toolkit/timer.h"
#include "toolkit/tool_bar.h"
#include "toolkit/tool_button.h"

namespace ui {

class TBandForm : public toolkit::TForm {
 public:
  // A child window of `parent_window` (the browser window's band site). Throws when the window
  // cannot be made.
  explicit TBandForm(HWND parent_window);
  ~TBandForm() override;

  // The browser every command acts on; null leaves the commands idle.
  platform::ComPtr<IWebBrowser2> BandBrowser;

  // Event handlers, as the form binds them.
  void FormCreate(toolkit::TObject* Sender);
  void FormShow(toolkit::TObject* Sender);
  void FormDestroy(toolkit::TObject* Sender);
  void ToolButton1Click(toolkit::TObject* Sender);   // page: Tag 1 Traditional, 2 Simplified
  void ToolButton4Click(toolkit::TObject* Sender);   // clipboard: Tag 11 and 12
  void ToolButton7Click(toolkit::TObject* Sender);   // the options dialog
  void ToolButton10Click(toolkit::TObject* Sender);  // zoom: Tag 1 in, 2 out
  void MenuClick(toolkit::TObject* Sender);          // by the item's Tag, 1 to 6
  void PopupMenu1Popup(toolkit::TObject* Sender);
  void PopupMenu2Popup(toolkit::TObject* Sender);
  void Timer1Timer(toolkit::TObject* Sender);

  // The image of ToolButton8 from the automatic mode and the auto-zoom switch.
  void UpdateAutoButton();
  // The form's colour from the settings file, when it names one.
  void LoadBandColor();
  // Opens the add-URL dialog for the page shown, with a pattern and its current zoom.
  void AddURLToAutoZoom();

  toolkit::TToolBar* ToolBar1;
  toolkit::TToolButton* ToolButton1;
  toolkit::TToolButton* ToolButton2;
  toolkit::TToolButton* ToolButton3;
  toolkit::TToolButton* ToolButton4;
  toolkit::TToolButton* ToolButton5;
  toolkit::TToolButton* ToolButton9;
  toolkit::TToolButton* ToolButton8;
  toolkit::TToolButton* ToolButton12;
  toolkit::TToolButton* ToolButton10;
  toolkit::TToolButton* ToolButton11;
  toolkit::TToolButton* ToolButton6;
  toolkit::TToolButton* ToolButton7;
  toolkit::TImageList* ImageList1;
  toolkit::TPopupMenu* PopupMenu1;
  toolkit::TMenuItem* AutoNone;
  toolkit::TMenuItem* AutoTrad;
  toolkit::TMenuItem* AutoSim;
  toolkit::TMenuItem* AutoZoom1;
  toolkit::TMenuItem* AddZoomList1;
  toolkit::TMenuItem* ZoomReset;
  toolkit::TPopupMenu* PopupMenu2;
  toolkit::TMenuItem* webTrad2;
  toolkit::TMenuItem* webSim2;
  toolkit::TMenuItem* ClipTrad2;
  toolkit::TMenuItem* ClipSim2;
  toolkit::TMenuItem* ZoomIn2;
  toolkit::TMenuItem* ZoomOut2;
  toolkit::TMenuItem* ResizetoNormal2;
  toolkit::TMenuItem* AutoCon2;
  toolkit::TMenuItem* AutoNone2;
  toolkit::TMenuItem* AutoTrad2;
  toolkit::TMenuItem* AutoSim2;
  toolkit::TMenuItem* AutoZoom2;
  toolkit::TMenuItem* AddZoomList2;
  toolkit::TMenuItem* Options2;
  toolkit::TTimer* Timer1;
  // Made by FormCreate, owned by ToolBar1, freed by FormDestroy.
  toolkit::THintWindow* ZoomHintWindow = nullptr;

 protected:
  // The window style is WS_CHILD alone.
  void CreateParams(toolkit::TCreateParams& params) override;
  // WM_BANDREFRESH and WM_ERASEBKGND.
  void WndProc(toolkit::TMessage& message) override;

 private:
  void BuildToolBar();
  void BuildMenus();
  void SetMenuCaptions();

  // The window put on the list of toolbar windows, so that it leaves the list even when the
  // window has gone first.
  HWND band_window_ = nullptr;
};

}  // namespace ui
