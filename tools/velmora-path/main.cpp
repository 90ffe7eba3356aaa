// Puts a folder on the PATH of the user's account, or takes it off, for the
// installer: NSIS strings hold 1,024 characters, and a longer PATH read into
// one comes back cut short or empty, then is written back so.
// Usage: velmora-path add|remove FOLDER
// The installer, not this program, tells running programs that the PATH
// changed: a broadcast from here would wait on the installer's own windows,
// whose thread waits on this program.
#include "tools/velmora-path/path_list.h"
#include "tools/velmora-path/system_names.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses the installer tells apart.
constexpr int kChanged = 0;
constexpr int kNothingToChange = 1; // already there, or not there to take off
constexpr int kLeftAlone = 2;       // PATH could not be changed safely
constexpr int kUsage = 3;

constexpr const wchar_t* kKey = L"Environment";
constexpr const wchar_t* kValue = L"Path";

struct UserPath {
    DWORD type = REG_EXPAND_SZ;
    std::wstring text;
};

// Plain ASCII only: the installer's log shows what this prints, and its own
// message names the folder.
int leftAlone(const char* why) {
    std::printf("velmora-path: %s; the PATH of your user account is left as it was\n", why);
    return kLeftAlone;
}

// Reads the value whole, however long: the size is asked again if it grew
// between the two calls.
std::optional<UserPath> readUserPath(HKEY key, const char** why) {
    UserPath path;
    std::vector<BYTE> data;
    for (;;) {
        DWORD size = static_cast<DWORD>(data.size());
        const LONG status = RegQueryValueExW(key, kValue, nullptr, &path.type, data.data(), &size);
        if (status == ERROR_FILE_NOT_FOUND)
            return UserPath{};
        if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && data.empty() && size > 0)) {
            data.resize(size);
            continue;
        }
        if (status != ERROR_SUCCESS) {
            *why = "its value could not be read";
            return std::nullopt;
        }
        data.resize(size);
        break;
    }
    if (path.type != REG_EXPAND_SZ && path.type != REG_SZ) {
        *why = "its value is not text";
        return std::nullopt;
    }
    if (data.size() % sizeof(wchar_t) != 0) {
        *why = "its value is not whole UTF-16 text";
        return std::nullopt;
    }
    path.text.resize(data.size() / sizeof(wchar_t));
    std::copy(data.begin(), data.end(), reinterpret_cast<BYTE*>(path.text.data()));
    while (!path.text.empty() && path.text.back() == L'\0')
        path.text.pop_back();
    if (path.text.find(L'\0') != std::wstring::npos) {
        *why = "its value holds a NUL before its end";
        return std::nullopt;
    }
    return path;
}

bool writeUserPath(HKEY key, const UserPath& path) {
    const auto bytes = static_cast<DWORD>((path.text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, kValue, 0, path.type,
                          reinterpret_cast<const BYTE*>(path.text.c_str()), bytes) == ERROR_SUCCESS;
}

int change(bool add, std::wstring_view folder) {
    HKEY key = nullptr;
    const REGSAM access = KEY_QUERY_VALUE | KEY_SET_VALUE;
    const LONG opened = add ? RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, access,
                                              nullptr, &key, nullptr)
                            : RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, access, &key);
    if (!add && opened == ERROR_FILE_NOT_FOUND)
        return kNothingToChange;
    if (opened != ERROR_SUCCESS)
        return leftAlone("the Environment key could not be opened");

    const char* why = "";
    auto path = readUserPath(key, &why);
    int status = kNothingToChange;
    if (!path) {
        status = leftAlone(why);
    } else {
        auto changed = add ? velmora::path::withFolder(path->text, folder,
                                                       velmora::path::systemEqualIgnoringCase)
                           : velmora::path::withoutFolder(path->text, folder,
                                                          velmora::path::systemEqualIgnoringCase);
        if (changed) {
            path->text = std::move(*changed);
            status = writeUserPath(key, *path) ? kChanged : leftAlone("the new value was refused");
        }
    }
    RegCloseKey(key);
    return status;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring_view verb = argc == 3 ? argv[1] : L"";
    if (verb != L"add" && verb != L"remove") {
        std::fputs("Usage: velmora-path add|remove FOLDER\n", stderr);
        return kUsage;
    }
    const std::wstring_view folder = argv[2];
    // A semicolon or a quote in the name would make it two entries, or none.
    if (folder.empty() || folder.find_first_of(L";\"") != std::wstring_view::npos)
        return leftAlone("the folder's name cannot be a PATH entry");
    return change(verb == L"add", folder);
}
