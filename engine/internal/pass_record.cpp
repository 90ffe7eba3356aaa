/*
 * Writes the record of one pass, and finds, trims and reads back stored records. A PassRecord goes
 * through begin, plan for each file, commitPlan, then steps and finish; the bytes gather in one
 * buffer that flush appends to the file. A failed write drops the file and turns later calls into
 * no-ops, so the caller learns of it from commitPlan or error(). The reading functions give an
 * empty result on failure.
 */
#include "engine/internal/pass_record.h"

#include "engine/internal/record_name.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace velmora::engine {
namespace {

// Blocks of about this size go to the disk while the plan is written, so
// that a plan of a million files never sits whole in memory.
constexpr std::size_t kBlock = 64 * 1024;

bool sameFolder(const journal::Header& header, const platform::FolderIdentity& folder,
                const std::string& path) {
    // A default identity matches nothing, or folders that lack one would pass for the same folder;
    // an empty path is ruled out likewise.
    return (header.folder == folder && folder != platform::FolderIdentity{}) ||
           (!path.empty() && header.path == path);
}

} // namespace

// An error given here keeps begin from creating a file, so the later calls do nothing.
PassRecord::PassRecord(platform::StateFiles* state, std::error_code error)
    : state_(state), error_(error) {}

PassRecord::~PassRecord() = default;

// Keeps the first error. With file_ gone, recording() is false even where committed_ is still
// true.
void PassRecord::fail(std::error_code error) {
    if (!error_)
        error_ = error;
    file_.reset();
    buffer_.clear();
}

void PassRecord::begin(const journal::Header& header) {
    if (state_ == nullptr || error_)
        return;
    name_ = newRecordName(header);
    std::error_code error;
    file_ = state_->create(name_, error);
    if (!file_) {
        fail(error);
        return;
    }
    // Only buffered: the header reaches the file with the first flush.
    journal::appendHeader(buffer_, header);
}

void PassRecord::plan(std::string_view oldName, std::string_view newName,
                      const platform::FileIdentity& identity) {
    if (!file_)
        return;
    journal::appendPlanned(buffer_, oldName, newName, identity);
    if (buffer_.size() >= kBlock)
        flush();
}

bool PassRecord::commitPlan() {
    if (!file_)
        return false;
    flush();
    // flush may have failed and dropped the file.
    if (file_) {
        if (const std::error_code error = file_->commit())
            fail(error);
    }
    committed_ = file_ != nullptr;
    return committed_;
}

void PassRecord::flush() {
    if (!file_ || buffer_.empty())
        return;
    const std::error_code error = file_->append(buffer_);
    buffer_.clear();
    if (error)
        fail(error);
}

void PassRecord::made(const std::string& name, const platform::FileIdentity& identity) {
    if (!recordingStep())
        return;
    journal::appendStep(buffer_, {current_, journal::StepKind::Placeholder, name, identity});
    flush();
}

// Must come before the rename it tells of, so that a crash in between still leaves the name on
// record.
void PassRecord::temporary(const std::string& name, const platform::FileIdentity& identity) {
    if (!recordingStep())
        return;
    journal::appendStep(buffer_, {current_, journal::StepKind::Temporary, name, identity});
    flush();
}

// A record whose plan was not committed gets no end.
void PassRecord::finish(const journal::End& end) {
    if (!recording())
        return;
    journal::appendEnd(buffer_, end);
    flush();
    if (file_) {
        if (const std::error_code error = file_->sync())
            fail(error);
    }
}

// Leaves undoes empty and tree false; an undo or a tree record has to set them itself.
journal::Header recordHeader(journal::Operation operation, bool lowerMode,
                             platform::Folder& folder) {
    journal::Header header;
    header.operation = operation;
    header.lowerMode = lowerMode;
    header.stableNumbers = folder.numbersFilesStably();
    header.time = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
    header.folder = folder.identity();
    header.path = folder.path();
    return header;
}

std::vector<StoredRecord> recordsOf(platform::StateFiles& state,
                                    const platform::FolderIdentity& folder,
                                    const std::string& path) {
    std::vector<std::string> names;
    if (state.names(names))
        return {};
    std::vector<StoredRecord> records;
    std::string bytes;
    for (std::string& name : names) {
        // Names tell most other folders' records apart unread.
        if (!mayBeRecordOf(name, folder, path) || state.read(name, journal::kHeaderBytesMax, bytes))
            continue;
        auto header = journal::decodeHeader(bytes);
        // The name was only a first sieve; the header decides. A record whose header cannot be
        // read is passed over.
        if (header && sameFolder(*header, folder, path))
            records.push_back({std::move(name), std::move(*header)});
    }
    // Names sort by age; the time in the header is only seconds.
    std::sort(records.begin(), records.end(),
              [](const StoredRecord& a, const StoredRecord& b) { return a.name > b.name; });
    return records;
}

void keepNewest(platform::StateFiles& state, const platform::FolderIdentity& folder,
                const std::string& path) {
    const std::vector<StoredRecord> records = recordsOf(state, folder, path);
    // The newest come first, so of 23 records those at 20, 21 and 22 go. A failed removal is
    // ignored, and the rest are still tried.
    for (std::size_t i = kRecordsKept; i < records.size(); ++i)
        (void)state.remove(records[i].name);
}

// An end record takes 14 bytes: 1 for the kind, 4 for the length, 5 of payload and 4 of checksum.
// Null can mean a failed read as well as a missing end.
std::optional<journal::End> recordEnd(platform::StateFiles& state, const std::string& name) {
    std::string tail;
    if (state.readEnd(name, journal::kEndBytes, tail))
        return std::nullopt;
    return journal::decodeEnd(tail);
}

// Reads without a size limit, since the steps and the end lie beyond the header's share of the
// file.
std::optional<journal::Journal> readRecord(platform::StateFiles& state, const std::string& name) {
    std::string bytes;
    if (state.read(name, std::numeric_limits<std::size_t>::max(), bytes))
        return std::nullopt;
    return journal::decode(bytes);
}

} // namespace velmora::engine
