// The window logic, case by case, against a fake window that records what it
// is told. The same table runs on Linux and, built for Windows, under Wine.
#include "engine/renaming_pass.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using velmora::forms::MainControl;
namespace fs = std::filesystem;

class FakeMainView final : public velmora::forms::MainView {
public:
    bool isShown(MainControl control) const override { return shown_.count(control) != 0; }
    void setShown(MainControl control, bool shown) override {
        if (shown)
            shown_.insert(control);
        else
            shown_.erase(control);
    }
    std::string folderText() const override { return folder_; }
    void setFolderText(const std::string& text) override { folder_ = text; }
    void forgetTyping() override { log("forget"); }
    void clearRows() override { rows_.clear(); }
    void appendRows(velmora::forms::ListRows&& rows) override {
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows_.emplace_back(rows.name(row));
    }
    // Records what the window looked like when the dialog opened.
    std::string pickFolder(const std::string& caption) override {
        log("pick(" + caption + " box=" + folder_ + " rows=" + std::to_string(rows_.size()) +
            (isShown(MainControl::ListView) ? " list)" : ")"));
        return answer_;
    }
    void setBusy(bool busy) override { log(busy ? "busy" : "idle"); }
    void showNote(const std::string& text) override { note_ = text; }
    const std::string& shownNote() const { return note_; }
    // Runs a pass at once, or holds it until finish() while holding. The
    // work runs on a thread of its own, as in the faces, where an exception
    // that escaped it would end the program.
    void runAside(std::function<void()> work, std::function<void()> done) override {
        if (!hold_) {
            std::thread(std::move(work)).join();
            done();
            return;
        }
        work_ = std::move(work);
        done_ = std::move(done);
    }
    // A post that fails, as one that cannot queue its task would, throws
    // `failure` where one is set.
    void post(std::function<void()> task) override {
        if (!postFailure_.empty())
            throw std::runtime_error(postFailure_);
        task();
    }
    void failPosts(const std::string& failure) { postFailure_ = failure; }
    // "DONE/TOTAL" per report, "-" where the progress is taken away.
    void showProgress(std::size_t done, std::size_t total) override {
        progress_ +=
            (progress_.empty() ? "" : " ") +
            (total == 0 ? std::string("-") : std::to_string(done) + "/" + std::to_string(total));
    }
    void hold() { hold_ = true; }
    void finish() {
        hold_ = false;
        if (work_)
            std::thread(std::exchange(work_, nullptr)).join();
        if (done_)
            std::exchange(done_, nullptr)();
    }
    const std::string& progress() const { return progress_; }
    void note(const std::string& call) { log(call); }
    void closeWindow() override { log("close"); }
    void hideWindows() override { log("hide"); }
    void minimizeApplication() override { log("minimize"); }
    void showAbout() override { log("about"); }

    void answer(const std::string& folder) { answer_ = folder; }
    // The shown controls' names in the layout, in byte order.
    std::string shown() const {
        std::vector<std::string> names;
        for (const auto& [control, name] : velmora::forms::kMainControls)
            if (isShown(control))
                names.emplace_back(name);
        std::sort(names.begin(), names.end());
        std::string result;
        for (const std::string& name : names)
            result += (result.empty() ? "" : " ") + name;
        return result;
    }
    std::vector<std::string> sortedRows() const {
        std::vector<std::string> rows = rows_;
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    const std::string& calls() const { return calls_; }

private:
    void log(const std::string& call) { calls_ += (calls_.empty() ? "" : " ") + call; }

    std::set<MainControl> shown_{MainControl::LOac}; // the look at start
    std::string folder_;
    std::string answer_;
    std::vector<std::string> rows_;
    std::string calls_;
    std::string progress_;
    std::string note_;
    bool hold_ = false;
    std::string postFailure_;
    std::function<void()> work_;
    std::function<void()> done_;
};

// A name of 255 bytes, the longest most file systems take.
const std::string kLongName = std::string(251, 'N') + ".Txt";

// Folders the steps name as $site (three files to rename, and a subfolder),
// $pair (two files), $empty, $mixed (awkward names, a hidden file and one
// already in upper case) and, where names are bytes, $bytes (a name that is
// not UTF-8, and a name of 255 bytes). Each case has a state folder of its
// own, where the passes' records go, in place of the user's.
class Folders {
public:
    Folders() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = fs::temp_directory_path() / ("velmora-forms-" + std::to_string(stamp));
        make("site", {"A.TXT", "B.Txt", "Cc.TXT"});
        fs::create_directories(root_ / "site" / "Sub");
        make("pair", {"D.TXT", "E.TXT"});
        make("empty", {});
        make("mixed", {"MiXeD.TxT", "ReadMe", "a.b.C", "Space Name.TXT", "UPPER", ".Hidden"});
#ifndef _WIN32
        make("bytes", {"\xC9T\xC9.TXT", kLongName});
        make("twins", {"A.txt", "a.txt", "B.TXT"});
#endif
        fs::create_directories(root_ / "state");
        if (const char* before = std::getenv(kStateVariable))
            stateBefore_ = before;
        setState((root_ / "state").string().c_str());
    }
    ~Folders() {
        setState(stateBefore_ ? stateBefore_->c_str() : nullptr);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // Replaces each $name by that folder's text.
    std::string expand(std::string text) const {
        for (const char* name : {"site", "pair", "empty", "mixed", "bytes", "twins"}) {
            const std::string key = std::string("$") + name;
            for (std::size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, key.size(), (root_ / name).string());
        }
        return text;
    }

    // The names in a folder, files and subfolders, in byte order.
    static std::vector<std::string> namesIn(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
#ifdef _WIN32
    static constexpr const char* kStateVariable = "LOCALAPPDATA";
    static void setState(const char* value) {
        _putenv_s(kStateVariable, value ? value : "");
    }
#else
    static constexpr const char* kStateVariable = "XDG_STATE_HOME";
    static void setState(const char* value) {
        if (value)
            setenv(kStateVariable, value, 1);
        else
            unsetenv(kStateVariable);
    }
#endif
    void make(const std::string& name, const std::vector<std::string>& files) {
        fs::create_directories(root_ / name);
        for (const std::string& file : files)
            std::ofstream(root_ / name / file) << file;
    }
    fs::path root_;
    std::optional<std::string> stateBefore_;
};

struct Case {
    const char* name;
    // Handlers by the control they belong to: an idle image's name is a move
    // over it, a lit image's name or UPin / LOin a click; "type:TEXT" sets
    // the folder box, "answer:TEXT" the dialog's next answer, "open:FOLDER"
    // gives a folder from outside (the command line, a drop); "hold" keeps
    // the next pass waiting until "finish"; "FormCloseQuery" notes its
    // answer; "UndoKey" notes "took" or "left" as it took the key or not;
    // "earlier-pass:FOLDER" renames the folder to lower case as another
    // window did before this one, and "remove-files:FOLDER" removes its
    // plain files.
    std::vector<std::string> steps;
    const char* shown;
    const char* calls = "";
    bool lowerMode = true;
    std::int32_t foundCount = 0;
    const char* folder = nullptr; // unchecked when null
    std::vector<std::string> rows = {};
    int rowCount = -1;              // checked when rows alone do not tell it
    const char* progress = nullptr; // unchecked when null
    // The names in a folder, in byte order; unchecked when filesIn is null.
    const char* filesIn = nullptr;
    std::vector<std::string> files = {};
    const char* note = nullptr; // the note left shown; unchecked when null
};

// Failures name the row, not its bytes.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

// The handler a control's name reaches, as the windows route it: a move for
// an idle image, a click for the rest; null for none.
void (velmora::forms::TMainForm::*handlerOf(const std::string& control))() {
    using Routes = std::span<const velmora::forms::Route<velmora::forms::TMainForm>>;
    for (const Routes routes :
         {Routes(velmora::forms::kMainMoves), Routes(velmora::forms::kMainClicks)})
        for (const auto& route : routes)
            if (route.control == control)
                return route.handler;
    return nullptr;
}

void run(velmora::forms::TMainForm& form, FakeMainView& view, const std::string& step) {
    if (step == "FormActivate") {
        form.FormActivate();
    } else if (step.rfind("type:", 0) == 0) {
        view.setFolderText(step.substr(5));
    } else if (step.rfind("answer:", 0) == 0) {
        view.answer(step.substr(7));
    } else if (step.rfind("open:", 0) == 0) {
        form.OpenFolder(step.substr(5));
    } else if (step == "hold") {
        view.hold();
    } else if (step == "finish") {
        view.finish();
    } else if (step == "FormCloseQuery") {
        view.note(form.FormCloseQuery() ? "may-close" : "stays");
    } else if (step == "UndoKey") {
        view.note(form.UndoKey() ? "took" : "left");
    } else if (step.rfind("earlier-pass:", 0) == 0) {
        struct : velmora::engine::RowSink {
            void appendRow(std::string_view) override {}
            void showList() override {}
        } unheard;
        velmora::engine::runRenamingPass(step.substr(13), true, velmora::engine::kUncapped,
                                         unheard);
    } else if (step.rfind("remove-files:", 0) == 0) {
        for (const auto& entry : fs::directory_iterator(step.substr(13)))
            if (entry.is_regular_file())
                fs::remove(entry.path());
    } else {
        const auto handler = handlerOf(step);
        ASSERT_NE(handler, nullptr) << "no handler for " << step;
        (form.*handler)();
    }
}

class MainLogic : public testing::TestWithParam<Case> {};

TEST_P(MainLogic, Steps) {
    const Case& c = GetParam();
    const Folders folders;
    FakeMainView view;
    velmora::forms::TMainForm form(view);
    form.FormActivate();
    for (const std::string& step : c.steps) {
        run(form, view, folders.expand(step));
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(view.shown(), c.shown);
    EXPECT_EQ(view.calls(), folders.expand(c.calls));
    EXPECT_EQ(form.lowerMode(), c.lowerMode);
    EXPECT_EQ(form.foundCount(), c.foundCount);
    if (c.folder != nullptr) {
        EXPECT_EQ(view.folderText(), folders.expand(c.folder));
    }
    if (c.rowCount < 0) {
        EXPECT_EQ(view.sortedRows(), c.rows);
    } else {
        EXPECT_EQ(static_cast<int>(view.sortedRows().size()), c.rowCount);
    }
    if (c.progress != nullptr) {
        EXPECT_EQ(view.progress(), c.progress);
    }
    if (c.filesIn != nullptr) {
        EXPECT_EQ(Folders::namesIn(folders.expand(c.filesIn)), c.files);
    }
    if (c.note != nullptr) {
        EXPECT_EQ(view.shownNote(), c.note);
    }
}

const Case kCases[] = {
    // Hover pairs and their neighbours.
    {"hover_find_lights", {"FindIn"}, "FindAc LOac"},
    {"hover_background_clears_every_pair",
     {"type:x", "FindIn", "CloseIn", "AboutIn", "MinimizeIn", "MainImage"},
     "LOac"},
    {"hover_lit_pairs_without_neighbours_stay",
     {"FindIn", "CloseIn", "AboutIn"},
     "AboutAc CloseAc FindAc LOac"},
    {"hover_minimize_straight_to_close", {"MinimizeIn", "CloseIn"}, "CloseAc LOac"},
    {"hover_close_straight_to_minimize", {"CloseIn", "MinimizeIn"}, "LOac MinimizeAc"},
    {"hover_rename_with_empty_box_clears_find", {"FindIn", "RenameIn"}, "LOac"},
    {"hover_rename_with_text_replaces_find", {"type:x", "FindIn", "RenameIn"}, "LOac RenameAc"},
    {"hover_find_replaces_rename", {"type:x", "RenameIn", "FindIn"}, "FindAc LOac"},
    // Window commands.
    {"command_close", {"CloseIn", "CloseAc"}, "LOac", "close"},
    {"command_minimize", {"MinimizeIn", "MinimizeAc"}, "LOac", "minimize"},
    {"command_about_stays_lit", {"AboutIn", "AboutAc"}, "AboutAc LOac", "about"},
    // Case selector.
    {"selector_up", {"UPin"}, "UPac", "", false},
    {"selector_up_twice", {"UPin", "UPin"}, "UPac", "", false},
    {"selector_up_then_lo", {"UPin", "LOin"}, "LOac", "", true},
    {"selector_kept_by_later_activation", {"UPin", "FormActivate"}, "UPac", "", false},
    // Find.
    {"find_counts_chosen_folder",
     {"answer:$site", "FindIn", "FindAc"},
     "LOac",
     "pick(Select folder box= rows=0) busy idle",
     true,
     3,
     "$site"},
    {"find_cancelled_keeps_box",
     {"type:typed", "answer:", "FindIn", "FindAc"},
     "LOac",
     "pick(Select folder box=typed rows=0)",
     true,
     0,
     "typed"},
    {"find_after_listing_empties_list_and_box",
     {"type:$site", "RenameIn", "RenameAc", "answer:", "FindIn", "FindAc"},
     "LOac",
     "busy idle forget pick(Select folder box= rows=0)",
     true,
     0,
     ""},
    // Rename.
    {"rename_lower_after_find",
     {"answer:$site", "FindIn", "FindAc", "RenameIn", "RenameAc"},
     "LOac ListView",
     "pick(Select folder box= rows=0) busy idle busy idle forget",
     true,
     3,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"rename_upper_without_find_has_no_cap",
     {"type:$site", "UPin", "RenameIn", "RenameAc"},
     "ListView UPac",
     "busy idle forget",
     false,
     0,
     "$site",
     {"A.TXT", "B.TXT", "CC.TXT"}},
    {"rename_capped_by_count_of_found_folder",
     {"answer:$pair", "FindIn", "FindAc", "type:$site", "RenameIn", "RenameAc"},
     "LOac ListView",
     "pick(Select folder box= rows=0) busy idle busy idle forget",
     true,
     2,
     "$site",
     {},
     2},
    {"rename_twice_lists_again",
     {"type:$site", "RenameIn", "RenameAc", "RenameIn", "RenameAc"},
     "LOac ListView",
     "busy idle forget busy idle forget",
     true,
     0,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"rename_of_nothing_keeps_list_hidden",
     {"type:$empty", "RenameIn", "RenameAc"},
     "LOac",
     "busy idle forget"},
    {"rename_after_box_emptied_does_nothing",
     {"type:$site", "RenameIn", "type:", "RenameAc"},
     "LOac RenameAc",
     "",
     true,
     0,
     ""},
    // A pass running aside.
    {"pass_shows_progress_then_takes_it_away",
     {"type:$site", "RenameIn", "RenameAc"},
     "LOac ListView",
     "busy idle forget",
     true,
     0,
     "$site",
     {"a.txt", "b.txt", "cc.txt"},
     -1,
     "0/3 -"},
    {"pass_running_ignores_find_and_rename",
     {"type:$site", "hold", "RenameIn", "RenameAc", "answer:$pair", "FindIn", "FindAc", "RenameAc",
      "finish"},
     "FindAc LOac ListView",
     "busy idle forget",
     true,
     0,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"pass_running_keeps_window_until_stopped_then_closes",
     {"type:$site", "hold", "RenameIn", "RenameAc", "CloseIn", "CloseAc", "FormCloseQuery",
      "finish", "FormCloseQuery"},
     "LOac RenameAc",
     "busy hide hide stays idle close may-close",
     true,
     0,
     "$site",
     {},
     -1,
     "0/3 -"},
    {"idle_window_may_close", {"FormCloseQuery"}, "LOac", "may-close"},
    // Ctrl+Z that the folder box left to the window.
    {.name = "undo_after_find_and_rename_restores_names",
     .steps = {"answer:$site", "FindIn", "FindAc", "RenameIn", "RenameAc", "UndoKey"},
     .shown = "LOac ListView",
     .calls = "pick(Select folder box= rows=0) busy idle busy idle forget busy idle took",
     .foundCount = 3,
     .folder = "$site",
     .rows = {"A.TXT", "B.Txt", "Cc.TXT"},
     .filesIn = "$site",
     .files = {"A.TXT", "B.Txt", "Cc.TXT", "Sub"}},
    {.name = "undo_restores_awkward_names_byte_for_byte",
     .steps = {"type:$mixed", "UPin", "RenameIn", "RenameAc", "UndoKey"},
     .shown = "ListView UPac",
     .calls = "busy idle forget busy idle took",
     .lowerMode = false,
     .folder = "$mixed",
     .rows = {"MiXeD.TxT", "ReadMe", "Space Name.TXT", "a.b.C"},
     .filesIn = "$mixed",
     .files = {".Hidden", "MiXeD.TxT", "ReadMe", "Space Name.TXT", "UPPER", "a.b.C"}},
#ifndef _WIN32
    {.name = "undo_restores_names_that_are_not_text",
     .steps = {"type:$bytes", "RenameIn", "RenameAc", "UndoKey"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy idle took",
     .folder = "$bytes",
     .rows = {kLongName, "\xC9T\xC9.TXT"},
     .filesIn = "$bytes",
     .files = {kLongName, "\xC9T\xC9.TXT"}},
#endif
    {.name = "undo_takes_each_rename_back_once",
     .steps = {"type:$site", "RenameIn", "RenameAc", "UndoKey", "UndoKey"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy idle took left",
     .folder = "$site",
     .rows = {"A.TXT", "B.Txt", "Cc.TXT"},
     .filesIn = "$site",
     .files = {"A.TXT", "B.Txt", "Cc.TXT", "Sub"}},
    {.name = "undo_takes_back_two_renames_newest_first",
     .steps = {"type:$site", "RenameIn", "RenameAc", "UPin", "RenameIn", "RenameAc", "UndoKey",
               "UndoKey", "UndoKey"},
     .shown = "ListView UPac",
     .calls = "busy idle forget busy idle forget busy idle took busy idle took left",
     .lowerMode = false,
     .folder = "$site",
     .rows = {"A.TXT", "B.Txt", "Cc.TXT"},
     .filesIn = "$site",
     .files = {"A.TXT", "B.Txt", "Cc.TXT", "Sub"}},
    {.name = "undo_without_rename_does_nothing",
     .steps = {"type:$site", "UndoKey"},
     .shown = "LOac",
     .calls = "left",
     .filesIn = "$site",
     .files = {"A.TXT", "B.Txt", "Cc.TXT", "Sub"}},
    {.name = "undo_without_rename_leaves_earlier_pass",
     .steps = {"earlier-pass:$site", "type:$site", "UndoKey"},
     .shown = "LOac",
     .calls = "left",
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "undo_reaches_no_pass_before_the_window_began",
     .steps = {"earlier-pass:$site", "type:$site", "UPin", "RenameIn", "RenameAc", "UndoKey",
               "UndoKey"},
     .shown = "ListView UPac",
     .calls = "busy idle forget busy idle took left",
     .lowerMode = false,
     .rows = {"a.txt", "b.txt", "cc.txt"},
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "undo_after_find_forgets_rename",
     .steps = {"type:$site", "RenameIn", "RenameAc", "answer:$pair", "FindIn", "FindAc", "UndoKey"},
     .shown = "LOac",
     .calls = "busy idle forget pick(Select folder box= rows=0) busy idle left",
     .foundCount = 2,
     .folder = "$pair",
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "undo_after_rename_of_names_in_case_leaves_earlier_pass",
     .steps = {"earlier-pass:$site", "type:$site", "RenameIn", "RenameAc", "UndoKey"},
     .shown = "LOac ListView",
     .calls = "busy idle forget left",
     .rows = {"a.txt", "b.txt", "cc.txt"},
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "undo_after_rename_of_nothing_is_left",
     .steps = {"type:$empty", "RenameIn", "RenameAc", "UndoKey"},
     .shown = "LOac",
     .calls = "busy idle forget left"},
    {.name = "undo_restoring_nothing_leaves_list_shown_and_empty",
     .steps = {"type:$site", "RenameIn", "RenameAc", "remove-files:$site", "UndoKey"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy idle took",
     .filesIn = "$site",
     .files = {"Sub"}},
    {.name = "undo_running_ignores_keys_find_and_rename",
     .steps = {"type:$site", "RenameIn", "RenameAc", "UPin", "RenameIn", "RenameAc", "hold",
               "UndoKey", "UndoKey", "answer:$pair", "FindIn", "FindAc", "RenameAc", "finish"},
     .shown = "FindAc ListView UPac",
     .calls = "busy idle forget busy idle forget busy took left idle",
     .lowerMode = false,
     .folder = "$site",
     .rows = {"a.txt", "b.txt", "cc.txt"},
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "undo_running_keeps_window_until_stopped_then_closes",
     .steps = {"type:$site", "RenameIn", "RenameAc", "hold", "UndoKey", "CloseIn", "CloseAc",
               "FormCloseQuery", "finish", "FormCloseQuery"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy took hide hide stays idle close may-close",
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    // Find counts aside: meanwhile no Rename starts, and Close hides the
    // window at once and closes it when the count ends.
    {.name = "find_counting_aside_keeps_rename_out",
     .steps = {"answer:$pair", "hold", "FindIn", "FindAc", "RenameIn", "RenameAc", "finish"},
     .shown = "LOac RenameAc",
     .calls = "pick(Select folder box= rows=0) busy idle",
     .foundCount = 2,
     .folder = "$pair",
     .filesIn = "$pair",
     .files = {"D.TXT", "E.TXT"}},
    {.name = "find_counting_aside_closes_when_it_ends",
     .steps = {"answer:$pair", "hold", "FindIn", "FindAc", "CloseIn", "CloseAc", "finish"},
     .shown = "LOac",
     .calls = "pick(Select folder box= rows=0) busy hide idle close"},
    // A folder from outside: in the box and counted, as Find leaves it, and
    // what the last Rename left goes.
    {.name = "open_counts_the_folder",
     .steps = {"open:$site"},
     .shown = "LOac",
     .calls = "busy idle",
     .foundCount = 3,
     .folder = "$site",
     .note = ""},
    {.name = "open_after_rename_clears_list_and_forgets_rename",
     .steps = {"type:$site", "RenameIn", "RenameAc", "open:$pair", "UndoKey"},
     .shown = "LOac",
     .calls = "busy idle forget busy idle left",
     .foundCount = 2,
     .folder = "$pair",
     .filesIn = "$site",
     .files = {"Sub", "a.txt", "b.txt", "cc.txt"}},
    {.name = "open_of_missing_folder_leaves_a_note",
     .steps = {"open:$site/Gone"},
     .shown = "LOac",
     .calls = "busy idle",
     .folder = "$site/Gone",
     .note = "Could not open the folder: No such file or directory"},
    {.name = "open_while_a_pass_runs_is_ignored",
     .steps = {"type:$site", "RenameIn", "RenameAc", "hold", "UndoKey", "open:$pair", "finish"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy took idle",
     .folder = "$site",
     .rows = {"A.TXT", "B.Txt", "Cc.TXT"},
     .filesIn = "$site",
     .files = {"A.TXT", "B.Txt", "Cc.TXT", "Sub"}},
    // Notes: a failure never looks like success, and a good pass looks as
    // it always did.
    {.name = "note_none_after_everything_renamed",
     .steps = {"type:$site", "RenameIn", "RenameAc"},
     .shown = "LOac ListView",
     .calls = "busy idle forget",
     .rows = {"a.txt", "b.txt", "cc.txt"},
     .note = ""},
    {.name = "note_rename_of_missing_folder",
     .steps = {"type:$site/Gone", "RenameIn", "RenameAc"},
     .shown = "LOac",
     .calls = "busy idle forget",
     .note = "Could not open the folder: No such file or directory"},
    {.name = "note_find_of_missing_folder_then_cancel_takes_it_away",
     .steps = {"answer:$site/Gone", "FindIn", "FindAc", "answer:", "FindIn", "FindAc"},
     .shown = "LOac",
     .calls = "pick(Select folder box= rows=0) busy idle pick(Select folder box=$site/Gone rows=0)",
     .note = ""},
    {.name = "note_find_of_missing_folder",
     .steps = {"answer:$site/Gone", "FindIn", "FindAc"},
     .shown = "LOac",
     .calls = "pick(Select folder box= rows=0) busy idle",
     .folder = "$site/Gone",
     .note = "Could not open the folder: No such file or directory"},
#ifndef _WIN32
    {.name = "note_twin_kept_beside_rows",
     .steps = {"type:$twins", "RenameIn", "RenameAc"},
     .shown = "LOac ListView",
     .calls = "busy idle forget",
     .rows = {"a.txt", "b.txt"},
     .filesIn = "$twins",
     .files = {"A.txt", "a.txt", "b.txt"},
     .note = "A.txt kept its name: a name was taken"},
    {.name = "note_goes_with_the_next_rename",
     .steps = {"type:$twins", "RenameIn", "RenameAc", "type:$pair", "RenameIn", "RenameAc"},
     .shown = "LOac ListView",
     .calls = "busy idle forget busy idle forget",
     .rows = {"d.txt", "e.txt"},
     .note = ""},
#endif
};

INSTANTIATE_TEST_SUITE_P(Table, MainLogic, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

// What a command running aside throws leaves its thread: it comes out of
// the handler's end on the window's thread, as any handler's exception
// does, after the window is put back; the window then goes on. (A pass
// posts its progress from its thread, so a failing post throws there.)
TEST(MainLogicAside, ExceptionOnTheWorkThreadIsThrownOnTheWindowThread) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held until finish" : "run at once");
        const Folders folders;
        FakeMainView view;
        velmora::forms::TMainForm form(view);
        form.FormActivate();
        view.setFolderText(folders.expand("$site"));
        view.failPosts("no room for the progress");
        if (held)
            view.hold();
        form.RenameInMouseMove();
        try {
            form.RenameAcClick();
            if (held)
                view.finish();
            ADD_FAILURE() << "nothing was thrown on the window's thread";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "no room for the progress");
        }
        EXPECT_FALSE(form.commandRunning());
        EXPECT_EQ(view.calls(), "busy idle forget");
        EXPECT_EQ(view.progress(), "-");

        view.failPosts({});
        form.RenameInMouseMove();
        form.RenameAcClick();
        EXPECT_EQ(view.sortedRows(), (std::vector<std::string>{"a.txt", "b.txt", "cc.txt"}));
    }
}

class FakeAboutView final : public velmora::forms::AboutView {
public:
    bool isOKLit() const override { return lit_; }
    void setOKLit(bool lit) override { lit_ = lit; }
    void hideWindow() override { hidden_ = true; }

    bool lit_ = true; // OK is lit when the window first shows
    bool hidden_ = false;
};

TEST(AboutLogic, OKPairAndClose) {
    FakeAboutView view;
    velmora::forms::TAboutForm form(view);
    form.Image1MouseMove();
    EXPECT_FALSE(view.lit_);
    form.Image1MouseMove();
    EXPECT_FALSE(view.lit_);
    form.OKinMouseMove();
    EXPECT_TRUE(view.lit_);
    form.OKacClick();
    EXPECT_TRUE(view.hidden_);
    EXPECT_TRUE(view.lit_); // hiding leaves OK as it was
}

} // namespace
