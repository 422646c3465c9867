/*
 * Makes a toolbar form and wraps it in an adapter that owns it, so that the band works through the
 * port alone and the form ends with the adapter.
 */
#include "ui/band_form_factory.h"

#include "ui/band_form.h"

namespace ui {
namespace {

class BandFormAdapter final : public browser::BandFormPort {
 public:
  explicit BandFormAdapter(std::unique_ptr<TBandForm> form) : form_(std::move(form)) {}

  HWND Handle() override { return form_->Handle(); }
  void SetBandBrowser(IWebBrowser2* browser) override {
    form_->BandBrowser = platform::ComPtr<IWebBrowser2>(browser);
  }
  void Show(bool show) override { form_->SetVisible(show); }
  int Width() const override { return form_->Width(); }
  int Height() const override { return form_->Height(); }
  // ToolButton3 is the separator right after the two page buttons, so its left edge is their joint
  // width, 52.
  int PageButtonsWidth() const override { return form_->ToolButton3->Left(); }
  int ButtonHeight() const override { return form_->ToolButton1->Height(); }

 private:
  std::unique_ptr<TBandForm> form_;
};

}  // namespace

std::unique_ptr<browser::BandFormPort> CreateBandForm(HWND parent) {
  // The form's window is a child window: without a parent the platform refuses it.
  if (!parent || !IsWindow(parent)) return nullptr;
  try {
    auto form = std::make_unique<TBandForm>(parent);
    // The constructor may return without a window being left; that counts as failure like an
    // exception.
    if (!form->HandleAllocated()) return nullptr;
    return std::make_unique<BandFormAdapter>(std::move(form));
  } catch (...) {
    return nullptr;
  }
}

}  // namespace ui
