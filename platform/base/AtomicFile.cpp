/*
 * Implements the header's write as a sequence of raw POSIX calls: write to a temporary file, then
 * rename it over the target. The log gets the errno of the first failing step. Reads copy a whole
 * file into a string.
 */
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/Log.h"

namespace base {
namespace {

// write may take fewer bytes than asked, so the loop drops what was written and goes on. A call
// interrupted by a signal (EINTR) is retried; any other error ends the loop with false.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        log("Cannot create folder {}: {}", dir.string(), error.message());
        return false;
    }

    // The temporary sits in the target's own folder, since rename replaces atomically only within
    // one file system; the leading dot keeps it hidden.
    std::string pattern = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    // mkostemp rewrites the XXXXXX in place, hence the writable, null-terminated buffer.
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        log("Cannot write {}: {}", path.string(), std::strerror(errno));
        return false;
    }

    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it, so the log names the first failure.
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tempName.data(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(tempName.data());
        log("Cannot write {}: {}", path.string(), std::strerror(savedErrno));
        return false;
    }
    syncFolder(dir);
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    // A directory or a missing path gives nullopt without throwing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) return std::nullopt;
    return std::move(contents).str();
}

}  // namespace base
