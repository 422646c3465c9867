/*
 * Finds embedded resources, either in one table handed in or in the tables that a loaded module
 * lists in its own image. FindModuleResource walks the loaded objects; VisitObject settles on the
 * one that the handle means and ReadNotes turns its matching notes into table views, which
 * FindResourceData then searches in turn. Answers are views into the memory that the tables point
 * to, so no bytes are copied.
 */
#include "platform/win32/resources.h"

#include <link.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ascii_case.h"

namespace platform {
namespace {

// Rounds up to a multiple of `align`, which must not be zero: a 9-byte name with alignment 4 takes
// (9 + 3) / 4 * 4 = 12 bytes.
std::size_t Padded(std::size_t size, std::size_t align) {
  return (size + align - 1) / align * align;
}

struct ModuleSearch {
  HMODULE module;  // null: the program, the first object listed
  bool done = false;
  std::vector<ResourceTable> tables;
};

// The tables that the notes of one PT_NOTE segment list.
void ReadNotes(const unsigned char* at, std::size_t size, std::size_t align,
               std::vector<ResourceTable>& tables) {
  constexpr std::size_t kHeader = 3 * sizeof(std::uint32_t);
  while (size >= kHeader) {
    std::uint32_t header[3];
    // Copied out because nothing here promises that `at` is aligned for a 32-bit read.
    std::memcpy(header, at, sizeof header);
    const std::size_t name_size = Padded(header[0], align);
    const std::size_t desc_size = Padded(header[1], align);
    // A note that claims more than the segment has left ends the walk before its name or
    // descriptor is touched.
    if (kHeader + name_size + desc_size > size) return;
    const unsigned char* name = at + kHeader;
    const unsigned char* desc = name + name_size;
    // The sizes in the header are the unpadded ones, and the name's counts its terminating null: 9
    // for eight letters.
    if (header[2] == kResourceNoteType && header[0] == sizeof kResourceNoteName &&
        header[1] == sizeof(std::int32_t) &&
        std::memcmp(name, kResourceNoteName, sizeof kResourceNoteName) == 0) {
      std::int32_t offset = 0;
      std::memcpy(&offset, desc, sizeof offset);
      // The offset counts from the descriptor itself, so it holds wherever the module was loaded.
      const auto* directory = reinterpret_cast<const ResourceDirectory*>(desc + offset);
      tables.emplace_back(directory->items, directory->count);
    }
    at += kHeader + name_size + desc_size;
    size -= kHeader + name_size + desc_size;
  }
}

int VisitObject(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<ModuleSearch*>(data);
  // An object's handle is its first byte: where its lowest loaded segment starts.
  const ElfW(Addr)* lowest = nullptr;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && (!lowest || info->dlpi_phdr[i].p_vaddr < *lowest))
      lowest = &info->dlpi_phdr[i].p_vaddr;
  const auto base = reinterpret_cast<HMODULE>(info->dlpi_addr + (lowest ? *lowest : 0));
  // Returning 0 goes on to the next object; the 1 at the end stops the walk.
  if (search.module && base != search.module) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_NOTE) continue;
    // Segment addresses are relative to the object's load address. An alignment of 0 or 1 is legal
    // in a program header, so it is raised to 4, which also keeps Padded from dividing by zero.
    ReadNotes(reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr),
              segment.p_memsz, std::max<std::size_t>(4, segment.p_align), search.tables);
  }
  search.done = true;
  return 1;
}

}  // namespace

std::optional<std::string_view> FindResourceData(ResourceTable table, std::string_view type,
                                                 std::string_view name,
                                                 std::optional<WORD> language) {
  const auto data = [](const ResourceItem& item) {
    return std::string_view(reinterpret_cast<const char*>(item.data), item.size);
  };
  const ResourceItem* any = nullptr;
  for (const ResourceItem& item : table) {
    if (!EqualIgnoringAsciiCase(item.type, type) || !EqualIgnoringAsciiCase(item.name, name))
      continue;
    // Without a language a neutral item answers at once, even when an earlier item of another
    // language is already kept in `any`.
    if (language ? item.language == *language : item.language == 0) return data(item);
    if (!language && !any) any = &item;
  }
  if (!any) return std::nullopt;
  return data(*any);
}

std::optional<std::string_view> FindModuleResource(HMODULE module, std::string_view type,
                                                   std::string_view name,
                                                   std::optional<WORD> language) {
  ModuleSearch search{module, false, {}};
  dl_iterate_phdr(VisitObject, &search);
  // Tables are asked in the order their notes were read, and the first that answers ends the
  // search.
  for (const ResourceTable& table : search.tables)
    if (auto data = FindResourceData(table, type, name, language)) return data;
  return std::nullopt;
}

}  // namespace platform
