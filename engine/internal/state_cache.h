// The state folder as one pass over a tree sees it: opened and searched
// once, then told of each record the pass makes or removes, so that each
// folder's search for its own records reads no file again.
#pragma once

#include "engine/internal/fence.h"
#include "engine/platform/file_system.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora::engine {

class CachingFileSystem final : public platform::FileSystem {
public:
    explicit CachingFileSystem(platform::FileSystem& inner) : inner_(inner) {}

    std::unique_ptr<platform::Folder> openFolder(const std::string& prefix,
                                                 std::error_code& error) override {
        return inner_.openFolder(prefix, error);
    }
    // Each call hands out a view of the one state folder, opened at the first.
    std::unique_ptr<platform::StateFiles> openStateFiles(std::error_code& error) override;

    struct Cache {
        std::unique_ptr<platform::StateFiles> state;
        std::error_code error;
        bool opened = false;
        bool listed = false;
        std::vector<std::string> names;
        // Each record's header record alone, which never changes once made.
        std::unordered_map<std::string, std::string> heads;
    };

private:
    platform::FileSystem& inner_;
    Cache cache_;
};

} // namespace velmora::engine
