// The real Win32 windows, driven by window messages in this process: the
// lighting of the hover pairs, clicks, the selector, Find with an injected
// folder, Rename on a real folder and Ctrl+Z after it, About and OK, an
// escaped exception, and Close ending the message loop with code 0.
#include "ui/win32/Unit1.h"
#include "ui/win32/Unit2.h"
#include "ui/win32/application.h"
#include "ui/win32/skin_scroll_bar.h"
#include "ui/win32/ui_layout_Unit1.h"
#include "ui/win32/ui_layout_Unit2.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using velmora::win32::Application;
using velmora::win32::Form;
using velmora::win32::TAboutForm;
using velmora::win32::TMainForm;
namespace Unit1 = velmora::win32::Unit1;
namespace Unit2 = velmora::win32::Unit2;
namespace fs = std::filesystem;

// Checks that the window is 320x200 and centred on the screen; returns the
// centred place, which the About window shares.
POINT expectCentredAtFullSize(HWND window) {
    RECT frame;
    GetWindowRect(window, &frame);
    const POINT centred = Form::centredPosition(
        {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, {320, 200});
    EXPECT_EQ(frame.left, centred.x);
    EXPECT_EQ(frame.top, centred.y);
    EXPECT_EQ(frame.right - frame.left, 320);
    EXPECT_EQ(frame.bottom - frame.top, 200);
    return centred;
}

void pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // leave it for the loop
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

POINT centreOf(const Form& form, int control) {
    const RECT area = form.rectOf(control);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

LPARAM at(POINT point) {
    return MAKELPARAM(point.x, point.y);
}

// Moves, one pixel apart, so that no move repeats the last position.
void pointAt(const Form& form, int control) {
    POINT point = centreOf(form, control);
    SendMessageA(form.handle(), WM_MOUSEMOVE, 0, at({point.x - 1, point.y}));
    SendMessageA(form.handle(), WM_MOUSEMOVE, 0, at(point));
}

// A plain stretch of the background that no child window covers.
void pointAtBackground(const Form& form) {
    SendMessageA(form.handle(), WM_MOUSEMOVE, 0, at({8, 99}));
    SendMessageA(form.handle(), WM_MOUSEMOVE, 0, at({8, 100}));
}

void clickOn(const Form& form, int control) {
    const POINT point = centreOf(form, control);
    SendMessageA(form.handle(), WM_LBUTTONDOWN, MK_LBUTTON, at(point));
    SendMessageA(form.handle(), WM_LBUTTONUP, 0, at(point));
    pumpMessages();
}

std::string textOf(HWND control) {
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// "number name" per row, in list order.
std::vector<std::string> rowsOf(HWND list) {
    std::vector<std::string> rows;
    const auto count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::string cells;
        for (int column = 0; column < 2; ++column) {
            char text[MAX_PATH] = {};
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = MAX_PATH;
            SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            cells += (column == 0 ? "" : " ") + std::string(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The real pointer rests away from the windows, so that no move of its own,
// nor one the system makes up after a window shows, reaches them.
void restPointerAway() {
    POINT pointer{-1, -1};
    for (int attempt = 0; attempt < 50 && (pointer.x != 0 || pointer.y != 0); ++attempt) {
        SetCursorPos(0, 0);
        pumpMessages();
        Sleep(5);
        GetCursorPos(&pointer);
    }
    pumpMessages();
}

class Win32Windows : public testing::Test {
protected:
    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = fs::temp_directory_path() / ("velmora-win32-" + std::to_string(stamp));
        fs::create_directories(folder_ / "Images");
        for (const char* name : {"Index.HTML", "Logo.GIF", "Style.CSS"})
            std::ofstream(folder_ / name) << name;
        main_ = std::make_unique<TMainForm>();
        about_ = std::make_unique<TAboutForm>(main_->handle());
        main_->setAboutForm(about_.get());
        main_->setFolderPicker([this](HWND owner, const std::string& caption) {
            captions_.push_back(caption);
            EXPECT_EQ(owner, main_->handle());
            EXPECT_FALSE(IsWindowEnabled(about_->handle())) << "About takes input";
            return answer_;
        });
        Application::setExceptionReporter(
            [this](const std::string& message) { reports_.push_back(message); });
        main_->show();
        restPointerAway();
    }
    void TearDown() override {
        Application::setExceptionReporter({});
        about_.reset();
        main_.reset();
        pumpMessages();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void find(const std::string& answer) {
        answer_ = answer;
        pointAtBackground(*main_);
        pointAt(*main_, Unit1::FindIn);
        ASSERT_TRUE(main_->isShown(Unit1::FindAc));
        clickOn(*main_, Unit1::FindAc);
        EXPECT_FALSE(main_->isShown(Unit1::FindAc));
        waitForCommand();
    }
    // The count, a pass or an undo runs aside; its end comes through the
    // window's queue.
    void waitForCommand() {
        for (int i = 0; i < 1000 && main_->commandRunning(); ++i) {
            pumpMessages();
            Sleep(10);
        }
        ASSERT_FALSE(main_->commandRunning());
    }
    void rename() {
        pointAtBackground(*main_);
        pointAt(*main_, Unit1::RenameIn);
        ASSERT_TRUE(main_->isShown(Unit1::RenameAc));
        clickOn(*main_, Unit1::RenameAc);
        // The pass runs on a thread of its own; its end hides the button.
        for (int i = 0; i < 1000 && main_->isShown(Unit1::RenameAc); ++i) {
            pumpMessages();
            Sleep(10);
        }
        pumpMessages();
        EXPECT_FALSE(main_->isShown(Unit1::RenameAc));
    }

    fs::path folder_;
    std::unique_ptr<TMainForm> main_;
    std::unique_ptr<TAboutForm> about_;
    std::string answer_;
    std::vector<std::string> captions_;
    std::vector<std::string> reports_;
};

TEST_F(Win32Windows, OpensCentredWithLOLitAndTheCaretInTheFolderBox) {
    expectCentredAtFullSize(main_->handle());
    EXPECT_EQ(textOf(main_->handle()), "Velmora");
    EXPECT_EQ(GetWindowLongA(main_->handle(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
    for (const int lit : {Unit1::CloseAc, Unit1::MinimizeAc, Unit1::RenameAc, Unit1::AboutAc,
                          Unit1::FindAc, Unit1::UPac})
        EXPECT_FALSE(main_->isShown(lit)) << main_->layout(lit).name;
    EXPECT_TRUE(main_->isShown(Unit1::LOac));
    EXPECT_TRUE(main_->lowerMode());
    EXPECT_FALSE(IsWindowVisible(main_->listView()));
    EXPECT_EQ(GetFocus(), main_->folderEdit());
    EXPECT_FALSE(IsWindowVisible(about_->handle()));
}

TEST(Win32Bitmaps, EveryBitmapComesAlsoAtTwiceItsSize) {
    for (const auto& control : velmora::win32::kUnit1Layout) {
        if (*control.bitmap == '\0')
            continue;
        const auto bitmap = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), (std::string(control.bitmap) + "2x").c_str(),
                       IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
        ASSERT_NE(bitmap, nullptr) << control.bitmap;
        BITMAP picture{};
        GetObjectA(bitmap, sizeof picture, &picture);
        EXPECT_EQ(picture.bmWidth, 2 * control.width) << control.bitmap;
        EXPECT_EQ(picture.bmHeight, 2 * control.height) << control.bitmap;
        DeleteObject(bitmap);
    }
}

TEST_F(Win32Windows, HoverPairsLightAndClear) {
    pointAt(*main_, Unit1::FindIn);
    EXPECT_TRUE(main_->isShown(Unit1::FindAc));
    // The lit image now lies on top and takes the pointer.
    EXPECT_EQ(main_->controlAt(centreOf(*main_, Unit1::FindIn)), Unit1::FindAc);
    pointAt(*main_, Unit1::RenameIn); // an empty folder box lights nothing, and clears Find
    EXPECT_FALSE(main_->isShown(Unit1::FindAc));
    EXPECT_FALSE(main_->isShown(Unit1::RenameAc));
    pointAt(*main_, Unit1::MinimizeIn);
    pointAt(*main_, Unit1::CloseIn); // straight from the neighbour
    EXPECT_FALSE(main_->isShown(Unit1::MinimizeAc));
    EXPECT_TRUE(main_->isShown(Unit1::CloseAc));
    pointAt(*main_, Unit1::EMail); // the label covers the background
    EXPECT_TRUE(main_->isShown(Unit1::CloseAc));
    pointAtBackground(*main_);
    EXPECT_FALSE(main_->isShown(Unit1::CloseAc));
}

TEST_F(Win32Windows, AMoveWithoutMotionLightsNothing) {
    const POINT point = centreOf(*main_, Unit1::FindIn);
    pointAt(*main_, Unit1::FindIn);
    clickOn(*main_, Unit1::FindAc); // hides FindAc under the resting pointer
    SendMessageA(main_->handle(), WM_MOUSEMOVE, 0, at(point));
    EXPECT_FALSE(main_->isShown(Unit1::FindAc));
    SendMessageA(main_->handle(), WM_MOUSEMOVE, 0, at({point.x + 1, point.y}));
    EXPECT_TRUE(main_->isShown(Unit1::FindAc));
}

TEST_F(Win32Windows, LitImagesCarryTheirHints) {
    const HWND hints = main_->hints();
    EXPECT_EQ(SendMessageA(hints, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 500);
    EXPECT_EQ(SendMessageA(hints, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 2500);
    pointAt(*main_, Unit1::FindIn);
    const int findAc = main_->controlAt(centreOf(*main_, Unit1::FindIn));
    // The hint's area: the lit image's while it shows, none while hidden.
    const auto hint = [&] {
        char text[80] = {};
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = main_->handle();
        tool.uId = static_cast<UINT_PTR>(findAc);
        tool.lpszText = text;
        EXPECT_TRUE(SendMessageA(hints, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
        return std::make_pair(std::string(text), IsRectEmpty(&tool.rect) == FALSE);
    };
    EXPECT_EQ(hint(), std::make_pair(std::string("Find files to rename"), true));
    pointAtBackground(*main_);
    EXPECT_EQ(hint(), std::make_pair(std::string("Find files to rename"), false));
}

TEST_F(Win32Windows, SelectorChoosesTheCase) {
    clickOn(*main_, Unit1::UPin);
    EXPECT_TRUE(main_->isShown(Unit1::UPac));
    EXPECT_FALSE(main_->isShown(Unit1::LOac));
    EXPECT_FALSE(main_->lowerMode());
    clickOn(*main_, Unit1::UPin); // now the lit UPac takes the click, and does nothing
    EXPECT_FALSE(main_->lowerMode());
    clickOn(*main_, Unit1::LOin);
    EXPECT_TRUE(main_->isShown(Unit1::LOac));
    EXPECT_FALSE(main_->isShown(Unit1::UPac));
    EXPECT_TRUE(main_->lowerMode());
}

// A screen reader's client reads the buttons, the box and the list through
// MSAA, each once, and presses the buttons; RENAME acts only with a folder in
// the box, as it would light only then.
TEST_F(Win32Windows, AccessibleButtonsBoxAndList) {
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(main_->handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    struct Expected {
        const wchar_t* name;
        long role;
    };
    const Expected expected[] = {
        {L"Close Velmora", ROLE_SYSTEM_PUSHBUTTON},
        {L"Minimize Velmora", ROLE_SYSTEM_PUSHBUTTON},
        {L"Rename files in selected folder", ROLE_SYSTEM_PUSHBUTTON},
        {L"About Velmora", ROLE_SYSTEM_PUSHBUTTON},
        {L"Find files to rename", ROLE_SYSTEM_PUSHBUTTON},
        {L"Upper case", ROLE_SYSTEM_RADIOBUTTON},
        {L"Lower case", ROLE_SYSTEM_RADIOBUTTON},
        {L"Folder", ROLE_SYSTEM_TEXT},
        {L"Renamed files", ROLE_SYSTEM_LIST},
        {L"", ROLE_SYSTEM_STATICTEXT}, // the note, hidden until a command fails
    };
    long count = 0;
    ASSERT_EQ(client->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, static_cast<long>(std::size(expected)));
    const auto child = [](long id) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    };
    const auto state = [&](long id) {
        VARIANT s;
        VariantInit(&s);
        client->get_accState(child(id), &s);
        return s.lVal;
    };
    for (long id = 1; id <= count; ++id) {
        BSTR name = nullptr;
        ASSERT_EQ(client->get_accName(child(id), &name), S_OK);
        EXPECT_EQ(std::wstring(name), expected[id - 1].name);
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        ASSERT_EQ(client->get_accRole(child(id), &role), S_OK);
        EXPECT_EQ(role.lVal, expected[id - 1].role);
    }
    // The keys that press each control, as a screen reader tells them.
    const wchar_t* const keys[] = {
        L"", L"", L"Alt+R, Enter", L"F1", L"Alt+F, Ctrl+O", L"Alt+U", L"Alt+L", L"", L"", L""};
    for (long id = 1; id <= count; ++id) {
        BSTR shortcut = nullptr;
        client->get_accKeyboardShortcut(child(id), &shortcut);
        EXPECT_EQ(std::wstring(shortcut != nullptr ? shortcut : L""), keys[id - 1]) << id;
        SysFreeString(shortcut);
    }
    const long upper = 6, lower = 7, rename = 3;
    EXPECT_TRUE(state(lower) & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(state(upper) & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(state(9) & STATE_SYSTEM_INVISIBLE) << "the list is hidden at start";

    // Presses run from the window's queue, as clicks would.
    ASSERT_EQ(client->accDoDefaultAction(child(upper)), S_OK);
    pumpMessages();
    EXPECT_FALSE(main_->lowerMode());
    EXPECT_TRUE(state(upper) & STATE_SYSTEM_CHECKED);
    EXPECT_FALSE(state(lower) & STATE_SYSTEM_CHECKED);

    ASSERT_EQ(client->accDoDefaultAction(child(rename)), S_OK); // an empty box
    pumpMessages();
    EXPECT_EQ(filesIn(folder_),
              (std::vector<std::string>{"Images", "Index.HTML", "Logo.GIF", "Style.CSS"}));
    SetWindowTextA(main_->folderEdit(), folder_.string().c_str());
    ASSERT_EQ(client->accDoDefaultAction(child(rename)), S_OK);
    for (int i = 0; i < 1000 && !IsWindowVisible(main_->listView()); ++i) {
        pumpMessages();
        Sleep(10);
    }
    EXPECT_EQ(filesIn(folder_),
              (std::vector<std::string>{"INDEX.HTML", "Images", "LOGO.GIF", "STYLE.CSS"}));
    EXPECT_FALSE(state(9) & STATE_SYSTEM_INVISIBLE);
    EXPECT_TRUE(state(10) & STATE_SYSTEM_INVISIBLE) << "a good pass leaves no note";

    // A failed Rename leaves a note, read by its text.
    SetWindowTextA(main_->folderEdit(), (folder_ / "Gone").string().c_str());
    ASSERT_EQ(client->accDoDefaultAction(child(rename)), S_OK);
    for (int i = 0; i < 1000 && !IsWindowVisible(main_->note()); ++i) {
        pumpMessages();
        Sleep(10);
    }
    EXPECT_FALSE(state(10) & STATE_SYSTEM_INVISIBLE);
    BSTR note = nullptr;
    ASSERT_EQ(client->get_accName(child(10), &note), S_OK);
    EXPECT_EQ(std::wstring(note), L"Could not open the folder: No such file or directory");
    SysFreeString(note);
    client->Release();
}

// What Explorer's drag may carry: one folder opens as Find would open it; a
// file, or two folders, change nothing.
TEST_F(Win32Windows, DroppedFolderOpensAsFindWould) {
    // A drop as the shell hands it over: the file names after the header,
    // each ended by a zero, and one more zero at the end.
    const auto drop = [this](const std::vector<fs::path>& paths) {
        std::wstring names;
        for (const fs::path& path : paths)
            names += path.wstring() + L'\0';
        names += L'\0';
        const HGLOBAL memory =
            GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
        auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = TRUE;
        std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(header + 1));
        GlobalUnlock(memory);
        SendMessageW(main_->handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    };
    drop({folder_ / "Index.HTML"});
    drop({folder_, folder_ / "Images"});
    EXPECT_EQ(textOf(main_->folderEdit()), "");
    EXPECT_EQ(main_->foundCount(), 0);
    drop({folder_});
    waitForCommand();
    EXPECT_EQ(textOf(main_->folderEdit()), folder_.string());
    EXPECT_EQ(main_->foundCount(), 3);
}

TEST_F(Win32Windows, FindThenRenameListsTheRenamedFiles) {
    ASSERT_NO_FATAL_FAILURE(find(folder_.string()));
    EXPECT_EQ(captions_, std::vector<std::string>{"Select folder"});
    EXPECT_EQ(textOf(main_->folderEdit()), folder_.string());
    EXPECT_EQ(main_->foundCount(), 3);
    EXPECT_TRUE(IsWindowEnabled(about_->handle()));

    ASSERT_NO_FATAL_FAILURE(rename());
    EXPECT_EQ(filesIn(folder_),
              (std::vector<std::string>{"Images", "index.html", "logo.gif", "style.css"}));
    EXPECT_TRUE(IsWindowVisible(main_->listView()));
    std::vector<std::string> rows = rowsOf(main_->listView());
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ");
    std::vector<std::string> names;
    for (const std::string& row : rows)
        names.push_back(row.substr(2));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"index.html", "logo.gif", "style.css"}));
    EXPECT_EQ(
        SendMessageA(main_->listView(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED),
        2);
    EXPECT_EQ(SendMessageA(main_->listView(), LVM_GETCOLUMNWIDTH, 0, 0), 30);
    EXPECT_EQ(SendMessageA(main_->listView(), LVM_GETCOLUMNWIDTH, 1, 0), 139);

    clickOn(*main_, Unit1::UPin);
    ASSERT_NO_FATAL_FAILURE(rename());
    EXPECT_EQ(filesIn(folder_),
              (std::vector<std::string>{"INDEX.HTML", "Images", "LOGO.GIF", "STYLE.CSS"}));

    // Find again empties and hides the list and the box before the dialog.
    ASSERT_NO_FATAL_FAILURE(find({}));
    EXPECT_FALSE(IsWindowVisible(main_->listView()));
    EXPECT_EQ(SendMessageA(main_->listView(), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(textOf(main_->folderEdit()), "");
    EXPECT_EQ(main_->foundCount(), 0);
}

// Ctrl+Z as the keyboard gives it to a control: the key held with Ctrl in
// the thread's key state, through the loop's translation, which makes its
// character. Then the wait for an undo it started to end: the busy pointer
// goes.
void pressCtrlZ(HWND control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageA(control, WM_KEYDOWN, 'Z', 1);
    pumpMessages();
    PostMessageA(control, WM_KEYUP, 'Z', static_cast<LPARAM>(0xC0000001));
    pumpMessages();
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    SetKeyboardState(keys);
    const HCURSOR busy = LoadCursorA(nullptr, IDC_APPSTARTING);
    for (int i = 0; i < 1000 && GetCursor() == busy; ++i) {
        pumpMessages();
        Sleep(10);
    }
    pumpMessages();
    EXPECT_NE(GetCursor(), busy) << "the undo did not end";
}

struct CtrlZCase {
    const char* name;
    // "find" answers the dialog with the folder, "rename" as a user gives
    // it, "ctrl+z" to the control with the focus, "list" focuses the list,
    // "type:TEXT" types at the end of the box and "type-folder" the folder.
    std::vector<std::string> steps;
    std::vector<std::string> files;
    const char* boxAfterFolder;    // the box's text: the folder and this
    std::vector<std::string> rows; // names sorted; numbered from 1 in list order
    bool listShown;
};

void PrintTo(const CtrlZCase& row, std::ostream* out) {
    *out << row.name;
}

const std::vector<std::string> kBefore{"Images", "Index.HTML", "Logo.GIF", "Style.CSS"};
const std::vector<std::string> kAfter{"Images", "index.html", "logo.gif", "style.css"};

const CtrlZCase kCtrlZCases[] = {
    {"rename_undone_from_box",
     {"find", "rename", "ctrl+z"},
     kBefore,
     "",
     {"Index.HTML", "Logo.GIF", "Style.CSS"},
     true},
    {"rename_undone_from_list",
     {"find", "rename", "list", "ctrl+z"},
     kBefore,
     "",
     {"Index.HTML", "Logo.GIF", "Style.CSS"},
     true},
    {"rename_of_typed_folder_undone",
     {"type-folder", "rename", "ctrl+z"},
     kBefore,
     "",
     {"Index.HTML", "Logo.GIF", "Style.CSS"},
     true},
    {"rename_undone_once",
     {"find", "rename", "ctrl+z", "ctrl+z"},
     kBefore,
     "",
     {"Index.HTML", "Logo.GIF", "Style.CSS"},
     true},
    {"typing_undone_before_pass",
     {"find", "rename", "type:xy", "ctrl+z"},
     kAfter,
     "",
     {"index.html", "logo.gif", "style.css"},
     true},
    // The box's own undo takes its typing back and forth, as a Win32 box does.
    {"typing_keeps_the_key_for_the_box",
     {"find", "rename", "type:xy", "ctrl+z", "ctrl+z"},
     kAfter,
     "xy",
     {"index.html", "logo.gif", "style.css"},
     true},
    {"no_rename_nothing", {"find", "ctrl+z"}, kBefore, "", {}, false},
    {"find_between_forgets_rename", {"find", "rename", "find", "ctrl+z"}, kAfter, "", {}, false},
};

class Win32CtrlZ : public Win32Windows, public testing::WithParamInterface<CtrlZCase> {};

TEST_P(Win32CtrlZ, Steps) {
    const CtrlZCase& c = GetParam();
    const HWND box = main_->folderEdit();
    for (const std::string& step : c.steps) {
        if (step == "find") {
            ASSERT_NO_FATAL_FAILURE(find(folder_.string()));
        } else if (step == "rename") {
            ASSERT_NO_FATAL_FAILURE(rename());
        } else if (step == "ctrl+z") {
            ASSERT_NO_FATAL_FAILURE(pressCtrlZ(GetFocus()));
        } else if (step == "list") {
            SetFocus(main_->listView());
            ASSERT_EQ(GetFocus(), main_->listView());
        } else if (step.rfind("type", 0) == 0) {
            ASSERT_EQ(GetFocus(), box);
            const auto end = static_cast<WPARAM>(GetWindowTextLengthA(box));
            SendMessageA(box, EM_SETSEL, end, static_cast<LPARAM>(end));
            for (const char letter : step == "type-folder" ? folder_.string() : step.substr(5))
                PostMessageA(box, WM_CHAR, static_cast<WPARAM>(letter), 1);
            pumpMessages();
        } else {
            FAIL() << "no step " << step;
        }
    }
    EXPECT_EQ(filesIn(folder_), c.files);
    EXPECT_EQ(textOf(box), folder_.string() + c.boxAfterFolder);
    EXPECT_EQ(IsWindowVisible(main_->listView()) != FALSE, c.listShown);
    const std::vector<std::string> rows = rowsOf(main_->listView());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, 2), std::to_string(i + 1) + " ");
        names.push_back(rows[i].substr(2));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.rows);
    EXPECT_TRUE(reports_.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Win32CtrlZ, testing::ValuesIn(kCtrlZCases),
                         [](const testing::TestParamInfo<CtrlZCase>& row) {
                             return row.param.name;
                         });

// The list's scroll bar in the skin lies over the list's own, and moves the
// list by whole rows however it is used.
TEST_F(Win32Windows, ListScrollBarMovesTheRows) {
    const HWND list = main_->listView();
    const HWND bar = main_->listScrollBar();
    for (int i = 0; i < 3; ++i)
        std::ofstream(folder_ / ("Short" + std::to_string(i) + ".TXT")) << i;
    ASSERT_NO_FATAL_FAILURE(find(folder_.string()));
    ASSERT_NO_FATAL_FAILURE(rename());
    pumpMessages();
    EXPECT_FALSE(IsWindowVisible(bar)) << "a list that fits has no bar";

    for (int i = 0; i < 94; ++i) // 100 with the six there
        std::ofstream(folder_ / ("File" + std::to_string(i) + ".TXT")) << i;
    ASSERT_NO_FATAL_FAILURE(find(folder_.string()));
    ASSERT_NO_FATAL_FAILURE(rename());
    pumpMessages();
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 100);
    ASSERT_TRUE(IsWindowVisible(bar));
    // Beside the scroll bar the names' column takes no more than what is
    // left, so no horizontal bar comes for it.
    RECT text;
    GetClientRect(list, &text);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 30);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0), std::min(139L, text.right - 30));
    EXPECT_EQ(GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL, 0);
    SCROLLBARINFO own{};
    own.cbSize = sizeof own;
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &own));
    RECT covered;
    GetWindowRect(bar, &covered);
    EXPECT_TRUE(EqualRect(&covered, &own.rcScrollBar));

    RECT area;
    GetClientRect(bar, &area);
    const int x = area.right / 2;
    const int page = static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0));
    const int last = 100 - page;
    const auto top = [&] { return static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0)); };
    const auto press = [&](int y) {
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    const auto drag = [&](int from, int to) {
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, from));
        SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, to));
        SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, to));
    };
    const int upArrow = 2;
    const int downArrow = area.bottom - 3;
    const int trackStart = area.right + 1;             // just below the up arrow
    const int trackEnd = area.bottom - area.right - 1; // just above the down arrow
    const struct {
        const char* what;
        std::function<void()> act;
        int expected;
    } cases[] = {
        {"down arrow", [&] { press(downArrow); }, 1},
        {"down arrow again", [&] { press(downArrow); }, 2},
        {"up arrow", [&] { press(upArrow); }, 1},
        {"up arrow again", [&] { press(upArrow); }, 0},
        {"track below the thumb", [&] { press(trackEnd); }, page},
        {"track above the thumb", [&] { press(trackStart); }, 0},
        {"thumb dragged past the end", [&] { drag(trackStart + 2, area.bottom + 500); }, last},
        {"down arrow at the end", [&] { press(downArrow); }, last},
        {"wheel over the bar",
         [&] { SendMessageA(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0); }, last - 3},
        {"thumb dragged above the start", [&] { drag(trackEnd - 8, -500); }, 0},
        {"up arrow at the start", [&] { press(upArrow); }, 0},
    };
    for (const auto& c : cases) {
        c.act();
        pumpMessages();
        EXPECT_EQ(top(), c.expected) << c.what;
    }

    ASSERT_NO_FATAL_FAILURE(find({})); // the list goes, and its bar with it
    EXPECT_FALSE(IsWindowVisible(bar));
}

// The About window's OK button, read and pressed through MSAA.
TEST_F(Win32Windows, AccessibleOKClosesAbout) {
    pointAt(*main_, Unit1::AboutIn);
    clickOn(*main_, Unit1::AboutAc);
    ASSERT_TRUE(IsWindowVisible(about_->handle()));
    IAccessible* client = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(about_->handle(), OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&client)),
              S_OK);
    VARIANT ok;
    VariantInit(&ok);
    ok.vt = VT_I4;
    ok.lVal = 1;
    BSTR name = nullptr;
    ASSERT_EQ(client->get_accName(ok, &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"OK");
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    ASSERT_EQ(client->get_accRole(ok, &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    ASSERT_EQ(client->accDoDefaultAction(ok), S_OK);
    pumpMessages();
    EXPECT_FALSE(IsWindowVisible(about_->handle()));
    client->Release();
}

TEST_F(Win32Windows, AboutOpensWithOKLitAndOKCloses) {
    for (int round = 0; round < 2; ++round) {
        pointAt(*main_, Unit1::AboutIn);
        clickOn(*main_, Unit1::AboutAc);
        EXPECT_TRUE(main_->isShown(Unit1::AboutAc)); // About stays lit
        ASSERT_TRUE(IsWindowVisible(about_->handle()));
        EXPECT_TRUE(about_->isShown(Unit2::OKac)) << "round " << round;
        EXPECT_EQ(GetFocus(), about_->memo());
        EXPECT_EQ(textOf(about_->memo()).substr(0, 28), "Velmora is simple program \r\n");
        EXPECT_NE(GetWindowLongA(about_->memo(), GWL_STYLE) & ES_READONLY, 0);
        // Neither the wheel nor the keys scroll the first line away.
        const HWND memo = about_->memo();
        const auto wheelDown = static_cast<WORD>(-3 * WHEEL_DELTA);
        SendMessageA(memo, WM_MOUSEWHEEL, MAKEWPARAM(0, wheelDown), 0);
        for (const WPARAM key : {VK_END, VK_DOWN, VK_NEXT}) {
            SendMessageA(memo, WM_KEYDOWN, key, 0);
            SendMessageA(memo, WM_KEYUP, key, 0);
        }
        SendMessageA(memo, EM_SETSEL, 0, -1);
        SendMessageA(memo, EM_SCROLLCARET, 0, 0);
        pumpMessages();
        EXPECT_EQ(SendMessageA(memo, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        SendMessageA(memo, EM_SETSEL, 0, 0);
        pointAt(*about_, Unit2::Image1);
        EXPECT_FALSE(about_->isShown(Unit2::OKac));
        pointAt(*about_, Unit2::OKin);
        EXPECT_TRUE(about_->isShown(Unit2::OKac));
        clickOn(*about_, Unit2::OKac);
        EXPECT_FALSE(IsWindowVisible(about_->handle()));
    }
}

TEST_F(Win32Windows, AnEscapedExceptionIsReportedAndTheProgramGoesOn) {
    main_->setFolderPicker([](HWND, const std::string&) -> std::string {
        throw std::runtime_error("No folder today");
    });
    pointAt(*main_, Unit1::FindIn);
    clickOn(*main_, Unit1::FindAc);
    EXPECT_EQ(reports_, std::vector<std::string>{"No folder today"});
    EXPECT_TRUE(IsWindowEnabled(about_->handle()));
    EXPECT_TRUE(main_->isShown(Unit1::FindAc)); // the handler stopped where it threw
    clickOn(*main_, Unit1::UPin);
    EXPECT_FALSE(main_->lowerMode());
}

// What the system refuses comes back as an exception naming it, as a window
// that cannot be made does: no bar silently missing. (A refused class
// registration is not tried here: the names the system refuses, too long
// ones, upset Wine's own heap.)
TEST(Win32Refusals, ARefusedBarThrows) {
    // With no list there is no parent for the bar to be made in.
    EXPECT_THROW(velmora::win32::SkinScrollBar{nullptr}, std::runtime_error);
    // Starting again on the same thread is no failure: COM answers S_FALSE.
    EXPECT_NO_THROW(Application::initialise());
}

TEST_F(Win32Windows, CloseEndsTheMessageLoopWithCodeZero) {
    pointAt(*main_, Unit1::CloseIn);
    clickOn(*main_, Unit1::CloseAc);
    EXPECT_EQ(Application::run(), 0);
    EXPECT_FALSE(IsWindow(main_->handle()));
}

std::wstring environmentText(const wchar_t* name) {
    wchar_t text[4096] = {};
    const DWORD length = GetEnvironmentVariableW(name, text, 4096);
    return length < 4096 ? std::wstring(text, length) : std::wstring();
}

// Run by names_under_code_pages.sh under each code page, with a folder of
// names from many scripts: the folder typed into the box in UTF-16 reaches
// that folder, and every row, read back in UTF-16, is a name on disk.
TEST(WideNames, RowsReadBackInUtf16AreTheNamesOnDisk) {
    const std::wstring folder = environmentText(L"VELMORA_NAMES_FOLDER");
    const std::wstring mode = environmentText(L"VELMORA_NAMES_CASE");
    if (folder.empty())
        GTEST_SKIP() << "VELMORA_NAMES_FOLDER names no folder";
    TMainForm main;
    main.show();
    restPointerAway();
    SetWindowTextW(main.folderEdit(), folder.c_str());
    clickOn(main, mode == L"upper" ? Unit1::UPin : Unit1::LOin);
    pointAtBackground(main);
    pointAt(main, Unit1::RenameIn);
    ASSERT_TRUE(main.isShown(Unit1::RenameAc));
    clickOn(main, Unit1::RenameAc);

    // The pass runs aside; its rows come all at once when it ends.
    const HWND list = main.listView();
    for (int i = 0; i < 3000 && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 0; ++i) {
        pumpMessages();
        Sleep(10);
    }
    std::vector<std::wstring> rows;
    const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        wchar_t text[1024] = {};
        LVITEMW item{};
        item.iSubItem = 1;
        item.pszText = text;
        item.cchTextMax = 1024;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        rows.emplace_back(text);
    }
    // Every name but one that no call can reach (shown with U+FFFD).
    std::vector<std::wstring> onDisk;
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L".." && name.find(L'\uFFFD') == std::wstring::npos)
            onDisk.push_back(name);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    std::sort(rows.begin(), rows.end());
    std::sort(onDisk.begin(), onDisk.end());
    EXPECT_EQ(rows, onDisk);
}

struct WindowSearch {
    DWORD process;
    const char* title;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process && IsWindowVisible(window) && textOf(window) == search.title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// The program itself, in its own process, driven by messages from here.
class VelmoraProgram : public testing::Test {
protected:
    void SetUp() override {
        const char* exe = std::getenv("VELMORA_EXE");
        if (exe == nullptr)
            GTEST_SKIP() << "VELMORA_EXE names no program";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = std::string("\"") + exe + "\"" + arguments();
        ASSERT_TRUE(CreateProcessA(exe, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process_));
        main_ = waitForWindow("Velmora");
        ASSERT_NE(main_, nullptr) << "no main window";
    }
    void TearDown() override {
        if (process_.hProcess == nullptr)
            return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }

    // A visible window of the program with this title, waited for up to 20 s.
    HWND waitForWindow(const char* title) {
        for (int attempt = 0; attempt < 400; ++attempt) {
            WindowSearch search{process_.dwProcessId, title, nullptr};
            EnumWindows(&matchWindow, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr)
                return search.found;
            pumpMessages();
            Sleep(50);
        }
        return nullptr;
    }
    // Keeps this thread's windows answering while the program ends: it may
    // send them messages and wait for the answers.
    bool waitForExit() {
        const DWORD deadline = GetTickCount() + 20000;
        while (GetTickCount() < deadline) {
            const DWORD waited =
                MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE, 100, QS_ALLINPUT);
            if (waited == WAIT_OBJECT_0)
                return true;
            pumpMessages();
        }
        return false;
    }
    static void click(HWND window, POINT point) {
        SendMessageA(window, WM_MOUSEMOVE, 0, at({8, 100}));
        SendMessageA(window, WM_MOUSEMOVE, 0, at({point.x - 1, point.y}));
        SendMessageA(window, WM_MOUSEMOVE, 0, at(point));
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at(point));
        SendMessageA(window, WM_LBUTTONUP, 0, at(point));
    }

    // What follows the program's name on its command line.
    virtual std::string arguments() const { return {}; }

    PROCESS_INFORMATION process_{};
    HWND main_ = nullptr;
};

// Started on a folder, as Explorer's folder menu starts it.
class VelmoraProgramOnFolder : public VelmoraProgram {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / "velmora-program folder";
        fs::create_directories(folder_);
        for (const char* name : {"A.TXT", "B.TXT"})
            std::ofstream(folder_ / name) << name;
        VelmoraProgram::SetUp();
    }
    void TearDown() override {
        VelmoraProgram::TearDown();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string arguments() const override { return " \"" + folder_.string() + "\""; }

    fs::path folder_;
};

TEST_F(VelmoraProgramOnFolder, OpensWithTheFolderInTheBox) {
    const HWND box = FindWindowExW(main_, nullptr, L"EDIT", nullptr);
    ASSERT_NE(box, nullptr);
    // Another process's control answers only WM_GETTEXT, not GetWindowText.
    std::string text(static_cast<std::size_t>(SendMessageA(box, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(box, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    EXPECT_EQ(text, folder_.string());
    click(main_, {309, 9}); // Close
    ASSERT_TRUE(waitForExit());
}

TEST_F(VelmoraProgram, OpensCentredShowsAboutAndClosesWithCodeZero) {
    const POINT centred = expectCentredAtFullSize(main_);
    RECT frame;

    click(main_, {71, 161}); // About
    const HWND about = waitForWindow("About Velmora");
    ASSERT_NE(about, nullptr);
    GetWindowRect(about, &frame);
    EXPECT_EQ(frame.left, centred.x); // it covers the main window exactly
    EXPECT_EQ(frame.top, centred.y);
    click(about, {18, 181}); // OK
    EXPECT_FALSE(IsWindowVisible(about));

    click(main_, {309, 9}); // Close
    ASSERT_TRUE(waitForExit());
    DWORD exitCode = 99;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application::initialise();
    restPointerAway();
    return RUN_ALL_TESTS();
}
