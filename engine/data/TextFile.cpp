/*
 * Reads whole files, replaces them through a temporary file and renames broken ones out of the
 * way. The steps of a write throw std::system_error, and WriteFileAtomically turns it into a
 * DataError in one place, after removing the temporary file.
 */
#include "engine/data/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/data/DataError.h"

namespace engine {
namespace {

[[noreturn]] void ThrowFileError(const std::filesystem::path& file, std::string_view what, int error) {
  throw DataError(file.string() + ": " + std::string(what) + ": " + std::strerror(error));
}

// Closes on every path out, so a failed write never leaks the descriptor.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int Get() const { return _fd; }
  // Forgets the descriptor before closing it, so the destructor cannot close the same number again
  // after it may have passed to another file. True when there was nothing to close.
  bool Close() {
    const int fd = _fd;
    _fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int _fd;
};

// write() may take less than it was given: if it takes 4 of 10 bytes, the next round offers the
// remaining 6.
void WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) throw std::system_error(errno, std::generic_category());
    content.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Reads errno, so no other call may come between the failing one and this.
void Check(bool ok) {
  if (!ok) throw std::system_error(errno, std::generic_category());
}

// The rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Check(dir.Get() >= 0 && ::fsync(dir.Get()) == 0);
}

}  // namespace

// Reads the stream's buffer directly, so whitespace is kept and an empty file gives an empty
// string.
std::string ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) ThrowFileError(file, "cannot open file", errno);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) ThrowFileError(file, "cannot read file", errno);
  return text;
}

void WriteFileAtomically(const std::filesystem::path& file, std::string_view content) {
  // A bare name such as "a.json" has an empty parent path, which cannot be created or opened.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const std::filesystem::path temp = folder / (file.filename().string() + ".tmp");
  try {
    std::filesystem::create_directories(folder);
    FileDescriptor out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    // A temporary file left over by a crash keeps its rights through the open.
    Check(out.Get() >= 0 && ::fchmod(out.Get(), 0600) == 0);
    WriteAll(out.Get(), content);
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data. Closing here rather than in the destructor lets a close error count.
    Check(::fsync(out.Get()) == 0 && out.Close());
    Check(::rename(temp.c_str(), file.c_str()) == 0);
    // The new content is already in place here, yet a failure still reaches the caller.
    SyncFolder(folder);
  } catch (const std::system_error& e) {
    std::error_code ignored;
    // The error_code overload does not throw, so the first error is the one reported.
    std::filesystem::remove(temp, ignored);
    throw DataError(file.string() + ": cannot write file: " + e.code().message());
  }
}

std::filesystem::path MoveAsideCorrupt(const std::filesystem::path& file) {
  std::filesystem::path aside = file;
  // Appends to the name itself, "a.json.corrupt", where /= would add a path level.
  aside += ".corrupt";
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) throw DataError(file.string() + ": not moved aside to " + aside.string() + ": " + error.message());
  return aside;
}

}  // namespace engine
