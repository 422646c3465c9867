// What the desk band needs of the toolbar form it shows. The form lives in the product's user
// interface, which the browser layer does not link; the product hands the band a factory.
#pragma once

#include <functional>
#include <memory>

#include "platform/browser/web_browser.h"
#include "platform/win32/types.h"

namespace browser {

class BandFormPort {
 public:
  virtual ~BandFormPort() = default;

  // The form's window, made when it does not exist yet.
  virtual HWND Handle() = 0;
  // The browser that every command of the form acts on; null leaves the commands idle.
  virtual void SetBandBrowser(IWebBrowser2* browser) = 0;
  virtual void Show(bool show) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The left edge of the separator after the two page buttons, and the height of a button.
  virtual int PageButtonsWidth() const = 0;
  virtual int ButtonHeight() const = 0;
};

// Creates the form as a child of `parent`; null when it cannot be created.
using BandFormFactory = std::function<std::unique_ptr<BandFormPort>(HWND parent)>;

}  // namespace browser
