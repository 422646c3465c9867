// The settings file: sections of "name=value" lines, held in memory and written back whole.
//
// The whole file is read once by the constructor; reads and writes work on the copy in memory,
// and only FlushFile rewrites the file (atomically: the old file stays whole if it fails).
// Nothing is ever trimmed. Section and key names are compared ignoring case, first match wins.
// The object takes no lock: its owner keeps it to one thread at a time.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"

namespace engine {

// Days since 1899-12-30, the time of day as the fraction (the usual desktop convention; before
// that day the fraction counts forwards from the whole day below).
using TDateTime = double;

// A text as lines: a line ends at CR LF, a lone CR or a lone LF, the end after the last line
// adds no empty line, and a NUL byte ends the text.
std::vector<AnsiString> TextToLines(std::string_view text);

// Names as the settings compare them: ASCII letters ignoring case, every other byte exactly.
bool SameIniName(std::string_view a, std::string_view b);

// Typed reads and writes over two string operations. Dates are written yyyy/mm/dd, times
// hh:nn:ss (24-hour), date-times as the two with a blank between, numbers with "." as the
// decimal separator: one fixed form whatever the machine's locale, so a file reads back the
// same everywhere. Reads that cannot convert the text give their default and never throw.
class TCustomIniFile2 {
 public:
  explicit TCustomIniFile2(WideString file_name);
  virtual ~TCustomIniFile2() = default;
  TCustomIniFile2(const TCustomIniFile2&) = delete;
  TCustomIniFile2& operator=(const TCustomIniFile2&) = delete;

  const WideString& FileName() const { return file_name_; }

  virtual AnsiString ReadStringValue(const AnsiString& section, const AnsiString& ident,
                                     const AnsiString& default_value) const = 0;
  virtual void WriteStringValue(const AnsiString& section, const AnsiString& ident,
                                const AnsiString& value) = 0;

  // Decimal with an optional sign, or hexadecimal after "$", "x", "0x" (1 to 8 digits, giving
  // the 32-bit pattern); leading blanks allowed, nothing may follow.
  virtual std::int32_t ReadIntegerValue(const AnsiString& section, const AnsiString& ident,
                                        std::int32_t default_value) const;
  virtual void WriteIntegerValue(const AnsiString& section, const AnsiString& ident,
                                 std::int32_t value);
  // An integer; not 0 is true.
  virtual bool ReadBoolValue(const AnsiString& section, const AnsiString& ident,
                             bool default_value) const;
  virtual void WriteBoolValue(const AnsiString& section, const AnsiString& ident, bool value);

  virtual TDateTime ReadDateValue(const AnsiString& section, const AnsiString& ident,
                                  TDateTime default_value) const;
  virtual TDateTime ReadDateTimeValue(const AnsiString& section, const AnsiString& ident,
                                      TDateTime default_value) const;
  virtual double ReadFloatValue(const AnsiString& section, const AnsiString& ident,
                                double default_value) const;
  virtual TDateTime ReadTimeValue(const AnsiString& section, const AnsiString& ident,
                                  TDateTime default_value) const;
  // Writing a date-time outside the years 1 to 9999 (or not a number) throws EngineError.
  virtual void WriteDateValue(const AnsiString& section, const AnsiString& ident, TDateTime value);
  virtual void WriteDateTimeValue(const AnsiString& section, const AnsiString& ident,
                                  TDateTime value);
  // Up to 15 significant digits, exponent form below 1E-4 and from 1E15 on ("1.5E-5").
  virtual void WriteFloatValue(const AnsiString& section, const AnsiString& ident, double value);
  virtual void WriteTimeValue(const AnsiString& section, const AnsiString& ident, TDateTime value);

  // Target is cleared, then gets the name of every line of the section (empty without "=").
  virtual void ReadSectionKeys(const AnsiString& section,
                               std::vector<AnsiString>& target) const = 0;
  virtual void ReadSectionNames(std::vector<AnsiString>& target) const = 0;
  virtual void ReadSectionLines(const AnsiString& section,
                                std::vector<AnsiString>& target) const = 0;
  virtual void RemoveSection(const AnsiString& section) = 0;
  virtual void RemoveKey(const AnsiString& section, const AnsiString& ident) = 0;
  // Throws EngineError "Cannot create file <name>" (or "Stream write error") on failure; the
  // store and the old file are then unchanged.
  virtual void FlushFile() = 0;

  // Whether the section has a line of that name (an empty name: a line without "=").
  bool HasKey(const AnsiString& section, const AnsiString& ident) const;

 protected:
  // The file name as UTF-8 bytes, for the platform (a lone surrogate becomes U+FFFD).
  const std::string& Path() const { return path_; }

 private:
  WideString file_name_;
  std::string path_;
};

class TMemIniFile2 : public TCustomIniFile2 {
 public:
  // Reads the file (see LoadFromDisk); throws EngineError "Cannot open file <name>".
  explicit TMemIniFile2(WideString file_name);
  // Does not write the file: changes that were not flushed are lost.
  ~TMemIniFile2() override = default;

  AnsiString ReadStringValue(const AnsiString& section, const AnsiString& ident,
                             const AnsiString& default_value) const override;
  void WriteStringValue(const AnsiString& section, const AnsiString& ident,
                        const AnsiString& value) override;
  void ReadSectionKeys(const AnsiString& section, std::vector<AnsiString>& target) const override;
  void ReadSectionNames(std::vector<AnsiString>& target) const override;
  void ReadSectionLines(const AnsiString& section, std::vector<AnsiString>& target) const override;
  void RemoveSection(const AnsiString& section) override;
  void RemoveKey(const AnsiString& section, const AnsiString& ident) override;
  void FlushFile() override;

  // A new empty section at the end, even when one of that name exists; the reference stays
  // valid until that section is removed.
  std::vector<AnsiString>& AppendSection(const AnsiString& name);
  void ClearSections() {
    modified_ = modified_ || !sections_.empty();
    sections_.clear();
  }
  // Appends the file's lines: per section its "[name]" header, its lines and one empty line.
  void GetAllLines(std::vector<AnsiString>& target) const;
  // What FlushFile writes: those lines, each ended by CR LF.
  AnsiString FileText() const;
  // An empty name, no file or a folder: an empty store. Otherwise the file's lines, parsed.
  void LoadFromDisk();
  // Replaces the store: lines before the first header, empty lines and ";" comments are dropped.
  void SetAllLines(const std::vector<AnsiString>& source);

  // Whether the store changed since the file was read or last written: a process that changed
  // nothing has no reason to write over what another process saved meanwhile.
  bool Modified() const { return modified_; }

 private:
  struct Section {
    AnsiString name;
    std::vector<AnsiString> lines;
  };

  const Section* Find(std::string_view name) const;
  Section* Find(std::string_view name);

  // A list, so that AppendSection's reference survives later appends.
  std::list<Section> sections_;
  bool modified_ = false;
};

}  // namespace engine
