/*
 * Builds the toolbar window and turns its button, menu and timer events into page conversion,
 * clipboard conversion, zoom and settings changes. The constructor makes the components, binds the
 * events and then runs FormCreate, which fits the bar to the settings and lists the window for the
 * process. Page, clipboard, zoom and menu handlers read the sender's Tag, which lets a button and
 * a menu item share one handler. Settings come from SharedState as snapshots; a change of
 * automatic mode or auto-zoom is stored there and broadcast, and a form receiving WM_BANDREFRESH
 * redraws its own mode button. The two dialogs are held to one per process by slots in the same
 * state.
 */
#include "ui/band_form.h"

#include <algorithm>
#include <memory>
#include <string>

#include "browser/auto_settings.h"
#include "browser/clipboard_conversion.h"
#include "browser/page_zoom.h"
#include "browser/shared_state.h"
#include "ui/add_auto_zoom_form.h"
#include "ui/auto_zoom_proposal.h"
#include "ui/band_commands.h"
#include "ui/band_images.h"
#include "ui/band_menu_texts.h"
#include "ui/band_refresh.h"
#include "ui/dialog_slot.h"
#include "ui/options_form.h"
#include "ui/visual_styles.h"

namespace ui {
namespace {

using browser::SharedState;
using toolkit::TMenuItem;
using toolkit::TObject;
using toolkit::TToolButton;
using toolkit::TToolButtonStyle;

// The hint is 40 wide and 16 high: it runs from 20 above the button's top to 4 above it.
constexpr int kHintWidth = 40;
constexpr int kHintRise = 20;  // the hint's top above the button
constexpr int kHintGap = 4;    // between the hint's bottom and the button
constexpr UINT kHintMilliseconds = 1000;

// Gives 0 for a null sender or one that is no component. The page and clipboard handlers ignore 0,
// but ToolButton10Click takes it as zoom out.
int TagOf(TObject* sender) {
  const auto* component = dynamic_cast<toolkit::TComponent*>(sender);
  return component ? component->Tag() : 0;
}

}  // namespace

TBandForm::TBandForm(HWND parent_window) : TForm(nullptr, parent_window) {
  SetName("BandForm");
  SetBorderStyle(toolkit::TFormBorderStyle::bsNone);
  SetClientWidth(348);
  SetClientHeight(47);
  SetColor(toolkit::clBtnFace);
  Font().Name = "MS Sans Serif";
  Font().Height = -14;

  // The image list comes before the menus and the bar, which both take the pointer while they are
  // built.
  ImageList1 = new toolkit::TImageList(this);
  ImageList1->SetName("ImageList1");
  ImageList1->SetWidth(kBandImageSize);
  ImageList1->SetHeight(kBandImageSize);
  ImageList1->SetMasked(true);
  for (int i = 0; i < kBandImageCount; ++i)
    ImageList1->Add(
        [i](platform::DeviceContext& context, POINT at) { DrawBandImage(i, context, at); });

  // Menus go first: BuildToolBar hands PopupMenu1 to ToolButton8 and PopupMenu2 to the bar.
  BuildMenus();
  BuildToolBar();

  Timer1 = new toolkit::TTimer(this);
  Timer1->SetName("Timer1");
  Timer1->SetEnabled(false);
  Timer1->SetInterval(kHintMilliseconds);
  Timer1->OnTimer = [this](TObject* sender) { Timer1Timer(sender); };

  SetActiveControl(ToolBar1);
  // Bound before DoCreate, which fires OnCreate; bound later, FormCreate would not run and the
  // hint window would stay null.
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnShow = [this](TObject* sender) { FormShow(sender); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  DoCreate();
  // Visible from the start, as the band expects; it hides and shows the form afterwards.
  SetVisible(true);
}

TBandForm::~TBandForm() {
  DoDestroy();
}

void TBandForm::CreateParams(toolkit::TCreateParams& params) {
  TForm::CreateParams(params);
  // Assigned, not combined, so the style bits chosen by the base class are dropped while its other
  // parameters stay.
  params.Style = WS_CHILD;
}

void TBandForm::WndProc(toolkit::TMessage& message) {
  if (message.Msg == WM_BANDREFRESH) {
    UpdateAutoButton();
    message.Result = 0;
    return;
  }
  // With visual styles the parent paints the background, and the result 1 tells Windows that it is
  // erased. If the drawing fails or there are no styles, the form fills itself with its own
  // colour.
  if (message.Msg == WM_ERASEBKGND && SharedState::Get().themed_toolbar &&
      DrawParentBackground(Handle(), reinterpret_cast<HDC>(message.WParam))) {
    message.Result = 1;
    return;
  }
  TForm::WndProc(message);
}

void TBandForm::FormCreate(TObject*) {
  ZoomHintWindow = new toolkit::THintWindow(ToolBar1);
  ZoomHintWindow->SetName("ZoomHintWindow");

  const browser::Settings settings = SharedState::Get().Snapshot();
  // Each group is hidden together with the separator in front of it, so no double gap remains.
  if (!settings.helper_enabled) {
    ToolButton9->Hide();
    ToolButton8->Hide();
  }
  if (!settings.show_clip_btn) {
    ToolButton3->Hide();
    ToolButton4->Hide();
    ToolButton5->Hide();
  }
  if (!settings.show_zoom_btn) {
    ToolButton12->Hide();
    ToolButton10->Hide();
    ToolButton11->Hide();
  }
  // The bar's window is made anew so that the remaining buttons move up into the gaps; with
  // nothing hidden this is not needed.
  if (!settings.helper_enabled || !settings.show_clip_btn || !settings.show_zoom_btn)
    ToolBar1->RecreateWnd();

  band_window_ = Handle();
  SharedState::Get().AddBandWindow(band_window_);

  const bool themed = VisualStylesActive();
  SharedState::Get().themed_toolbar = themed;
  if (themed) {
    for (int i = 0; i < ToolBar1->ButtonCount(); ++i) {
      TToolButton* button = ToolBar1->Buttons(i);
      // ToolButton8 has a menu but not the drop-down style, so it loses the mouse capture like the
      // plain buttons.
      if (button->Style() != TToolButtonStyle::tbsDropDown)
        button->SetControlStyle(button->ControlStyle() & ~toolkit::csCaptureMouse);
    }
  }

  LoadBandColor();
  // A new toolbar frees a busy flag that a lost conversion may have left set.
  SharedState::Get().conversion_busy = false;
  SetMenuCaptions();
}

void TBandForm::FormShow(TObject*) {
  UpdateAutoButton();
}

void TBandForm::FormDestroy(TObject*) {
  if (band_window_) SharedState::Get().RemoveBandWindow(band_window_);
  band_window_ = nullptr;
  delete ZoomHintWindow;
  ZoomHintWindow = nullptr;
}

// Without a settings file or the key, the constructor's button face stays. The number is a signed
// TColor: 1193046 is 0x123456, which is red 0x56, green 0x34, blue 0x12, and negative values such
// as -2147483633 name system colours.
void TBandForm::LoadBandColor() {
  engine::TCustomIniFile2* ini = SharedState::Get().SettingsIni();
  if (!ini || !ini->HasKey("Interface", "BKColor")) return;
  SetColor(static_cast<toolkit::TColor>(ini->ReadIntegerValue(
      "Interface", "BKColor", static_cast<std::int32_t>(toolkit::clBtnFace))));
}

void TBandForm::ToolButton1Click(TObject* Sender) {
  const int tag = TagOf(Sender);
  if (tag != 1 && tag != 2) return;
  ConvertPageByHand(BandBrowser.Get(), tag == 1 ? engine::cdToTraditional : engine::cdToSimplified,
                    Handle());
}

void TBandForm::ToolButton4Click(TObject* Sender) {
  const int tag = TagOf(Sender);
  if (tag == 11) browser::ConvertClipboard(engine::cdToTraditional);
  if (tag == 12) browser::ConvertClipboard(engine::cdToSimplified);
}

void TBandForm::ToolButton7Click(TObject*) {
  // This early test spares building a second form. The slot below makes the actual claim, and
  // Held() covers a toolbar on another thread that claimed it in between.
  if (SharedState::Get().options_form.load()) return;
  auto dialog = std::make_unique<TForm1>(this);
  // Declared after the dialog, so it is destroyed first, also when ShowModal throws: the shared
  // handle is cleared while the dialog's window still exists.
  const DialogSlot slot(SharedState::Get().options_form, dialog->Handle());
  if (!slot.Held()) return;
  dialog->OwnerBandForm = this;
  dialog->ShowModal();
}

void TBandForm::ToolButton10Click(TObject* Sender) {
  const bool zoom_in = TagOf(Sender) == 1;
  // A menu item has no position on the bar, so its hint starts at the form's left edge.
  RECT hint{0, -kHintRise, kHintWidth, -kHintGap};
  if (const auto* button = dynamic_cast<TToolButton*>(Sender))
    hint = {button->Left(), button->Top() - kHintRise, button->Left() + kHintWidth,
            button->Top() - kHintGap};
  const std::int64_t percent = browser::StepZoom(BandBrowser.Get(), zoom_in);
  // Button positions are relative to the bar, which sits at 0,0 in the form, so the form's own
  // conversion fits. A button at left 148, top 0 gives a hint from (148, -20) to (188, -4) before
  // conversion.
  const POINT top_left = ClientToScreen({hint.left, hint.top});
  const POINT bottom_right = ClientToScreen({hint.right, hint.bottom});
  // A running timer means that the last hint is still up. Stopping and restarting it gives the new
  // hint its full second instead of what was left of the old one.
  if (Timer1->Enabled()) {
    ZoomHintWindow->ReleaseHandle();
    Timer1->SetEnabled(false);
  }
  ZoomHintWindow->ActivateHint({top_left.x, top_left.y, bottom_right.x, bottom_right.y},
                               std::to_string(percent) + "%");
  Timer1->SetEnabled(true);
}

void TBandForm::Timer1Timer(TObject*) {
  ZoomHintWindow->ReleaseHandle();
  // The timer would repeat, so it is stopped here and acts once per hint.
  Timer1->SetEnabled(false);
}

void TBandForm::MenuClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  SharedState& state = SharedState::Get();
  switch (item->Tag()) {
    case 1:
    case 2:
    case 3: {
      // This marks the clicked item alone; its twin in the other menu catches up when that menu
      // next pops up.
      item->SetChecked(true);
      const browser::TAutoConvertMode mode = item->Tag() == 1   ? browser::acNone
                                             : item->Tag() == 2 ? browser::acToTraditional
                                                                : browser::acToSimplified;
      // Stored before the broadcast, because the refreshed forms read the mode back from the
      // shared snapshot.
      state.Update([mode](browser::Settings& s) { s.auto_convert_mode = mode; });
      BroadcastRefresh();
      browser::SetAutoConvert(mode);
      ConvertPageForMode(BandBrowser.Get(), mode);
      break;
    }
    case 4: {
      item->SetChecked(!item->Checked());
      browser::SetAutoZoom(item->Checked());
      BroadcastRefresh();
      // Read back after the switch is set. When it is now off, the branch ends without applying a
      // zoom.
      if (!state.Snapshot().auto_zoom_enabled) break;
      if (const std::optional<std::string> url = DocumentUrl(BandBrowser.Get()))
        browser::ApplyAutoZoom(BandBrowser.Get(), *url);
      break;
    }
    case 5:
      browser::SetZoom(BandBrowser.Get(), 100);
      break;
    case 6:
      AddURLToAutoZoom();
      break;
    default:
      break;
  }
}

void TBandForm::AddURLToAutoZoom() {
  const std::optional<std::string> url = DocumentUrl(BandBrowser.Get());
  if (!url) return;
  const std::string pattern = ProposeZoomPattern(*url);
  // Read before the slot is taken: an error from the page leaves no dialog behind. Text that is no
  // percentage, such as "normal", gives 100.
  const std::int64_t zoom = ZoomPercentOf(BodyZoomText(BandBrowser.Get()));

  SharedState& state = SharedState::Get();
  if (state.add_zoom_form.load()) return;
  auto dialog = std::make_unique<TAddAutoZoom>(this);
  const DialogSlot slot(state.add_zoom_form, dialog->Handle());
  if (!slot.Held()) return;
  dialog->Edit1->SetText(pattern);
  // The page's zoom can lie outside what the dialog takes: 500 becomes 400 and 5 becomes 10.
  dialog->SpinEdit1->SetValue(
      static_cast<int>(std::clamp<std::int64_t>(zoom, kAutoZoomMinPercent, kAutoZoomMaxPercent)));
  dialog->OwnerBandForm = this;
  dialog->ShowModal();
}

void TBandForm::UpdateAutoButton() {
  const browser::Settings settings = SharedState::Get().Snapshot();
  // When no image is given for the combination, the button keeps the one it has.
  if (const std::optional<int> image =
          AutoButtonImage(settings.auto_convert_mode, settings.auto_zoom_enabled))
    ToolButton8->SetImageIndex(*image);
}

// Another toolbar may have changed the settings since this menu was last open, and a broadcast
// renews the button's image but not these checks.
void TBandForm::PopupMenu1Popup(TObject*) {
  const browser::Settings settings = SharedState::Get().Snapshot();
  switch (settings.auto_convert_mode) {
    case browser::acNone:
      AutoNone->SetChecked(true);
      break;
    case browser::acToSimplified:
      AutoSim->SetChecked(true);
      break;
    case browser::acToTraditional:
      AutoTrad->SetChecked(true);
      break;
  }
  AutoZoom1->SetChecked(settings.auto_zoom_enabled);
}

void TBandForm::PopupMenu2Popup(TObject*) {
  const browser::Settings settings = SharedState::Get().Snapshot();
  switch (settings.auto_convert_mode) {
    case browser::acNone:
      // The submenu's own item carries the image of the current mode, the same number as the
      // matching item inside it.
      AutoCon2->SetImageIndex(5);
      AutoNone2->SetChecked(true);
      break;
    case browser::acToSimplified:
      AutoCon2->SetImageIndex(7);
      AutoSim2->SetChecked(true);
      break;
    case browser::acToTraditional:
      AutoCon2->SetImageIndex(6);
      AutoTrad2->SetChecked(true);
      break;
  }
  AutoZoom2->SetChecked(settings.auto_zoom_enabled);
  const BandMenuTexts& texts = BandMenuTextsFor(SharedState::Get().SystemCodePage());
  const std::string step = std::to_string(settings.zoom_increment) + "%";
  // Built from the bare text on each opening, so steps do not pile up and a changed increment
  // shows at once: an increment of 10 appends "10%".
  ZoomIn2->SetCaption(texts.zoom_in + step);
  ZoomOut2->SetCaption(texts.zoom_out + step);
}

}  // namespace ui
