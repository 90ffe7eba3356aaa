// The window logic, case by case, against a fake window that records what it
// is told. The same table runs on Linux and, built for Windows, under Wine.
#include "forms/Unit1.h"
#include "forms/Unit2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <string>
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
    // Runs a pass at once, or holds it until finish() while holding.
    void runAside(std::function<void()> work, std::function<void()> done) override {
        if (!hold_) {
            work();
            done();
            return;
        }
        work_ = std::move(work);
        done_ = std::move(done);
    }
    void post(std::function<void()> task) override { task(); }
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
            std::exchange(work_, nullptr)();
        if (done_)
            std::exchange(done_, nullptr)();
    }
    const std::string& progress() const { return progress_; }
    void note(const std::string& call) { log(call); }
    void closeWindow() override { log("close"); }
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
    bool hold_ = false;
    std::function<void()> work_;
    std::function<void()> done_;
};

// Folders the steps name as $site (three files to rename, and a subfolder),
// $pair (two files) and $empty.
class Folders {
public:
    Folders() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        root_ = fs::temp_directory_path() / ("velmora-forms-" + std::to_string(stamp));
        make("site", {"A.TXT", "B.Txt", "Cc.TXT"});
        fs::create_directories(root_ / "site" / "Sub");
        make("pair", {"D.TXT", "E.TXT"});
        make("empty", {});
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    // Replaces each $name by that folder's text.
    std::string expand(std::string text) const {
        for (const char* name : {"site", "pair", "empty"}) {
            const std::string key = std::string("$") + name;
            for (std::size_t at; (at = text.find(key)) != std::string::npos;)
                text.replace(at, key.size(), (root_ / name).string());
        }
        return text;
    }

private:
    void make(const std::string& name, const std::vector<std::string>& files) {
        fs::create_directories(root_ / name);
        for (const std::string& file : files)
            std::ofstream(root_ / name / file) << file;
    }
    fs::path root_;
};

struct Case {
    const char* name;
    // Handlers by the control they belong to: an idle image's name is a move
    // over it, a lit image's name or UPin / LOin a click; "type:TEXT" sets
    // the folder box, "answer:TEXT" the dialog's next answer; "hold" keeps
    // the next pass waiting until "finish"; "FormCloseQuery" notes its answer.
    std::vector<std::string> steps;
    const char* shown;
    const char* calls = "";
    bool lowerMode = true;
    std::int32_t foundCount = 0;
    const char* folder = nullptr; // unchecked when null
    std::vector<std::string> rows = {};
    int rowCount = -1;              // checked when rows alone do not tell it
    const char* progress = nullptr; // unchecked when null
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
    } else if (step == "hold") {
        view.hold();
    } else if (step == "finish") {
        view.finish();
    } else if (step == "FormCloseQuery") {
        view.note(form.FormCloseQuery() ? "may-close" : "stays");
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
     "pick(Select folder box= rows=0)",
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
     "busy idle pick(Select folder box= rows=0)",
     true,
     0,
     ""},
    // Rename.
    {"rename_lower_after_find",
     {"answer:$site", "FindIn", "FindAc", "RenameIn", "RenameAc"},
     "LOac ListView",
     "pick(Select folder box= rows=0) busy idle",
     true,
     3,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"rename_upper_without_find_has_no_cap",
     {"type:$site", "UPin", "RenameIn", "RenameAc"},
     "ListView UPac",
     "busy idle",
     false,
     0,
     "$site",
     {"A.TXT", "B.TXT", "CC.TXT"}},
    {"rename_capped_by_count_of_found_folder",
     {"answer:$pair", "FindIn", "FindAc", "type:$site", "RenameIn", "RenameAc"},
     "LOac ListView",
     "pick(Select folder box= rows=0) busy idle",
     true,
     2,
     "$site",
     {},
     2},
    {"rename_twice_lists_again",
     {"type:$site", "RenameIn", "RenameAc", "RenameIn", "RenameAc"},
     "LOac ListView",
     "busy idle busy idle",
     true,
     0,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"rename_of_nothing_keeps_list_hidden",
     {"type:$empty", "RenameIn", "RenameAc"},
     "LOac",
     "busy idle"},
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
     "busy idle",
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
     "busy idle",
     true,
     0,
     "$site",
     {"a.txt", "b.txt", "cc.txt"}},
    {"pass_running_keeps_window_until_stopped_then_closes",
     {"type:$site", "hold", "RenameIn", "RenameAc", "CloseIn", "CloseAc", "FormCloseQuery",
      "finish", "FormCloseQuery"},
     "LOac RenameAc",
     "busy stays idle close may-close",
     true,
     0,
     "$site",
     {},
     -1,
     "0/3 -"},
    {"idle_window_may_close", {"FormCloseQuery"}, "LOac", "may-close"},
};

INSTANTIATE_TEST_SUITE_P(Table, MainLogic, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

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
