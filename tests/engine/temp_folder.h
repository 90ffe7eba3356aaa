// A fresh folder per test, with helpers to fill and inspect it. A helper that
// cannot make what it is asked for throws, which ends the test as failed.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace velmora::test {

class TempFolder {
public:
    // Creates a folder below `parent`, or below the system's temporary folder.
    explicit TempFolder(const std::string& parent = {}) {
        std::string base =
            parent.empty() ? std::filesystem::temp_directory_path().string() : parent;
        std::string templ = base + "/velmora-XXXXXX";
        if (mkdtemp(templ.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed in " + base);
        path_ = templ;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // A file whose content is its own name, so a mix-up shows.
    void file(const std::string& name) const { write(name, name); }
    void write(const std::string& name, const std::string& content) const {
        std::ofstream out(*this / name, std::ios::binary);
        out << content;
        out.close();
        made(static_cast<bool>(out), "file", name);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void folder(const std::string& name) const {
        made(mkdir((*this / name).c_str(), 0755) == 0, "folder", name);
    }
    void fifo(const std::string& name) const {
        made(mkfifo((*this / name).c_str(), 0644) == 0, "fifo", name);
    }
    void symlink(const std::string& target, const std::string& name) const {
        made(::symlink(target.c_str(), (*this / name).c_str()) == 0, "link", name);
    }
    void socket(const std::string& name) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        made(fd >= 0, "socket", name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = *this / name;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const int error = errno;
        close(fd);
        errno = error;
        made(bound, "socket", name);
    }
    // One entry of each kind that is not a plain file: a folder, a hidden
    // file and a fifo. Returns their names.
    std::set<std::string> addSkippedEntries() const {
        folder("Images");
        file(".HTACCESS");
        fifo("Pipe");
        return {"Images", ".HTACCESS", "Pipe"};
    }

    // Every name in the folder (or a subfolder) but "." and "..".
    std::set<std::string> names(const std::string& sub = {}) const {
        const auto listed = listing(sub);
        return {listed.begin(), listed.end()};
    }

    // The same names in the order readdir gives them.
    std::vector<std::string> listing(const std::string& sub = {}) const {
        std::vector<std::string> result;
        const std::string path = sub.empty() ? path_ : *this / sub;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    result.push_back(name);
            }
            closedir(dir);
        }
        return result;
    }

private:
    void made(bool done, const char* kind, const std::string& name) const {
        if (!done)
            throw std::runtime_error("cannot make " + std::string(kind) + " " + (*this / name) +
                                     ": " + std::strerror(errno));
    }

    std::string path_;
};

} // namespace velmora::test
