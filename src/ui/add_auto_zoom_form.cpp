#include "ui/add_auto_zoom_form.h"

#include <exception>

#include "browser/page_zoom.h"
#include "browser/shared_state.h"
#include "browser/url_mask.h"
#include "platform/text_language.h"
#include "platform/win32/code_pages.h"
#include "platform/win32/message_box.h"
#include "ui/band_form.h"
#include "ui/band_refresh.h"
#include "ui/place_control.h"

namespace ui {
namespace {

using browser::SharedState;

struct AddAutoZoomTexts {
  const char* caption;
  const char* url;
  const char* zoom;
  const char* ok;
  const char* cancel;
  const char* question;  // whether to switch auto zoom on
  int charset;
};

constexpr AddAutoZoomTexts kEnglish = {
    " Auto-zoom this URL",
    "URL:",
    "Zoom to:",
    "OK",
    "Cancel",
    "Auto-Zoom is not activated at the meantime.\r\nActivate it now?",
    toolkit::ANSI_CHARSET,
};

// In Big5.
constexpr AddAutoZoomTexts kTraditional = {
    " \xB1\x4E\xA4\x55\xA6\x43\xBA\xF4\xA7\x7D\xA5\x5B\xA8\xEC\xA6\xDB\xB0\xCA\xC1\x59\xA9\xF1"
    "\xAA\xBA\xB2\x4D\xB3\xE6",   //  將下列網址加到自動縮放的清單
    "\xBA\xF4\xA7\x7D:",          // 網址:
    "\xC1\x59\xA9\xF1\xA4\xF1:",  // 縮放比:
    "\xBD\x54\xA9\x77",           // 確定
    "\xA8\xFA\xAE\xF8",           // 取消
    "\xA6\xDB\xB0\xCA\xC1\x59\xA9\xF1\xB2\x7B\xAE\xC9\xA8\xC3\xAB\x44\xA6\x62\xB1\xD2\xB0\xCA"
    "\xAA\xAC\xAF\xE0\xA1\x41\xAC\x4F\xA7\x5F\xB6\x7D\xA9\x6C\xB1\xD2\xB0\xCA\xA1\x48",
    // 自動縮放現時並非在啟動狀能，是否開始啟動？
    toolkit::CHINESEBIG5_CHARSET,
};

// In GBK.
constexpr AddAutoZoomTexts kSimplified = {
    " \xBD\xAB\xCF\xC2\xC1\xD0\xCD\xF8\xD6\xB7\xBC\xD3\xB5\xBD\xD7\xD4\xB6\xAF\xCB\xF5\xB7\xC5"
    "\xB5\xC4\xC7\xE5\xB5\xA5",   //  将下列网址加到自动缩放的清单
    "\xCD\xF8\xD6\xB7:",          // 网址:
    "\xCB\xF5\xB7\xC5\xB1\xC8:",  // 缩放比:
    "\xC8\xB7\xB6\xA8",           // 确定
    "\xC8\xA1\xCF\xFB",           // 取消
    "\xD7\xD4\xB6\xAF\xCB\xF5\xB7\xC5\xCF\xD6\xCA\xB1\xB2\xA2\xB7\xC7\xD4\xDA\xC6\xF4\xB6\xAF"
    "\xD7\xB4\xC4\xDC\xA3\xAC\xCA\xC7\xB7\xF1\xBF\xAA\xCA\xBC\xC6\xF4\xB6\xAF\xA3\xBF",
    // 自动缩放现时并非在启动状能，是否开始启动？
    toolkit::GB2312_CHARSET,
};

const AddAutoZoomTexts& Texts() {
  return platform::InLanguageOf(GetACP(), kEnglish, kTraditional, kSimplified);
}

}  // namespace

TAddAutoZoom::TAddAutoZoom(toolkit::TComponent* owner) : TForm(owner) {
  SetName("AddAutoZoom");
  SetBorderStyle(toolkit::TFormBorderStyle::bsToolWindow);
  SetBounds(277, 275, 527, 159);
  SetColor(toolkit::clBtnFace);
  toolkit::TFont font;
  font.Name = "Arial";
  font.Height = -13;
  SetFont(font);

  Label1 = Place<toolkit::TLabel>(this, "Label1", 20, 28, 0, 0);
  Edit1 = Place<toolkit::TEdit>(this, "Edit1", 100, 24, 405, 24);
  Edit1->SetAutoSelect(false);
  Label2 = Place<toolkit::TLabel>(this, "Label2", 20, 68, 0, 0);
  SpinEdit1 = Place<toolkit::TSpinEdit>(this, "SpinEdit1", 100, 64, 69, 26);
  SpinEdit1->SetMinValue(kAutoZoomMinPercent);
  SpinEdit1->SetMaxValue(kAutoZoomMaxPercent);
  SpinEdit1->SetValue(kAutoZoomMinPercent);
  BitBtn1 = Place<toolkit::TBitBtn>(this, "BitBtn1", 220, 116, 101, 29);
  BitBtn1->SetKind(toolkit::TBitBtnKind::bkOK);
  BitBtn1->OnClick = [this](toolkit::TObject* sender) { BitBtn1Click(sender); };
  BitBtn2 = Place<toolkit::TBitBtn>(this, "BitBtn2", 408, 116, 95, 29);
  BitBtn2->SetKind(toolkit::TBitBtnKind::bkCancel);
  Edit1->SetTabOrder(0);
  SpinEdit1->SetTabOrder(1);
  BitBtn1->SetTabOrder(2);
  BitBtn2->SetTabOrder(3);
  SetActiveControl(Edit1);
  OnCreate = [this](toolkit::TObject* sender) { FormCreate(sender); };
  DoCreate();
}

TAddAutoZoom::~TAddAutoZoom() {
  DoDestroy();
}

void TAddAutoZoom::FormCreate(toolkit::TObject*) {
  const AddAutoZoomTexts& t = Texts();
  toolkit::TFont font = Font();
  font.Charset = t.charset;
  SetFont(font);
  SetCaption(t.caption);
  Label1->SetCaption(t.url);
  Label2->SetCaption(t.zoom);
  BitBtn1->SetCaption(t.ok);
  BitBtn2->SetCaption(t.cancel);
}

void TAddAutoZoom::BitBtn1Click(toolkit::TObject*) {
  SharedState& state = SharedState::Get();
  const int zoom = SpinEdit1->CheckValue(SpinEdit1->Value());
  const std::string text = Edit1->Text();
  std::exception_ptr failed;
  try {
    // The search and the change under one lock: the list is the same for both, whatever
    // another window's thread does to it meanwhile.
    std::size_t found = 0;
    bool updated = false;
    state.Update([&](browser::Settings& s) {
      auto& list = s.auto_zoom_list;
      for (std::size_t i = list.size(); i-- > 0;) {
        if (list[i].pattern != text) continue;
        list[i].zoom = static_cast<std::uint16_t>(zoom);
        found = i + 1;
        updated = true;
        return;
      }
      list.push_back(
          {static_cast<std::uint16_t>(zoom), browser::CutAnsi(text, browser::kMaxPatternBytes)});
      found = list.size();
    });
    if (engine::TCustomIniFile2* ini = state.SettingsIni()) {
      const std::string n = std::to_string(found);
      ini->WriteIntegerValue("Zoom_Ex", "AutoZoomValue" + n, zoom);
      if (!updated) {
        ini->WriteIntegerValue("Zoom_Ex", "AutoURLCount", static_cast<std::int32_t>(found));
        ini->WriteStringValue("Zoom_Ex", "AutoZoomURL" + n, text);
      }
    }
  } catch (...) {
    failed = std::current_exception();
  }
  if (!state.Snapshot().auto_zoom_enabled &&
      MessageBoxA(Handle(), Texts().question, "Kestrova", MB_ICONINFORMATION | MB_YESNO) == IDYES) {
    state.Update([](browser::Settings& s) { s.auto_zoom_enabled = true; });
    if (engine::TCustomIniFile2* ini = state.SettingsIni())
      ini->WriteBoolValue("Zoom", "AutoZoom", true);
    BroadcastRefresh();
  }
  try {
    if (engine::TCustomIniFile2* ini = state.SettingsIni()) ini->FlushFile();
  } catch (...) {
    if (!failed) failed = std::current_exception();
  }
  // The page takes the zoom even when the file could not be written; the error is shown then.
  browser::SetZoom(OwnerBandForm ? OwnerBandForm->BandBrowser.Get() : nullptr, zoom);
  if (failed) std::rethrow_exception(failed);
}

}  // namespace ui
