#pragma once

#include "engine/renaming_pass.h"

#include <string>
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
    // "OLD -> NOW (REASON)" per file set aside.
    std::vector<std::string> setAsides;
    void setAside(std::string_view oldName, std::string_view now,
                  std::string_view reason) override {
        setAsides.push_back(std::string(oldName) + " -> " + std::string(now) + " (" +
                            std::string(reason) + ")");
    }
};

} // namespace velmora::test
