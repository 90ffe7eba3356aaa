#pragma once

#include "engine/renaming_pass.h"

#include <string>
#include <system_error>
#include <vector>

namespace velmora::test {

// Records what a pass reports; "show" marks where the list was shown.
struct RecordingSink final : engine::RowSink {
    std::vector<std::string> events;
    std::vector<std::string> rows;
    void appendRow(std::string_view name) override {
        rows.emplace_back(name);
        events.emplace_back(name);
    }
    void showList() override { events.emplace_back("<show>"); }

    // Each kept file as "NAME>NEW_NAME", with its reason and error.
    std::vector<std::string> kept;
    std::vector<engine::KeptReason> keptReasons;
    std::vector<std::error_code> keptErrors;
    std::vector<std::error_code> folderErrors;
    void keptFile(const engine::KeptFile& file) override {
        kept.push_back(std::string(file.name) + ">" + std::string(file.newName));
        keptReasons.push_back(file.reason);
        keptErrors.push_back(file.error);
    }
    void folderFailed(std::error_code error) override { folderErrors.push_back(error); }
    // "OLD -> NOW (REASON)" per file set aside.
    std::vector<std::string> setAsides;
    void setAside(std::string_view oldName, std::string_view now,
                  std::string_view reason) override {
        setAsides.push_back(std::string(oldName) + " -> " + std::string(now) + " (" +
                            std::string(reason) + ")");
    }
    std::vector<std::error_code> recordErrors;
    void recordFailed(std::string_view /*folder*/, std::error_code error) override {
        recordErrors.push_back(error);
    }
    // "OLD -> NOW" per file left under a temporary name.
    std::vector<std::string> strandedFiles;
    void stranded(std::string_view oldName, std::string_view now, std::error_code) override {
        strandedFiles.push_back(std::string(oldName) + " -> " + std::string(now));
    }
    bool nothingToUndoTold = false;
    void nothingToUndo() override { nothingToUndoTold = true; }
};

} // namespace velmora::test
