// The texts of the options dialog in the language of the system code page: the Traditional
// ones in Big5 bytes, the Simplified ones in GBK bytes, shown as stored. An empty text keeps
// the control's own (the English hints of three check boxes are empty).
#pragma once

namespace ui {

struct OptionsTexts {
  const char* caption;                 // form caption
  const char* ok;                      // Button1
  const char* toolbar_color;           // Button2
  const char* reset;                   // BitBtn1
  const char* about;                   // TabSheet1
  const char* interface;               // TabSheet2
  const char* conversion;              // TabSheet4
  const char* zoom;                    // TabSheet6
  const char* hotkeys;                 // TabSheet5
  const char* help;                    // TabSheet3
  const char* context_menu;            // GroupBox1
  const char* web_trad;                // CheckBox1, Label19
  const char* web_sim;                 // CheckBox2, Label20
  const char* clip_trad_box;           // CheckBox3
  const char* clip_sim_box;            // CheckBox4
  const char* clip_trad_key;           // Label21
  const char* clip_sim_key;            // Label22
  const char* zoom_in_key;             // Label23
  const char* zoom_out_key;            // Label24
  const char* zoom_normal_key;         // Label25
  const char* show_clip;               // cb_showclipbtn
  const char* show_zoom;               // cb_ShowZoomBtn
  const char* caption_label;           // Label15
  const char* restart_note;            // Label16
  const char* enable_helper;           // cb_EnableHelper
  const char* convert_on_submit;       // cb_ConvertOnSubmit
  const char* alter_charset;           // cb_AlterWBCharset
  const char* emendation_editor;       // GroupBox2
  const char* edit_to_trad;            // BitBtn2
  const char* edit_to_sim;             // BitBtn3
  const char* user_fix;                // cb2
  const char* manual_zoom;             // GroupBox3
  const char* zoom_step;               // Label6
  const char* auto_zoom;               // GroupBox4
  const char* auto_zoom_on;            // cb_autozoom
  const char* general;                 // Label17
  const char* exclusive;               // Label26
  const char* ratio_title;             // StringGrid1 title of column 0
  const char* url_title;               // StringGrid1 title of column 1
  const char* add_hint;                // SpeedButton1 hint
  const char* delete_hint;             // SpeedButton2 hint
  const char* edit_hint;               // SpeedButton3 hint
  const char* enable_helper_hint;      // cb_EnableHelper hint
  const char* convert_on_submit_hint;  // cb_ConvertOnSubmit hint
  const char* alter_charset_hint;      // cb_AlterWBCharset hint
  const char* legend_web_trad;         // Label7
  const char* legend_web_sim;          // Label8
  const char* legend_clip_trad;        // Label9
  const char* legend_clip_sim;         // Label10
  const char* legend_auto;             // Label11
  const char* legend_zoom_in;          // Label13
  const char* legend_zoom_out;         // Label14
  const char* grid_hint;               // StringGrid1 hint
  int charset;                         // the form font's character set
};

// 936 and 54936 the Simplified texts, 950 the Traditional, any other the English.
const OptionsTexts& OptionsTextsFor(unsigned system_code_page);

}  // namespace ui
