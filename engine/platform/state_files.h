// The user's state folder, where the record of each pass lives: written so
// that a crash leaves either the whole first part of a record or nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora::engine::platform {

// A record file open for appending.
class RecordFile {
public:
    virtual ~RecordFile() = default;
    // Appends all of `bytes` (a process killed after the call keeps them; a
    // machine that stops may not).
    [[nodiscard]] virtual std::error_code append(std::string_view bytes) = 0;
    // Flushes what was appended to the disk.
    [[nodiscard]] virtual std::error_code sync() = 0;
    // For a file from StateFiles::create: flushes it, puts it under its
    // name (never replacing a file) and flushes the folder. Until then the
    // name holds nothing, so a crash leaves the whole file or none.
    [[nodiscard]] virtual std::error_code commit() { return {}; }
};

class StateFiles {
public:
    virtual ~StateFiles() = default;

    // The folder, for messages.
    virtual std::string folder() const = 0;

    // The names of the files in the folder, in no order.
    [[nodiscard]] virtual std::error_code names(std::vector<std::string>& names) = 0;

    // Reads up to `limit` bytes from the start of the file.
    [[nodiscard]] virtual std::error_code read(const std::string& name, std::size_t limit,
                                               std::string& bytes) = 0;

    // Starts the file `name` as a careful database does: what is appended
    // goes to a hidden file beside it until commit(). Null and the error if
    // it cannot be made.
    [[nodiscard]] virtual std::unique_ptr<RecordFile> create(const std::string& name,
                                                             std::error_code& error) = 0;

    // Reads up to `size` bytes from the end of the file.
    [[nodiscard]] virtual std::error_code readEnd(const std::string& name, std::size_t size,
                                                  std::string& bytes) {
        const std::error_code error = read(name, static_cast<std::size_t>(-1), bytes);
        if (!error && bytes.size() > size)
            bytes.erase(0, bytes.size() - size);
        return error;
    }

    [[nodiscard]] virtual std::unique_ptr<RecordFile> openToAppend(const std::string& name,
                                                                   std::error_code& error) = 0;

    [[nodiscard]] virtual std::error_code remove(const std::string& name) = 0;
};

// Opens the state folder, making it if missing: $XDG_STATE_HOME/velmora
// (an absolute XDG_STATE_HOME only), else ~/.local/state/velmora; on Windows
// %LOCALAPPDATA%\Velmora. Null and the error if it cannot be had.
[[nodiscard]] std::unique_ptr<StateFiles> openStateFiles(std::error_code& error);

} // namespace velmora::engine::platform
