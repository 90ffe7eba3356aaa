// A file system with no folder to open: any call that tries fails the test
// there and then, and is answered as a refusal, so nothing on the machine is
// read or renamed whatever its root holds and whoever runs the test.
#pragma once

#include "engine/platform/file_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace velmora::test {

class NoFolderFileSystem final : public engine::platform::FileSystem {
public:
    // The prefix of every folder asked for.
    std::vector<std::string> opened;

    std::unique_ptr<engine::platform::Folder> openFolder(const std::string& prefix,
                                                         std::error_code& error) override {
        opened.push_back(prefix);
        ADD_FAILURE() << "a folder was opened: '" << prefix << "'";
        error = std::make_error_code(std::errc::permission_denied);
        return nullptr;
    }
};

} // namespace velmora::test
