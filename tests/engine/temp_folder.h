// A fresh folder per test, with helpers to fill and inspect it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace velmora::test {

class TempFolder {
public:
    // Creates a folder below `parent`, or below the system's temporary folder.
    explicit TempFolder(const std::string& parent = {}) {
        std::string base = parent.empty() ? std::filesystem::temp_directory_path().string() : parent;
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
        std::ofstream(*this / name, std::ios::binary) << content;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void folder(const std::string& name) const { mkdir((*this / name).c_str(), 0755); }
    void fifo(const std::string& name) const { mkfifo((*this / name).c_str(), 0644); }
    void symlink(const std::string& target, const std::string& name) const {
        ::symlink(target.c_str(), (*this / name).c_str());
    }
    void socket(const std::string& name) const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = *this / name;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        close(fd);
    }

    // Every name in the folder (or a subfolder) but "." and "..".
    std::set<std::string> names(const std::string& sub = {}) const {
        std::set<std::string> result;
        const std::string path = sub.empty() ? path_ : *this / sub;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    result.insert(name);
            }
            closedir(dir);
        }
        return result;
    }

private:
    std::string path_;
};

} // namespace velmora::test
