// The native file system with hooks: to act at the moment of a rename, to log
// the order of calls, or to play a driver that reports renames it never does.
#pragma once

#include "platform/file_system.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {

class HookedFileSystem final : public platform::FileSystem {
public:
    std::function<void(const std::string& from, const std::string& to)> beforeRename;
    bool pretendRenames = false;
    std::vector<std::string> calls; // "list" per entry read, "rename from to" per rename

    std::unique_ptr<platform::Folder> openFolder(const std::string& prefix) override {
        auto real = platform::nativeFileSystem().openFolder(prefix);
        if (!real)
            return nullptr;
        return std::make_unique<HookedFolder>(*this, std::move(real));
    }

private:
    class HookedFolder final : public platform::Folder {
    public:
        HookedFolder(HookedFileSystem& owner, std::unique_ptr<platform::Folder> real)
            : owner_(owner), real_(std::move(real)) {}
        bool startListing() override { return real_->startListing(); }
        bool nextEntry(platform::RawEntry& entry) override {
            owner_.calls.emplace_back("list");
            return real_->nextEntry(entry);
        }
        platform::RenameStatus renameNoReplace(const std::string& from,
                                               const std::string& to) override {
            owner_.calls.push_back("rename " + from + " " + to);
            if (owner_.beforeRename)
                owner_.beforeRename(from, to);
            if (owner_.pretendRenames)
                return platform::RenameStatus::Done;
            return real_->renameNoReplace(from, to);
        }

    private:
        HookedFileSystem& owner_;
        std::unique_ptr<platform::Folder> real_;
    };
};

} // namespace velmora::test
