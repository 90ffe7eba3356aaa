// The record of one pass or undo over one folder, kept in the user's state
// folder, and the search of the records kept there.
#pragma once

#include "engine/internal/fence.h"
#include "engine/internal/journal.h"
#include "engine/platform/file_system.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora::engine {

// A file that is not in the plan, whose steps go unrecorded.
inline constexpr std::uint32_t kNotPlanned = UINT32_MAX;

// How many records of one folder are kept; older ones are removed.
inline constexpr std::size_t kRecordsKept = 20;

class PassRecord final : public platform::PlaceholderWatch {
public:
    // Starts a record in `state` (null: none can be written, for `error`).
    PassRecord(platform::StateFiles* state, std::error_code error);
    ~PassRecord() override;
    PassRecord(const PassRecord&) = delete;
    PassRecord& operator=(const PassRecord&) = delete;

    // The plan: the header, then one call per file; written out in blocks.
    void begin(const journal::Header& header);
    void plan(std::string_view oldName, std::string_view newName,
              const platform::FileIdentity& identity);
    // Puts the plan on disk, flushed, under the record's name. False if it
    // could not be (error() tells why): the renames then go unrecorded.
    bool commitPlan();

    // The planned file that the next steps concern.
    void workingOn(std::uint32_t file) { current_ = file; }
    // A placeholder of the current file: written at once, while it
    // rename over it.
    void made(const std::string& name, const platform::FileIdentity& identity) override;
    // A temporary name the current file is about to take, written at once.
    void temporary(const std::string& name, const platform::FileIdentity& identity);

    // Ends the record: flushed to the disk.
    void finish(const journal::End& end);

    bool recording() const { return file_ != nullptr && committed_; }
    bool recordingStep() const { return recording() && current_ != kNotPlanned; }
    std::error_code error() const { return error_; }
    std::string folder() const { return state_ != nullptr ? state_->folder() : std::string(); }
    const std::string& name() const { return name_; }

private:
    void flush();
    void fail(std::error_code error);

    platform::StateFiles* state_;
    std::unique_ptr<platform::RecordFile> file_;
    std::string name_;
    std::string buffer_;
    std::error_code error_;
    bool committed_ = false;
    std::uint32_t current_ = 0;
};

struct StoredRecord {
    std::string name;
    journal::Header header;
};

// The records of a folder (by its identity, or its path where a remount
// numbered it afresh), newest first.
std::vector<StoredRecord> recordsOf(platform::StateFiles& state,
                                    const platform::FolderIdentity& folder,
                                    const std::string& path);

// Removes all but the newest kRecordsKept records of a folder.
void keepNewest(platform::StateFiles& state, const platform::FolderIdentity& folder,
                const std::string& path);

// The header of a record of `operation` over `folder`, now.
journal::Header recordHeader(journal::Operation operation, bool lowerMode,
                             platform::Folder& folder);

// The record's end, where it has one, read from its last bytes alone.
std::optional<journal::End> recordEnd(platform::StateFiles& state, const std::string& name);

// The whole record, or null if it cannot be read.
std::optional<journal::Journal> readRecord(platform::StateFiles& state, const std::string& name);

} // namespace velmora::engine
