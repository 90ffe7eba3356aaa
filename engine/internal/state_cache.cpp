/*
 * Wraps a file system so that the state folder is opened once and its listing and record headers
 * are kept in one shared Cache. openStateFiles() hands out thin views over that Cache, so a name
 * one view lists, creates or removes is seen by the others. Reads limited to a record's header go
 * through the Cache; other reads and appending go straight to the inner folder.
 */
#include "engine/internal/state_cache.h"

#include "engine/internal/journal.h"

#include <algorithm>

namespace velmora::engine {
namespace {

// The mark and the header record: a record's start up to its first
// record's end, as far as the bytes show it.
std::string headOf(const std::string& bytes) {
    constexpr std::size_t kFrame = 5; // kind and length
    const std::size_t start = journal::kMark.size();
    if (bytes.size() < start + kFrame + 4)
        return bytes;
    std::size_t length = 0;
    // Low byte first; the cast keeps a byte of 0x80 or more from turning negative.
    for (std::size_t i = 0; i < 4; ++i)
        length |= std::size_t{static_cast<unsigned char>(bytes[start + 1 + i])} << (8 * i);
    // Frame, payload and four closing bytes: a length of 20 keeps 29 bytes after the mark. Where
    // the bytes stop short of the length they claim, all of them are kept.
    return bytes.substr(0, std::min(bytes.size(), start + kFrame + length + 4));
}

class CachedStateFiles final : public platform::StateFiles {
public:
    explicit CachedStateFiles(CachingFileSystem::Cache& cache) : cache_(cache) {}

    std::string folder() const override { return cache_.state->folder(); }

    std::error_code names(std::vector<std::string>& names) override {
        if (!cache_.listed) {
            if (const std::error_code error = cache_.state->names(cache_.names))
                return error;
            cache_.listed = true;
        }
        names = cache_.names;
        return {};
    }

    std::error_code read(const std::string& name, std::size_t limit, std::string& bytes) override {
        if (limit != journal::kHeaderBytesMax)
            return cache_.state->read(name, limit, bytes);
        if (const auto found = cache_.heads.find(name); found != cache_.heads.end()) {
            bytes = found->second;
            return {};
        }
        if (const std::error_code error = cache_.state->read(name, limit, bytes))
            return error;
        // Only a successful read is kept, so a record that cannot be read yet is asked for again.
        // This first caller gets all the bytes read, later ones the head alone.
        cache_.heads[name] = headOf(bytes);
        return {};
    }

    std::unique_ptr<platform::RecordFile> create(const std::string& name,
                                                 std::error_code& error) override {
        auto file = cache_.state->create(name, error);
        // Before the first listing nothing is added, since names() will then ask the folder
        // itself.
        if (file && cache_.listed)
            cache_.names.push_back(name); // read fails until it is committed
        return file;
    }

    std::error_code readEnd(const std::string& name, std::size_t size,
                            std::string& bytes) override {
        return cache_.state->readEnd(name, size, bytes);
    }

    std::unique_ptr<platform::RecordFile> openToAppend(const std::string& name,
                                                       std::error_code& error) override {
        return cache_.state->openToAppend(name, error);
    }

    std::error_code remove(const std::string& name) override {
        const std::error_code error = cache_.state->remove(name);
        if (!error) {
            std::erase(cache_.names, name);
            cache_.heads.erase(name);
        }
        return error;
    }

private:
    CachingFileSystem::Cache& cache_;
};

} // namespace

std::unique_ptr<platform::StateFiles> CachingFileSystem::openStateFiles(std::error_code& error) {
    if (!cache_.opened) {
        cache_.state = inner_.openStateFiles(cache_.error);
        cache_.opened = true;
    }
    // A failed opening is kept too, so later calls return its error without trying again.
    error = cache_.error;
    if (!cache_.state)
        return nullptr;
    return std::make_unique<CachedStateFiles>(cache_);
}

} // namespace velmora::engine
