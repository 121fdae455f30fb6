/*
 * Reads whole files and replaces them atomically through POSIX calls, logging write failures and
 * returning false. A write goes to a temp file beside the target, is synced, then renamed over it,
 * so a reader sees either the old text or the new one, never a part. A mutex-guarded fault slot
 * lets a caller make coming writes fail on purpose.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::mutex faultMutex;
Files::WriteFault fault;

// Takes one use of the injected fault, if any.
Files::WriteFault TakeFault() {
    std::lock_guard lock(faultMutex);
    Files::WriteFault f = fault;
    if (f.kind == Files::WriteFault::Kind::None) return f;
    // A positive count is used up one write at a time: 2 affects two writes, then the slot resets.
    // A negative count is never lowered and lasts until the fault is cleared or replaced. The copy
    // in f was taken first, so the last use still gets its fault.
    if (fault.remaining == 0) {
        fault = {};
        return {};
    }
    if (fault.remaining > 0 && --fault.remaining == 0) fault = {};
    return f;
}

std::string ErrnoText(int e) {
    return std::strerror(e);
}

// Closes the descriptor on every path out.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Hands over the descriptor and leaves -1, so the destructor does not close it a second time.
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

void Fail(const std::filesystem::path& path, std::string_view what, int e) {
    Debug::LogError(Cat("Files: cannot write ", path.string(), ": ", what, " (", ErrnoText(e), ")"));
}

}  // namespace

bool Files::ReadAllText(const std::filesystem::path& path, std::string& out) {
    return ReadAllText(path, out, nullptr);
}

bool Files::ReadAllText(const std::filesystem::path& path, std::string& out, std::string* error) {
    auto fail = [&](int e) {
        if (error) *error = ErrnoText(e);
        return false;
    };
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) return fail(errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return fail(errno);
    // Opening a directory read-only succeeds, so it is turned away here with a clear error.
    if (S_ISDIR(st.st_mode)) return fail(EISDIR);

    std::string text;
    // The size is only a hint for reserve; the loop reads until end of file, so a file that grows
    // or reports size 0 is still read whole.
    if (st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    if (text.starts_with(kBom)) text.erase(0, kBom.size());
    // Assigned only after a complete read, so a failure leaves the caller's string as it was.
    out = std::move(text);
    return true;
}

std::filesystem::path Files::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path tmp = path;
    // Appending keeps the temp file in the target's folder: save.json becomes save.json.tmp.
    // rename needs both names on one file system.
    tmp += ".tmp";
    return tmp;
}

bool Files::WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text) {
    const WriteFault f = TakeFault();
    const std::filesystem::path tmp = TempPathFor(path);
    std::filesystem::path folder = path.parent_path();
    // A bare file name has no parent path; "." lets the folder be created and opened below.
    if (folder.empty()) folder = ".";

    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Fail(path, "cannot create folder", ec.value());
        return false;
    }

    if (f.kind == WriteFault::Kind::FailOpen) {
        Fail(path, "cannot create temp file", EACCES);
        return false;
    }
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.fd < 0) {
        Fail(path, "cannot create temp file", errno);
        return false;
    }

    if (f.kind == WriteFault::Kind::StopAfterBytes) {
        // A crash: part of the bytes reach the temp file, nothing after that happens.
        WriteAll(fd.fd, text.data(), std::min(f.bytes, text.size()));
        Debug::LogError(Cat("Files: cannot write ", path.string(), ": interrupted (injected fault)"));
        // The partial temp file stays on disk, unlike after the real failures below, and the
        // target is untouched.
        return false;
    }

    if (!WriteAll(fd.fd, text.data(), text.size())) {
        // Saved first, because logging and unlink may change errno.
        int e = errno;
        Fail(path, "write failed", e);
        ::unlink(tmp.c_str());
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the new
    // name on an empty or partial file.
    if (::fsync(fd.fd) != 0) {
        int e = errno;
        Fail(path, "fsync failed", e);
        ::unlink(tmp.c_str());
        return false;
    }
    // Closed by hand because close can still report a write error, which the destructor would
    // ignore.
    if (::close(fd.Release()) != 0) {
        int e = errno;
        Fail(path, "close failed", e);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        Fail(path, "rename failed", e);
        ::unlink(tmp.c_str());
        return false;
    }

    // Makes the rename itself durable.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Only a warning: the new file is already in place, so the write counts as done.
    if (dir.fd < 0 || ::fsync(dir.fd) != 0)
        Debug::LogWarning(Cat("Files: cannot fsync folder of ", path.string(), " (", ErrnoText(errno), ")"));
    return true;
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error code passed, a path that cannot be examined gives false instead of throwing.
    return std::filesystem::exists(path, ec);
}

void Files::InjectWriteFault(WriteFault f) {
    std::lock_guard lock(faultMutex);
    fault = f;
}

void Files::ClearWriteFault() {
    std::lock_guard lock(faultMutex);
    fault = {};
}

}  // namespace engine
