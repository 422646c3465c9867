// Comma text: the one reading and writing of the fields of a line, shared by the emendation
// files' reader here and the editor's grid, which writes them.
//
// Reading: blanks (bytes 0x01-0x20) before and after a field are skipped, and a blank separates
// fields just as a comma does; a field in double quotes may hold blanks and commas, a doubled
// quote standing for one, and a text right after its closing quote starts a new field; a quoted
// field that is never closed runs to the end of the line. Two commas give an empty field
// between them, a comma at the start an empty first field, a comma at the end no field after
// it. A NUL ends the line. Writing: a field is quoted (its quotes doubled) when it holds a byte
// 0x00-0x20, a double quote or a comma; fields are joined by single commas.
//
// Bytes are looked at one by one: in the code pages the files are written in (Big5, GBK,
// GB18030, single-byte ones) no byte of a double-byte character lies in those ranges.
#pragma once

#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

std::vector<AnsiString> SplitCsvFields(std::string_view line);
AnsiString FirstCsvField(std::string_view line);

// The fields joined; a line of one empty field is written as two double quotes, so that it
// still reads as one field.
AnsiString JoinCsvFields(const std::vector<AnsiString>& fields);
// Key, comma, value.
AnsiString MakeCsvPair(std::string_view key, std::string_view value);

}  // namespace engine
