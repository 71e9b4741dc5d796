// A printer job kept safe on disk while it is printed. The file is made when the job
// begins (in the unprinted folder, or wherever a job that folder cannot take is kept),
// every piece is written to it before the destination gets it, and it is removed once the
// job is known printed. A program killed outright while it prints, or a destination that
// fails, therefore leaves the job where the user is told it is; and the program holds in
// memory only the piece being handed on, however long its report.
//
// A place whose disk refuses a piece (full, over quota, failing) is left for the next one
// that takes the whole file: what it held is copied there, and the file goes from the
// place that refused it. Only when no place takes it does the file stay a prefix of the
// job, ending at a whole piece.
//
// What survives a power loss: a job known not printed is flushed to the disk (the file,
// then its folder) before the line that names it is told, so a file named to the user is
// on the disk. While a job prints, its pieces are not flushed one by one: they survive the
// program's death (even SIGKILL) in the system's cache, but a power loss meanwhile may cost
// the last of them, or the file itself.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace zenola::pc {

class JobFile {
public:
    JobFile() = default;
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    // Makes the file of a job begun at `when`; false (and error()) when no place takes it.
    bool create(std::time_t when);
    // Adds bytes at the end, moving the file on to the next place should its disk refuse
    // them. Once no place takes them, nothing more is added, so the file holds a prefix of
    // the job; false from then on.
    bool append(std::string_view bytes);
    // The job is complete and kept: flushed to the disk, file and folder (a disk that
    // cannot flush it is left as one that refuses a piece). False when it is not whole.
    bool keep();
    // From a signal handler: the part of `held`, the job's bytes from offset `held_at`
    // on, that the file does not hold yet is added, and the file flushed to the disk.
    void append_from_signal(std::string_view held, std::uint64_t held_at);
    // The job is printed: the file goes. Async-signal-safe.
    void discard();
    // Nothing more is added: the file holds a prefix of the job only, for `why`.
    void lose(const std::string& why);

    bool created() const { return !path_.empty(); }
    bool whole() const { return whole_; }        // every byte appended is in the file
    std::uint64_t size() const { return size_; }  // bytes in the file
    const std::string& path() const { return path_; }
    // Why the file could not be made, or why the disk took no more of it.
    const std::string& error() const { return error_; }

private:
    bool move_on(std::uint64_t prefix, std::string_view piece);

    int fd_ = -1;
    int place_ = 0;          // which of the places for kept files holds it
    std::time_t began_ = 0;  // names the file, wherever it goes
    std::string path_;
    std::string error_;
    bool whole_ = true;
    std::uint64_t size_ = 0;
};

}  // namespace zenola::pc
