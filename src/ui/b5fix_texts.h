// The emendation editor's texts in the language of the system code page: the Traditional texts
// in Big5 bytes, the Simplified ones in GBK bytes, shown as stored.
#pragma once

#include <string>
#include <vector>

namespace ui {

struct B5fixTexts {
  const char* caption;
  const char* direction_to_trad;  // Label5 in table mode 0
  const char* direction_to_simp;  // Label5 in table mode 1
  const char* search_label;       // Label1
  const char* in_label;           // Label2
  const char* add_label;          // Label3
  const char* search_button;
  const char* add_button;
  const char* show_all_button;
  const char* delete_button;
  const char* close_button;
  const char* count_before;  // the count label: before and after the number
  const char* count_after;
  const char* empty_text;        // error box: nothing to add
  const char* duplicate_before;  // error box: before and after the row's number
  const char* duplicate_after;
  const char* not_found;  // information box
  // The items of the search column's box: text, "|", picture.
  const char* first_column_item;
  const char* second_column_item;
  const char* all_item;
};

// 936 and 54936 the Simplified texts, 950 the Traditional, any other the English.
const B5fixTexts& B5fixTextsFor(unsigned system_code_page);

// The grid's column titles: on a Chinese system in the table's own code page (Big5 for table
// mode 0, GBK for 1), else in English.
std::vector<std::string> B5fixColumnTitles(unsigned system_code_page, int table_mode);

}  // namespace ui
