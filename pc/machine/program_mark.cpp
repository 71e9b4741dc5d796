#include "pc/machine/program_mark.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace zenola::pc {
namespace {

// The mark is a section of its own, in every program: each links this file through the
// session's start of a child. `retain` keeps it from a linker that drops unused sections.
constexpr std::string_view mark_section = ".zenola.session";
[[gnu::used, gnu::retain, gnu::section(".zenola.session")]] const char session_mark[] =
    "a program of the ZENOLA session";

// A section name table larger than this belongs to no program of ours.
constexpr std::size_t largest_name_table = 1 << 20;

bool read_at(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        bytes += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool names_the_mark(int fd) {
    Elf64_Ehdr header{};
    if (!read_at(fd, &header, sizeof header, 0)) return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum) {
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    if (!read_at(fd, sections.data(), sections.size() * sizeof(Elf64_Shdr), header.e_shoff)) return false;
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (names.sh_size == 0 || names.sh_size > largest_name_table) return false;
    std::vector<char> table(names.sh_size);
    if (!read_at(fd, table.data(), table.size(), names.sh_offset)) return false;
    table.back() = '\0';
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= table.size()) continue;
        if (std::string_view(table.data() + section.sh_name) == mark_section) return true;
    }
    return false;
}

}  // namespace

bool joins_the_session(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool marked = names_the_mark(fd);
    close(fd);
    return marked;
}

}  // namespace zenola::pc
