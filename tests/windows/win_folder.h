// A fresh folder per test, made and checked with the wide Win32 calls, names
// given and returned as UTF-8 through the system's own converter, so the
// checks do not lean on the code under test. A helper that cannot make what
// it is asked for throws, which ends the test as failed.
#pragma once

#include "tests/engine/recording_sink.h"

#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {

// UTF-8 to UTF-16 and back by the system's converter, not the program's.
inline std::wstring wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}
inline std::string utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
    return text;
}

// A folder named by an environment variable that ctest sets, in either
// slash, turned into the usual backslash form; empty when unset.
inline std::string folderFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    std::string text = value != nullptr ? value : "";
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    return text;
}

// The folder that test folders go below: VELMORA_TEST_ROOT when ctest sets it
// (a Z:\ path under Wine, so the files sit on the host's own file system),
// else the user's temporary folder.
inline std::string testRoot() {
    if (std::string text = folderFromEnvironment("VELMORA_TEST_ROOT"); !text.empty()) {
        if (text.back() != '\\')
            text += '\\';
        CreateDirectoryW(wide(text).c_str(), nullptr);
        return text;
    }
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        throw std::runtime_error("no temporary folder");
    return utf8({buffer, length});
}

class WinFolder {
public:
    WinFolder() {
        const std::string root = testRoot();
        for (unsigned attempt = 0; attempt < 1000; ++attempt) {
            std::string candidate = root + "velmora-" + std::to_string(GetCurrentProcessId()) +
                                    "-" + std::to_string(attempt);
            if (CreateDirectoryW(wide(candidate).c_str(), nullptr)) {
                path_ = std::move(candidate);
                return;
            }
        }
        throw std::runtime_error("cannot make a folder below " + root);
    }
    ~WinFolder() { removeTree(path_); }
    WinFolder(const WinFolder&) = delete;
    WinFolder& operator=(const WinFolder&) = delete;

    // Without a trailing backslash, as a user would type it.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

    // A file whose content is its own name, so a mix-up shows.
    void file(const std::string& name, DWORD attributes = 0) const {
        write(name, name);
        if (attributes != 0)
            made(SetFileAttributesW(wide(*this / name).c_str(), attributes), "attributes of", name);
    }
    void write(const std::string& name, const std::string& content) const {
        const HANDLE h = CreateFileW(wide(*this / name).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        made(h != INVALID_HANDLE_VALUE, "file", name);
        DWORD written = 0;
        const BOOL wrote =
            WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        CloseHandle(h);
        made(wrote && written == content.size(), "content of", name);
    }
    void folder(const std::string& name) const {
        made(CreateDirectoryW(wide(*this / name).c_str(), nullptr), "folder", name);
    }
    // One entry of each kind that is not a plain file: a folder, a hidden
    // file and a system file. Returns their names.
    std::set<std::string> addSkippedEntries() const {
        folder("Images");
        file("Hidden.TXT", FILE_ATTRIBUTE_HIDDEN);
        file("System.TXT", FILE_ATTRIBUTE_SYSTEM);
        return {"Images", "Hidden.TXT", "System.TXT"};
    }

    // Every name in the folder but "." and "..", spelt as the system lists it.
    std::set<std::string> names() const { return namesIn(path_); }
    static std::set<std::string> namesIn(const std::string& path) {
        const auto listed = listingOf(path);
        return {listed.begin(), listed.end()};
    }

    // The same names in the order the system lists them.
    std::vector<std::string> listing() const { return listingOf(path_); }
    static std::vector<std::string> listingOf(const std::string& path) {
        std::vector<std::string> result;
        WIN32_FIND_DATAW data{};
        const HANDLE search = FindFirstFileW(wide(path + "\\*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE)
            return result;
        do {
            std::string name = utf8(data.cFileName);
            if (name != "." && name != "..")
                result.push_back(std::move(name));
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return result;
    }

    static std::string readFile(const std::string& path) {
        const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return "<missing>";
        std::string content;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0)
            content.append(buffer, got);
        CloseHandle(h);
        return content;
    }
    std::string read(const std::string& name) const { return readFile(*this / name); }

private:
    void made(BOOL done, const char* kind, const std::string& name) const {
        if (!done)
            throw std::runtime_error("cannot make " + std::string(kind) + " " + (*this / name) +
                                     ", error " + std::to_string(GetLastError()));
    }

    static void removeTree(const std::string& path) {
        for (const auto& name : namesIn(path)) {
            const std::string child = path + "\\" + name;
            const DWORD attributes = GetFileAttributesW(wide(child).c_str());
            SetFileAttributesW(wide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                removeTree(child);
            else
                DeleteFileW(wide(child).c_str());
        }
        RemoveDirectoryW(wide(path).c_str());
    }

    std::string path_;
};

} // namespace velmora::test
