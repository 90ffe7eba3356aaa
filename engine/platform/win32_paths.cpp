/*
 * Builds folder prefixes for the wide Win32 calls. Two functions rest on the system's own path
 * resolution, one of them splitting off the last name first so that it escapes trimming, and the
 * third only puts a verbatim marker before an absolute path. An empty string means no answer.
 */
#include "engine/platform/win32_paths.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace velmora::engine::platform {

std::wstring fullPrefix(const std::wstring& prefix) {
    const DWORD needed = GetFullPathNameW(prefix.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(prefix.c_str(), needed, full.data(), nullptr);
    // On success the length leaves out the terminator that `needed` counts, so one not below
    // `needed` means the path grew between the two calls and did not fit.
    if (length == 0 || length >= needed)
        return {};
    full.resize(length);
    if (full.back() != L'\\')
        full += L'\\';
    return full;
}

std::wstring verbatimPrefix(const std::wstring& full) {
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\"))
        return full;
    // "\\server\share\" loses its two leading backslashes and becomes "\\?\UNC\server\share\".
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring prefixKeepingLastName(const std::wstring& prefix) {
    const std::size_t end = prefix.find_last_not_of(L"\\/");
    if (end == std::wstring::npos)
        return {};
    const std::wstring body = prefix.substr(0, end + 1);
    const std::size_t slash = body.find_last_of(L"\\/");
    // "C:td." names td. in drive C's working directory.
    const bool onDrive = slash == std::wstring::npos && body.size() > 2 && body[1] == L':';
    const std::size_t start = slash != std::wstring::npos ? slash + 1
                              : onDrive                   ? std::size_t{2}
                                                          : std::size_t{0};
    const std::wstring last = body.substr(start);
    // A last name of nothing but dots and spaces, such as "..", is left to the system's normal
    // resolution.
    if (last.empty() || (last.back() != L'.' && last.back() != L' ') ||
        last.find_first_not_of(L". ") == std::wstring::npos)
        return {};
    // Only the parent is resolved: "a\td." gives "a\", and "td." is put back untouched afterwards.
    const std::wstring parent = start > 0 ? body.substr(0, start) : std::wstring(L".\\");
    const std::wstring full = fullPrefix(parent);
    return full.empty() ? std::wstring() : full + last + L'\\';
}

} // namespace velmora::engine::platform
