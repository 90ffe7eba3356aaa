// Reads the names in the list of the running program's main window, in
// UTF-16 from the program's own process, and prints them in UTF-8, one a
// line, in list order. With "box", prints the folder box's text instead.
#include <windows.h>

#include <commctrl.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

// Finds a running program's window by its title and prints its edit box's text or the second
// column of its list. The box takes one message, but a list item holds a pointer, so the item and
// its buffer are placed in the other process, filled there by the list and copied back row by row.
// The exit code is 1 when a window, the memory or a row cannot be reached.
void printUtf8(const std::wstring& text) {
    // UTF-8 needs at most three bytes per UTF-16 unit, so four always fit. Empty text converts to
    // 0 bytes and prints a bare line end.
    std::string utf8(text.size() * 4, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char** argv) {
    // Binary mode keeps each line end a single byte instead of CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
    const HWND window = FindWindowW(nullptr, L"Velmora");
    if (argc > 1 && std::string(argv[1]) == "box") {
        // The system carries the text across processes.
        const HWND box =
            window != nullptr ? FindWindowExW(window, nullptr, L"Edit", nullptr) : nullptr;
        wchar_t text[4096] = {};
        if (box == nullptr ||
            SendMessageW(box, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text)) < 0)
            return 1;
        printUtf8(text);
        return 0;
    }
    // The null check matters: FindWindowExW with a null parent would search the desktop's
    // children.
    const HWND list =
        window != nullptr ? FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
    if (list == nullptr) {
        std::fprintf(stderr, "no list\n");
        return 1;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(list, &processId);
    const HANDLE process =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    constexpr int kChars = 1024;
    void* remote = process != nullptr ? VirtualAllocEx(process, nullptr,
                                                       sizeof(LVITEMW) + kChars * sizeof(wchar_t),
                                                       MEM_COMMIT, PAGE_READWRITE)
                                      : nullptr;
    if (remote == nullptr) {
        std::fprintf(stderr, "cannot reach the program's memory\n");
        return 1;
    }
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        LVITEMW item{};
        item.iSubItem = 1;
        item.cchTextMax = kChars;
        // This address is valid only in the other process, just past the item, and must not be
        // dereferenced here. The item's layout matches only if both programs have the same pointer
        // size.
        item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(remote) + sizeof(LVITEMW));
        // One character less than the buffer is read back, 2046 of 2048 bytes, so the last stays
        // zero and ends the text.
        wchar_t text[kChars] = {};
        if (!WriteProcessMemory(process, remote, &item, sizeof item, nullptr) ||
            SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote)) < 0 ||
            !ReadProcessMemory(process, item.pszText, text, sizeof text - sizeof(wchar_t),
                               nullptr)) {
            std::fprintf(stderr, "cannot read row %d\n", row);
            return 1;
        }
        const std::wstring name = text;
        std::string utf8(name.size() * 4, '\0');
        utf8.resize(static_cast<std::size_t>(
            WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr)));
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        std::fputc('\n', stdout);
    }
    // MEM_RELEASE frees the whole block and requires a size of 0.
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}
