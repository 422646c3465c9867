// The captions of the toolbar's two menus in the language of the system code page: the
// Traditional texts in Big5 bytes, the Simplified ones in GBK bytes, shown as stored.
#pragma once

namespace ui {

struct BandMenuTexts {
  const char* auto_none;      // AutoNone
  const char* auto_trad;      // AutoTrad
  const char* auto_sim;       // AutoSim
  const char* auto_zoom;      // AutoZoom1, AutoZoom2
  const char* add_zoom_list;  // AddZoomList1, AddZoomList2
  const char* zoom_reset;     // ZoomReset, ResizetoNormal2
  const char* web_trad;       // webTrad2
  const char* web_sim;        // webSim2
  const char* clip_trad;      // ClipTrad2
  const char* clip_sim;       // ClipSim2
  const char* zoom_in;        // ZoomIn2, before the step; ends in a blank
  const char* zoom_out;       // ZoomOut2, likewise
  const char* auto_con;       // AutoCon2
  const char* auto_none2;     // AutoNone2
  const char* auto_trad2;     // AutoTrad2
  const char* auto_sim2;      // AutoSim2
  const char* options;        // Options2
};

// 936 and 54936 the Simplified texts, 950 the Traditional, any other the English.
const BandMenuTexts& BandMenuTextsFor(unsigned system_code_page);

}  // namespace ui
