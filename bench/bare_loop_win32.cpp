// The floor for a case change under Windows as a program of its own: one
// listing, then per name whose case changes two MoveFileExW calls through a
// temporary name, as a case-only rename must go under Wine (one call keeps
// the old spelling there). Nothing is checked and nothing recorded.
// Usage: velmora_bare_loop_win32 FOLDER
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: velmora_bare_loop_win32 FOLDER\n", stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return 2;
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0)
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    unsigned long renamed = 0;
    for (const std::wstring& name : names) {
        std::wstring lower = name;
        bool changed = false;
        for (wchar_t& c : lower) {
            if (c >= L'A' && c <= L'Z') {
                c = static_cast<wchar_t>(c + 32);
                changed = true;
            }
        }
        if (!changed)
            continue;
        const std::wstring from = folder + name;
        const std::wstring away = folder + L".~bare-" + name;
        const std::wstring to = folder + lower;
        if (MoveFileExW(from.c_str(), away.c_str(), 0) && MoveFileExW(away.c_str(), to.c_str(), 0))
            ++renamed;
    }
    std::printf("%lu\n", renamed);
    return 0;
}
